/*
 * Unpacks single pieces of compressed sound into bytes, by one of two entry points. The bundle
 * entry picks a method by codec number: a plain copy, a window packer whose output may then go
 * through running sums and a twelve-bit unshuffle, or ADPCM with codes of varying width. The VIMA
 * entry has its own bit reader and step table but shares the step sizes, partial steps and index
 * changes with the bundle ADPCM. Pieces are independent of each other: the tables built on first
 * use are the only state kept between calls, and they never change afterwards.
 */
#include "uBundleCodecs.h"

#include "uBundleTwelveBit.h"
#include "uSoundBytes.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int16_t, 89> kStepSizes = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kLastStep = int(kStepSizes.size()) - 1;

// The part of a step that the lower bits of a code add: bit 5 of the six
// adds the whole step, bit 4 half of it, and so on; made once for every
// step and six bits.
int32_t partialStep(int step, int bits)
{
    // A static local is built once, on the first call, even when threads race for it. Each halving
    // rounds down by itself: for step size 7 the bits 110000 give 7 + 3 = 10.
    static const auto table = [] {
        std::array<int32_t, kStepSizes.size() * 64> t{};
        for (size_t s = 0; s < kStepSizes.size(); ++s)
            for (int b = 0; b < 64; ++b) {
                int32_t value = kStepSizes[s];
                for (int mask = 32; mask != 0; mask >>= 1, value >>= 1)
                    if (b & mask)
                        t[s * 64 + size_t(b)] += value;
            }
        return t;
    }();
    return table[size_t(step) * 64 + size_t(bits)];
}

int16_t clampSample(int32_t value)
{
    return int16_t(std::clamp<int32_t>(value, -0x8000, 0x7FFF));
}

// ---- bundle codec 1: the bit-flag window packer ---------------------------

class TFlagBits {
public:
    // The position is shared with the caller by reference, because flag words and data bytes are
    // interleaved in one stream and both readers must advance it.
    TFlagBits(const TSoundBytes &in, size_t &at) : in_(in), at_(at) { reload(); }
    int Next()
    {
        const int bit = mask_ & 1;
        mask_ >>= 1;
        // The next flag word is fetched as soon as the sixteenth bit is taken, not when another
        // bit is needed. It therefore lies before the data bytes that belong to that sixteenth
        // flag; a later fetch would read those bytes in the wrong order.
        if (--left_ == 0)
            reload();
        return bit;
    }

private:
    void reload()
    {
        mask_ = in_.LE(at_, 2);
        at_ += 2;
        left_ = 16;
    }
    const TSoundBytes &in_;
    size_t &at_;
    uint32_t mask_ = 0;
    int left_ = 16;
};

std::vector<uint8_t> unpackWindow(std::span<const uint8_t> piece)
{
    const TSoundBytes in(piece);
    std::vector<uint8_t> out;
    out.reserve(kSoundPieceSize);
    size_t at = 0;
    TFlagBits flags(in, at);
    while (at <= in.Size() && out.size() < kSoundPieceSize) {
        if (flags.Next()) {
            out.push_back(in.Byte(at++));
            continue;
        }
        int32_t distance;
        size_t length;
        // After a 0 flag, a second 0 means a near copy: two more flags give a length of 3 to 6 and
        // one byte a distance of -256 to -1.
        if (!flags.Next()) {
            length = size_t(flags.Next()) << 1;
            length = (length | size_t(flags.Next())) + 3;
            distance = int32_t(in.Byte(at++)) - 256;
        } else {
            const uint8_t low = in.Byte(at++);
            const uint8_t high = in.Byte(at++);
            // Twelve bits of distance and four of length: the bytes FE F2 give 0xFFE - 4096 = -2
            // and a length of 2 + 3 = 5.
            distance = int32_t(low | (high & 0xF0) << 4) - 4096;
            length = (high & 0x0F) + 3;
            // A short copy carries one more byte; a zero there ends the piece.
            if (length == 3 && in.Byte(at++) == 0)
                break;
        }
        if (size_t(-distance) > out.size())
            break;  // the window reaches before the piece's start: damaged
        // Copied byte by byte because source and target may overlap: a distance of -1 with length
        // 5 repeats the last byte five times.
        for (size_t i = 0; i < length && out.size() < kSoundPieceSize; ++i)
            out.push_back(out[out.size() - size_t(-distance)]);
    }
    return out;
}

void runningSum(std::vector<uint8_t> &bytes, size_t from)
{
    // The start must be at least 1, as each byte adds the one before it, already summed. Sums wrap
    // at 256.
    for (size_t i = from; i < bytes.size(); ++i)
        bytes[i] = uint8_t(bytes[i] + bytes[i - 1]);
}

