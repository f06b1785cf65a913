#pragma once
// A room read whole through a room decoder and drawn in layers: the
// background and the objects' images in the colours of a palette, a z-plane
// as a black mask, the walk boxes. The room viewer shows the layers; the
// command line composes them as the viewer does.
#include "uArgbImage.h"
#include "uBoxDrawing.h"
#include "uDecodedImage.h"
#include "uDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

// Rooms and object pictures larger than this are refused: the sizes come
// from the file.
constexpr int64_t kMaxRoomPixels = int64_t(1) << 24;
// Likewise the number of z-planes of a room and of images of one object:
// the larger headers hold them in 32 bits.
constexpr int32_t kMaxRoomParts = 0xFFFF;
// Whether a picture of that size is drawn: not empty, not too large.
bool IsDrawableSize(int64_t width, int64_t height);

// A handle of an opened room that is closed again when it goes.
class TOpenedRoom {
public:
    TOpenedRoom(TRoomDecoder &decoder, const std::string &fileName, TBlock &room);
    ~TOpenedRoom();
    TOpenedRoom(const TOpenedRoom &) = delete;
    TOpenedRoom &operator=(const TOpenedRoom &) = delete;

    TRoomDecoder &Decoder() const { return decoder_; }
    TDecoderHandle Handle() const { return handle_; }

private:
    TRoomDecoder &decoder_;
    TDecoderHandle handle_;
};

// What a room viewer reads once: the room information, every palette, every
// object's header and every box.
struct TRoomContents {
    TRoomInfo Info;
    std::vector<TPaletteBuffer> Palettes;
    std::vector<TObjectInfo> Objects;
    std::vector<TBoxRecord> Boxes;
};
// Raises EDecoderError for a room whose size is not a picture (empty or too
// large) or that announces more z-planes or object images than
// kMaxRoomParts; the decoder's own errors pass through.
TRoomContents ReadRoomContents(TRoomDecoder &decoder, TDecoderHandle handle);

// Which objects are drawn and with which of their images; one entry per
// object. The selected object is drawn last.
struct TObjectChoice {
    std::vector<bool> Visible;
    std::vector<int32_t> Image;
    int32_t Selected = -1;
};
// Every object that has images, each with its first image.
TObjectChoice AllObjectsShown(const TRoomContents &room);

// The palette n of the room; a room without palettes gives black.
const TPaletteBuffer &RoomPalette(const TRoomContents &room, int32_t n);

// The background's palette indexes in palette colours, opaque.
TArgbImage DrawBackgroundLayer(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room,
                               const TPaletteBuffer &palette);
// The chosen objects' images over a see-through layer of the room's size;
// pixels of the room's transparent colour stay see-through. An object image
// that cannot be drawn (too large, or the decoder fails) raises
// EDecoderError "Object %d: " and why; when failed is given it is told
// there instead, and the others are drawn.
TArgbImage DrawObjectsLayer(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room,
                            const TPaletteBuffer &palette, const TObjectChoice &choice,
                            const TPictureFailure &failed = nullptr);
// Z-plane n: set bits opaque black, clear bits see-through.
TArgbImage DrawZPlaneLayer(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room, int32_t n);

// The room as export writes it: the background and every object with its
// first image, in palette 0, on opaque white.
TArgbImage ComposeRoom(TRoomDecoder &decoder, TDecoderHandle handle);
TArgbImage ComposeRoom(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room);
// The room's walk boxes over its background in palette 0, as the room
// viewer shows them with no box selected.
TArgbImage ComposeRoomBoxes(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room);

// The boxes of a box block on opaque white, as the box viewer draws them
// (box 0 selected). Raises EDecoderError when the block's room has no size.
TArgbImage DrawBoxBlock(TBoxDecoder &decoder, const std::string &fileName, TBlock &block);

