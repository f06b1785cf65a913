/*
 * Turns the walk boxes of two block formats into one common record. In each decoder a private
 * reader gets the count and checks that the records fit the block; GetBoxInfo adds the size of the
 * room, and DecodeBox checks the number, reads that one record and spreads it over the fields.
 * Nothing is kept between calls, so the count is read from the file again each time.
 */
#include "decoderBoxes.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uImageHelpers.h"

#include <vector>

namespace {

// "BOXD": the count as a 16-bit word after the block header, then the
// records; the larger records start two bytes later (their count is 32 bits).
constexpr int64_t kCountAt = 8;
constexpr int64_t kSmallRecordsAt = 10;
constexpr int64_t kSmallRecordSize = 20;
constexpr int64_t kLargeRecordsAt = 12;
// Thirteen 32-bit values: eight for the corners, then five for the remaining fields.
constexpr int64_t kLargeRecordSize = 13 * 4;
constexpr int32_t kSmallLayout = 3;
constexpr int32_t kLargeLayout = 8;
// "v1_BOXD": a count byte, then 8-byte records.
constexpr int64_t kV1RecordsAt = 1;
constexpr int64_t kV1RecordSize = 8;
constexpr int32_t kV1Layout = 2;

// The low byte comes first: 0xFE 0xFF gives -2. The caller must have made sure that both bytes are
// there.
int16_t signed16(const std::vector<uint8_t> &b, size_t at)
{
    return int16_t(uint16_t(b[at] | b[at + 1] << 8));
}

int32_t signed32(const std::vector<uint8_t> &b, size_t at)
{
    // Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would
    // not fit a signed int.
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                   uint32_t(b[at + 3]) << 24);
}

void checkFits(int32_t count, int64_t recordsAt, int64_t recordSize, const TBlock &block)
{
    // The 64-bit record size keeps the product from overflowing. Three small records need 10 + 60
    // = 70 bytes. Spare bytes at the end are accepted.
    if (recordsAt + recordSize * count > block.Size)
        throw EDecoderError(Format("Box count %d does not fit in a block of %d bytes", {count, block.Size}));
}

void checkIndex(int32_t boxNumber, int32_t count)
{
    // With a count of 0 the upper limit is -1, so no number passes.
    if (boxNumber < 0 || boxNumber > count - 1)
        throw EDecoderError("Invalid box index");
}

TRoomSize roomOf(const TDecoderContext &context, const std::string &fileName, TBlock &block)
{
    return GetRoomSize(context, fileName, block.Parent);
}

} // namespace

// ---- TNewBoxDecoder -------------------------------------------------------------

TNewBoxDecoder::TLayout TNewBoxDecoder::readLayout(const std::string &fileName, const TBlock &block) const
{
    const std::vector<uint8_t> count = ReadBytes(fileName, int64_t(block.Offset) + kCountAt, 2);
    // Both tests are needed: a short block may lie in the middle of a long file, and the file may
    // end before the count.
    if (block.Size < kSmallRecordsAt || count.size() < 2)
        throw EDecoderError(Format("Box block of %d bytes is too short", {block.Size}));
    TLayout layout;
    layout.Count = count[0] | count[1] << 8;
    // The layout is told from the size alone. Five boxes fill 110 bytes as small records, so a
    // block of 110 is small, while one of 12 + 5 * 52 = 272 has bytes left over and is taken as
    // large. A block too short for small records also counts as small, and checkFits then refuses
    // it.
    layout.Layout = layout.Count * kSmallRecordSize + kSmallRecordsAt < block.Size ? kLargeLayout : kSmallLayout;
    if (layout.Layout == kLargeLayout)
        checkFits(layout.Count, kLargeRecordsAt, kLargeRecordSize, block);
    else
        checkFits(layout.Count, kSmallRecordsAt, kSmallRecordSize, block);
    return layout;
}

void TNewBoxDecoder::GetBoxInfo(const std::string &fileName, TBlock &block, TBoxInfo &info)
{
    const TLayout layout = readLayout(fileName, block);
    const TRoomSize room = roomOf(Ctx, fileName, block);
    info = TBoxInfo{layout.Layout, layout.Count, room.Width, room.Height};
}

