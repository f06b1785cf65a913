// First: the logger has a member named like Qt's "emit" keyword macro.
#include "uLogger.h"

#include "decoderCommonImage.h"

#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFormat.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace {

// Qt's name of the reader for a format.
QByteArray readerFormat(TCommonFormat format)
{
    switch (format) {
    case TCommonFormat::TGA: return "tga";
    case TCommonFormat::PNG: return "png";
    case TCommonFormat::BMP: return "bmp";
    case TCommonFormat::JPEG: return "jpeg";
    case TCommonFormat::GIF: return "gif";
    default: return QByteArray();
    }
}

// The end of a TGA file of the format's second edition, which Qt's reader
// wants: no extension area, no developer area, the signature.
const QByteArray &tgaFooter()
{
    static const QByteArray footer = QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 17) + QByteArray(1, '\0');
    return footer;
}

// A reader over the entry's bytes, which it keeps. A TGA file of the first
// edition (there are many) gets the second edition's end, which changes
// nothing of its picture.
class TEntryReader {
public:
    TEntryReader(std::vector<uint8_t> bytes, TCommonFormat format)
        : bytes_(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())))
    {
        if (format == TCommonFormat::TGA && !bytes_.endsWith(tgaFooter().mid(8)))
            bytes_.append(tgaFooter());
        buffer_.setBuffer(&bytes_);
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
        reader_.setFormat(readerFormat(format));
        // The format is known; the reader is not to guess another.
        reader_.setDecideFormatFromContent(false);
    }
    QImageReader &Reader() { return reader_; }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    QImageReader reader_;
};

// Whether an uncompressed TGA holds fewer bytes than its header says its
// pictures need (Qt's reader shows what there is without a word).
bool tgaCutShort(const std::vector<uint8_t> &bytes)
{
    if (bytes.size() < 18 || bytes[2] < 1 || bytes[2] > 3)
        return false;
    const int64_t mapBytes = int64_t(bytes[5] | bytes[6] << 8) * ((bytes[7] + 7) / 8);
    const int64_t pixelBytes = int64_t(bytes[12] | bytes[13] << 8) * (bytes[14] | bytes[15] << 8) * ((bytes[16] + 7) / 8);
    return 18 + bytes[0] + mapBytes + pixelBytes > int64_t(bytes.size());
}

std::unique_ptr<TDecoder> makeCommonImageDecoder(const TDecoderContext &context)
{
    return std::make_unique<TCommonImageDecoder>(context);
}

} // namespace

TCommonFormat TCommonImageDecoder::formatOf(const std::string &fileName, const TBlock &block) const
{
    const int64_t headSize = std::min<int64_t>(block.Size, kCommonFormatHead);
    const TCommonFormat format = CommonFileFormat(block, ReadBytes(fileName, block.Offset, headSize), block.Size);
    return IsCommonPicture(format) ? format : TCommonFormat::None;
}

bool TCommonImageDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    lastFormat_ = formatOf(fileName, block);
    if (lastFormat_ == TCommonFormat::None)
        return false;
    const int64_t headSize = std::min<int64_t>(block.Size, kCommonFormatHead);
    TEntryReader entry(ReadBytes(fileName, block.Offset, headSize), lastFormat_);
    return entry.Reader().canRead();
}

std::string TCommonImageDecoder::GetDisplayName(TBlock &)
{
    return lastFormat_ == TCommonFormat::None ? std::string("Image") : CommonFormatName(lastFormat_) + " Image";
}

int32_t TCommonImageDecoder::GetImageCount(const std::string &fileName, TBlock &block)
{
    const TCommonFormat format = formatOf(fileName, block);
    if (format == TCommonFormat::None)
        return 0;
    if (format != TCommonFormat::GIF)
        return 1;
    TEntryReader entry(ReadBlock(fileName, block), format);
    return std::max(1, entry.Reader().imageCount());
}

void TCommonImageDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info,
                                       int32_t imageNumber)
{
    info = TImageInfo{};
    const TCommonFormat format = formatOf(fileName, block);
    if (format == TCommonFormat::None)
        throw EDecoderError("The entry is no picture of a known kind");
    TEntryReader entry(ReadBlock(fileName, block), format);
    if (imageNumber > 0 && !entry.Reader().jumpToImage(imageNumber))
        throw EDecoderError(Format("Invalid index: %d", {imageNumber}));
    const QSize size = entry.Reader().size();
    if (!size.isValid())
        throw EDecoderError(Format("Cannot read the %s picture: %s",
                                   {CommonFormatName(format), entry.Reader().errorString().toStdString()}));
    info.Width = size.width();
    info.Height = size.height();
    info.BitsPerPixel = 32;
    info.Alpha = true;
}

void TCommonImageDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    const TCommonFormat format = formatOf(fileName, block);
    std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    if (format == TCommonFormat::TGA && tgaCutShort(bytes))
        Ctx.Log.Warning(Format("The TGA picture \"%s\" is cut short; the rest of it shows black", {block.Name}));
    TEntryReader entry(std::move(bytes), format);
    QImageReader &reader = entry.Reader();
    if (imageNumber > 0 && !reader.jumpToImage(imageNumber))
        throw EDecoderError(Format("Invalid index: %d", {imageNumber}));
    // The size the header claims is bounded before anything is allocated.
    const QSize size = reader.size();
    if (!size.isValid() || int64_t(size.width()) * size.height() * 4 > int64_t(pixels.size()))
        throw EDecoderError(Format("The %s picture is not of the size it said", {CommonFormatName(format)}));
    QImage image;
    if (!reader.read(&image))
        throw EDecoderError(Format("Cannot read the %s picture: %s",
                                   {CommonFormatName(format), reader.errorString().toStdString()}));
    if (image.size() != size)
        throw EDecoderError(Format("The %s picture is not of the size it said", {CommonFormatName(format)}));
    // Blue, green, red, opacity in memory on the machines we run on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const size_t rowBytes = size_t(image.width()) * 4;
    const int rows = std::min<int64_t>(image.height(), int64_t(pixels.size() / std::max<size_t>(rowBytes, 1)));
    for (int y = 0; y < rows; ++y)
        std::memcpy(pixels.data() + rowBytes * size_t(y), image.constScanLine(y), rowBytes);
}

std::vector<TDecoderRegistration> CommonImageDecoders()
{
    return {{"TCommonImageDecoder", makeCommonImageDecoder,
             {btDotTGA, btDotJPG, btDotBMP, btUnknown, btDotUnknown}}};
}
