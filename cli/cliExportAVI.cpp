/*
 * Writes a video block's frames and sound as AVI files, as the words of an export command ask.
 * ExportVideoAVI turns the options into a picture choice and a sound choice, hands both to
 * TVideoExport and lists the segments it returns. The sound choice depends on the video's sample
 * rate and channels, so the exporter is built before it is made.
 */
#include "cliExportAVI.h"

#include "cliInterrupt.h"
#include "cliSession.h"
#include "uCodecChoice.h"
#include "uFormat.h"
#include "uVideoExport.h"

#include <algorithm>
#include <climits>
#include <ostream>
#include <unistd.h>

const std::set<std::string> kAVIExportOptions = {"--codec", "--quality", "--keyframes", "--data-rate",
                                                 "--audio-codec", "--audio-format"};

namespace {

TCompressorChoice videoChoice(const TCliArgs &args)
{
    TCompressorChoice choice;
    choice.Valid = true;
    const std::string codec = args.Value("--codec").value_or("");
    if (!codec.empty() && codec != "uncompressed") {
        if (!FindVideoCodec(ListVideoCodecs(), codec))
            throw ECliInput(Format("no video encoder \"%s\" for AVI files (delvorin-cli codecs lists them)", {codec}));
        choice.Encoder = codec;
    }
    // "--quality 75" is stored as 7500. Without the option the value stays -1, unscaled, which
    // keeps it apart from a quality of 0.
    choice.Quality = int32_t(args.Number("--quality", 0, 100).value_or(-1));
    if (choice.Quality >= 0)
        choice.Quality *= 100;
    choice.KeyFrameEvery = int32_t(args.Number("--keyframes", 0, INT_MAX).value_or(0));
    // The limit is 262143, the largest value that can still be multiplied by 8192 without
    // overflowing an int.
    choice.DataRate = int32_t(args.Number("--data-rate", 0, INT_MAX / 8192).value_or(0));
    return choice;
}

TAudioChoice audioChoice(const TCliArgs &args, const TVideoInfo &info)
{
    TAudioChoice choice;
    const std::string codec = args.Value("--audio-codec").value_or("");
    if (codec.empty() || codec == "pcm")
        return choice;
    const std::vector<TAudioCodecEntry> codecs = ListAudioCodecs(info.AudioSampleRate, info.AudioChannels);
    auto entry = std::find_if(codecs.begin(), codecs.end(), [&](const TAudioCodecEntry &e) { return e.Name == codec; });
    if (entry == codecs.end())
        throw ECliInput(Format("no audio encoder \"%s\" for AVI files (delvorin-cli codecs lists them)", {codec}));
    choice.Encoder = codec;
    choice.FormatIndex = int32_t(args.Number("--audio-format", 0, INT_MAX).value_or(0));
    // With three formats the indexes 0 to 2 pass and 3 is refused. If the list is empty, even the
    // default 0 is refused.
    if (size_t(choice.FormatIndex) >= entry->Formats.size())
        throw ECliInput(Format("the audio encoder \"%s\" has %d formats for %d Hz sound",
                               {codec, int(entry->Formats.size()), info.AudioSampleRate}));
    return choice;
}

} // namespace

bool IsAVIOutput(const std::string &output)
{
    // Without this test size() - 4 would wrap around for a shorter name and substr would throw.
    if (output.size() < 4)
        return false;
    std::string extension = output.substr(output.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".avi";
}

void ExportVideoAVI(TVideoDecoder &decoder, TCliSession &session, TBlock &block, const TCliArgs &args,
                    const std::string &output, TCliIO &io)
{
    TVideoExportOptions options;
    options.Video = videoChoice(args);
    TVideoExport exporter(decoder, session.FileName(), block);
    options.Audio = audioChoice(args, exporter.Info());
    exporter.Prepare();
    // A terminal sees how far the export is; scripts get no such lines.
    const bool showProgress = ::isatty(STDERR_FILENO) == 1;
    TInterruptScope interruptible;
    // The first callback is also the way to stop: it returns false once an interrupt has come in.
    // Frames count from 0, so frame 0 of 120 is shown as "frame 1 of 120".
    const TVideoExport::TResult result = exporter.Write(
        output, options,
        [&](int32_t frame, int32_t count) {
            if (showProgress)
                io.Err << "\rframe " << frame + 1 << " of " << count << std::flush;
            return !TInterruptScope::Interrupted();
        },
        [&](const std::string &message) { session.Log().Error(message); });
    if (showProgress)
        io.Err << "\n";
    for (const std::string &segment : result.Segments)
        io.Out << segment << "\n";
    // Thrown after the segments are listed, so a cancelled export still names the files it kept,
    // and RunCli ends with an error status.
    if (result.Cancelled)
        throw ECliInput(Format("export cancelled; %d complete files kept", {int(result.Segments.size())}));
}
