#include "uStripMethods.h"

#include "uStripBitReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Writes a run of one colour, up to the end of the strip. Short runs, the
// most common, take one 8-byte store (out has the slack for it).
size_t fillRun(uint8_t *out, size_t at, size_t length, size_t count, uint8_t colour)
{
    const size_t n = std::min(length, count - at);
    if (n <= 8) {
        const uint64_t splat = 0x0101010101010101ull * colour;
        std::memcpy(out + at, &splat, sizeof(splat));
    } else {
        std::memset(out + at, colour, n);
    }
    return at + n;
}

// Writes count pixels of one colour, 8 at a time (up to 7 past the end).
inline void fillSplat(uint8_t *dst, uint8_t colour, size_t count)
{
    const uint64_t splat = 0x0101010101010101ull * colour;
    for (size_t k = 0; k < count; k += 8)
        std::memcpy(dst + k, &splat, sizeof(splat));
}

// Most bits one pixel of a delta method can consume; a strip with room for
// the worst case decodes without per-pixel end tests.
constexpr size_t kMaxBitsBasicDelta = 10;  // 1, 0, then up to 8 colour bits
constexpr size_t kMaxBitsRunDelta = 13;    // 1, 1, 3 bits, then 8 repeat bits

bool roomFor(size_t available, size_t count, size_t maxBitsPerPixel)
{
    return available >= 2 + (count * maxBitsPerPixel + 7) / 8;
}

// The fast delta decoders take one command per round together with the run
// of "keep" bits before it: the run's pixels are stored 8 at a time, and the
// command's bits are picked from the 64-bit window by shifts. They serve only
// strips with room for the worst case, so they test the data's end nowhere,
// and they may store up to kStripScratchSlack bytes past out[count).
constexpr int kWindowBits = 32;  // bits buffered at the start of a round

// What the two fast delta streams share: the bits, the pixels drawn and the
// run of "keep" bits that opens each round.
class TDeltaStream {
public:
    size_t Drawn() const { return i_; }

protected:
    TDeltaStream(const uint8_t *p, const uint8_t *end, uint8_t *out, int paletteBits)
        : bits_(p + 1, end), out_(out), mask_((1u << paletteBits) - 1), paletteBits_(paletteBits), colour_(*p)
    {
    }

    // Draws the round's keeps and the pixel before its command, and takes
    // the command's leading "1": window then holds the bits after it, used
    // counts the bits taken. False when a run of longestKeepRun keeps alone
    // makes the round.
    bool startRound(int longestKeepRun, uint64_t &window, int &used)
    {
        bits_.Ensure(kWindowBits);
        window = bits_.Window();
        if (window & 1) {
            // Busy pictures change colour at nearly every pixel.
            out_[i_++] = colour_;
            window >>= 1;
            used = 1;
            return true;
        }
        const int keeps = std::countr_zero(window);
        if (keeps > longestKeepRun) {
            fillSplat(out_ + i_, colour_, longestKeepRun);
            i_ += longestKeepRun;
            bits_.Skip(longestKeepRun);
            return false;
        }
        fillSplat(out_ + i_, colour_, size_t(keeps) + 1);
        i_ += size_t(keeps) + 1;
        window >>= keeps + 1;
        used = keeps + 1;
        return true;
    }

    TStripBitReader bits_;
    uint8_t *out_;
    size_t i_ = 0;
    uint32_t mask_;
    int paletteBits_;
    uint8_t colour_;
};

class TBasicDeltaStream : public TDeltaStream {
public:
    TBasicDeltaStream(const uint8_t *p, const uint8_t *end, uint8_t *out, int paletteBits)
        : TDeltaStream(p, end, out, paletteBits)
    {
    }

    void Round()
    {
        // A round takes the keeps, "1", two more bits and a colour.
        uint64_t window;
        int used;
        if (!startRound(kWindowBits - 2 - 8 - 1, window, used))
            return;
        if (!(window & 1)) {
            colour_ = uint8_t((window >> 1) & mask_);
            delta_ = 0xFF;
            bits_.Skip(used + 1 + paletteBits_);
        } else {
            if (window & 2)
                delta_ = uint8_t(-delta_);
            colour_ = uint8_t(colour_ + delta_);
            bits_.Skip(used + 2);
        }
    }

private:
    uint8_t delta_ = 0xFF;  // what the next change adds: minus the step
};

// Basic delta, one pixel at a time, stopping where the data ends.
size_t decodeBasicDeltaChecked(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count, int paletteBits)
{
    uint8_t colour = *p++;
    uint8_t delta = 0xFF;  // what the next change adds: minus the step
    TStripBitReader bits(p, end);
    for (size_t i = 0; i < count; ++i) {
        if (bits.Overrun())
            return i;
        out[i] = colour;
        bits.Ensure();
        if (!bits.Bit())
            continue;
        if (!bits.Bit()) {
            colour = uint8_t(bits.Take(paletteBits));
            delta = 0xFF;
        } else if (!bits.Bit()) {
            colour = uint8_t(colour + delta);
        } else {
            delta = uint8_t(-delta);
            colour = uint8_t(colour + delta);
        }
    }
    return count;
}

class TRunDeltaStream : public TDeltaStream {
public:
    TRunDeltaStream(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count, int paletteBits)
        : TDeltaStream(p, end, out, paletteBits), count_(count)
    {
    }

