#include "decoderCommonImage.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uQtImageModule.h"

#include <algorithm>

namespace {

// Qt's name of the reader for a format.
const char *readerFormat(TCommonFormat format)
{
    switch (format) {
    case TCommonFormat::TGA: return "tga";
    case TCommonFormat::PNG: return "png";
    case TCommonFormat::BMP: return "bmp";
    case TCommonFormat::JPEG: return "jpeg";
    case TCommonFormat::GIF: return "gif";
    default: return "";
    }
}

// The end of a TGA file of the format's second edition, which Qt's reader
// wants: no extension area, no developer area, the signature. A file of the
// first edition (there are many) gets it, which changes nothing of its
// picture.
void endAsSecondEditionTga(std::vector<uint8_t> &bytes)
{
    static const std::string signature("TRUEVISION-XFILE.\0", 18);
    if (bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.end() - 18))
        return;
    bytes.insert(bytes.end(), 8, 0);
    bytes.insert(bytes.end(), signature.begin(), signature.end());
}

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

// The module's answer, or the error it stands for.
TPictureRead checked(TPictureRead read, TCommonFormat format, int32_t imageNumber)
{
    const std::string name = CommonFormatName(format);
    switch (read.Fault) {
    case TPictureFault::None: return read;
    case TPictureFault::NoReader:
        throw EDecoderError(Format("Qt's reader of %s pictures is not installed (on Debian: apt install "
                                   "qt6-image-formats-plugins)",
                                   {name}));
    case TPictureFault::NoSuchPicture: throw EDecoderError(Format("Invalid index: %d", {imageNumber}));
    case TPictureFault::WrongSize: throw EDecoderError(Format("The %s picture is not of the size it said", {name}));
    case TPictureFault::Unreadable: break;
    }
    throw EDecoderError(Format("Cannot read the %s picture: %s", {name, read.Reason}));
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
    return lastFormat_ != TCommonFormat::None;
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
    // A file that cannot be read holds one picture, which says why.
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    return std::max(1, QtImageModule().ReadPicture(bytes, readerFormat(format), 0, {}).Count);
}

void TCommonImageDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info,
                                       int32_t imageNumber)
{
    info = TImageInfo{};
    const TCommonFormat format = formatOf(fileName, block);
    if (format == TCommonFormat::None)
        throw EDecoderError("The entry is no picture of a known kind");
    std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    if (format == TCommonFormat::TGA)
        endAsSecondEditionTga(bytes);
    const TPictureRead read =
        checked(QtImageModule().ReadPicture(bytes, readerFormat(format), imageNumber, {}), format, imageNumber);
    info.Width = read.Width;
    info.Height = read.Height;
    info.BitsPerPixel = 32;
    info.Alpha = true;
}

void TCommonImageDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    const TCommonFormat format = formatOf(fileName, block);
    if (format == TCommonFormat::None)
        throw EDecoderError("The entry is no picture of a known kind");
    std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    if (format == TCommonFormat::TGA) {
        if (tgaCutShort(bytes))
            Ctx.Log.Warning(Format("The TGA picture \"%s\" is cut short; the rest of it shows black", {block.Name}));
        endAsSecondEditionTga(bytes);
    }
    // A buffer of no room would ask for the size alone.
    if (pixels.empty())
        throw EDecoderError(Format("The %s picture is not of the size it said", {CommonFormatName(format)}));
    checked(QtImageModule().ReadPicture(bytes, readerFormat(format), imageNumber, pixels), format, imageNumber);
}
