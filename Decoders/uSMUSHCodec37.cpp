/*
 * Rebuilds one picture per call from a 16-byte header and a body, using two buffers that persist
 * between calls. Layers 0 and 2 write pixels straight over the current buffer; layers 3 and 4 may
 * first swap the two, so the last result becomes the source of motion copies. Allocate has to run
 * before Decode, because it sizes the memory and places both pictures in it.
 */
#include "uSMUSHCodec37.h"

#include "uBOMP.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uSMUSHReader.h"
#include "uSMUSHTables.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kMargin = 19840;  // 31 rows of a 640-pixel picture
constexpr size_t kHeaderSize = 16;

enum TCode : uint8_t { cdRun = 0, cdFill = 253, cdRowFill = 254, cdRaw = 255 };

void copyBlock(uint8_t *dst, const uint8_t *src, size_t pitch)
{
    for (int row = 0; row < 4; ++row, dst += pitch, src += pitch)
        std::memcpy(dst, src, 4);
}

} // namespace

void TSMUSHCodec37::Allocate(int32_t width, int32_t height)
{
    pictureSize_ = size_t(width) * size_t(height);
    // At 640 x 480 the current picture spans 19840 to 327040 and the previous one starts at
    // 366720, two margins later. Refilling with zeros also drops the pictures of an earlier call.
    memory_.assign(3 * pictureSize_ + 4 * kMargin, 0);
    current_ = kMargin;
    previous_ = pictureSize_ + 3 * kMargin;
}

std::span<const uint8_t> TSMUSHCodec37::Current() const
{
    return std::span<const uint8_t>(memory_).subspan(current_, pictureSize_);
}

void TSMUSHCodec37::buildOffsets(int32_t pitch, int32_t table)
{
    // The offsets depend only on pitch and table, so frames repeating both reuse them. With pitch
    // 640, a vector of X 3 and Y -2 becomes -1277.
    if (pitch == offsetsPitch_ && table == offsetsTable_)
        return;
    for (int i = 0; i < kCodec37MotionCodes; ++i)
        offsets_[size_t(i)] = kCodec37Motion[table][i].Y * pitch + kCodec37Motion[table][i].X;
    offsetsPitch_ = pitch;
    offsetsTable_ = table;
}

bool TSMUSHCodec37::Decode(std::span<const uint8_t> data, int32_t width, int32_t height, std::span<uint8_t> frame)
{
    const bool complete = decode(data, width, height);
    // Fetched after decoding, since decode may swap the buffers. A false result still copies out
    // what was decoded; an exception leaves frame untouched.
    const std::span<const uint8_t> picture = Current();
    std::copy_n(picture.begin(), std::min(picture.size(), frame.size()), frame.begin());
    return complete;
}

bool TSMUSHCodec37::decode(std::span<const uint8_t> data, int32_t width, int32_t height)
{
    if (data.size() < kHeaderSize)
        return false;
    const int32_t subCodec = data[0];
    const int32_t table = data[1];
    const int32_t sequence = SMUSHWordLE(&data[2]);
    // The decoded size fills four bytes: big raw pictures pass 65535 bytes.
    const uint32_t decodedSize = SMUSHDWordLE(&data[4]);
    const uint8_t flags = data[12];
    const std::span<const uint8_t> body = data.subspan(kHeaderSize);
    uint8_t *current = memory_.data() + current_;

    switch (subCodec) {
    case 0: {
        // A body that ends too soon gives false, while a stated size beyond the picture is merely
        // clipped.
        const size_t count = std::min<size_t>({decodedSize, body.size(), pictureSize_});
        std::memcpy(current, body.data(), count);
        return count == std::min<size_t>(decodedSize, pictureSize_);
    }
    case 1: throw EDecoderError("Unimplemented SMUSH codec 37 layer 1");
    case 2: {
        const int32_t pixels = int32_t(std::min<size_t>(decodedSize, pictureSize_));
        return DecodeBOMPRow(body, current, pixels) && pixels == int32_t(decodedSize);
    }
    case 3:
    case 4:
        // Tested before the swap, so a throw leaves both pictures in their roles.
        if (table >= kCodec37MotionTables)
            throw EDecoderError(Format("Unknown SMUSH codec 37 motion table: %d", {table}));
        // With an even sequence and flag bit 0 set, the roles stay: blocks overwrite the current
        // picture and copy from the same previous one as before.
        if ((sequence & 1) || !(flags & 1))
            std::swap(current_, previous_);
        return decodeBlocks(body, subCodec, table, flags & 4, width, height);
    default: throw EDecoderError(Format("Unknown SMUSH Codec 37 Layer: %d", {subCodec}));
    }
}

bool TSMUSHCodec37::decodeBlocks(std::span<const uint8_t> codes, int32_t subCodec, int32_t table, bool fills,
                                 int32_t width, int32_t height)
{
    const int32_t columns = (width + 3) / 4;
    const int32_t rows = (height + 3) / 4;
    const size_t pitch = size_t(columns) * 4;
    buildOffsets(int32_t(pitch), table);
    uint8_t *const base = memory_.data();
    // The last position where a block still fits, its fourth row starting 3 * pitch further on.
    const int64_t limit = int64_t(memory_.size()) - int64_t(3 * pitch + 4);
    const int64_t blocks = int64_t(columns) * rows;
    TSMUSHReader in(codes);
    int64_t run = 0;  // blocks still to copy unchanged
    for (int64_t b = 0; b < blocks; ++b) {
        // With pitch 640 there are 160 columns, so block 161 starts at 4 * 640 + 4 = 2564.
        const size_t at = size_t(b / columns) * 4 * pitch + size_t(b % columns) * 4;
        uint8_t *dst = base + current_ + at;
        // Both pictures' blocks at this place lie inside the allocation.
        if (int64_t(std::max(current_, previous_) + at) > limit)
            return false;
        if (run > 0) {
            --run;
            copyBlock(dst, base + previous_ + at, pitch);
            continue;
        }
        uint8_t code;
        if (!in.Byte(code))
            return false;
        const uint8_t *bytes;
        if (code == cdRaw) {
            if (!in.Bytes(16, bytes))
                return false;
            for (int row = 0; row < 4; ++row)
                std::memcpy(dst + row * pitch, bytes + 4 * row, 4);
        } else if (fills && code == cdRowFill) {
            if (!in.Bytes(4, bytes))
                return false;
            for (int row = 0; row < 4; ++row)
                std::memset(dst + row * pitch, bytes[row], 4);
        } else if (fills && code == cdFill) {
            uint8_t colour;
            if (!in.Byte(colour))
                return false;
            for (int row = 0; row < 4; ++row)
                std::memset(dst + row * pitch, colour, 4);
        } else if (subCodec == 4 && code == cdRun) {
            uint8_t count;
            if (!in.Byte(count))
                return false;
            run = int64_t(count) + 1;
            // The loop's ++b comes back to this block, which the run branch then copies without
            // reading a code; a count of 0 copies this block alone.
            --b;  // the run starts with this block
        } else {
            // Raw code 255 was handled above, so 255 offsets cover the codes left. Without fills,
            // 253 and 254 are motion codes too, as is 0 in layer 3.
            const int64_t from = int64_t(previous_ + at) + offsets_[code];
            if (from < 0 || from > limit)
                return false;
            copyBlock(dst, base + from, pitch);
        }
    }
    return true;
}
