// delvorin-cli export: what a decoder makes of a block, written to a file.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliExportAVI.h"
#include "cliExportSound.h"
#include "cliDecoderChoice.h"
#include "cliSession.h"
#include "decompilerSCUMM.h"
#include "uBlockExport.h"
#include "uDecoderTable.h"
#include "uFormat.h"

#include <climits>

namespace {

// Every picture into a folder as 0000.png, 0001.png, ...; pictures without
// pixels (blank glyphs) are left out. A picture that cannot be decoded is
// passed over with one line naming it; false when there was one.
bool exportAllPictures(TPictureSource &source, const std::string &output, TCliIO &io)
{
    // The first callback names each file from its picture number, so picture 7 becomes 0007.png.
    // The second only reports a failure; the returned count decides the result, so one bad picture
    // does not end the export with an exception here.
    const int32_t failures = ExportPictureFolder(
        source, output, [](int32_t n) { return Format("%.4d.png", {n}); },
        [&](int32_t n, const std::string &reason) {
            io.Err << "delvorin-cli export: " << source.OneNoun() << " " << n << ": " << reason << "\n";
        });
    if (failures > 0)
        io.Err << "delvorin-cli export: " << failures << " of " << source.Count() << " " << source.Noun()
               << " could not be decoded\n";
    return failures == 0;
}

} // namespace

