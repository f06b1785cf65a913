// delvorin-cli export: what a decoder makes of a block, written to a file.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliExportAVI.h"
#include "cliSession.h"
#include "uDecodedImage.h"
#include "uDecoderTable.h"
#include "uFormat.h"
#include "uPngWriter.h"
#include "uSafeFileWriter.h"
#include "uStreams.h"

#include <climits>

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

TDecoder &chooseDecoder(TDecoderSet &decoders, TCliSession &session, TBlock &block,
                        const std::optional<std::string> &name)
{
    std::vector<std::string> offered;
    for (int32_t number : decoders.Manager().DecodersFor(block)) {
        TDecoder &decoder = *decoders.Manager().GetDecoder(number);
        if (!decoder.CanDecode(session.FileName(), block))
            continue;
        std::string display = decoder.GetDisplayName(block);
        if (!name || *name == display)
            return decoder;
        offered.push_back(display);
    }
    if (!name)
        throw ECliInput(Format("no decoder can decode the %s block at %d", {block.Spec->Tag, block.Offset}));
    std::string list;
    for (const std::string &o : offered)
        list += (list.empty() ? "" : ", ") + ("\"" + o + "\"");
    throw ECliInput(Format("no decoder \"%s\" for the %s block at %d%s",
                           {*name, block.Spec->Tag, block.Offset, list.empty() ? "" : " (offered: " + list + ")"}));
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

void exportImage(TImageDecoder &decoder, TCliSession &session, TBlock &block, int32_t image,
                 const std::string &output)
{
    int32_t count = decoder.GetImageCount(session.FileName(), block);
    if (image >= count)
        throw ECliInput(Format("the block has %d images; there is no image %d", {count, image}));
    WriteImagePng(output, DecodeImage(decoder, session.FileName(), block, image));
}

void exportPalette(TPaletteDecoder &decoder, TCliSession &session, TBlock &block, int32_t palette,
                   const std::string &output)
{
    int32_t count = decoder.GetPaletteCount(session.FileName(), block);
    if (palette >= count)
        throw ECliInput(Format("the block has %d palettes; there is no palette %d", {count, palette}));
    WritePalettePng(output, DecodePalette(decoder, session.FileName(), block, palette));
}

void exportBinary(TBinaryDecoder &decoder, TCliSession &session, TBlock &block, const std::string &output)
{
    TMemoryStream bytes;
    decoder.Decode(session.FileName(), block, bytes);
    WriteWholeFile(output, bytes.Bytes().data(), bytes.Bytes().size());
}

} // namespace

int RunExportCommand(const std::vector<std::string> &words, TCliIO &io)
{
    std::set<std::string> valued = {"-o", "--output", "--decoder", "--image"};
    valued.insert(kAVIExportOptions.begin(), kAVIExportOptions.end());
    TCliArgs args(words, {}, valued);
    args.ExpectPositionals(2);
    auto output = args.Value("-o") ? args.Value("-o") : args.Value("--output");
    if (!output || output->empty())
        throw ECliUsage("missing -o OUT");
    const int32_t image = int32_t(args.Number("--image", 0, INT_MAX).value_or(0));

    TCliSession session(args.Positional()[0], io.Err);
    TBlock &block = session.ResolveBlock(args.Positional()[1]);
    TDecoderSet decoders(TDecoderContext{session.Files(), session.Analyzer(), session.Log()});
    TDecoder &decoder = chooseDecoder(decoders, session, block, args.Value("--decoder"));

    if (auto *text = dynamic_cast<TTextDecoder *>(&decoder))
        exportText(*text, session, block, *output);
    else if (auto *picture = dynamic_cast<TImageDecoder *>(&decoder))
        exportImage(*picture, session, block, image, *output);
    else if (auto *palette = dynamic_cast<TPaletteDecoder *>(&decoder))
        exportPalette(*palette, session, block, image, *output);
    else if (auto *binary = dynamic_cast<TBinaryDecoder *>(&decoder))
        exportBinary(*binary, session, block, *output);
    else if (auto *video = dynamic_cast<TVideoDecoder *>(&decoder); video && IsAVIOutput(*output))
        ExportVideoAVI(*video, session, block, args, *output, io);
    else if (video)
        throw ECliInput("videos are exported as AVI files: name the output NAME.avi");
    else
        throw ECliInput(Format("\"%s\" makes nothing that export can write yet", {decoder.GetDisplayName(block)}));
    return 0;
}
