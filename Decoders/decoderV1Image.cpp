/*
 * Draws character-map room backgrounds as one colour index per pixel. Decode takes the picture
 * size from the room, finds the room header, character set and colour map among the image block's
 * siblings, unpacks the coded blocks with UnpackCells and passes everything to DrawCharacterMap. A
 * missing block raises an error, but data that ends early only logs a warning, and the cells it
 * lacks are drawn from zeros.
 */
#include "decoderV1Image.h"

#include "decoderPalette.h"
#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uImageHelpers.h"
#include "uLogger.h"

namespace {

constexpr size_t kCharacterSetSize = 256 * 8;

uint8_t entry(const std::vector<uint8_t> &bytes, size_t at)
{
    return at < bytes.size() ? bytes[at] : 0;
}

} // namespace

std::vector<uint8_t> UnpackCells(std::span<const uint8_t> packed, size_t wanted)
{
    std::vector<uint8_t> out;
    if (packed.size() < 4)
        return out;
    out.reserve(wanted);
    const uint8_t table[4] = {packed[0], packed[1], packed[2], packed[3]};
    size_t in = 4;
    auto put = [&](uint8_t value, size_t count) {
        // A run that crosses the wanted size is cut there, so the result is never longer than
        // asked for.
        while (count-- > 0 && out.size() < wanted)
            out.push_back(value);
    };
    while (out.size() < wanted && in < packed.size()) {
        const uint8_t code = packed[in++];
        if (code < 64) {
            for (size_t i = 0; i <= code && in < packed.size(); ++i)
                put(packed[in++], 1);
        } else if (code < 128) {
            if (in >= packed.size())
                break;
            // Code 0x45 gives (0x45 and 63) + 1 = 6 copies of the byte that follows.
            put(packed[in++], (code & 63) + 1);
        } else {
            // Code 0xA3 picks table entry 5 and 3 = 1 and repeats it 3 + 1 = 4 times, with no
            // further input byte.
            put(table[(code >> 5) & 3], (code & 31) + 1);
        }
    }
    return out;
}

void DrawCharacterMap(const TCharacterMap &map, std::span<uint8_t> pixels)
{
    const int64_t width = int64_t(map.Columns) * 8;
    for (int32_t i = 0; i < map.Columns; ++i) {
        for (int32_t j = 0; j < map.Rows; ++j) {
            // The maps run down each column before moving right: with 16 rows, column 2 and row 3
            // is entry 2 * 16 + 3 = 35.
            const size_t cell = size_t(i) * size_t(map.Rows) + size_t(j);
            const uint8_t colours[4] = {map.CommonColours[0], map.CommonColours[1], map.CommonColours[2],
                                        uint8_t(entry(map.Colours, cell) & 7)};
            const size_t character = entry(map.Cells, cell);
            for (int k = 0; k < 8; ++k) {
                // Byte k of a character is its pixel row k, so row 3 of character 5 is byte 43. A
                // byte of 0x1B holds the pairs 0, 1, 2, 3 and paints colours 0 0 1 1 2 2 3 3.
                const uint8_t bits = entry(map.Characters, 8 * character + size_t(k));
                const int64_t row = (int64_t(j) * 8 + k) * width + int64_t(i) * 8;
                for (int x = 0; x < 8; ++x) {
                    // Each bit pair covers two pixels, the highest pair first.
                    const int shift = 6 - 2 * (x / 2);
                    const int64_t at = row + x;
                    if (at < int64_t(pixels.size()))
                        pixels[size_t(at)] = colours[(bits >> shift) & 3];
                }
            }
        }
    }
}

int32_t TV1ImageDecoder::GetImageCount(const std::string &, TBlock &)
{
    return 1;
}

void TV1ImageDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t)
{
    const TRoomSize size = GetRoomSize(Ctx, fileName, block.Parent);
    info = {0, 0, size.Width, size.Height, 8};
}

void TV1ImageDecoder::GetPalette(const std::string &, TBlock &, TPaletteBuffer &palette, int32_t imageNumber)
{
    // The image number selects the palette alone; size and pixels are the same for each number.
    TPalette16Decoder::Decode16(palette, imageNumber);
}

void TV1ImageDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    TImageInfo info;
    GetImageInfo(fileName, block, info, imageNumber);
    TAnalyzeResult children;
    Ctx.Analyzer.AnalyzeIn(fileName, block.Parent, children);
    const TBlock *header = nullptr, *characters = nullptr, *colours = nullptr;
    // The first block of each type wins. The cell map is not searched for, since it is the block
    // passed in.
    for (const auto &child : children.Blocks) {
        const uint8_t type = child->Spec ? child->Spec->Index : uint8_t(btNull);
        if (type == btV1RMHD && !header)
            header = child.get();
        else if (type == btV1RMIMChars && !characters)
            characters = child.get();
        else if (type == btV1CLUT && !colours)
            colours = child.get();
    }
    if (!header)
        throw EDecoderError("Room header not found");
    if (!characters)
        throw EDecoderError("Character map block not found");
    if (!colours)
        throw EDecoderError("Color map block not found");

    TCharacterMap map;
    // Only whole cells count. DrawCharacterMap uses Columns * 8 as its row length, so a room width
    // that is no multiple of 8 would give rows shorter than info.Width.
    map.Columns = info.Width / 8;
    map.Rows = info.Height / 8;
    const std::vector<uint8_t> common = ReadBytes(fileName, int64_t(header->Offset) + 4, 3);
    // A short read leaves the remaining common colours at 0.
    for (size_t i = 0; i < common.size(); ++i)
        map.CommonColours[i] = common[i];
    const size_t cells = size_t(map.Columns) * size_t(map.Rows);
    map.Characters = UnpackCells(ReadBlock(fileName, *characters), kCharacterSetSize);
    map.Cells = UnpackCells(ReadBlock(fileName, block), cells);
    map.Colours = UnpackCells(ReadBlock(fileName, *colours), cells);
    if (map.Characters.size() < kCharacterSetSize || map.Cells.size() < cells || map.Colours.size() < cells)
        Ctx.Log.Warning(Format("Room image at %d: the character data ends early", {block.Offset}));
    DrawCharacterMap(map, pixels);
}
