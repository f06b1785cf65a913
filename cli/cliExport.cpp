// delvorin-cli export: what a decoder makes of a block, written to a file.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliExportAVI.h"
#include "cliDecoderChoice.h"
#include "cliImageSource.h"
#include "cliSession.h"
#include "decoderCommonImage.h"
#include "decompilerSCUMM.h"
#include "uDecodedImage.h"
#include "uDecoderTable.h"
#include "uFormat.h"
#include "uPngWriter.h"
#include "uRoomPicture.h"
#include "uSafeFileWriter.h"
#include "uStreams.h"

#include <climits>
#include <filesystem>

namespace {

// Game texts are 8-bit; their upper half is read as Latin-1.
std::string latin1ToUtf8(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void exportText(TTextDecoder &decoder, TCliSession &session, TBlock &block, const std::string &output)
{
    std::vector<std::string> lines;
    decoder.Decode(session.FileName(), block, lines);
    std::string text;
    for (const std::string &line : lines)
        text += latin1ToUtf8(line) + "\n";
    WriteWholeFile(output, text.data(), text.size());
}

// One picture, or every picture into a folder as 0000.png, 0001.png, ...
void exportPictures(TCliImageSource &source, std::optional<int32_t> image, const std::string &output)
{
    const int32_t count = source.Count();
    if (image) {
        if (*image >= count)
            throw ECliInput(Format("the block has %d %s; there is no number %d", {count, source.Noun(), *image}));
        WriteImagePng(output, source.Image(*image));
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(output, error);
    if (error || !std::filesystem::is_directory(output))
        throw ECliInput(Format("cannot make the folder \"%s\": %s", {output, error ? error.message() : "a file is in the way"}));
    for (int32_t n = 0; n < count; ++n)
        WriteImagePng((std::filesystem::path(output) / Format("%.4d.png", {n})).string(), source.Image(n));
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
    std::set<std::string> valued = {"-o", "--output", "--decoder", "--image", "--game-version"};
    valued.insert(kAVIExportOptions.begin(), kAVIExportOptions.end());
    TCliArgs args(words, {"--all", "--structured"}, valued);
    args.ExpectPositionals(2);
    auto output = args.Value("-o") ? args.Value("-o") : args.Value("--output");
    if (!output || output->empty())
        throw ECliUsage("missing -o OUT");
    const bool all = args.Has("--all");
    if (all && args.Has("--image"))
        throw ECliUsage("--all and --image exclude each other");
    const int32_t image = int32_t(args.Number("--image", 0, INT_MAX).value_or(0));

    TCliSession session(args.Positional()[0], io.Err);
    session.ApplyGameVersion(args);
    TBlock &block = session.ResolveBlock(args.Positional()[1]);
    TDecoderSet decoders(TDecoderContext{session.Files(), session.Analyzer(), session.Log()}, CommonImageDecoders());
    TDecoder &decoder = ChooseDecoder(decoders, session, block, args.Value("--decoder"));

    std::unique_ptr<TCliImageSource> pictures = MakeImageSource(decoder, session.FileName(), block);
    if (all && !pictures)
        throw ECliInput(Format("\"%s\" makes no numbered pictures for --all", {decoder.GetDisplayName(block)}));

    auto *source = dynamic_cast<TSCUMMDecompiler *>(&decoder);
    if (args.Has("--structured") && !source)
        throw ECliInput(Format("\"%s\" writes no structured source", {decoder.GetDisplayName(block)}));
    if (source)
        source->SetStructured(args.Has("--structured"));

    if (auto *text = dynamic_cast<TTextDecoder *>(&decoder))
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
    else if (pictures)
        exportPictures(*pictures, all ? std::nullopt : std::optional<int32_t>(image), *output);
    else
        throw ECliInput(Format("\"%s\" makes nothing that export can write yet", {decoder.GetDisplayName(block)}));
    return 0;
}
