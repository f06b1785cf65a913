#include "uStripCodecs.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uStripBitReader.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int32_t kStripWidth = 8;

// Walks a strip in column order for the run methods: down one row per pixel,
// then to the top of the next column; full after the eighth column.
class TColumnCursor {
public:
    TColumnCursor(uint8_t *strip, int32_t pitch, int32_t height)
        : strip_(strip), dst_(strip), pitch_(pitch), height_(height) {}

    // Writes colour count times; false once the strip is full (a longer run
    // is cut there).
    bool Fill(uint8_t colour, int32_t count)
    {
        while (count > 0) {
            int32_t n = std::min(count, height_ - y_);
            count -= n;
            y_ += n;
            for (; n > 0; --n) {
                *dst_ = colour;
                dst_ += pitch_;
            }
            if (y_ == height_) {
                if (++x_ == kStripWidth)
                    return false;
                y_ = 0;
                dst_ = strip_ + x_;
            }
        }
        return true;
    }

private:
    uint8_t *strip_;
    uint8_t *dst_;
    ptrdiff_t pitch_;
    int32_t height_;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

// Writes a pixel unless it shows the colour to be skipped. Skip is a template
// argument so that opaque pictures store without a test.
template <bool Skip>
inline void put(uint8_t *dst, uint8_t colour, uint8_t skipped)
{
    if (!Skip || colour != skipped)
        *dst = colour;
}

// Most bits one pixel of a method can consume, for the choice between the
// checked and the unchecked loop.
constexpr int32_t kMaxBitsBasicDelta = 10;  // 1, 1, then up to 8 colour bits
constexpr int32_t kMaxBitsBitDelta = 11;    // 1, 1, 1, then 8 colour bits
constexpr int32_t kMaxBitsRunDelta = 13;    // 1, 1, 3, then 8 repeat bits

// Whether the strip's bits cannot run past the data, so that the loop may
// skip the per-pixel end test.
bool roomyEnough(size_t available, int32_t height, int32_t maxBitsPerPixel)
{
    const size_t worst = 2 + (size_t(height) * kStripWidth * size_t(maxBitsPerPixel) + 7) / 8;
    return available >= worst;
}

TStripStatus decodeRaw(const uint8_t *p, const uint8_t *end, uint8_t *strip, ptrdiff_t pitch, int32_t height)
{
    const size_t wanted = size_t(height) * kStripWidth;
    const size_t available = size_t(end - p);
    size_t left = std::min(wanted, available);
    for (int32_t x = 0; x < kStripWidth && left > 0; ++x) {
        uint8_t *dst = strip + x;
        const int32_t n = int32_t(std::min(size_t(height), left));
        for (int32_t y = 0; y < n; ++y, dst += pitch)
            *dst = *p++;
        left -= size_t(n);
    }
    return available >= wanted ? TStripStatus::Drawn : TStripStatus::Truncated;
}

TStripStatus decodeByteRuns(const uint8_t *p, const uint8_t *end, TColumnCursor cursor)
{
    for (;;) {
        if (end - p < 2)
            return TStripStatus::Truncated;
        const int32_t count = p[0] + 1;
        const uint8_t colour = p[1];
        p += 2;
        if (!cursor.Fill(colour, count))
            return TStripStatus::Drawn;
    }
}

TStripStatus decodeNibbleRuns(const uint8_t *p, const uint8_t *end, TColumnCursor cursor)
{
    TStripBitReader bits(p, end);
    uint32_t high = 0;
    for (;;) {
        bits.Ensure();
        const uint32_t c = bits.Take(4);
        if (c < 4) {
            const uint32_t low = bits.Take(4);
            if (bits.Overrun())
                return TStripStatus::Truncated;
            if (!cursor.Fill(uint8_t(high * 16 + low), int32_t(c) + 2))
                return TStripStatus::Drawn;
        } else if (c < 8) {
            for (uint32_t i = 0; i < c - 3; ++i) {
                bits.Ensure();
                const uint32_t low = bits.Take(4);
                if (bits.Overrun())
                    return TStripStatus::Truncated;
                if (!cursor.Fill(uint8_t(high * 16 + low), 1))
                    return TStripStatus::Drawn;
            }
        } else if (c < 12) {
            high = bits.Take(4);
        }
        if (bits.Overrun())
            return TStripStatus::Truncated;
    }
}

TStripStatus decodeTableRuns(const uint8_t *p, const uint8_t *end, TColumnCursor cursor)
{
    if (p >= end)
        return TStripStatus::Truncated;
    const uint32_t tableSize = *p++;
    if (size_t(end - p) < tableSize)
        return TStripStatus::Truncated;
    const uint8_t *table = p;
    p += tableSize;
    for (;;) {
        if (p >= end)
            return TStripStatus::Truncated;
        const uint32_t b = *p++;
        if (b < tableSize) {
            if (!cursor.Fill(table[b], 1))
                return TStripStatus::Drawn;
            continue;
        }
        int32_t count = int32_t((b - tableSize + 1) & 0xFF);
        if (count == 0)
            count = 256;
        if (p >= end)
            return TStripStatus::Truncated;
        if (!cursor.Fill(*p++, count))
            return TStripStatus::Drawn;
    }
}

template <bool Checked>
TStripStatus decodeBitDelta(const uint8_t *p, const uint8_t *end, uint8_t *strip, ptrdiff_t pitch,
                            int32_t height)
{
    uint8_t colour = *p++;
    uint8_t step = 1;
    TStripBitReader bits(p, end);
    for (int32_t x = 0; x < kStripWidth; ++x) {
        uint8_t *dst = strip + x;
        for (int32_t y = 0; y < height; ++y, dst += pitch) {
            if (Checked && bits.Overrun())
                return TStripStatus::Truncated;
            *dst = colour;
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
    }
    return TStripStatus::Drawn;
}

// Basic delta in column order (Rows false) or row order (Rows true).
template <bool Rows, bool Checked, bool Skip>
TStripStatus decodeBasicDelta(const uint8_t *p, const uint8_t *end, uint8_t *strip, ptrdiff_t pitch,
                              int32_t height, int32_t paletteBits, uint8_t skipped)
{
    uint8_t colour = *p++;
    uint8_t delta = 0xFF;  // what the next "change" adds: minus the step
    TStripBitReader bits(p, end);
    const int32_t outer = Rows ? height : kStripWidth;
    const int32_t inner = Rows ? kStripWidth : height;
    const ptrdiff_t innerStep = Rows ? 1 : pitch;
    const ptrdiff_t outerStep = Rows ? pitch : 1;
    for (int32_t o = 0; o < outer; ++o) {
        uint8_t *dst = strip + o * outerStep;
        for (int32_t i = 0; i < inner; ++i, dst += innerStep) {
            if (Checked && bits.Overrun())
                return TStripStatus::Truncated;
            put<Skip>(dst, colour, skipped);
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
    }
    return TStripStatus::Drawn;
}

template <bool Checked, bool Skip>
TStripStatus decodeRunDelta(const uint8_t *p, const uint8_t *end, uint8_t *strip, ptrdiff_t pitch,
                            int32_t height, int32_t paletteBits, uint8_t skipped)
{
    uint8_t colour = *p++;
    uint32_t repeat = 0;
    TStripBitReader bits(p, end);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t *dst = strip + y * pitch;
        for (int32_t x = 0; x < kStripWidth; ++x, ++dst) {
            if (Checked && bits.Overrun())
                return TStripStatus::Truncated;
            put<Skip>(dst, colour, skipped);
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
    }
    return TStripStatus::Drawn;
}

// Picks the instance of a delta method for the strip at hand.
template <template <bool, bool> class TPick>
TStripStatus dispatchDelta(bool checked, bool skip, auto &&...args)
{
    if (checked)
        return skip ? TPick<true, true>::Run(args...) : TPick<true, false>::Run(args...);
    return skip ? TPick<false, true>::Run(args...) : TPick<false, false>::Run(args...);
}

template <bool Checked, bool Skip>
struct TBasicColumns {
    static TStripStatus Run(auto... args) { return decodeBasicDelta<false, Checked, Skip>(args...); }
};
template <bool Checked, bool Skip>
struct TBasicRows {
    static TStripStatus Run(auto... args) { return decodeBasicDelta<true, Checked, Skip>(args...); }
};
template <bool Checked, bool Skip>
struct TRunDelta {
    static TStripStatus Run(auto... args) { return decodeRunDelta<Checked, Skip>(args...); }
};

uint32_t readLE32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

TStripCode ClassifyStripCode(uint8_t code)
{
    const uint8_t bits = code % 10;
    const bool deltaBits = bits >= 4 && bits <= 8;
    switch (code) {
    case 1:
        return {TStripMethod::Raw, 0, false};
    case 2:
        return {TStripMethod::ByteRuns, 0, false};
    case 3:
        return {TStripMethod::NibbleRuns, 0, false};
    case 4:
        return {TStripMethod::TableRuns, 0, false};
    case 7:
        return {TStripMethod::BitDelta, 0, false};
    default:
        break;
    }
    if (!deltaBits)
        return {};
    switch (code / 10) {
    case 1:
        return {TStripMethod::BasicDeltaColumns, bits, false};
    case 3:
        return {TStripMethod::BasicDeltaColumns, bits, true};
    case 2:
        return {TStripMethod::BasicDeltaRows, bits, false};
    case 4:
        return {TStripMethod::BasicDeltaRows, bits, true};
    case 6:
    case 10:
        return {TStripMethod::RunDelta, bits, false};
    case 8:
    case 12:
        return {TStripMethod::RunDelta, bits, true};
    default:
        return {};
    }
}

TStripStatus DecodeStrip(std::span<const uint8_t> data, uint8_t *strip, int32_t pitch, int32_t height,
                         int32_t transparent)
{
    if (height <= 0)
        return TStripStatus::Drawn;
    if (data.empty())
        return TStripStatus::Truncated;
    const TStripCode code = ClassifyStripCode(data[0]);
    const uint8_t *p = data.data() + 1;
    const uint8_t *end = data.data() + data.size();
    const size_t available = data.size() - 1;
    const bool skip = code.Transparent && transparent >= 0 && transparent <= 255;
    const uint8_t skipped = uint8_t(transparent);

    switch (code.Method) {
    case TStripMethod::None:
        return TStripStatus::UnknownCode;
    case TStripMethod::Raw:
        return decodeRaw(p, end, strip, pitch, height);
    case TStripMethod::ByteRuns:
        return decodeByteRuns(p, end, TColumnCursor(strip, pitch, height));
    case TStripMethod::NibbleRuns:
        return decodeNibbleRuns(p, end, TColumnCursor(strip, pitch, height));
    case TStripMethod::TableRuns:
        return decodeTableRuns(p, end, TColumnCursor(strip, pitch, height));
    default:
        break;
    }

    // The delta methods start with a colour byte.
    if (available == 0)
        return TStripStatus::Truncated;
    switch (code.Method) {
    case TStripMethod::BitDelta:
        if (roomyEnough(available, height, kMaxBitsBitDelta))
            return decodeBitDelta<false>(p, end, strip, pitch, height);
        return decodeBitDelta<true>(p, end, strip, pitch, height);
    case TStripMethod::BasicDeltaColumns:
        return dispatchDelta<TBasicColumns>(!roomyEnough(available, height, kMaxBitsBasicDelta), skip, p, end,
                                            strip, ptrdiff_t(pitch), height, int32_t(code.PaletteBits),
                                            skipped);
    case TStripMethod::BasicDeltaRows:
        return dispatchDelta<TBasicRows>(!roomyEnough(available, height, kMaxBitsBasicDelta), skip, p, end,
                                         strip, ptrdiff_t(pitch), height, int32_t(code.PaletteBits), skipped);
    case TStripMethod::RunDelta:
        return dispatchDelta<TRunDelta>(!roomyEnough(available, height, kMaxBitsRunDelta), skip, p, end, strip,
                                        ptrdiff_t(pitch), height, int32_t(code.PaletteBits), skipped);
    default:
        return TStripStatus::UnknownCode;
    }
}

void DecodeStrips(const TStripLayout &layout, std::span<uint8_t> pixels, int32_t width, int32_t height,
                  const TLogger &log, int32_t transparent)
{
    if (width <= 0 || height <= 0)
        return;
    if (pixels.size() < size_t(width) * size_t(height))
        throw EDecoderError(Format("The image buffer of %d bytes is too small for %d x %d pixels",
                                   {static_cast<long long>(pixels.size()), width, height}));
    const int32_t stripCount = width / kStripWidth;
    for (int32_t s = 0; s < stripCount; ++s) {
        const size_t at = size_t(s) * 4;
        if (at + 4 > layout.Table.size()) {
            log.Warning(Format("The strip table ends before strip %d", {s}));
            return;
        }
        const int64_t start = int64_t(readLE32(layout.Table.data() + at)) + layout.Bias;
        if (start < 0 || start >= int64_t(layout.Data.size())) {
            log.Warning(Format("Strip %d lies outside the picture data", {s}));
            continue;
        }
        const TStripStatus status = DecodeStrip(layout.Data.subspan(size_t(start)),
                                                pixels.data() + size_t(s) * kStripWidth, width, height,
                                                transparent);
        if (status == TStripStatus::Truncated)
            log.Warning(Format("Strip %d is cut short: its data ends early", {s}));
    }
}
