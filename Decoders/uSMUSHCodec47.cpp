/*
 * Decodes one frame object against two older pictures and turns the three picture slots over for
 * the next one. Decode reads the 26-byte header, refills the older pictures at sequence 0, makes
 * the current picture by copying, run-length decoding or decodeBlocks, copies it out and then
 * calls rotate. TBlockPass carries the code position and slot pointers of one object, and its
 * Block calls itself for split squares. Block pictures and rotation need consecutive sequence
 * numbers, so Allocate comes first and frames have to be fed in order.
 */
#include "uSMUSHCodec47.h"

#include "uBOMP.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uSMUSHReader.h"
#include "uSMUSHTables.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr size_t kHeaderSize = 26;
constexpr size_t kSkippedTableSize = 32896;

enum TCode : uint8_t {
    cdFirstHeaderFill = 248,
    cdDelta1 = 252,
    cdGlyph = 253,
    cdFill = 254,
    cdSplit = 255,
};

// The most code bytes an 8 x 8 block can take: split into four 4 x 4 blocks,
// each split into four 2 x 2 blocks of raw pixels.
constexpr size_t kMostBlockBytes = 1 + 4 * (1 + 4 * 5);

// Rows of Size pixels, written with one load or store each.
template <int Size>
using TRow = std::conditional_t<Size == 8, uint64_t, std::conditional_t<Size == 4, uint32_t, uint16_t>>;

template <int Size>
void copySquare(uint8_t *dst, const uint8_t *src, size_t pitch)
{
    TRow<Size> row;
    for (int y = 0; y < Size; ++y, dst += pitch, src += pitch) {
        std::memcpy(&row, src, Size);
        std::memcpy(dst, &row, Size);
    }
}

template <int Size>
void fillSquare(uint8_t *dst, uint8_t colour, size_t pitch)
{
    const TRow<Size> row = TRow<Size>(0x0101010101010101ull * colour);
    for (int y = 0; y < Size; ++y, dst += pitch)
        std::memcpy(dst, &row, Size);
}

// Side 0 of the glyph in colour0, side 1 in colour1: a masked store a row.
template <int Size>
void drawGlyph(uint8_t *dst, const TSMUSHGlyph &glyph, uint8_t colour0, uint8_t colour1, size_t pitch)
{
    const uint64_t c0 = 0x0101010101010101ull * colour0, c1 = 0x0101010101010101ull * colour1;
    for (int y = 0; y < Size; ++y, dst += pitch) {
        const uint64_t mask = glyph.RowMasks[size_t(y)];
        // Narrowing keeps the low bytes of the 64-bit row. A 4-pixel row relies on those being the
        // leftmost pixels, as they are on a little-endian machine.
        const TRow<Size> row = TRow<Size>((c0 & mask) | (c1 & ~mask));
        std::memcpy(dst, &row, Size);
    }
}

} // namespace

TSMUSHCodec47Tables::TSMUSHCodec47Tables()
{
    Glyphs4.Build(4);
    Glyphs8.Build(8);
}

void TSMUSHCodec47Tables::SetPitch(int32_t pitch)
{
    // The tables are shared between videos, so Decode calls this for each object; just a change of
    // pitch costs a rebuild.
    if (pitch == Pitch)
        return;
    // 32-bit offsets: 43 rows of a picture wider than 761 pixels pass 32767.
    for (int i = 0; i < kCodec47MotionCodes; ++i)
        Motion[size_t(i)] = kCodec47Motion[i].Y * pitch + kCodec47Motion[i].X;
    LowestMotion = *std::min_element(Motion.begin(), Motion.end());
    HighestMotion = *std::max_element(Motion.begin(), Motion.end());
    Pitch = pitch;
}

// What the blocks of one frame object share. Checked blocks test every
// byte they take and every motion source; the others run where neither can
// fail (see decodeBlocks).
struct TSMUSHCodec47::TBlockPass {
    const uint8_t *In;  // the next code byte
    const uint8_t *End;
    const TSMUSHCodec47Tables &Tables;
    const uint8_t *HeaderFills;  // the four colours of codes 248..251
    uint8_t SmallGlyphFill;      // code 253 of a 2 x 2 block
    size_t Pitch;
    size_t SlotSize;
    uint8_t *Current;
    const uint8_t *Delta1;
    const uint8_t *Delta2;

    template <bool Checked>
    [[gnu::always_inline]] bool Take(size_t count, const uint8_t *&bytes)
    {
        return TSMUSHBlockCodes<Checked>{In, End}.Take(count, bytes);
    }

