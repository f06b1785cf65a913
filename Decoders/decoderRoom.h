#pragma once
// Rooms: the background picture, the objects' images, the z-planes, the
// palettes and the walk boxes of one room block, gathered so that the room
// viewer (and the command line) can compose them. A room is opened once and
// then addressed by its handle; the parts are read through the image,
// z-plane, palette and box decoders of their own.
#include "decoderBoxes.h"
#include "decoderMMucus.h"
#include "decoderPalette.h"
#include "decoderV1Image.h"
#include "decoderZPlane.h"
#include "uDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

// One opened room: its file, its block and the block's direct children,
// listed by the room-information operation (or by the first operation that
// needs them).
struct TInternalRoomInfo {
    std::string FileName;
    TBlock *RoomBlock = nullptr;  // the caller's block; it outlives the handle
    TAnalyzeResult Children;
    bool ChildrenListed = false;
};

// The opened rooms of one decoder. Handles are positions in the list; a
// closed room leaves an empty slot, so handles are never reused.
class TOpenRooms {
public:
    TDecoderHandle Add(const std::string &fileName, TBlock &room);
    // An empty slot or an unknown handle is ignored.
    void Remove(TDecoderHandle handle);
    // Raises EDecoderError "Invalid room handle %d" for an unknown or closed
    // handle.
    TInternalRoomInfo &Get(TDecoderHandle handle);

private:
    std::vector<std::unique_ptr<TInternalRoomInfo>> rooms_;
};

// Common to both room decoders: the list of open rooms and the listing of
// a room's children.
class TListedRoomDecoder : public TRoomDecoder {
public:
    using TRoomDecoder::TRoomDecoder;
    TDecoderHandle Open(const std::string &fileName, TBlock &block) override;
    void Close(TDecoderHandle handle) override;

protected:
    // The open room as it is, and with its children listed.
    TInternalRoomInfo &Entry(TDecoderHandle handle) { return rooms_.Get(handle); }
    TInternalRoomInfo &Room(TDecoderHandle handle);
    // Lists the children anew (replacing an earlier listing).
    void ListChildren(TInternalRoomInfo &room);
    // The start of every room information: the room, listed anew, and info
    // cleared to the room's size.
    TInternalRoomInfo &StartRoomInfo(TDecoderHandle handle, TRoomInfo &info);
    void Warn(const std::string &message) const;
    // Hands the room's part to use, or warns with missing when the room
    // has none.
    template <class F>
    void UsePart(TBlock *part, const std::string &missing, F &&use) const
    {
        if (part)
            use(*part);
        else
            Warn(missing);
    }

private:
    TOpenRooms rooms_;
};

// "ROOM" blocks of the chunked resource files.
class TSCUMMRoomDecoder : public TListedRoomDecoder {
public:
    explicit TSCUMMRoomDecoder(const TDecoderContext &context);

    void GetRoomInfo(TDecoderHandle handle, TRoomInfo &info) override;
    std::string GetPaletteName(TDecoderHandle handle, int32_t paletteNumber) override;
    void DrawBackground(TDecoderHandle handle, TPixelBuffer pixels) override;
    void GetObjectHeader(TDecoderHandle handle, int32_t objectNumber, TObjectInfo &info) override;
    void DrawObjectImage(TDecoderHandle handle, int32_t objectNumber, TPixelBuffer pixels,
                         int32_t imageNumber) override;
    void DrawZPlane(TDecoderHandle handle, int32_t zPlaneNumber, TPixelBuffer bits) override;
    void DecodePalette(TDecoderHandle handle, int32_t paletteNumber, TPaletteBuffer &palette) override;
    void DecodeBox(TDecoderHandle handle, int32_t boxNumber, TBoxRecord &box) override;

private:
    // The room's picture ("RMIM", else "IMAG"), palettes ("CLUT", else
    // "PALS") and boxes; null when the room has none.
    static TBlock *pictureOf(const TInternalRoomInfo &room);
    static TBlock *palettesOf(const TInternalRoomInfo &room);
    static TBlock *boxesOf(const TInternalRoomInfo &room);
    // How many object images (OBIM) the room holds.
    static int32_t imagesOf(const TInternalRoomInfo &room);
    int32_t transparentColour(const TInternalRoomInfo &room) const;

    TMMucusDecoder pictures_;
    TMMucusObjectDecoder objectPictures_;
    TMMucusZPlaneDecoder zPlanes_;
    TSimplePaletteDecoder palettes_;
    TNewBoxDecoder boxes_;
};

// The rooms of the version 1 and 2 games ("v1_ROOM"): a character-map
// background in one of the two built-in 16-colour palettes, and boxes; no
// objects or z-planes are drawn.
class TV1RoomDecoder : public TListedRoomDecoder {
public:
    explicit TV1RoomDecoder(const TDecoderContext &context);

    void GetRoomInfo(TDecoderHandle handle, TRoomInfo &info) override;
    // "C64 Palette", "EGA Palette".
    std::string GetPaletteName(TDecoderHandle handle, int32_t paletteNumber) override;
    void DrawBackground(TDecoderHandle handle, TPixelBuffer pixels) override;
    void DecodePalette(TDecoderHandle handle, int32_t paletteNumber, TPaletteBuffer &palette) override;
    void DecodeBox(TDecoderHandle handle, int32_t boxNumber, TBoxRecord &box) override;

private:
    TV1ImageDecoder pictures_;
    TPalette16Decoder palettes_;
    TV1BoxDecoder boxes_;
};
