/*
 * Builds each PNG wholly in memory and hands it to WriteWholeFile in one call. The public writers
 * turn their input into rows that PNG knows; writePng adds the filter bytes, compresses the rows
 * and lays out the chunks. WriteImagePng chooses the layout by bit depth, with toRgb and toRgba
 * putting the decoder's blue-first pixels in red-first order. Compression comes before the write,
 * so a failure there touches no file. DrawPaletteSquares only draws, so a palette's picture can be
 * had without a file.
 */
#include "uPngWriter.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uSafeFileWriter.h"

#include <algorithm>
#include <zlib.h>

namespace {

// PNG's own numbers, written into the header as they are, so they must keep these values.
enum TPngColourType : uint8_t { pngGrey = 0, pngRgb = 2, pngIndexed = 3, pngRgba = 6 };

// PNG stores its numbers with the high byte first: 320 becomes 00 00 01 40.
void appendU32(std::vector<uint8_t> &out, uint32_t v)
{
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

void appendChunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data)
{
    appendU32(out, uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    appendU32(out, uint32_t(crc));
}

// rows: each row's bytes as PNG wants them, without the filter byte.
// palette: RGB triples of an indexed picture; alpha: its see-through
// entries (tRNS), empty when every colour is opaque.
void writePng(const std::string &fileName, int32_t width, int32_t height, uint8_t bitDepth, uint8_t colourType,
              const std::vector<uint8_t> &rows, size_t rowBytes, const std::vector<uint8_t> &palette,
              const std::vector<uint8_t> &alpha = {})
{
    // rows must hold rowBytes * height bytes, and rowBytes must be the length a PNG reader works
    // out from width and depth: 5 pixels of 4 bits take 3 bytes.
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rows.begin() + long(rowBytes * size_t(y)), rows.begin() + long(rowBytes * size_t(y + 1)));
    }
    // The most that compressing this many bytes can need. compress2 then sets packedSize to the
    // length used, and packed is cut to it.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw EDecoderError("Cannot compress the picture");
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    appendU32(header, uint32_t(width));
    appendU32(header, uint32_t(height));
    // The three zeros are deflate compression, the standard filter method and no interlacing.
    header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    // PNG wants the palette before its opacity list, and both before the picture data.
    if (colourType == pngIndexed)
        appendChunk(png, "PLTE", palette);
    if (colourType == pngIndexed && !alpha.empty())
        appendChunk(png, "tRNS", alpha);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    WriteWholeFile(fileName, png.data(), png.size());
}

// Blue, green, red, opacity to red, green, blue, opacity.
std::vector<uint8_t> toRgba(const TDecodedImage &image)
{
    const int32_t w = image.Info.Width, h = image.Info.Height;
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y) {
        // Rows are found by RowBytes, not by the width, so extra bytes at a row's end are skipped.
        const uint8_t *row = image.Pixels.data() + image.RowBytes * y;
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t *p = row + size_t(x) * 4;
            rgba.insert(rgba.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    return rgba;
}

std::vector<uint8_t> toRgb(const TDecodedImage &image)
{
    const int32_t w = image.Info.Width, h = image.Info.Height, bits = image.Info.BitsPerPixel;
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(w) * size_t(h) * 3);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *row = image.Pixels.data() + image.RowBytes * y;
        for (int32_t x = 0; x < w; ++x) {
            if (bits == 16) {
                uint16_t p = uint16_t(row[2 * x] | row[2 * x + 1] << 8);
                uint8_t r = uint8_t(p >> 11), g = uint8_t(p >> 5 & 0x3F), b = uint8_t(p & 0x1F);
                // The top bits are repeated at the bottom so that the full range is reached: red
                // 31 gives 248 | 7 = 255, where shifting alone would stop at 248, and red 16 gives
                // 128 | 4 = 132.
                rgb.insert(rgb.end(), {uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2)});
            } else {
                // Steps by 3 or 4 bytes; the fourth byte of a 32-bit pixel is left out.
                const uint8_t *p = row + size_t(x) * size_t(bits / 8);
                rgb.insert(rgb.end(), {p[2], p[1], p[0]});
            }
        }
    }
    return rgb;
}

} // namespace

