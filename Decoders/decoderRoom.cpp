/*
 * Answers questions about an open room by finding the right child block and handing it to the
 * picture, z-plane, palette or box decoder. Open stores the room and returns a handle, which the
 * other calls need until Close. The children are listed on first use and kept with the room, while
 * GetRoomInfo lists them afresh. Missing parts are mostly warned about, so that a damaged room can
 * still be shown in part. The SCUMM rooms are searched by tag, the version 1 rooms by block type.
 */
#include "decoderRoom.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uImageHelpers.h"
#include "uLogger.h"

#include <algorithm>

namespace {

const char *const kNoBoxes = "No boxes found in room";
const char *const kNoBackground = "No background image found in room";
const char *const kNoPalette = "No palette found in room";

// The transparent colour: a word 8 bytes into "TRNS", or a 32-bit word 28
// bytes into the longest room header.
constexpr int64_t kTransparentAt = 8;
constexpr int64_t kHeaderTransparentAt = 28;
// The transparent colour takes 4 bytes from 28 on, so 32 bytes is the shortest header that holds
// all of it.
constexpr int32_t kLongRoomHeader = 32;

// These are the fixed palettes 0 and 1 that Decode16 knows; nothing in the room is counted.
constexpr int32_t kV1PaletteCount = 2;

} // namespace

// ---- TOpenRooms ---------------------------------------------------------------

TDecoderHandle TOpenRooms::Add(const std::string &fileName, TBlock &room)
{
    // Each entry is allocated on its own, so a reference from Get stays valid when the list grows.
    auto entry = std::make_unique<TInternalRoomInfo>();
    entry->FileName = fileName;
    // Only the address is kept, so the caller's block has to outlive the handle.
    entry->RoomBlock = &room;
    rooms_.push_back(std::move(entry));
    // The handle is the index of the new entry: 0 for the first room, 1 for the second.
    return TDecoderHandle(rooms_.size() - 1);
}

void TOpenRooms::Remove(TDecoderHandle handle)
{
    // The slot is emptied but not erased, since erasing would shift the handles of rooms still
    // open. Slots are not reused either, so a closed handle never comes to mean another room.
    // Unknown handles are ignored.
    if (handle >= 0 && size_t(handle) < rooms_.size())
        rooms_[size_t(handle)].reset();
}

TInternalRoomInfo &TOpenRooms::Get(TDecoderHandle handle)
{
    if (handle < 0 || size_t(handle) >= rooms_.size() || !rooms_[size_t(handle)])
        throw EDecoderError(Format("Invalid room handle %d", {handle}));
    return *rooms_[size_t(handle)];
}

// ---- TListedRoomDecoder ------------------------------------------------------------

TDecoderHandle TListedRoomDecoder::Open(const std::string &fileName, TBlock &block)
{
    return rooms_.Add(fileName, block);
}

void TListedRoomDecoder::Close(TDecoderHandle handle)
{
    rooms_.Remove(handle);
}

TInternalRoomInfo &TListedRoomDecoder::Room(TDecoderHandle handle)
{
    TInternalRoomInfo &room = Entry(handle);
    // Later calls reuse the list, so drawing several parts of a room analyzes it once.
    if (!room.ChildrenListed)
        ListChildren(room);
    return room;
}

TInternalRoomInfo &TListedRoomDecoder::StartRoomInfo(TDecoderHandle handle, TRoomInfo &info)
{
    TInternalRoomInfo &room = Entry(handle);
    const TRoomSize size = GetRoomSize(Ctx, room.FileName, room.RoomBlock);
    // Lists the children even if that was done before, so the counts in the info come from the
    // block as it is now.
    ListChildren(room);
    // Clears the caller's old values, as the counts of missing parts are not set later.
    info = TRoomInfo{};
    info.Width = size.Width;
    info.Height = size.Height;
    return room;
}

void TListedRoomDecoder::ListChildren(TInternalRoomInfo &room)
{
    // Without this a second listing would add to the first, and searches by number would count
    // children twice.
    room.Children.Clear();
    Ctx.Analyzer.AnalyzeIn(room.FileName, room.RoomBlock, room.Children);
    // Set only after the analysis, so if a first listing raises an error, the next call to Room
    // tries again.
    room.ChildrenListed = true;
}

void TListedRoomDecoder::Warn(const std::string &message) const
{
    Ctx.Log.Warning(message);
}

// ---- TSCUMMRoomDecoder ---------------------------------------------------------------

TSCUMMRoomDecoder::TSCUMMRoomDecoder(const TDecoderContext &context)
    : TListedRoomDecoder(context), pictures_(context), objectPictures_(context), zPlanes_(context),
      palettes_(context), boxes_(context)
{
}

