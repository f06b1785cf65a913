// delvorin-cli export: what a decoder makes of a block, written to a file.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliExportAVI.h"
#include "cliExportSound.h"
#include "cliDecoderChoice.h"
#include "cliImageSource.h"
#include "cliSession.h"
#include "decompilerSCUMM.h"
#include "uDecodedImage.h"
#include "uDecoderTable.h"
#include "uErrors.h"
#include "uFontText.h"
#include "uFormat.h"
#include "uPngWriter.h"
#include "uRoomPicture.h"
#include "uSafeFileWriter.h"
#include "uStreams.h"
#include "uTextFileWriter.h"

#include <climits>
#include <filesystem>

namespace {

void exportText(TTextDecoder &decoder, TCliSession &session, TBlock &block, const std::string &output)
{
    TTextFileWriter writer(output);
    decoder.WriteLines(session.FileName(), block, [&writer](std::string_view line) { writer.WriteLine(line); });
    writer.Commit();
}

bool isEmpty(const TDecodedImage &picture)
{
    return picture.Info.Width == 0 || picture.Info.Height == 0;
}

// Every picture into a folder as 0000.png, 0001.png, ...; pictures without
// pixels (blank glyphs) are left out. A picture that cannot be decoded is
// passed over with one line naming it; false when there was one.
bool exportAllPictures(TCliImageSource &source, const std::string &output, TCliIO &io)
{
    std::error_code error;
    std::filesystem::create_directories(output, error);
    if (error || !std::filesystem::is_directory(output))
        throw ECliInput(Format("cannot make the folder \"%s\": %s", {output, error ? error.message() : "a file is in the way"}));
    const int32_t count = source.Count();
    int32_t failures = 0;
    for (int32_t n = 0; n < count; ++n) {
        TDecodedImage image;
        try {
            image = source.Image(n);
        } catch (const EDelvorinError &e) {
            io.Err << "delvorin-cli export: " << source.OneNoun() << " " << n << ": " << e.what() << "\n";
            ++failures;
            continue;
        }
        if (!isEmpty(image))
            WriteImagePng((std::filesystem::path(output) / Format("%.4d.png", {n})).string(), image);
    }
    if (failures > 0)
        io.Err << "delvorin-cli export: " << failures << " of " << count << " " << source.Noun()
               << " could not be decoded\n";
    return failures == 0;
}

void exportPicture(TCliImageSource &source, int32_t image, const std::string &output)
{
    const int32_t count = source.Count();
    if (image >= count)
        throw ECliInput(Format("the block has %d %s; there is no number %d", {count, source.Noun(), image}));
    const TDecodedImage picture = source.Image(image);
    if (isEmpty(picture))
        throw ECliInput(Format("%s %d has no pixels (%d x %d): there is nothing to write",
                               {source.OneNoun(), image, picture.Info.Width, picture.Info.Height}));
    WriteImagePng(output, picture);
}

// Sample text drawn with the font; --text is UTF-8, written in the game's
// 8-bit codes.
void exportFontText(TFontDecoder &decoder, TCliSession &session, TBlock &block, const std::optional<std::string> &text,
                    const std::string &output)
{
    const TFont font = decoder.ReadFont(session.FileName(), block);
    const TDecodedImage picture = DrawFontText(font, text ? FontTextFromUtf8(*text) : std::string(kFontSampleText));
    if (isEmpty(picture))
        throw ECliInput("the text draws nothing with this font: there is nothing to write");
    WriteImagePng(output, picture);
}

void exportPalette(TPaletteDecoder &decoder, TCliSession &session, TBlock &block, int32_t palette,
                   const std::string &output)
{
    int32_t count = decoder.GetPaletteCount(session.FileName(), block);
    if (palette >= count)
        throw ECliInput(Format("the block has %d palettes; there is no palette %d", {count, palette}));
    WritePalettePng(output, DecodePalette(decoder, session.FileName(), block, palette));
}

// The room composed as the room viewer composes it.
void exportRoom(TRoomDecoder &decoder, TCliSession &session, TBlock &block, const std::string &output)
{
    TOpenedRoom room(decoder, session.FileName(), block);
    WriteArgbPng(output, ComposeRoom(decoder, room.Handle()));
}

void exportBinary(TBinaryDecoder &decoder, TCliSession &session, TBlock &block, const std::string &output)
{
    // Straight to the file: unpacked entries may be far larger than memory.
    TSafeFileStream target(output);
    decoder.Decode(session.FileName(), block, target);
    target.Commit();
}

} // namespace

