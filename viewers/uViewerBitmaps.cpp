/*
 * Builds QImages from decoded pixels by picking the Qt format whose memory layout matches the
 * decoder's rows, so that rows can be copied whole; only 4-bit pictures are unpacked pixel by
 * pixel. A picture that cannot be represented gives a null QImage. Palettes are painted as a grid
 * of squares instead.
 */
#include "uViewerBitmaps.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// Entries are red, green, blue byte triples, so entry 2 is read from bytes 6, 7 and 8. All come
// out opaque.
QList<QRgb> colourTable(const TPaletteBuffer &palette)
{
    QList<QRgb> table(kPaletteEntries);
    for (int i = 0; i < kPaletteEntries; ++i)
        table[i] = qRgb(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    return table;
}

QImage::Format formatOf(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return QImage::Format_Mono;
    // Qt has no 4-bit format, so those pixels are widened to a byte each in ImageBitmap.
    case 4: case 8: return QImage::Format_Indexed8;
    case 16: return QImage::Format_RGB555;
    case 24: return QImage::Format_BGR888;
    case 32: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
    }
}

} // namespace

QImage ImageBitmap(const TDecodedImage &image)
{
    const TImageInfo &info = image.Info;
    const QImage::Format format =
        info.BitsPerPixel == 32 && info.Alpha ? QImage::Format_ARGB32 : formatOf(info.BitsPerPixel);
    if (format == QImage::Format_Invalid || info.Width <= 0 || info.Height <= 0)
        return QImage();
    QImage bitmap(info.Width, info.Height, format);
    if (bitmap.isNull())
        return bitmap;
    // New QImage memory is uninitialised; rows or pixels the data does not reach keep this 0.
    bitmap.fill(0);
    if (info.BitsPerPixel == 1)
        bitmap.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    else if (image.HasPalette)
        bitmap.setColorTable(colourTable(image.Palette));

    const int64_t rowBytes = image.RowBytes;
    for (int y = 0; y < info.Height; ++y) {
        const int64_t start = int64_t(y) * rowBytes;
        // A row that is not complete is dropped: with 10-byte rows and 25 bytes of data, rows 0
        // and 1 are copied and the loop ends at row 2.
        if (start + rowBytes > int64_t(image.Pixels.size()))
            break;
        const uint8_t *source = image.Pixels.data() + start;
        uchar *target = bitmap.scanLine(y);
        // Byte 0x3A gives index 3, then 10. At width 5 a row rounded down to 2 bytes holds four
        // pixels, so the byte check stops before the fifth.
        if (info.BitsPerPixel == 4) {
            // Two pixels a byte, the left one in the high half.
            for (int x = 0; x < info.Width && x / 2 < rowBytes; ++x)
                target[x] = (x % 2 == 0) ? source[x / 2] >> 4 : source[x / 2] & 0x0F;
        } else {
            // Qt pads scan lines to 4 bytes (an 8-bit row of 5 pixels takes 8), so rows are copied
            // singly and by the shorter length.
            std::memcpy(target, source, size_t(std::min<int64_t>(rowBytes, bitmap.bytesPerLine())));
        }
    }
    return bitmap;
}

QImage SeeThroughBitmap(const TDecodedImage &image)
{
    QImage bitmap = ImageBitmap(image);
    // The colour count is 0 for null and non-indexed bitmaps, so those pass through unchanged.
    if (image.TransparentIndex >= 0 && image.TransparentIndex < bitmap.colorCount())
        bitmap.setColor(image.TransparentIndex, qRgba(0, 0, 0, 0));
    return bitmap;
}

QImage PaletteBitmap(const TPaletteBuffer &palette, int colourCount)
{
    const int count = std::clamp(colourCount, 0, kPaletteEntries);
    // Rounds up: 17 colours give (17 + 15) / 16 = 2 rows. No colours give no rows and a null
    // bitmap, returned before a painter is opened on it.
    const int rows = (count + kPaletteColumns - 1) / kPaletteColumns;
    QImage bitmap(kPaletteWidth, rows * kPaletteCell, QImage::Format_RGB888);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(Qt::black);
    QPainter painter(&bitmap);
    for (int i = 0; i < count; ++i) {
        // The 1-pixel offset centres the square in its cell: colour 17 is in column 1, row 1 and
        // covers pixels 21 to 38 both ways.
        const int left = kPaletteCell * (i % kPaletteColumns) + 1;
        const int top = kPaletteCell * (i / kPaletteColumns) + 1;
        painter.fillRect(left, top, kPaletteCell - 2, kPaletteCell - 2,
                         QColor(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]));
    }
    return bitmap;
}