    // Inlined all the way down, so that the read position stays in a
    // register: every pixel store could otherwise change it.
    template <int Size, bool Checked>
    [[gnu::always_inline]] bool Block(size_t at);
};

// Decodes the square whose first pixel is at, moving In past its codes. The destination is not
// tested here: decodeBlocks makes sure the 8 x 8 square fits its slot, and split squares lie
// inside it.
template <int Size, bool Checked>
inline bool TSMUSHCodec47::TBlockPass::Block(size_t at)
{
    const uint8_t *bytes;
    if (!Take<Checked>(1, bytes))
        return false;
    const uint8_t code = bytes[0];
    uint8_t *dst = Current + at;
    if (code < cdFirstHeaderFill) {
        const int64_t from = int64_t(at) + Tables.Motion[code];
        // A source must leave room for its last row: at Size 4 and pitch 320 it may start no later
        // than 964 bytes before the slot's end.
        if (Checked && (from < 0 || from + int64_t((Size - 1) * Pitch + Size) > int64_t(SlotSize)))
            return false;
        copySquare<Size>(dst, Delta2 + from, Pitch);
        return true;
    }
    switch (code) {
    case cdDelta1: copySquare<Size>(dst, Delta1 + at, Pitch); return true;
    case cdFill:
        if (!Take<Checked>(1, bytes))
            return false;
        fillSquare<Size>(dst, bytes[0], Pitch);
        return true;
    case cdGlyph:
        // At this size the colour comes from the header and the code takes no further bytes.
        if constexpr (Size == 2) {
            fillSquare<Size>(dst, SmallGlyphFill, Pitch);
        } else {
            if (!Take<Checked>(3, bytes))
                return false;
            drawGlyph<Size>(dst, (Size == 8 ? Tables.Glyphs8 : Tables.Glyphs4)[bytes[0]], bytes[1], bytes[2], Pitch);
        }
        return true;
    case cdSplit:
        if constexpr (Size == 2) {
            if (!Take<Checked>(4, bytes))
                return false;
            std::memcpy(dst, bytes, 2);
            std::memcpy(dst + Pitch, bytes + 2, 2);
            return true;
        } else {
            constexpr int Half = Size / 2;
            // The quarters' codes follow one another as top left, top right, bottom left, bottom
            // right, so the order of the calls matters. The first failure stops the rest, with
            // earlier quarters already drawn.
            return Block<Half, Checked>(at) && Block<Half, Checked>(at + Half) &&
                   Block<Half, Checked>(at + Half * Pitch) && Block<Half, Checked>(at + Half * Pitch + Half);
        }
    default: fillSquare<Size>(dst, HeaderFills[code - cdFirstHeaderFill], Pitch); return true;
    }
}

void TSMUSHCodec47::Allocate(int32_t width, int32_t height)
{
    const size_t columns = size_t(width + 7) / 8, rows = size_t(height + 7) / 8;
    pictureSize_ = size_t(width) * size_t(height);
    // A row of blocks may end past the picture's width; the next row starts
    // seven picture rows after that.
    slotSize_ = std::max(pictureSize_, rows * (8 * columns + 7 * size_t(width)));
    // For 100 x 20 pixels, 13 columns and 3 rows of blocks need 3 * (104 + 700) = 2412 bytes
    // against 2000 of picture; the last block then ends exactly at the slot's end.
    memory_.assign(3 * slotSize_, 0);
    current_ = 0;
    delta1_ = slotSize_;
    delta2_ = 2 * slotSize_;
    // Lets a new video begin with sequence 1 too, with both older pictures zero.
    previousSequence_ = 0;
}

std::span<const uint8_t> TSMUSHCodec47::Current() const
{
    return std::span<const uint8_t>(memory_).subspan(current_, pictureSize_);
}