TBlock *TSCUMMRoomDecoder::pictureOf(const TInternalRoomInfo &room)
{
    // "RMIM" is preferred and "IMAG" is the fallback; null when the room has neither.
    TBlock *picture = FindChildByTag(room.Children, "RMIM", 0);
    return picture ? picture : FindChildByTag(room.Children, "IMAG", 0);
}

TBlock *TSCUMMRoomDecoder::palettesOf(const TInternalRoomInfo &room)
{
    // A single "CLUT" comes before the "PALS" set, so a room with both offers only the palettes of
    // the "CLUT".
    TBlock *palettes = FindChildByTag(room.Children, "CLUT", 0);
    return palettes ? palettes : FindChildByTag(room.Children, "PALS", 0);
}

int32_t TSCUMMRoomDecoder::imagesOf(const TInternalRoomInfo &room)
{
    // Counts the same children that "OBIM" searches number from 0, so each object number below
    // this count finds a block.
    return int32_t(std::count_if(room.Children.Blocks.begin(), room.Children.Blocks.end(), [](const auto &child) {
        return child->Spec && child->Spec->Tag == "OBIM";
    }));
}

TBlock *TSCUMMRoomDecoder::boxesOf(const TInternalRoomInfo &room)
{
    return FindChildByTag(room.Children, "BOXD", 0);
}