// Two running sums, the first from the third byte on.
std::vector<uint8_t> summedTwice(std::vector<uint8_t> bytes)
{
    // The order and the two starts matter: 1 1 1 1 becomes 1 1 2 3, then 1 2 4 7.
    runningSum(bytes, 2);
    runningSum(bytes, 1);
    return bytes;
}

// ---- bundle codecs 13 and 15: variable-width IMA ADPCM ---------------------

// The bits of a code at each step index.
int codeWidth(int step)
{
    static const auto widths = [] {
        std::array<int8_t, kStepSizes.size()> w{};
        for (size_t s = 0; s < kStepSizes.size(); ++s) {
            // Widths run from 2 to 7 bits, sign included. Step size 7 gives 2, which takes two
            // halvings, so width 3 and a result of 2; size 32767 is capped at 8 and gives 7.
            int value = kStepSizes[s] * 4 / 7 / 2;
            int width = 1;
            while (value != 0) {
                value /= 2;
                ++width;
            }
            w[s] = int8_t(std::clamp(width, 3, 8) - 1);
        }
        return w;
    }();
    return widths[size_t(step)];
}

// How a code of a width moves the step index: the lower half of the codes
// steps down by one, the upper half up by the table's steps.
using TStepUps = int8_t[6][32];

int stepChange(const TStepUps &ups, int width, int code)
{
    // The code comes without its sign bit, so it has width - 1 bits and half is the middle of its
    // range. Row width - 2 holds exactly half entries: at width 4, code 5 reads entry 1 of row 2.
    const int half = 1 << (width - 2);
    return code < half ? -1 : ups[width - 2][code - half];
}

constexpr TStepUps kBundleStepUps = {
    {4},
    {2, 8},
    {1, 2, 4, 6},
    {1, 2, 4, 6, 8, 12, 16, 32},
    {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32},
};

constexpr TStepUps kVimaStepUps = {
    {4},
    {2, 6},
    {1, 2, 4, 6},
    {1, 1, 1, 2, 2, 4, 5, 6},
    {1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 5, 5, 6, 6},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6},
};

std::vector<uint8_t> unpackBundleAdpcm(std::span<const uint8_t> piece, int channels)
{
    const TSoundBytes in(piece);
    std::vector<uint8_t> out(kSoundPieceSize, 0);
    size_t at = 0, written = 0;
    int32_t samplesLeft = int32_t(kSoundPieceSize / 2);
    int steps[2] = {0, 0};
    int32_t values[2] = {0, 0};
    // A leading word other than zero is the byte count of the stored samples, and decoding then
    // starts from step 0 and value 0. Zero means that a 9-byte header for each channel sets both:
    // the step in byte 0, the value in bytes 5 to 8.
    const size_t raw = in.BE(0, 2);
    at = 2;
    if (raw != 0) {
        // Samples stored as they are come first.
        const size_t count = std::min(raw & ~size_t(1), kSoundPieceSize);
        const auto stored = in.Part(at, count);
        std::copy(stored.begin(), stored.end(), out.begin());
        at += count;
        written = count;
        samplesLeft -= int32_t(count / 2);
    } else {
        for (int c = 0; c < channels; ++c) {
            steps[c] = std::min<int>(in.Byte(at), kLastStep);
            values[c] = clampSample(int32_t(in.BE(at + 5, 4)));
            at += 9;
        }
    }
    // Declared outside the channel loop because the second channel's codes follow the first's at
    // the very next bit, with no alignment to a byte.
    size_t bitOffset = 0;
    for (int c = 0; c < channels; ++c) {
        int step = steps[c];
        int32_t value = values[c];
        size_t to = written + size_t(c) * 2;
        // samplesLeft counts both channels together, so with an odd number the first channel gets
        // the extra sample.
        const int32_t count = channels == 1 ? samplesLeft : c == 0 ? (samplesLeft + 1) / 2 : samplesLeft / 2;
        for (int32_t i = 0; i < count && to + 1 < out.size(); ++i) {
            const int width = codeWidth(step);
            const size_t byte = at + bitOffset / 8;
            // Shifting out up to 7 used bits leaves at least 9 of the 16, enough for the widest
            // code of 7.
            const uint16_t window = uint16_t(in.BE(byte, 2) << (bitOffset % 8));
            const int packet = window >> (16 - width);
            bitOffset += size_t(width);
            const int sign = 1 << (width - 1);
            const int code = packet & (sign - 1);
            // The shift lines the code's top bit up with bit 5 of the six. At step 0, width 2 and
            // code 1 this is 3 + 7 = 10, and the step index then rises by 4.
            int32_t delta = (kStepSizes[size_t(step)] >> (width - 1)) + partialStep(step, code << (7 - width));
            if (packet & sign)
                delta = -delta;
            value = clampSample(value + delta);
            // High byte first, unlike the VIMA output below.
            out[to] = uint8_t(uint16_t(value) >> 8);
            out[to + 1] = uint8_t(value);
            to += size_t(channels) * 2;
            step = std::clamp(step + stepChange(kBundleStepUps, width, code), 0, kLastStep);
        }
    }
    return out;
}

