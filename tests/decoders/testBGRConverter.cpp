// Palette pictures to the bottom-up, padded blue-green-red rows of AVI files,
// against a plain pixel-by-pixel conversion, for widths that end the
// converter's word stores at every place of a row.
#include "uBGRConverter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TPaletteBuffer paletteOf(int seed)
{
    TPaletteBuffer palette{};
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = uint8_t(i * 7 + size_t(seed) * 31 + i / 3);
    return palette;
}

// The rows as they must come out, then guard bytes that must stay.
std::vector<uint8_t> expectedRows(const std::vector<uint8_t> &pixels, int32_t stride, int32_t width, int32_t height,
                                  int32_t rowSize, const TPaletteBuffer &palette)
{
    std::vector<uint8_t> rows(size_t(rowSize) * size_t(height) + 16, 0xA5);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t *row = rows.data() + size_t(height - 1 - y) * size_t(rowSize);
        std::fill(row, row + rowSize, 0);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t index = pixels[size_t(y) * size_t(stride) + size_t(x)];
            row[3 * x] = palette[3 * index + 2];
            row[3 * x + 1] = palette[3 * index + 1];
            row[3 * x + 2] = palette[3 * index];
        }
    }
    return rows;
}

} // namespace

TEST(BGRConverter, RowsComeOutBottomUpPaddedAndNoFurther)
{
    for (int32_t width : {1, 2, 3, 4, 5, 7, 8, 9, 10, 16, 17, 321}) {
        const int32_t height = 3, stride = width + 5;
        const int32_t rowSize = (width * 24 + 31) / 32 * 4;
        std::vector<uint8_t> pixels(size_t(stride) * size_t(height));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 37 + i / 5);
        TBGRConverter converter;
        // The first picture of a palette, then a second one, which the
        // table of colour pairs converts, then the first palette again.
        for (int seed : {1, 1, 2}) {
            const TPaletteBuffer palette = paletteOf(seed);
            converter.SetPalette(palette);
            std::vector<uint8_t> rows(size_t(rowSize) * size_t(height) + 16, 0xA5);
            converter.Convert(pixels.data(), stride, width, height, rowSize, rows.data());
            EXPECT_TRUE(rows == expectedRows(pixels, stride, width, height, rowSize, palette))
                << "width " << width << ", palette " << seed;
        }
    }
}

TEST(BGRConverter, APixelIsStoredBlueGreenRed)
{
    TPaletteBuffer palette{};
    palette[15] = 10;  // colour 5: red 10, green 20, blue 30
    palette[16] = 20;
    palette[17] = 30;
    TBGRConverter converter;
    converter.SetPalette(palette);
    const uint8_t pixel = 5;
    uint8_t row[4] = {9, 9, 9, 9};
    converter.Convert(&pixel, 1, 1, 1, 4, row);
    EXPECT_EQ((std::vector<uint8_t>{30, 20, 10, 0}), std::vector<uint8_t>(row, row + 4));
}