    void Round()
    {
        // A round takes the keeps, "1", "1", three bits and a repeat count.
        uint64_t window;
        int used;
        if (!startRound(kWindowBits - 2 - 3 - 8 - 1, window, used))
            return;
        if (!(window & 1)) {
            colour_ = uint8_t((window >> 1) & mask_);
            bits_.Skip(used + 1 + paletteBits_);
            return;
        }
        const uint32_t change = uint32_t(window >> 1) & 7u;
        if (change != 4) {
            colour_ = uint8_t(colour_ + change - 4);
            bits_.Skip(used + 4);
            return;
        }
        // The repeat draws the colour on as many more pixels; the last of
        // them is the next round's first.
        uint32_t length = uint32_t(window >> 4) & 0xFFu;
        if (length == 0)
            length = 256;
        bits_.Skip(used + 12);
        if (i_ < count_)
            fillSplat(out_ + i_, colour_, std::min<size_t>(length - 1, count_ - i_));
        i_ += length - 1;
    }

private:
    size_t count_;
};

// Runs one stream to the end of its strip.
template <class TStream>
size_t runAlone(TStream stream, size_t count)
{
    while (stream.Drawn() < count)
        stream.Round();
    return count;
}

// Run delta, one pixel at a time, stopping where the data ends.
size_t decodeRunDeltaChecked(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count, int paletteBits)
{
    uint8_t colour = *p++;
    uint32_t repeat = 0;
    TStripBitReader bits(p, end);
    for (size_t i = 0; i < count; ++i) {
        if (bits.Overrun())
            return i;
        out[i] = colour;
        if (repeat > 0) {
            --repeat;
            continue;
        }
        bits.Ensure();
        if (!bits.Bit())
            continue;
        if (!bits.Bit()) {
            colour = uint8_t(bits.Take(paletteBits));
            continue;
        }
        const uint32_t change = bits.Take(3);
        if (change != 4)
            colour = uint8_t(colour + change - 4);
        else
            repeat = (bits.Take(8) - 1) & 0xFF;
    }
    return count;
}

} // namespace

size_t DecodeByteRunStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count)
{
    size_t i = 0;
    while (i < count) {
        if (end - p < 2)
            return i;
        i = fillRun(out, i, size_t(p[0]) + 1, count, p[1]);
        p += 2;
    }
    return count;
}

size_t DecodeNibbleRunStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count)
{
    TStripBitReader bits(p, end);
    uint32_t high = 0;
    size_t i = 0;
    while (i < count) {
        bits.Ensure();
        const uint32_t c = bits.Take(4);
        if (c < 4) {
            const uint32_t low = bits.Take(4);
            if (bits.Overrun())
                return i;
            i = fillRun(out, i, c + 2, count, uint8_t(high * 16 + low));
        } else if (c < 8) {
            for (uint32_t k = 0; k < c - 3 && i < count; ++k) {
                bits.Ensure();
                const uint32_t low = bits.Take(4);
                if (bits.Overrun())
                    return i;
                out[i++] = uint8_t(high * 16 + low);
            }
        } else if (c < 12) {
            high = bits.Take(4);
        }
        if (bits.Overrun())
            return i;
    }
    return count;
}

size_t DecodeTableRunStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count)
{
    if (p >= end)
        return 0;
    const uint32_t tableSize = *p++;
    if (size_t(end - p) < tableSize)
        return 0;
    const uint8_t *table = p;
    p += tableSize;
    size_t i = 0;
    while (i < count) {
        if (p >= end)
            return i;
        const uint32_t b = *p++;
        if (b < tableSize) {
            out[i++] = table[b];
            continue;
        }
        const uint32_t length = (b - tableSize + 1) & 0xFF;
        if (p >= end)
            return i;
        i = fillRun(out, i, length == 0 ? 256 : length, count, *p++);
    }
    return count;
}

size_t DecodeBitDeltaStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count)
{
    if (p >= end)
        return 0;
    uint8_t colour = *p++;
    uint8_t step = 1;
    TStripBitReader bits(p, end);
    for (size_t i = 0; i < count; ++i) {
        if (bits.Overrun())
            return i;
        out[i] = colour;
        bits.Ensure();
        if (!bits.Bit())
            continue;
        if (!bits.Bit()) {
            colour = uint8_t(colour + step);
            step = uint8_t(-step);
        } else if (!bits.Bit()) {
            colour = uint8_t(colour - step);
        } else {
            colour = uint8_t(bits.Take(8));
            step = 1;
        }
    }
    return count;
}

size_t DecodeBasicDeltaStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count, int paletteBits)
{
    if (p >= end)
        return 0;
    if (roomFor(size_t(end - p), count, kMaxBitsBasicDelta))
        return runAlone(TBasicDeltaStream(p, end, out, paletteBits), count);
    return decodeBasicDeltaChecked(p, end, out, count, paletteBits);
}

size_t DecodeRunDeltaStrip(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t count, int paletteBits)
{
    if (p >= end)
        return 0;
    if (roomFor(size_t(end - p), count, kMaxBitsRunDelta))
        return runAlone(TRunDeltaStream(p, end, out, count, paletteBits), count);
    return decodeRunDeltaChecked(p, end, out, count, paletteBits);
}