// ---- VIMA -------------------------------------------------------------------

int vimaWidth(int step)
{
    return step < 45 ? 4 : step < 59 ? 5 : step < 74 ? 6 : 7;
}

} // namespace

std::optional<std::vector<uint8_t>> UnpackBundlePiece(int32_t codec, std::span<const uint8_t> piece)
{
    switch (codec) {
    case 0:
        return std::vector<uint8_t>(piece.begin(), piece.begin() + std::ptrdiff_t(std::min(piece.size(), kSoundPieceSize)));
    case 1:
        return unpackWindow(piece);
    case 2: {
        std::vector<uint8_t> out = unpackWindow(piece);
        runningSum(out, 1);
        return out;
    }
    case 3:
        return summedTwice(unpackWindow(piece));
    case 4:
    case 5:
    case 6:
    case 10:
    case 11:
    case 12: {
        // The sums must be undone before the unshuffle, which works in place on the finished
        // bytes.
        std::vector<uint8_t> out = summedTwice(unpackWindow(piece));
        UnshuffleTwelveBitPiece(codec, out);
        return out;
    }
    case 13:
        return unpackBundleAdpcm(piece, 1);
    case 15:
        return unpackBundleAdpcm(piece, 2);
    default:
        return std::nullopt;
    }
}

std::vector<uint8_t> UnpackVimaPiece(std::span<const uint8_t> piece, size_t outputBytes)
{
    // Capped before the buffer is allocated, so a huge requested size cannot claim that much
    // memory.
    outputBytes = std::min(outputBytes, kMaxVimaOutput);
    const TSoundBytes in(piece);
    std::vector<uint8_t> out(outputBytes, 0);
    size_t at = 0;
    int channels = 1;
    int steps[2] = {0, 0};
    int32_t values[2] = {0, 0};
    uint8_t first = in.Byte(at++);
    // The top bit marks two channels, and the step index is then stored inverted: F0 becomes 0F,
    // step 15.
    if (first & 0x80) {
        first = uint8_t(~first);
        channels = 2;
    }
    // Step indexes are clamped as read; a second one is signed.
    steps[0] = std::min<int>(first, kLastStep);
    values[0] = int16_t(in.BE(at, 2));
    at += 2;
    if (channels == 2) {
        steps[1] = std::clamp<int>(int8_t(in.Byte(at++)), 0, kLastStep);
        values[1] = int16_t(in.BE(at, 2));
        at += 2;
    }
    const size_t samples = outputBytes / (size_t(channels) * 2);
    uint32_t bits = in.BE(at, 2);
    at += 2;
    // Counts the bits already taken from the top of the 16-bit window. It is at most 7 before a
    // code and 14 after one, so a single refill byte per code is enough.
    int used = 0;
    auto nextByte = [&] { bits = (bits & 0xFF) << 8 | in.Byte(at++); };
    for (int c = 0; c < channels; ++c) {
        int step = steps[c];
        int32_t value = values[c];
        for (size_t i = 0; i < samples; ++i) {
            const int width = vimaWidth(step);
            used += width;
            const int sign = 1 << (width - 1);
            int code = int(bits >> (16 - used)) & (2 * sign - 1);
            if (used > 7) {
                nextByte();
                used -= 8;
            }
            const bool negative = (code & sign) != 0;
            code &= sign - 1;
            // All value bits set, whatever the sign, is the escape, so that code never stands for
            // a difference.
            if (code == sign - 1) {
                // An escape: the next 16 bits are the sample itself.
                int32_t word = int16_t(uint16_t(bits << used)) & ~0xFF;
                nextByte();
                word |= int32_t(bits >> (8 - used)) & 0xFF;
                // The sample took 16 bits and two bytes were refilled, so used stays as it was.
                nextByte();
                value = int16_t(word);
            } else {
                int32_t delta = partialStep(step, code << (7 - width));
                // Code 0 leaves the value unchanged here, while the bundle ADPCM adds the rounding
                // part even then.
                if (code)
                    delta += kStepSizes[size_t(step)] >> (width - 1);
                value = clampSample(value + (negative ? -delta : delta));
            }
            const size_t to = (i * size_t(channels) + size_t(c)) * 2;
            out[to] = uint8_t(value);
            out[to + 1] = uint8_t(uint16_t(value) >> 8);
            // Runs after an escape too: its code is the row's last entry, which raises the index
            // by 6.
            step = std::clamp(step + stepChange(kVimaStepUps, width, code), 0, kLastStep);
        }
    }
    return out;
}
