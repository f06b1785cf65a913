/*
 * Turns one frame object's codec data into a picture inside memory_ and copies that picture out.
 * Decode wraps decode, which reads the 16-byte header and either overwrites the current picture as
 * a whole or hands the codes to decodeBlocks. There the blocks go left to right and top to bottom,
 * with motion sources found through the offsets that buildOffsets caches. The two pictures and the
 * choice of which is current last from call to call, so Allocate has to come first and frames have
 * to arrive in order.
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
// The most code bytes one block takes: a raw block.
constexpr size_t kMostBlockBytes = 17;

// 0 is a run just in sub-codec 4, and 253 and 254 are fills just when header flag 4 is set;
// otherwise these values are motion codes like the rest.
enum TCode : uint8_t { cdRun = 0, cdFill = 253, cdRowFill = 254, cdRaw = 255 };

void copyBlock(uint8_t *dst, const uint8_t *src, size_t pitch)
{
    uint32_t row;
    for (int y = 0; y < 4; ++y, dst += pitch, src += pitch) {
        std::memcpy(&row, src, 4);
        std::memcpy(dst, &row, 4);
    }
}

void fillRow(uint8_t *dst, uint8_t colour)
{
    const uint32_t row = 0x01010101u * colour;
    std::memcpy(dst, &row, 4);
}

} // namespace

void TSMUSHCodec37::Allocate(int32_t width, int32_t height)
{
    pictureSize_ = size_t(width) * size_t(height);
    // With P picture bytes and margin M, there are M bytes before the first picture, 2M between
    // the two and P + M after the second. For 320 x 200 the pictures start at 19840 and 123520 in
    // 271360 bytes.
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
    if (pitch == offsetsPitch_ && table == offsetsTable_)
        return;
    // At pitch 640 a vector of X 3, Y -2 becomes the single offset -1277.
    for (int i = 0; i < kCodec37MotionCodes; ++i)
        offsets_[size_t(i)] = kCodec37Motion[table][i].Y * pitch + kCodec37Motion[table][i].X;
    offsetsPitch_ = pitch;
    offsetsTable_ = table;
}

bool TSMUSHCodec37::Decode(std::span<const uint8_t> data, int32_t width, int32_t height, std::span<uint8_t> frame)
{
    const bool complete = decode(data, width, height);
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
    // Taken before any swap, so it serves just the whole-picture cases; decodeBlocks works out its
    // own pointer afterwards.
    uint8_t *current = memory_.data() + current_;

    switch (subCodec) {
    case 0: {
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
        if (table >= kCodec37MotionTables)
            throw EDecoderError(Format("Unknown SMUSH codec 37 motion table: %d", {table}));
        // After a swap the last picture is the reference and the older one is overwritten. An even
        // sequence number with flag 1 set keeps the reference and overwrites the last picture
        // instead. The table is checked first, so an exception leaves the pair unswapped.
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
    // A block spans 3 * pitch + 4 bytes from its first pixel, so this is the highest start that
    // stays inside memory_.
    const int64_t limit = int64_t(memory_.size()) - int64_t(3 * pitch + 4);
    // Both pictures' blocks at a place up to here lie inside the allocation.
    const int64_t lastPlace = limit - int64_t(std::max(current_, previous_));
    uint8_t *const current = base + current_;
    const uint8_t *const previous = base + previous_;
    const uint8_t *in = codes.data();
    const uint8_t *const end = in + codes.size();
    const bool runs = subCodec == 4;
    int32_t run = 0;  // blocks still to copy unchanged

    // One block's codes; false when they end early or point outside.
    auto block = [&](auto reader, size_t at) -> bool {
        uint8_t *dst = current + at;
        const uint8_t *bytes;
        if (!reader.Take(1, bytes))
            return false;
        const uint8_t code = bytes[0];
        if (code == cdRaw) {
            if (!reader.Take(16, bytes))
                return false;
            for (int row = 0; row < 4; ++row)
                std::memcpy(dst + row * pitch, bytes + 4 * row, 4);
        } else if (fills && code == cdRowFill) {
            if (!reader.Take(4, bytes))
                return false;
            for (int row = 0; row < 4; ++row)
                fillRow(dst + row * pitch, bytes[row]);
        } else if (fills && code == cdFill) {
            if (!reader.Take(1, bytes))
                return false;
            for (int row = 0; row < 4; ++row)
                fillRow(dst + row * pitch, bytes[0]);
        } else if (runs && code == cdRun) {
            if (!reader.Take(1, bytes))
                return false;
            // The run starts with this block.
            run = int32_t(bytes[0]);
            copyBlock(dst, previous + at, pitch);
        } else {
            // Code 255 was handled above, so the index is at most 254 and fits offsets_. The
            // source is tested even when reads are unchecked, as having enough code bytes says
            // nothing about where a vector points.
            const int64_t from = int64_t(previous_ + at) + offsets_[code];
            if (from < 0 || from > limit)
                return false;
            copyBlock(dst, base + from, pitch);
        }
        return true;
    };

    for (int32_t y = 0; y < rows; ++y) {
        size_t at = size_t(y) * 4 * pitch;
        for (int32_t x = 0; x < columns; ++x, at += 4) {
            if (int64_t(at) > lastPlace)
                return false;
            // A byte of 3 after cdRun covers four blocks: the one that read it and three here that
            // take no codes. The count carries over into the next row of blocks.
            if (run > 0) {
                --run;
                copyBlock(current + at, previous + at, pitch);
                continue;
            }
            // With 17 bytes left no block can run out, so the tests can be left out. The readers
            // hold a reference to in, which is how the position moves on.
            const bool ok = size_t(end - in) >= kMostBlockBytes ? block(TSMUSHBlockCodes<false>{in, end}, at)
                                                                 : block(TSMUSHBlockCodes<true>{in, end}, at);
            if (!ok)
                return false;
        }
    }
    return true;
}