int RunExportCommand(const std::vector<std::string> &words, TCliIO &io)
{
    // Every option that takes a value has to be in this set, or TCliArgs rejects it as unknown.
    // The AVI options are merged in from their own list, so they are accepted for any block.
    std::set<std::string> valued = {"-o",           "--output",  "--decoder",      "--image",
                                    "--sound",      "--animation", "--game-version", "--text"};
    valued.insert(kAVIExportOptions.begin(), kAVIExportOptions.end());
    TCliArgs args(words, {"--all", "--structured"}, valued);
    args.ExpectPositionals(2);
    auto output = args.Value("-o") ? args.Value("-o") : args.Value("--output");
    if (!output || output->empty())
        throw ECliUsage("missing -o OUT");
    const bool all = args.Has("--all");
    const auto animation = args.Number("--animation", 0, INT_MAX);
    // Each condition counts as 0 or 1, so "--all --image 3" gives 2 and is refused. The animation
    // is tested with has_value() because 0 is a valid animation number.
    if (int(all) + int(args.Has("--image")) + int(animation.has_value()) > 1)
        throw ECliUsage("--all, --image and --animation exclude each other");
    if (args.Has("--sound") && (all || args.Has("--image") || animation))
        throw ECliUsage("--sound excludes --all, --image and --animation");
    // Without the options both numbers are 0, the first picture or sound. The upper limit INT_MAX
    // keeps the casts to int32_t lossless. Where it matters whether --image was given at all, the
    // code below asks args.Has instead, as "--image 0" and no option look the same here.
    const int32_t image = int32_t(args.Number("--image", 0, INT_MAX).value_or(0));
    const int32_t sound = int32_t(args.Number("--sound", 0, INT_MAX).value_or(0));

    // The checks above look at the words alone, so those mistakes are reported before a session is
    // made for the file.
    TCliSession session(args.Positional()[0], io.Err);
    session.ApplyGameVersion(args);
    TBlock &block = session.ResolveBlock(args.Positional()[1]);
    TDecoderSet decoders(TDecoderContext{session.Files(), session.Analyzer(), session.Log()});
    TDecoder &decoder = ChooseDecoder(decoders, session, block, args.Value("--decoder"));

    if (animation) {
        auto *costume = dynamic_cast<TCostumeDecoder *>(&decoder);
        if (!costume)
            throw ECliInput(Format("\"%s\" makes no animations", {decoder.GetDisplayName(block)}));
        // Cels that fail are reported through the callback, apart from the steps that
        // exportAllPictures counts. The callback holds references to locals, so these have to
        // outlive the source.
        bool celsFailed = false;
        const auto failed = [&](int32_t cel, const std::string &reason) {
            io.Err << "delvorin-cli export: cel " << cel << ": " << reason << "\n";
            celsFailed = true;
        };
        const auto steps = MakeAnimationSource(*costume, session.FileName(), block, int32_t(*animation), failed);
        // The export runs to its end before celsFailed is read, so a cel reported while the steps
        // are being written still turns the status into 2.
        const bool written = exportAllPictures(*steps, *output, io);
        return written && !celsFailed ? 0 : 2;
    }

    // Either pointer may be null. A sound decoder passes the --all check below without pictures,
    // because there --all means every sound.
    auto *sounds = dynamic_cast<TSoundDecoder *>(&decoder);
    std::unique_ptr<TPictureSource> pictures = MakePictureSource(decoder, session.FileName(), block);
    if (all && !pictures && !sounds)
        throw ECliInput(Format("\"%s\" makes no numbered pictures for --all", {decoder.GetDisplayName(block)}));

    auto *source = dynamic_cast<TSCUMMDecompiler *>(&decoder);
    if (args.Has("--structured") && !source)
        throw ECliInput(Format("\"%s\" writes no structured source", {decoder.GetDisplayName(block)}));
    // Set in both cases, so the listing follows the command line and not whatever the decoder held
    // before.
    if (source)
        source->SetStructured(args.Has("--structured"));

    auto *font = dynamic_cast<TFontDecoder *>(&decoder);
    if (args.Has("--text") && !font)
        throw ECliInput(Format("\"%s\" draws no sample text", {decoder.GetDisplayName(block)}));
    // A font decoder is handled first in the chain below, where the image number is not used, so
    // --image is refused here instead of being silently ignored.
    if (font && args.Has("--image"))
        throw ECliInput(Format("\"%s\" draws one picture of sample text; --image is for the glyphs (\"Glyphs\")",
                               {decoder.GetDisplayName(block)}));

    const std::string &fileName = session.FileName();
    // The first branch that fits wins, so the order matters. Rooms and videos have extra
    // conditions: a room with --all or --image, or a video whose output is not an .avi name, falls
    // through to the numbered pictures, if it has any. For sounds, --all becomes an empty
    // optional, which ExportSounds takes as every sound.
    if (font)
        ExportFontTextFile(*font, fileName, block, args.Value("--text"), *output);
    else if (auto *text = dynamic_cast<TTextDecoder *>(&decoder))
        ExportTextFile(*text, fileName, block, *output);
    else if (auto *palette = dynamic_cast<TPaletteDecoder *>(&decoder))
        ExportPaletteFile(*palette, fileName, block, image, *output);
    else if (auto *binary = dynamic_cast<TBinaryDecoder *>(&decoder))
        ExportUnpackedFile(*binary, fileName, block, *output);
    else if (auto *boxes = dynamic_cast<TBoxDecoder *>(&decoder))
        ExportBoxesFile(*boxes, fileName, block, *output);
    else if (auto *room = dynamic_cast<TRoomDecoder *>(&decoder); room && !all && !args.Has("--image"))
        ExportComposedRoomFile(*room, fileName, block, *output);
    else if (auto *video = dynamic_cast<TVideoDecoder *>(&decoder); video && !all && IsAVIOutput(*output))
        ExportVideoAVI(*video, session, block, args, *output, io);
    else if (sounds)
        ExportSounds(*sounds, session, block, all ? std::nullopt : std::optional<int32_t>(sound), *output);
    else if (pictures && all)
        return exportAllPictures(*pictures, *output, io) ? 0 : 2;
    else if (pictures)
        ExportPictureFile(*pictures, image, *output);
    else
        throw ECliInput(Format("\"%s\" makes nothing that export can write yet", {decoder.GetDisplayName(block)}));
    // Failures in the branches above surface as exceptions; only the folder of pictures returns
    // its own status, since it can succeed in part.
    return 0;
}