int32_t TSCUMMRoomDecoder::transparentColour(const TInternalRoomInfo &room) const
{
    if (const TBlock *trns = FindChildByTag(room.Children, "TRNS", 0)) {
        // The length is cut to what the block holds. A "TRNS" of 9 bytes leaves one, which fails
        // the test below and ends in the warning; the room header is not tried then.
        const std::vector<uint8_t> word = ReadBytes(room.FileName, int64_t(trns->Offset) + kTransparentAt,
                                                    std::min<int64_t>(2, trns->Size - kTransparentAt));
        if (word.size() == 2)
            return word[0] | word[1] << 8;
    } else if (const TBlock *header = FindChildByTag(room.Children, "RMHD", 0); header &&
               header->Size >= kLongRoomHeader) {
        const std::vector<uint8_t> b = ReadBytes(room.FileName, int64_t(header->Offset) + kHeaderTransparentAt, 4);
        // The bytes are widened to unsigned first, since shifting a high byte into the sign bit of
        // an int is a trap. Four FF bytes give -1, the same value as for no colour, but without a
        // warning.
        if (b.size() == 4)
            return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    Warn("Transparent color not found");
    return -1;
}

void TSCUMMRoomDecoder::GetRoomInfo(TDecoderHandle handle, TRoomInfo &info)
{
    // Has to come first: it resets info and lists the children that the searches below go through.
    TInternalRoomInfo &room = StartRoomInfo(handle, info);

    if (TBlock *boxes = boxesOf(room)) {
        TBoxInfo boxInfo;
        boxes_.GetBoxInfo(room.FileName, *boxes, boxInfo);
        info.BoxCount = boxInfo.Count;
        info.BoxLayout = boxInfo.Layout;
    } else {
        Warn(kNoBoxes);
    }
    // Z-planes are kept with the background picture, so a room without one has no count for them
    // either.
    if (TBlock *picture = pictureOf(room))
        info.ZPlaneCount = zPlanes_.GetImageCount(room.FileName, *picture);
    else
        Warn(kNoBackground);
    info.ObjectCount = GetRoomObjectCount(Ctx, room.FileName, room.RoomBlock);
    // A room cut short or saved in part holds fewer object images than its
    // header counts: those it holds are shown.
    if (const int32_t images = imagesOf(room); images < info.ObjectCount) {
        Warn(Format("The room header counts %d objects; the room holds %d object images (OBIM), which are shown",
                    {info.ObjectCount, images}));
        // With 12 objects in the header and 9 images in the room, the count becomes 9 and object
        // numbers 0 to 8 can all be drawn. When the room holds more images than the header counts,
        // the header's number stands.
        info.ObjectCount = images;
    }
    if (TBlock *palettes = palettesOf(room))
        info.PaletteCount = palettes_.GetPaletteCount(room.FileName, *palettes);
    else
        Warn(kNoPalette);
    info.TransparentColor = transparentColour(room);
}

std::string TSCUMMRoomDecoder::GetPaletteName(TDecoderHandle handle, int32_t paletteNumber)
{
    TInternalRoomInfo &room = Room(handle);
    if (TBlock *palettes = palettesOf(room))
        return palettes_.GetPaletteName(room.FileName, *palettes, paletteNumber);
    // A name is still returned, "Palette 0" for number 0, so callers always have something to
    // show.
    Warn(kNoPalette);
    return Format("Palette %d", {paletteNumber});
}

void TSCUMMRoomDecoder::DrawBackground(TDecoderHandle handle, TPixelBuffer pixels)
{
    TInternalRoomInfo &room = Room(handle);
    // A room has one background, so the image number is fixed at 0.
    UsePart(pictureOf(room), kNoBackground,
            [&](TBlock &part) { pictures_.Decode(room.FileName, part, pixels, 0); });
}

void TSCUMMRoomDecoder::GetObjectHeader(TDecoderHandle handle, int32_t objectNumber, TObjectInfo &info)
{
    TInternalRoomInfo &room = Room(handle);
    // Object numbers are positions among the "OBIM" children, counted from 0, not numbers stored
    // in the game data. A number past the last one raises an error here, as there is no header to
    // return.
    TBlock *object = FindChildByTag(room.Children, "OBIM", objectNumber);
    if (!object)
        throw EDecoderError(Format("Block \"%s\" not found", {"OBIM"}));
    info = ReadObjectHeader(Ctx, room.FileName, object);
}

void TSCUMMRoomDecoder::DrawObjectImage(TDecoderHandle handle, int32_t objectNumber, TPixelBuffer pixels,
                                        int32_t imageNumber)
{
    TInternalRoomInfo &room = Room(handle);
    // The object number picks the block and the image number the picture within it; the object
    // decoder adds 1 for the "IMnn" name.
    UsePart(FindChildByTag(room.Children, "OBIM", objectNumber),
            Format("Object %d image %d not found", {objectNumber, imageNumber}),
            [&](TBlock &part) { objectPictures_.Decode(room.FileName, part, pixels, imageNumber); });
}

void TSCUMMRoomDecoder::DrawZPlane(TDecoderHandle handle, int32_t zPlaneNumber, TPixelBuffer bits)
{
    TInternalRoomInfo &room = Room(handle);
    // Works on the same block as DrawBackground, but has the z-plane decoder fill the buffer.
    UsePart(pictureOf(room), kNoBackground,
            [&](TBlock &part) { zPlanes_.Decode(room.FileName, part, bits, zPlaneNumber); });
}

void TSCUMMRoomDecoder::DecodePalette(TDecoderHandle handle, int32_t paletteNumber, TPaletteBuffer &palette)
{
    TInternalRoomInfo &room = Room(handle);
    UsePart(palettesOf(room), kNoPalette,
            [&](TBlock &part) { palettes_.DecodePalette(room.FileName, part, palette, paletteNumber); });
}

void TSCUMMRoomDecoder::DecodeBox(TDecoderHandle handle, int32_t boxNumber, TBoxRecord &box)
{
    TInternalRoomInfo &room = Room(handle);
    UsePart(boxesOf(room), kNoBoxes, [&](TBlock &part) { boxes_.DecodeBox(room.FileName, part, box, boxNumber); });
}

// ---- TV1RoomDecoder -------------------------------------------------------------------

TV1RoomDecoder::TV1RoomDecoder(const TDecoderContext &context)
    : TListedRoomDecoder(context), pictures_(context), palettes_(context), boxes_(context)
{
}

void TV1RoomDecoder::GetRoomInfo(TDecoderHandle handle, TRoomInfo &info)
{
    TInternalRoomInfo &room = StartRoomInfo(handle, info);
    if (TBlock *boxes = FindChildByType(room.Children, btV1BOXD, 0)) {
        TBoxInfo boxInfo;
        boxes_.GetBoxInfo(room.FileName, *boxes, boxInfo);
        info.BoxCount = boxInfo.Count;
        info.BoxLayout = boxInfo.Layout;
    } else {
        Warn(kNoBoxes);
    }
    // Z-plane and object counts are not set for these rooms and keep the defaults of TRoomInfo.
    info.PaletteCount = kV1PaletteCount;
    info.TransparentColor = -1;
}

std::string TV1RoomDecoder::GetPaletteName(TDecoderHandle handle, int32_t paletteNumber)
{
    TInternalRoomInfo &room = Room(handle);
    return palettes_.GetPaletteName(room.FileName, *room.RoomBlock, paletteNumber);
}

void TV1RoomDecoder::DrawBackground(TDecoderHandle handle, TPixelBuffer pixels)
{
    TInternalRoomInfo &room = Room(handle);
    UsePart(FindChildByType(room.Children, btV1RMIM, 0), kNoBackground,
            [&](TBlock &part) { pictures_.Decode(room.FileName, part, pixels, 0); });
}

void TV1RoomDecoder::DecodePalette(TDecoderHandle handle, int32_t paletteNumber, TPaletteBuffer &palette)
{
    // Looks the handle up as the other methods do, though the colours come from fixed tables and
    // need nothing from the room.
    Room(handle);
    TPalette16Decoder::Decode16(palette, paletteNumber);
}

void TV1RoomDecoder::DecodeBox(TDecoderHandle handle, int32_t boxNumber, TBoxRecord &box)
{
    TInternalRoomInfo &room = Room(handle);
    UsePart(FindChildByType(room.Children, btV1BOXD, 0), kNoBoxes,
            [&](TBlock &part) { boxes_.DecodeBox(room.FileName, part, box, boxNumber); });
}
