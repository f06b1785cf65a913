/*
 * Takes picture and room dimensions from raw header bytes and limits those a file could not fill.
 * The header readers find the header block through the analyser, read its first bytes from the
 * open file, and choose field positions by the block's size or by a version number inside it.
 * Positions count from the start of the block, so its 8-byte tag and size come first in all but
 * the v1 rooms. The remaining functions pick a child out of an analysed block and cut oversized
 * pictures, warning once for each.
 */
#include "uImageHelpers.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFileHandler.h"
#include "uFormat.h"
#include "uSCUMMFile.h"

#include <algorithm>
#include <vector>

namespace {

// The first bytes of a block (at most wanted, never past the block or the
// file); fields beyond them read as zero.
class THeaderBytes {
public:
    // Raises an error if the file is not open. A negative size or offset leaves the buffer empty,
    // so every field then reads as zero.
    THeaderBytes(const TDecoderContext &context, const std::string &fileName, const TBlock &block, int32_t wanted)
    {
        TSCUMMFile *file = context.Files.GetFile(fileName);
        if (!file)
            throw EDelvorinError(Format("File \"%s\" is not open", {fileName}));
        const int32_t count = std::clamp(block.Size, 0, wanted);
        if (count > 0 && block.Offset >= 0)
            bytes_ = file->ReadBytes(block.Offset, count);
    }
    uint8_t Byte(size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
    // Low byte first. At the last byte held, the missing high byte counts as zero.
    uint16_t Word(size_t at) const { return uint16_t(Byte(at) | Byte(at + 1) << 8); }
    uint32_t DWord(size_t at) const { return uint32_t(Word(at)) | uint32_t(Word(at + 2)) << 16; }
    std::string Text(size_t at, size_t maxLength) const
    {
        std::string text;
        // Stops at a zero byte or at maxLength; the end of the bytes held reads as zero and so
        // ends the text too.
        for (size_t i = at; i < at + maxLength && Byte(i) != 0; ++i)
            text += char(Byte(i));
        return text;
    }

private:
    std::vector<uint8_t> bytes_;
};

std::string notFound(const char *tag)
{
    return Format("Block \"%s\" not found", {tag});
}

// Room headers come in three lengths, one per generation of the format.
enum class TRoomHeaderLayout { Short, Middle, Long };

// Judged by the size of the whole block, so 14, 18 and 32 mean 6, 10 and 24 bytes of data. A size
// of 8 passes as Short and gives zeros for all fields; sizes such as 16 raise an error.
TRoomHeaderLayout roomHeaderLayout(const TBlock &header)
{
    if (header.Size >= 8 && header.Size <= 14)
        return TRoomHeaderLayout::Short;
    if (header.Size == 18)
        return TRoomHeaderLayout::Middle;
    if (header.Size == 32)
        return TRoomHeaderLayout::Long;
    throw EDelvorinError("Unknown Room Header");
}

bool findChild(const TDecoderContext &context, const std::string &fileName, TBlock *parent, uint8_t typeIndex,
               TBlock &found)
{
    return context.Analyzer.FindBlockOfType(typeIndex, fileName, parent, 0, found, false);
}

constexpr int32_t kLongestRoomHeader = 32;
// The last field read from an object header starts at byte 68 and is 4 bytes long, hence 72.
constexpr int32_t kLongestObjectHeader = 72;

} // namespace

TRoomSize GetRoomSize(const TDecoderContext &context, const std::string &fileName, TBlock *room)
{
    if (!room)
        throw EDelvorinError(notFound("Room"));
    // Returned as it is for a block that is neither kind of room; only a null room or a missing
    // header raises an error.
    TRoomSize size;
    TBlock header;
    if (room->Spec && room->Spec->Index == btROOM) {
        if (!findChild(context, fileName, room, btRMHD, header))
            throw EDelvorinError(notFound("RMHD"));
        const TRoomHeaderLayout layout = roomHeaderLayout(header);
        const THeaderBytes bytes(context, fileName, header, kLongestRoomHeader);
        switch (layout) {
        case TRoomHeaderLayout::Short:
            size = {bytes.Word(8), bytes.Word(10)};
            break;
        case TRoomHeaderLayout::Middle:
            size = {bytes.Word(12), bytes.Word(14)};
            break;
        case TRoomHeaderLayout::Long:
            size = {int32_t(bytes.DWord(12)), int32_t(bytes.DWord(16))};
            break;
        }
    } else if (room->Spec && room->Spec->Index == btV1ROOM) {
        if (!findChild(context, fileName, room, btV1RMHD, header))
            throw EDelvorinError(notFound("v1_RMHD"));
        const THeaderBytes bytes(context, fileName, header, 4);
        // Both sizes are stored in units of 8 pixels, one byte each: a stored 40 means 320 pixels,
        // and 2040 is the largest possible.
        size = {bytes.Byte(2) * 8, bytes.Byte(3) * 8};
    }
    return size;
}

int32_t GetRoomObjectCount(const TDecoderContext &context, const std::string &fileName, TBlock *room)
{
    TBlock header;
    if (!room || !findChild(context, fileName, room, btRMHD, header))
        throw EDelvorinError(notFound("RMHD"));
    const TRoomHeaderLayout layout = roomHeaderLayout(header);
    const THeaderBytes bytes(context, fileName, header, kLongestRoomHeader);
    // The count directly follows the height in each layout, so these positions must stay in step
    // with those in GetRoomSize.
    switch (layout) {
    case TRoomHeaderLayout::Short:
        return bytes.Word(12);
    case TRoomHeaderLayout::Middle:
        return bytes.Word(16);
    case TRoomHeaderLayout::Long:
        return int32_t(bytes.DWord(20));
    }
    return 0;
}

TObjectInfo ReadObjectHeader(const TDecoderContext &context, const std::string &fileName, TBlock *object)
{
    TBlock header;
    // Raises EDecoderError, unlike the room functions, so a handler for one of them must take the
    // right type.
    if (!object || !findChild(context, fileName, object, btIMHD, header))
        throw EDecoderError(notFound("IMHD"));
    const THeaderBytes bytes(context, fileName, header, kLongestObjectHeader);
    const int32_t size = header.Size;
    TObjectInfo info;
    // The layouts carry their version number at different places, 730 at byte 8 and 801 at byte
    // 48. In the second layout byte 8 already belongs to the name, which fills bytes 8 to 47.
    if (size > 33 && bytes.Word(8) == 730) {
        info.Version = 7;
        info.ObjectID = bytes.Word(12);
        info.ImageCount = bytes.Word(14);
        info.X = bytes.Word(16);
        info.Y = bytes.Word(18);
        info.Width = bytes.Word(20);
        info.Height = bytes.Word(22);
    } else if (size >= 52 && bytes.DWord(48) == 801) {
        info.Version = 8;
        info.Name = bytes.Text(8, 40);
        // No number is read from this layout; the object is known by its name.
        info.ObjectID = -1;
        info.ImageCount = int32_t(bytes.DWord(52));
        info.X = int32_t(bytes.DWord(56));
        info.Y = int32_t(bytes.DWord(60));
        info.Width = int32_t(bytes.DWord(64));
        info.Height = int32_t(bytes.DWord(68));
    } else {
        // The two 16-bit layouts share their fields; only the length tells
        // them apart.
        info.Version = size == 24 ? 5 : 6;
        info.ObjectID = bytes.Word(8);
        info.ImageCount = bytes.Word(10);
        info.X = bytes.Word(16);
        info.Y = bytes.Word(18);
        info.Width = bytes.Word(20);
        info.Height = bytes.Word(22);
    }
    return info;
}

// k counts from 0 among the matching children only, as it is lowered after the tag has matched.
// With RMHD, OBIM, OBIM and k = 1, the first OBIM brings k to 0 and the second is returned. The
// block still belongs to children and must not outlive it.
TBlock *FindChildByTag(const TAnalyzeResult &children, const std::string &tag, int32_t k)
{
    for (const auto &child : children.Blocks)
        if (child->Spec && child->Spec->Tag == tag && k-- == 0)
            return child.get();
    return nullptr;
}

TBlock *FindChildByType(const TAnalyzeResult &children, uint8_t typeIndex, int32_t k)
{
    for (const auto &child : children.Blocks)
        if (child->Spec && child->Spec->Index == typeIndex && k-- == 0)
            return child.get();
    return nullptr;
}

bool BoundPictureSize(TImageInfo &info, int64_t dataBytes, const TLogger *log)
{
    const int64_t bytes = std::max<int64_t>(dataBytes, 0);
    const int64_t width = info.Width;
    // The width is kept and whole rows are dropped. At a width of 320, 64 bytes of data allow 64 *
    // kMaxPixelsPerDataByte / 320 rows, rounded down; no data allows none. A width of 0 or less
    // skips the division and leaves the size unchanged.
    const int64_t height =
        width > 0 ? std::min<int64_t>(info.Height, bytes * kMaxPixelsPerDataByte / width) : info.Height;
    if (width == info.Width && height == info.Height)
        return false;
    // Comes before the new size is stored, because the message quotes the header's own height.
    // Without a log the picture is cut silently.
    if (log)
        log->Warning(Format("The picture's header says %d x %d pixels, more than its %d bytes of data can describe; "
                       "it is cut to %d x %d",
                       {info.Width, info.Height, static_cast<long long>(bytes), static_cast<long long>(width),
                        static_cast<long long>(height)}));
    info.Width = int32_t(width);
    info.Height = int32_t(height);
    return true;
}

bool TPictureBounds::Apply(TImageInfo &info, int64_t dataBytes, const std::string &fileName, int64_t offset,
                           int32_t imageNumber, const TLogger &log)
{
    // Looked up before the cut so that a picture decoded again is cut again but not reported
    // again. The file, offset and image number together identify it, so two images in one block
    // each get their own warning.
    const bool reported = cutPictures_.Contains(fileName, offset, imageNumber);
    if (!BoundPictureSize(info, dataBytes, reported ? nullptr : &log))
        return false;
    cutPictures_.Add(fileName, offset, imageNumber);
    return true;
}
