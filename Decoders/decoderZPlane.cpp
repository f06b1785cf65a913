/*
 * Decodes the z-planes of room and object images into one-bit masks, eight pixels to a byte.
 * GetRoomLayout tells from the room header's size which of two layouts applies, and that decides
 * how planes are counted and found: by name in layout 5, through an offset table in layout 8.
 * Decode locates the plane's data and its table of column starts, then has DecodeZPlaneColumn
 * unpack each column on its own, so a damaged column does not stop the others and is counted for
 * one warning.
 */
#include "decoderZPlane.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uImageHelpers.h"
#include "uLogger.h"

#include <algorithm>

namespace {

constexpr int32_t kLongRoomHeaderSize = 32;
constexpr uint32_t kLongObjectHeaderMark = 801;
// Plane names run "ZP01" to "ZPFF".
constexpr int32_t kMaxNamedPlanes = 255;

std::string planeName(int32_t number)
{
    // The number is hexadecimal, so the sixteenth plane is ZP10.
    return Format("ZP%.2x", {number});
}

std::string notFound(const std::string &tag)
{
    return Format("Block \"%s\" not found", {tag});
}

uint8_t typeOf(const TBlock &block)
{
    return block.Spec ? block.Spec->Index : uint8_t(btNull);
}

uint32_t littleEndian(const std::vector<uint8_t> &bytes, size_t at, int size)
{
    uint32_t v = 0;
    // Goes from the highest byte down, so 34 12 becomes 0x1234. Bytes beyond the end count as 0,
    // which lets callers pass on a short read unchecked.
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | (at + i < bytes.size() ? bytes[at + i] : 0);
    return v;
}

} // namespace

bool DecodeZPlaneColumn(std::span<const uint8_t> codes, std::span<uint8_t> bits, int32_t column, int32_t pitch,
                        int32_t height)
{
    size_t in = 0;
    int32_t row = 0;
    auto put = [&](uint8_t value) {
        // A column is one byte wide, so the next row lies pitch bytes further on. Rows that fall
        // outside bits are still counted but not written.
        const int64_t at = int64_t(row) * pitch + column;
        if (at >= 0 && at < int64_t(bits.size()))
            bits[size_t(at)] = value;
        ++row;
    };
    while (row < height) {
        if (in >= codes.size())
            return false;
        const uint8_t code = codes[in++];
        // The top bit selects a repeated byte or a literal copy, the low 7 bits give the rows: 83
        // FF writes FF to three rows, 02 AA 55 writes AA and then 55. A count of 0 stands for 256.
        int32_t count = code & 0x7F;
        if (count == 0)
            count = 256;
        if (code & 0x80) {
            // Codes that end before height rows are filled make the column fail, but the rows
            // already written stay.
            if (in >= codes.size())
                return false;
            const uint8_t value = codes[in++];
            for (int32_t i = 0; i < count && row < height; ++i)
                put(value);
        } else {
            for (int32_t i = 0; i < count && row < height; ++i) {
                if (in >= codes.size())
                    return false;
                put(codes[in++]);
            }
        }
    }
    return true;
}

int32_t TMMucusZPlaneDecoder::GetRoomLayout(const std::string &fileName, TBlock &block)
{
    TBlock header;
    // 0 means that no room header was found; GetImageCount then returns 0 and CanDecode refuses
    // the block.
    if (!block.Parent || !Ctx.Analyzer.FindBlockOfType(btRMHD, fileName, block.Parent, 0, header, false))
        return 0;
    return header.Size == kLongRoomHeaderSize ? 8 : 5;
}

bool TMMucusZPlaneDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    return GetImageCount(fileName, block) > 0;
}

std::string TMMucusZPlaneDecoder::GetDisplayName(TBlock &)
{
    return "ZPlane";
}

int32_t TMMucusZPlaneDecoder::GetImageCount(const std::string &fileName, TBlock &block)
{
    const int32_t layout = GetRoomLayout(fileName, block);
    if (layout == 0)
        return 0;
    TBlock objectHeader;
    const bool isObject = typeOf(block) == btOBIM;
    if (isObject && !Ctx.Analyzer.FindBlockOfType(btIMHD, fileName, &block, 0, objectHeader, false))
        return 0;
    if (layout == 5) {
        int32_t count = 0;
        TBlock plane;
        // Probes the names one after another and stops at the first gap: ZP01, ZP02 and ZP04 count
        // as 2.
        while (count < kMaxNamedPlanes && Ctx.Analyzer.FindBlock(planeName(count + 1), fileName, &block, 0, plane, true))
            ++count;
        return count;
    }
    // For an object this field only decides between no planes and some; the number itself comes
    // from the room header below.
    if (isObject && littleEndian(ReadBytes(fileName, int64_t(objectHeader.Offset) + 52, 4), 0, 4) == 0)
        return 0;
    TBlock roomHeader;
    // The result needs no check, as a layout other than 0 means this same search has already
    // succeeded.
    Ctx.Analyzer.FindBlockOfType(btRMHD, fileName, block.Parent, 0, roomHeader, false);
    // Read as a signed value, so a field with its top bit set turns negative and ends up as 0
    // planes.
    const int64_t count = int32_t(littleEndian(ReadBytes(fileName, int64_t(roomHeader.Offset) + 24, 4), 0, 4));
    return int32_t(std::max<int64_t>(count, 0));
}

void TMMucusZPlaneDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info,
                                        int32_t imageNumber)
{
    if (imageNumber < 0 || imageNumber > GetImageCount(fileName, block) - 1)
        throw EDecoderError(Format("Invalid index: %d", {imageNumber}));
    info = TImageInfo{};
    info.BitsPerPixel = 1;
    if (typeOf(block) != btOBIM) {
        const TRoomSize size = GetRoomSize(Ctx, fileName, block.Parent);
        info.Width = size.Width;
        info.Height = size.Height;
        return;
    }
    TBlock header;
    if (!Ctx.Analyzer.FindBlockOfType(btIMHD, fileName, &block, 0, header, false))
        throw EDecoderError(notFound("IMHD"));
    const std::vector<uint8_t> bytes = ReadBytes(fileName, header.Offset, 72);
    // The mark tells the two object header forms apart: 32-bit fields from byte 56, or 16-bit ones
    // from byte 16. Only the long form can yield negative sizes, which Decode raises to 0.
    if (littleEndian(bytes, 48, 4) == kLongObjectHeaderMark) {
        info.X = int32_t(littleEndian(bytes, 56, 4));
        info.Y = int32_t(littleEndian(bytes, 60, 4));
        info.Width = int32_t(littleEndian(bytes, 64, 4));
        info.Height = int32_t(littleEndian(bytes, 68, 4));
    } else {
        info.X = int32_t(littleEndian(bytes, 16, 2));
        info.Y = int32_t(littleEndian(bytes, 18, 2));
        info.Width = int32_t(littleEndian(bytes, 20, 2));
        info.Height = int32_t(littleEndian(bytes, 22, 2));
    }
}

void TMMucusZPlaneDecoder::GetPalette(const std::string &, TBlock &, TPaletteBuffer &palette, int32_t)
{
    for (int32_t i = 0; i < kPaletteEntries; ++i)
        std::fill_n(palette.begin() + 3 * i, 3, uint8_t(i));
}

void TMMucusZPlaneDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer bits, int32_t imageNumber)
{
    TImageInfo info;
    // Also checks imageNumber, so the plane name and table position below are built from a valid
    // number.
    GetImageInfo(fileName, block, info, imageNumber);
    const int32_t layout = GetRoomLayout(fileName, block);

    // The plane's data block, and the block whose payload holds the table of
    // column starts (relative to the table block's start).
    TBlock data, table;
    int entrySize = 0;
    if (layout == 5) {
        const std::string name = planeName(imageNumber + 1);
        if (!Ctx.Analyzer.FindBlock(name, fileName, &block, 0, data, true))
            throw EDecoderError(notFound(name));
        // In layout 5 the plane's own block holds the column table, so both names refer to the
        // same place.
        table.CopyFrom(data);
        entrySize = 2;
    } else if (layout == 8) {
        TBlock planes, offsets;
        if (!Ctx.Analyzer.FindBlock("ZPLN", fileName, &block, 0, planes, true))
            throw EDecoderError(notFound("ZPLN"));
        if (!Ctx.Analyzer.FindBlock("OFFS", fileName, &planes, 0, offsets, true))
            throw EDecoderError("ZSTR Offsets not found");
        // Plane 2 has its entry at 8 + 4 * 2 = 16; the whole entry must lie inside the OFFS block.
        const int64_t entryAt = 8 + 4 * int64_t(imageNumber);
        if (entryAt + 4 > offsets.Size)
            throw EDecoderError(notFound("ZSTR"));
        // The entry counts from the start of the OFFS block. The sum is kept in 64 bits and
        // checked before it is narrowed for FindBlock.
        const int64_t position =
            int64_t(offsets.Offset) + littleEndian(ReadBytes(fileName, offsets.Offset + entryAt, 4), 0, 4);
        if (position > INT32_MAX ||
            !Ctx.Analyzer.FindBlock("ZSTR", fileName, &planes, int32_t(position), data, true))
            throw EDecoderError(notFound("ZSTR"));
        if (!Ctx.Analyzer.FindBlock("OFFS", fileName, &data, 0, table, true))
            throw EDecoderError("ZSTR Offsets not found");
        entrySize = 4;
    } else {
        throw EDecoderError("Unknown MMucus Version");
    }

    // One byte covers 8 pixels, so this is both the number of columns and the row pitch of bits.
    const int32_t columns = std::max(info.Width, 0) / 8;
    const int32_t height = std::max(info.Height, 0);
    // Starts count from the table block, but bytes begins at the data block. With the table 8
    // bytes into the data, a start of 100 becomes index 108; in layout 5 the bias is 0.
    const int64_t bias = int64_t(table.Offset) - data.Offset;
    const std::vector<uint8_t> bytes = ReadBlock(fileName, data);
    // Limits the read to the table's payload, so bytes behind the table are not taken for column
    // starts.
    const int64_t tableRoom = std::max<int64_t>(0, int64_t(table.Size) - 8);
    const std::vector<uint8_t> entries =
        ReadBytes(fileName, int64_t(table.Offset) + 8, std::min<int64_t>(int64_t(columns) * entrySize, tableRoom));
    int32_t damaged = 0;
    for (int32_t s = 0; s < columns; ++s) {
        // The table ends before this column; its pixels keep whatever the caller had in bits.
        if (size_t(s + 1) * entrySize > entries.size()) {
            ++damaged;
            continue;
        }
        const int64_t start = int64_t(littleEndian(entries, size_t(s) * entrySize, entrySize)) + bias;
        // The range test must come first, since subspan requires a start within the data.
        if (start < 0 || start >= int64_t(bytes.size()) ||
            !DecodeZPlaneColumn(std::span<const uint8_t>(bytes).subspan(size_t(start)), bits, s, columns, height))
            ++damaged;
    }
    if (damaged > 0)
        Ctx.Log.Warning(Format("Z-plane %d: %d of %d columns are damaged or missing",
                               {imageNumber, damaged, columns}));
}