bool TSMUSHCodec47::Decode(std::span<const uint8_t> data, int32_t width, int32_t height, TSMUSHCodec47Tables &tables,
                           std::span<uint8_t> frame)
{
    if (data.size() < kHeaderSize)
        return false;
    const int32_t sequence = SMUSHWordLE(&data[0]);
    const int32_t subCodec = data[2];
    const int32_t rotation = data[3];
    const bool skipTable = data[4] & 1;
    const uint32_t decodedSize = SMUSHDWordLE(&data[14]);

    tables.SetPitch(width);
    uint8_t *const base = memory_.data();
    // Setting -1 makes sequence 0 count as following, so its blocks are decoded and its rotation
    // applied. Whole slots are filled, so that motion past the picture's edge reads the same
    // colour.
    if (sequence == 0) {
        std::memset(base + delta1_, data[12], slotSize_);
        std::memset(base + delta2_, data[13], slotSize_);
        previousSequence_ = -1;
    }
    const size_t start = kHeaderSize + (skipTable ? kSkippedTableSize : 0);
    // Clamped so that data ending inside the skipped table gives an empty body; complete is then
    // false.
    const std::span<const uint8_t> body = data.subspan(std::min(start, data.size()));
    const bool follows = sequence == previousSequence_ + 1;

    bool complete = data.size() >= start;
    switch (subCodec) {
    case 0: {
        const size_t count = std::min(body.size(), pictureSize_);
        std::memcpy(base + current_, body.data(), count);
        complete = complete && count == pictureSize_;
        break;
    }
    case 1: throw EDecoderError("Unimplemented SMUSH codec 47 layer 1");
    case 2:
        // After a gap the older pictures may not be the ones the codes build on, so the current
        // picture stays as it was, without this counting as a failure. If 9 comes after 7, 9 is
        // passed over and 10 is decoded.
        if (follows) {
            TBlockPass pass{body.data(), body.data() + body.size(), tables, &data[8], data[13], size_t(width),
                            slotSize_, base + current_, base + delta1_, base + delta2_};
            complete = complete && decodeBlocks(pass, tables, width, height);
        }
        break;
    case 3: std::memcpy(base + current_, base + delta2_, pictureSize_); break;
    case 4: std::memcpy(base + current_, base + delta1_, pictureSize_); break;
    case 5: {
        const int32_t pixels = int32_t(std::min<size_t>(decodedSize, pictureSize_));
        complete = complete && DecodeBOMPRow(body, base + current_, pixels) && pixels == int32_t(decodedSize);
        break;
    }
    default: throw EDecoderError(Format("Unknown SMUSH Codec 47 Layer: %d", {subCodec}));
    }
    const std::span<const uint8_t> picture = Current();
    // This has to come before rotate, which makes current_ name the slot that the next object is
    // drawn into.
    std::copy_n(picture.begin(), std::min(picture.size(), frame.size()), frame.begin());
    rotate(sequence, rotation);
    return complete;
}

void TSMUSHCodec47::rotate(int32_t sequence, int32_t rotation)
{
    if (sequence == previousSequence_ + 1) {
        if (rotation == 1) {
            std::swap(current_, delta2_);
        } else if (rotation == 2) {
            // Slots 0, S and 2S for current, delta 1 and delta 2 become S, 2S and 0; the old delta
            // 1 is saved because it is overwritten first.
            const size_t oldDelta1 = delta1_;
            delta1_ = delta2_;
            delta2_ = current_;
            current_ = oldDelta1;
        }
    }
    previousSequence_ = sequence;
}

bool TSMUSHCodec47::decodeBlocks(TBlockPass pass, const TSMUSHCodec47Tables &tables, int32_t width, int32_t height)
{
    const size_t columns = size_t(width + 7) / 8, rows = size_t(height + 7) / 8;
    const int64_t square = int64_t(7 * pass.Pitch + 8);
    // From here to there every motion source of an 8 x 8 block, and of the
    // blocks it splits into, lies inside a slot.
    const int64_t firstSafe = -int64_t(tables.LowestMotion);
    const int64_t lastSafe = int64_t(slotSize_) - square - tables.HighestMotion;
    size_t at = 0;
    for (size_t row = 0; row < rows; ++row) {
        for (size_t column = 0; column < columns; ++column, at += 8) {
            if (int64_t(at) + square > int64_t(slotSize_))
                return false;
            // Unchecked decoding needs both enough bytes for the longest split and a place where
            // no vector can leave the slot. With a lowest offset of -43 * 320, blocks before 13760
            // take the checked path.
            const bool safe = size_t(pass.End - pass.In) >= kMostBlockBytes && int64_t(at) >= firstSafe &&
                              int64_t(at) <= lastSafe;
            if (!(safe ? pass.Block<8, false>(at) : pass.Block<8, true>(at)))
                return false;
        }
        // The columns have already moved at by 8 * columns; at width 320 that is one pixel row,
        // and seven more reach the next row of blocks.
        at += 7 * pass.Pitch;
    }
    return true;
}
