/*
 * Unpacks costume cels into one colour number per byte, by two separate codings. DecodeColumnRuns
 * writes down the columns and needs the bit split that ColumnRunLengthBits gives for the palette
 * size, so a caller must sort out -1 before passing it on. DecodeBitPackedRows writes along the
 * rows and takes its codes from TLowBitReader, which notes that the data ran out instead of
 * stopping. Both end at the last pixel and ignore data left over.
 */
#include "uCostumeCodecs.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>

int32_t ColumnRunLengthBits(int32_t paletteSize)
{
    switch (paletteSize) {
    case 16: return 4;
    case 32: return 3;
    case 64: return 2;
    default: return -1;
    }
}

bool DecodeColumnRuns(std::span<const uint8_t> data, int32_t lengthBits, std::span<uint8_t> pixels,
                      int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return true;
    // With 4 length bits the mask is 15, so byte 0x53 means colour 5 for 3 pixels.
    const uint8_t lengthMask = uint8_t((1u << lengthBits) - 1);
    const size_t pitch = size_t(width);
    size_t at = 0;
    int32_t x = 0, y = 0;
    while (at < data.size()) {
        const uint8_t code = data[at++];
        const uint8_t colour = uint8_t(code >> lengthBits);
        int32_t count = code & lengthMask;
        if (count == 0) {
            if (at >= data.size())
                return false;
            count = data[at++];
            if (count == 0)
                count = 256;
        }
        // A run that passes the bottom is split: at row 8 of a cel 10 high, a count of 5 paints
        // rows 8 and 9, then rows 0 to 2 of the next column.
        while (count > 0) {
            // The run down the rest of this column, at most.
            const int32_t run = std::min(count, height - y);
            uint8_t *pixel = pixels.data() + size_t(y) * pitch + size_t(x);
            for (int32_t i = 0; i < run; ++i, pixel += pitch)
                *pixel = colour;
            count -= run;
            y += run;
            if (y == height) {
                y = 0;
                // Leaving here drops the rest of a run that overshoots the last column, before
                // anything is written beyond it.
                if (++x == width)
                    return true;
            }
        }
    }
    return false;
}

namespace {

// Bits from the lowest of each byte up. Bits past the data read as zero and
// are noted, so that a stream may end in bits it never needs.
class TLowBitReader {
public:
    explicit TLowBitReader(std::span<const uint8_t> data) : data_(data) {}

    // The first bit read becomes the lowest bit of the value: from byte 0x06, Take(1) gives 0 and
    // a following Take(2) gives 3.
    uint32_t Take(int32_t count)
    {
        uint32_t value = 0;
        for (int32_t i = 0; i < count; ++i, ++bit_) {
            const size_t byte = bit_ / 8;
            if (byte >= data_.size())
                short_ = true;
            else
                value |= uint32_t((data_[byte] >> (bit_ % 8)) & 1) << i;
        }
        return value;
    }
    bool Short() const { return short_; }

private:
    std::span<const uint8_t> data_;
    size_t bit_ = 0;
    bool short_ = false;
};

} // namespace

bool DecodeBitPackedRows(std::span<const uint8_t> data, std::span<uint8_t> pixels, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return true;
    if (data.size() < 2)
        return false;
    const int32_t literalBits = data[0];
    if (literalBits > 8)
        throw EDecoderError(Format("Invalid colour size of %d bits", {literalBits}));
    uint8_t colour = data[1];
    TLowBitReader bits(data.subspan(2));
    bool repeating = false;
    int32_t repeatsLeft = 0;
    const size_t total = size_t(width) * size_t(height);
    for (size_t i = 0; i < total; ++i) {
        // The colour of this pixel follows from the codes after the one
        // before it; none are read after the last pixel.
        if (i > 0) {
            if (repeating) {
                repeating = --repeatsLeft != 0;
            } else if (bits.Take(1) == 1) {
                if (bits.Take(1) == 0) {
                    colour = uint8_t(bits.Take(literalBits));
                } else if (const uint32_t step = bits.Take(3); step != 4) {
                    // Steps other than 4 change the colour by -4 to 3, wrapping within the byte:
                    // colour 1 with step 0 becomes 253.
                    colour = uint8_t(colour + int32_t(step) - 4);
                } else {
                    repeating = true;
                    // This pixel is the first of the repeat, so a count of 3 leaves two more that
                    // read no codes. Counts 1 and 0 start at 0 and -1, and counting down from
                    // there moves away from zero, so the repeat does not end.
                    repeatsLeft = int32_t(bits.Take(8)) - 1;
                }
            }
            // One test after a whole code is enough, because Short stays true once a bit was
            // missing. It comes before the write, so a colour built from missing bits is not
            // drawn.
            if (bits.Short())
                return false;
        }
        pixels[i] = colour;
    }
    return true;
}
