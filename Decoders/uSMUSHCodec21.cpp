#include "uSMUSHCodec21.h"

#include "uSMUSHReader.h"

#include <algorithm>

namespace {

// Fills one line from its codes; false when they end before the line does.
bool decodeLine(std::span<const uint8_t> codes, int32_t width, std::span<uint8_t> line)
{
    TSMUSHReader in(codes);
    int32_t x = 0;
    while (x < width) {
        const uint8_t *word;
        if (!in.Bytes(2, word))
            return false;
        x += SMUSHWordLE(word);
        if (x >= width)
            break;
        if (!in.Bytes(2, word))
            return false;
        const int32_t count = SMUSHWordLE(word) + 1;
        const int32_t shown = std::min(count, width - x);
        const size_t available = std::min(size_t(shown), in.Left());
        const uint8_t *bytes = nullptr;
        in.Bytes(available, bytes);
        if (size_t(x) < line.size())
            std::copy_n(bytes, std::min(available, line.size() - size_t(x)), line.begin() + x);
        if (available < size_t(shown))
            return false;
        // Pixels of a run beyond the line's end are not drawn.
        x += shown;
    }
    return true;
}

} // namespace

bool DecodeSMUSHCodec21(std::span<const uint8_t> data, int32_t width, int32_t height, std::span<uint8_t> pixels)
{
    if (width <= 0 || height <= 0)
        return true;
    TSMUSHReader in(data);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t *word;
        if (!in.Bytes(2, word))
            return false;
        // A line that says it is longer than the data is read as far as it goes.
        const size_t length = std::min<size_t>(SMUSHWordLE(word), in.Left());
        const uint8_t *codes = nullptr;
        in.Bytes(length, codes);
        const size_t start = std::min(pixels.size(), size_t(y) * size_t(width));
        const std::span<uint8_t> line = pixels.subspan(start, std::min(pixels.size() - start, size_t(width)));
        if (!decodeLine({codes, length}, width, line))
            return false;
    }
    return true;
}