int RunExportCommand(const std::vector<std::string> &words, TCliIO &io)
{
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
    if (int(all) + int(args.Has("--image")) + int(animation.has_value()) > 1)
        throw ECliUsage("--all, --image and --animation exclude each other");
    if (args.Has("--sound") && (all || args.Has("--image") || animation))
        throw ECliUsage("--sound excludes --all, --image and --animation");
    const int32_t image = int32_t(args.Number("--image", 0, INT_MAX).value_or(0));
    const int32_t sound = int32_t(args.Number("--sound", 0, INT_MAX).value_or(0));

    TCliSession session(args.Positional()[0], io.Err);
    session.ApplyGameVersion(args);
    TBlock &block = session.ResolveBlock(args.Positional()[1]);
    TDecoderSet decoders(TDecoderContext{session.Files(), session.Analyzer(), session.Log()});
    TDecoder &decoder = ChooseDecoder(decoders, session, block, args.Value("--decoder"));

    if (animation) {
        auto *costume = dynamic_cast<TCostumeDecoder *>(&decoder);
        if (!costume)
            throw ECliInput(Format("\"%s\" makes no animations", {decoder.GetDisplayName(block)}));
        bool celsFailed = false;
        const auto failed = [&](int32_t cel, const std::string &reason) {
            io.Err << "delvorin-cli export: cel " << cel << ": " << reason << "\n";
            celsFailed = true;
        };
        const auto steps = MakeAnimationSource(*costume, session.FileName(), block, int32_t(*animation), failed);
        const bool written = exportAllPictures(*steps, *output, io);
        return written && !celsFailed ? 0 : 2;
    }

    auto *sounds = dynamic_cast<TSoundDecoder *>(&decoder);
    std::unique_ptr<TCliImageSource> pictures = MakeImageSource(decoder, session.FileName(), block);
    if (all && !pictures && !sounds)
        throw ECliInput(Format("\"%s\" makes no numbered pictures for --all", {decoder.GetDisplayName(block)}));

    auto *source = dynamic_cast<TSCUMMDecompiler *>(&decoder);
    if (args.Has("--structured") && !source)
        throw ECliInput(Format("\"%s\" writes no structured source", {decoder.GetDisplayName(block)}));
    if (source)
        source->SetStructured(args.Has("--structured"));

    auto *font = dynamic_cast<TFontDecoder *>(&decoder);
    if (args.Has("--text") && !font)
        throw ECliInput(Format("\"%s\" draws no sample text", {decoder.GetDisplayName(block)}));
    if (font && args.Has("--image"))
        throw ECliInput(Format("\"%s\" draws one picture of sample text; --image is for the glyphs (\"Glyphs\")",
                               {decoder.GetDisplayName(block)}));

    if (font)
        exportFontText(*font, session, block, args.Value("--text"), *output);
    else if (auto *text = dynamic_cast<TTextDecoder *>(&decoder))
        exportText(*text, session, block, *output);
    else if (auto *palette = dynamic_cast<TPaletteDecoder *>(&decoder))
        exportPalette(*palette, session, block, image, *output);
    else if (auto *binary = dynamic_cast<TBinaryDecoder *>(&decoder))
        exportBinary(*binary, session, block, *output);
    else if (auto *boxes = dynamic_cast<TBoxDecoder *>(&decoder))
        WriteArgbPng(*output, DrawBoxBlock(*boxes, session.FileName(), block));
    else if (auto *room = dynamic_cast<TRoomDecoder *>(&decoder); room && !all && !args.Has("--image"))
        exportRoom(*room, session, block, *output);
    else if (auto *video = dynamic_cast<TVideoDecoder *>(&decoder); video && !all && IsAVIOutput(*output))
        ExportVideoAVI(*video, session, block, args, *output, io);
    else if (sounds)
        ExportSounds(*sounds, session, block, all ? std::nullopt : std::optional<int32_t>(sound), *output);
    else if (pictures && all)
        return exportAllPictures(*pictures, *output, io) ? 0 : 2;
    else if (pictures)
        exportPicture(*pictures, image, *output);
    else
        throw ECliInput(Format("\"%s\" makes nothing that export can write yet", {decoder.GetDisplayName(block)}));
    return 0;
}
