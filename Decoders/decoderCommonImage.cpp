/*
 * Turns picture files into sizes and 32-bit pixels. GetImageInfo and Decode work out the format
 * from the entry's first bytes, read the whole block and send it one of two ways: TGA to
 * ReadTgaHeader or DecodeTga, the rest to ReadPicture of the Qt module, whose fault codes checked
 * turns into exceptions. An empty pixel buffer makes ReadPicture give the size alone, which
 * GetImageInfo relies on. lastFormat_ is set by CanDecode alone and serves GetDisplayName, which
 * must therefore come after it.
 */
#include "decoderCommonImage.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uQtImageModule.h"
#include "uTgaPicture.h"

#include <algorithm>

namespace {

// Qt's name of the reader for a format.
const char *readerFormat(TCommonFormat format)
{
    // TGA has no case, since the callers branch off for it before they ask for a reader name.
    switch (format) {
    case TCommonFormat::PNG: return "png";
    case TCommonFormat::BMP: return "bmp";
    case TCommonFormat::JPEG: return "jpeg";
    case TCommonFormat::GIF: return "gif";
    default: return "";
    }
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
    // Leaves the switch for the throw below, which a fault without a case would reach too, so only
    // a read without a fault is returned.
    case TPictureFault::Unreadable: break;
    }
    throw EDecoderError(Format("Cannot read the %s picture: %s", {name, read.Reason}));
}

} // namespace

TCommonFormat TCommonImageDecoder::formatOf(const std::string &fileName, const TBlock &block) const
{
    const int64_t headSize = std::min<int64_t>(block.Size, kCommonFormatHead);
    const TCommonFormat format = CommonFileFormat(block, ReadBytes(fileName, block.Offset, headSize), block.Size);
    // Sounds and texts, which CommonFileFormat also knows, become None here, so that this decoder
    // is not offered for them.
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
    // Count is used without going through checked, so a damaged GIF does not throw here; its fault
    // comes out once GetImageInfo or Decode asks for picture 0.
    return std::max(1, QtImageModule().ReadPicture(bytes, readerFormat(format), 0, {}).Count);
}

void TCommonImageDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info,
                                       int32_t imageNumber)
{
    // Drops what the caller left in info, because only the depth, opacity, width and height are
    // filled in below.
    info = TImageInfo{};
    const TCommonFormat format = formatOf(fileName, block);
    if (format == TCommonFormat::None)
        throw EDecoderError("The entry is no picture of a known kind");
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    info.BitsPerPixel = 32;
    info.Alpha = true;
    if (format == TCommonFormat::TGA) {
        const TTgaHeader header = ReadTgaHeader(bytes);
        info.Width = header.Width;
        info.Height = header.Height;
        return;
    }
    // A number past the last frame comes back as NoSuchPicture and leaves checked as "Invalid
    // index".
    const TPictureRead read =
        checked(QtImageModule().ReadPicture(bytes, readerFormat(format), imageNumber, {}), format, imageNumber);
    info.Width = read.Width;
    info.Height = read.Height;
}

void TCommonImageDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    const TCommonFormat format = formatOf(fileName, block);
    if (format == TCommonFormat::None)
        throw EDecoderError("The entry is no picture of a known kind");
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    if (format == TCommonFormat::TGA) {
        // False is no failure for the caller: the rows that were there are kept.
        if (!DecodeTga(bytes, pixels))
            Ctx.Log.Warning(Format("The TGA picture \"%s\" is cut short; the rest of it shows black", {block.Name}));
        return;
    }
    // A buffer of no room would ask for the size alone.
    if (pixels.empty())
        throw EDecoderError(Format("The %s picture is not of the size it said", {CommonFormatName(format)}));
    // The result is dropped; the call is made for the pixels it fills in and for the exception
    // checked may raise.
    checked(QtImageModule().ReadPicture(bytes, readerFormat(format), imageNumber, pixels), format, imageNumber);
}
