// The Qt image module: pictures read from a file's bytes with Qt's image
// readers (QtGui, no window), and the module's one exported symbol.
#include "uQtImageModule.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace {

TPictureRead readPicture(std::span<const uint8_t> file, const char *format, int32_t number, std::span<uint8_t> pixels)
{
    TPictureRead answer;
    // Over the caller's bytes, which outlive the reader: nothing is copied.
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), qsizetype(file.size())));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The format is known; the reader is not to guess another, which would
    // load every reader Qt has (and their libraries) to ask each.
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead() && reader.error() == QImageReader::UnsupportedFormatError) {
        answer.Fault = TPictureFault::NoReader;
        return answer;
    }
    answer.Count = std::max(1, reader.imageCount());
    if (number > 0 && !reader.jumpToImage(number)) {
        // The reader of animations (GIF) goes through its frames in order only.
        QImage skipped;
        for (int32_t n = 0; n < number; ++n)
            if (n + 1 >= answer.Count || !reader.read(&skipped)) {
                answer.Fault = TPictureFault::NoSuchPicture;
                return answer;
            }
    }
    const QSize size = reader.size();
    if (!size.isValid()) {
        answer.Fault = TPictureFault::Unreadable;
        answer.Reason = reader.errorString().toStdString();
        return answer;
    }
    answer.Width = size.width();
    answer.Height = size.height();
    if (pixels.empty())
        return answer;
    // The size the header claims is bounded before anything is allocated.
    if (int64_t(size.width()) * size.height() * 4 > int64_t(pixels.size())) {
        answer.Fault = TPictureFault::WrongSize;
        return answer;
    }
    QImage image;
    if (!reader.read(&image)) {
        answer.Fault = TPictureFault::Unreadable;
        answer.Reason = reader.errorString().toStdString();
        return answer;
    }
    if (image.size() != size) {
        answer.Fault = TPictureFault::WrongSize;
        return answer;
    }
    // Blue, green, red, opacity in memory on the machines we run on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const size_t rowBytes = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + rowBytes * size_t(y), image.constScanLine(y), rowBytes);
    return answer;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const void *DelvorinQtImageModule()
{
    static const TQtImageModule module = [] {
        TQtImageModule m;
        m.ReadPicture = readPicture;
        return m;
    }();
    return &module;
}
