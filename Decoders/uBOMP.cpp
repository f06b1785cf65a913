/*
 * Expands run-length coded picture rows into a buffer of one byte per pixel. DecodeBOMPRows walks
 * from one length word to the next and hands DecodeBOMPRow everything from a row's first code to
 * the end of the data; the row decoder stops by pixel count, not by length. A row that fails is
 * logged and the walk goes on, so one damaged row does not cost the rows below it.
 */
#include "uBOMP.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>
#include <cstring>

bool DecodeBOMPRow(std::span<const uint8_t> codes, uint8_t *row, int32_t width)
{
    const uint8_t *p = codes.data();
    const uint8_t *end = p + codes.size();
    int32_t left = width;
    while (left > 0) {
        if (p >= end)
            return false;
        const uint8_t c = *p++;
        // Clipping to left keeps an overlong last run inside the row: code 9 stands for 5 pixels,
        // but with 3 left only 3 are written.
        const int32_t n = std::min(int32_t(c / 2 + 1), left);
        if (c & 1) {
            if (p >= end)
                return false;
            std::memset(row, *p++, size_t(n));
            row += n;
            left -= n;
        } else {
            const int32_t copied = int32_t(std::min(size_t(n), size_t(end - p)));
            std::memcpy(row, p, size_t(copied));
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