void TNewBoxDecoder::DecodeBox(const std::string &fileName, TBlock &block, TBoxRecord &box, int32_t boxNumber)
{
    const TLayout layout = readLayout(fileName, block);
    checkIndex(boxNumber, layout.Count);
    const bool large = layout.Layout == kLargeLayout;
    const int64_t size = large ? kLargeRecordSize : kSmallRecordSize;
    // Box 2 starts 12 + 2 * 52 = 116 bytes into a large block and 50 bytes into a small one.
    const int64_t at = int64_t(block.Offset) + (large ? kLargeRecordsAt : kSmallRecordsAt) + size * boxNumber;
    const std::vector<uint8_t> r = ReadBytes(fileName, at, size);
    // The record is known to lie within the block, so a short read means that the file ends before
    // the block does.
    if (int64_t(r.size()) < size)
        throw EDecoderError(Format("Box %d lies beyond the end of the file", {boxNumber}));

    // Both layouts store the corners as x and y in this order, so one index serves both, in steps
    // of 4 or 2 bytes.
    int32_t *corners[] = {&box.P1X, &box.P1Y, &box.P2X, &box.P2Y, &box.P3X, &box.P3Y, &box.P4X, &box.P4Y};
    if (large) {
        for (size_t i = 0; i < 8; ++i)
            *corners[i] = signed32(r, 4 * i);
        box.ZPlane = signed32(r, 32);
        box.Flags = signed32(r, 36);
        box.ScaleSlot = signed32(r, 40);
        box.Scale = signed32(r, 44);
        box.Unknown = signed32(r, 48);
    } else {
        for (size_t i = 0; i < 8; ++i)
            *corners[i] = signed16(r, 2 * i);
        box.ZPlane = r[16];
        box.Flags = r[17];
        box.Scale = r[18] | r[19] << 8;
        // Small records have neither field. They are zeroed so that nothing remains of a box
        // decoded earlier into the same record.
        box.ScaleSlot = 0;
        box.Unknown = 0;
    }
}

// ---- TV1BoxDecoder -----------------------------------------------------------------

int32_t TV1BoxDecoder::readCount(const std::string &fileName, const TBlock &block) const
{
    // The count is the very first byte, with no block header to skip as in "BOXD".
    const std::vector<uint8_t> count = ReadBytes(fileName, block.Offset, 1);
    if (block.Size < kV1RecordsAt || count.empty())
        throw EDecoderError(Format("Box block of %d bytes is too short", {block.Size}));
    checkFits(count[0], kV1RecordsAt, kV1RecordSize, block);
    return count[0];
}

void TV1BoxDecoder::GetBoxInfo(const std::string &fileName, TBlock &block, TBoxInfo &info)
{
    const int32_t count = readCount(fileName, block);
    const TRoomSize room = roomOf(Ctx, fileName, block);
    info = TBoxInfo{kV1Layout, count, room.Width, room.Height};
}

void TV1BoxDecoder::DecodeBox(const std::string &fileName, TBlock &block, TBoxRecord &box, int32_t boxNumber)
{
    checkIndex(boxNumber, readCount(fileName, block));
    const std::vector<uint8_t> r =
        ReadBytes(fileName, int64_t(block.Offset) + kV1RecordsAt + kV1RecordSize * boxNumber, kV1RecordSize);
    if (int64_t(r.size()) < kV1RecordSize)
        throw EDecoderError(Format("Box %d lies beyond the end of the file", {boxNumber}));
    // Rows are counted in pairs of pixel lines, columns in 8-pixel cells; a
    // right or lower edge takes the last pixel of its cell.
    const int32_t top = r[0] * 2, bottom = r[1] * 2 + 1;
    box.P1X = r[2] * 8;
    box.P1Y = top;
    // Column 5 starts at pixel 40 as a left edge and ends at pixel 47 as a right one.
    box.P2X = r[3] * 8 + 7;
    box.P2Y = top;
    // The right column is stored behind the left one, but the corners run round the box, so byte 5
    // is used before byte 4.
    box.P3X = r[5] * 8 + 7;
    box.P3Y = bottom;
    box.P4X = r[4] * 8;
    box.P4Y = bottom;
    box.ZPlane = r[6];
    box.Flags = r[7];
}
