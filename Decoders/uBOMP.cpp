#include "uBOMP.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies and fills of the short runs these rows are made of, written as a
// few wide stores (overlapping where the count is not a multiple of the
// width) instead of a library call per run. Never touches a byte outside
// dst[0, count).
void copy8(uint8_t *dst, const uint8_t *src)
{
    uint64_t a;
    std::memcpy(&a, src, 8);
    std::memcpy(dst, &a, 8);
}

void copyRun(uint8_t *dst, const uint8_t *src, size_t count)
{
    if (count > 16) {
        // Sixteen at a time, the last sixteen ending at the run's end.
        const uint8_t *const srcEnd = src + count;
        uint8_t *const dstEnd = dst + count;
        for (; dst + 16 < dstEnd; dst += 16, src += 16) {
            copy8(dst, src);
            copy8(dst + 8, src + 8);
        }
        copy8(dstEnd - 16, srcEnd - 16);
        copy8(dstEnd - 8, srcEnd - 8);
    } else if (count >= 8) {
        copy8(dst, src);
        copy8(dst + count - 8, src + count - 8);
    } else if (count >= 4) {
        uint32_t a, b;
        std::memcpy(&a, src, 4);
        std::memcpy(&b, src + count - 4, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + count - 4, &b, 4);
    } else if (count > 0) {
        dst[0] = src[0];
        dst[count / 2] = src[count / 2];
        dst[count - 1] = src[count - 1];
    }
}

void fillRun(uint8_t *dst, uint8_t value, size_t count)
{
    const uint64_t wide = 0x0101010101010101ull * value;
    if (count >= 8) {
        uint8_t *const end = dst + count;
        for (; dst + 8 < end; dst += 8)
            std::memcpy(dst, &wide, 8);
        std::memcpy(end - 8, &wide, 8);
    } else if (count >= 4) {
        const auto narrow = uint32_t(wide);
        std::memcpy(dst, &narrow, 4);
        std::memcpy(dst + count - 4, &narrow, 4);
    } else if (count > 0) {
        dst[0] = value;
        dst[count / 2] = value;
        dst[count - 1] = value;
    }
}

} // namespace

bool DecodeBOMPRow(std::span<const uint8_t> codes, uint8_t *row, int32_t width)
{
    const uint8_t *p = codes.data();
    const uint8_t *end = p + codes.size();
    int32_t left = width;
    while (left > 0) {
        if (p >= end)
            return false;
        const uint8_t c = *p++;
        const int32_t n = std::min(int32_t(c / 2 + 1), left);
        if (c & 1) {
            if (p >= end)
                return false;
            fillRun(row, *p++, size_t(n));
            row += n;
            left -= n;
        } else {
            const int32_t copied = int32_t(std::min(size_t(n), size_t(end - p)));
            copyRun(row, p, size_t(copied));
            p += copied;
            row += copied;
            left -= copied;
            if (copied < n)
                return false;
        }
    }
    return true;
}

void DecodeBOMPRows(std::span<const uint8_t> data, size_t firstRow, std::span<uint8_t> pixels, int32_t width,
                    int32_t height, const TLogger &log)
{
    if (width <= 0 || height <= 0)
        return;
    if (pixels.size() < size_t(width) * size_t(height))
        throw EDecoderError(Format("The image buffer of %d bytes is too small for %d x %d pixels",
                                   {static_cast<long long>(pixels.size()), width, height}));
    size_t at = firstRow;
    for (int32_t r = 0; r < height; ++r) {
        // Comparing at with the size first keeps the unsigned subtraction from wrapping when a
        // length word has led past the data.
        if (at > data.size() || data.size() - at < 2) {
            log.Warning(Format("The picture data ends before row %d", {r}));
            return;
        }
        const size_t length = size_t(data[at]) | size_t(data[at + 1]) << 8;
        // A row's codes may not say where they end; they are read up to the
        // end of the data, and the length word alone finds the next row.
        if (!DecodeBOMPRow(data.subspan(at + 2), pixels.data() + size_t(r) * size_t(width), width))
            log.Warning(Format("Row %d of the picture is cut short: its data ends early", {r}));
        at += 2 + length;
    }
}
