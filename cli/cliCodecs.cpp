// delvorin-cli codecs: the video compressors and audio formats that the AVI
// export's dialogs offer, in their order.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliJson.h"
#include "uCodecChoice.h"
#include "uFormat.h"

#include <ostream>

namespace {

// The sound of SMUSH videos, the only videos there are.
constexpr long long kDefaultRate = 22050;
constexpr long long kDefaultChannels = 2;

const char *const kUncompressedVideo = "Full Frames (Uncompressed)";
const char *const kUncompressedAudio = "(No compression (PCM))";

// A bool sent straight to the stream would come out as 1 or 0, which JSON does not read as a
// boolean.
std::string jsonBool(bool b)
{
    return b ? "true" : "false";
}

// The uncompressed and PCM lines are written by hand, ahead of the entries of the two lists. The
// number before each audio format is its position in Formats, the same index that export checks
// --audio-format against.
void printText(const std::vector<TVideoCodecEntry> &video, const std::vector<TAudioCodecEntry> &audio, std::ostream &out)
{
    out << "Video compressors (--codec NAME):\n";
    out << Format("  %-16s %s\n", {"uncompressed", kUncompressedVideo});
    for (const TVideoCodecEntry &v : video)
        out << Format("  %-16s %s [%s]%s\n", {v.Name, v.Description, v.FourCC, v.DeltaFrames ? " delta frames" : ""});
    out << "Audio formats (--audio-codec NAME --audio-format N):\n";
    out << Format("  %-16s %s\n", {"pcm", kUncompressedAudio});
    for (const TAudioCodecEntry &a : audio) {
        // The tag is padded to four hex digits: 85 prints as 0x0055.
        out << Format("  %-16s %s [0x%.4x]\n", {a.Name, a.Description, unsigned(a.FormatTag)});
        for (size_t i = 0; i < a.Formats.size(); ++i)
            out << Format("    %2d %s\n", {int(i), a.Formats[i].Name});
    }
}

// Writes the JSON piece by piece. The fixed first entry of each array has no comma before it, so
// every listed entry can start with one, and the arrays stay valid when the lists are empty. The
// two fixed entries carry no "driver" key, so a reader has to treat that key as optional.
void printJson(const std::vector<TVideoCodecEntry> &video, const std::vector<TAudioCodecEntry> &audio, std::ostream &out)
{
    out << "{\"video\":[{\"name\":\"uncompressed\",\"description\":" << JsonString(kUncompressedVideo)
        << ",\"fourcc\":\"\",\"deltaFrames\":false,\"quality\":false,\"dataRate\":false,\"keyFrames\":false}";
    for (const TVideoCodecEntry &v : video)
        out << ",{\"name\":" << JsonString(v.Name) << ",\"description\":" << JsonString(v.Description)
            << ",\"fourcc\":" << JsonString(v.FourCC) << ",\"driver\":" << JsonString(v.Driver)
            << ",\"deltaFrames\":" << jsonBool(v.DeltaFrames) << ",\"quality\":" << jsonBool(v.HasQuality)
            << ",\"dataRate\":" << jsonBool(v.HasDataRate) << ",\"keyFrames\":" << jsonBool(v.HasKeyFrames) << "}";
    out << "],\"audio\":[{\"name\":\"pcm\",\"description\":" << JsonString(kUncompressedAudio)
        << ",\"formatTag\":1,\"formats\":[]}";
    for (const TAudioCodecEntry &a : audio) {
        out << ",{\"name\":" << JsonString(a.Name) << ",\"description\":" << JsonString(a.Description)
            << ",\"formatTag\":" << a.FormatTag << ",\"driver\":" << JsonString(a.Driver) << ",\"formats\":[";
        for (size_t i = 0; i < a.Formats.size(); ++i) {
            const TAudioFormatEntry &f = a.Formats[i];
            // Unlike the outer arrays, this one has no fixed first entry, so the comma depends on
            // the index: none before 0, one before each later format.
            out << (i ? "," : "") << "{\"index\":" << i << ",\"name\":" << JsonString(f.Name)
                << ",\"sampleRate\":" << f.SampleRate << ",\"channels\":" << f.Channels
                << ",\"bitRate\":" << f.BitRate << ",\"bytesPerSecond\":" << f.AverageBytesPerSecond << "}";
        }
        out << "]}";
    }
    out << "]}\n";
}

} // namespace

// The audio formats are asked for one sample rate and channel count, and a format's index holds
// for that pair. To find the number for a video with other sound, its rate and channels have to be
// passed here.
int RunCodecsCommand(const std::vector<std::string> &words, TCliIO &io)
{
    TCliArgs args(words, {"--json"}, {"--rate", "--channels"});
    args.ExpectPositionals(0);
    // Both ranges lie well within int32_t, so the casts lose nothing; a value outside them has
    // already raised ECliUsage.
    const int32_t rate = int32_t(args.Number("--rate", 1, 768000).value_or(kDefaultRate));
    const int32_t channels = int32_t(args.Number("--channels", 1, 8).value_or(kDefaultChannels));
    const std::vector<TVideoCodecEntry> video = ListVideoCodecs();
    const std::vector<TAudioCodecEntry> audio = ListAudioCodecs(rate, channels);
    if (args.Has("--json"))
        printJson(video, audio, io.Out);
    else
        printText(video, audio, io.Out);
    return 0;
}