void WriteImagePng(const std::string &fileName, const TDecodedImage &image)
{
    const TImageInfo &info = image.Info;
    switch (info.BitsPerPixel) {
    case 1: {
        // PNG's 1-bit grey: 1 is white, as set pixels are shown. PNG rows hold
        // every pixel; a decoded row may stop at the last whole byte.
        const size_t pngRow = (size_t(info.Width) + 7) / 8;
        // Zeros stand in for pixels the decoded row lacks: at width 12 a PNG row has 2 bytes, and
        // if the decoded one has 1, the last 4 pixels come out black.
        std::vector<uint8_t> rows(pngRow * size_t(info.Height), 0);
        for (int32_t y = 0; y < info.Height; ++y)
            std::copy_n(image.Pixels.begin() + long(image.RowBytes * y), std::min<size_t>(pngRow, size_t(image.RowBytes)),
                        rows.begin() + long(pngRow * size_t(y)));
        writePng(fileName, info.Width, info.Height, 1, pngGrey, rows, pngRow, {});
        return;
    }
    case 4:
    case 8: {
        const int32_t depthEntries = info.BitsPerPixel == 4 ? 16 : 256;
        // No stated count means a full palette, and a larger one is cut to what the depth can
        // address: 256 entries at 4 bits become 16.
        const int32_t entries = image.PaletteEntries > 0 ? std::min(image.PaletteEntries, depthEntries) : depthEntries;
        std::vector<uint8_t> palette(image.Palette.begin(), image.Palette.begin() + 3 * entries);
        // tRNS lists alpha up to the last see-through entry; the rest are opaque.
        std::vector<uint8_t> alpha;
        // An index outside the palette is ignored, since tRNS may not have more entries than PLTE.
        if (image.TransparentIndex >= 0 && image.TransparentIndex < entries) {
            // Index 5 gives six bytes: five of 255, then 0.
            alpha.assign(size_t(image.TransparentIndex) + 1, 255);
            alpha.back() = 0;
        }
        writePng(fileName, info.Width, info.Height, uint8_t(info.BitsPerPixel), pngIndexed, image.Pixels,
                 size_t(image.RowBytes), palette, alpha);
        return;
    }
    case 32:
        // Without opacity a 32-bit picture goes on to the RGB case below.
        if (info.Alpha) {
            writePng(fileName, info.Width, info.Height, 8, pngRgba, toRgba(image), size_t(info.Width) * 4, {});
            return;
        }
        [[fallthrough]];
    case 16:
    case 24:
        writePng(fileName, info.Width, info.Height, 8, pngRgb, toRgb(image), size_t(info.Width) * 3, {});
        return;
    default:
        throw EViewerError(Format("Images with %d bits per pixel are not supported!", {info.BitsPerPixel}));
    }
}

void WriteArgbPng(const std::string &fileName, const TArgbImage &image)
{
    // PNG does not allow a width or height of zero.
    if (image.Width <= 0 || image.Height <= 0)
        throw EDecoderError("The picture is empty");
    std::vector<uint8_t> rgb;
    rgb.reserve(image.Pixels.size() * 3);
    // Pixels are taken in order as Width to a row, with nothing between rows.
    for (TArgb c : image.Pixels)
        rgb.insert(rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    writePng(fileName, image.Width, image.Height, 8, pngRgb, rgb, size_t(image.Width) * 3, {});
}

TPaletteSquares DrawPaletteSquares(const TDecodedPalette &palette)
{
    TPaletteSquares squares;
    const int32_t count = std::clamp(palette.ColourCount, 0, kPaletteEntries);
    // Rounds up to started rows: 17 colours give 32 / 16 = 2 rows, 40 pixels, and none give 0.
    squares.Height = (count + 15) / 16 * 20;
    squares.Rgb.assign(size_t(squares.Width) * size_t(squares.Height) * 3, 0);
    for (int32_t i = 0; i < count; ++i) {
        // Each square sits in a 20 x 20 cell with one black pixel on every side: colour 17 is the
        // second in the second row and covers 21 to 38 both ways.
        const int32_t left = 20 * (i % 16) + 1, top = 20 * (i / 16) + 1;
        for (int32_t y = top; y < top + 18; ++y)
            for (int32_t x = left; x < left + 18; ++x)
                for (int c = 0; c < 3; ++c)
                    squares.Rgb[(size_t(y) * size_t(squares.Width) + size_t(x)) * 3 + size_t(c)] =
                        palette.Colours[size_t(3 * i + c)];
    }
    return squares;
}

void WritePalettePng(const std::string &fileName, const TDecodedPalette &palette)
{
    TPaletteSquares squares = DrawPaletteSquares(palette);
    // The height is 0 exactly when the clamped colour count is.
    if (squares.Height == 0)
        throw EDecoderError("The palette has no colours");
    writePng(fileName, squares.Width, squares.Height, 8, pngRgb, squares.Rgb, size_t(squares.Width) * 3, {});
}
