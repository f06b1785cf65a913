/*
 * Turns a room read through a decoder into 32-bit pictures, layer by layer. ReadRoomContents comes
 * first: it refuses a room size that cannot be drawn, and the layer functions then size their
 * buffers from the TRoomContents without checking again. Each layer function lets the decoder fill
 * a buffer of palette indexes or mask bits through the open handle and translates it into pixels.
 * The Compose functions stack such layers on opaque white, back to front. Box blocks take a path
 * of their own, with no handle and their own size check.
 */
#include "uRoomPicture.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>

namespace {

constexpr TArgb kZPlaneColour = 0xFF000000u;

// A palette is a run of red, green, blue bytes, so index 2 reads bytes 6, 7 and 8.
TArgb paletteColour(const TPaletteBuffer &palette, uint8_t index)
{
    const size_t at = size_t(index) * 3;
    return ArgbOf(255, palette[at], palette[at + 1], palette[at + 2]);
}

// Static, because RoomPalette hands out a reference that must outlive the call.
const TPaletteBuffer &blackPalette()
{
    static const TPaletteBuffer black{};
    return black;
}

} // namespace

// The parameters are 64 bits wide so that two 32-bit sizes from a file cannot overflow the
// product. 4096 x 4096 is exactly kMaxRoomPixels and passes; 4097 x 4096 does not.
bool IsDrawableSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width * height <= kMaxRoomPixels;
}

// ---- TOpenedRoom ----------------------------------------------------------------

TOpenedRoom::TOpenedRoom(TRoomDecoder &decoder, const std::string &fileName, TBlock &room)
    : decoder_(decoder), handle_(decoder.Open(fileName, room))
{
}

// Runs once per successful Open, since copying is deleted; when Open throws in the constructor,
// there is no object and nothing to close. The decoder is held by reference and has to outlive
// this object.
TOpenedRoom::~TOpenedRoom()
{
    decoder_.Close(handle_);
}

// ---- reading ------------------------------------------------------------------------

TRoomContents ReadRoomContents(TRoomDecoder &decoder, TDecoderHandle handle)
{
    TRoomContents room;
    decoder.GetRoomInfo(handle, room.Info);
    // Has to stand before any drawing: the layer functions multiply Width by Height for their
    // buffers and rely on this limit.
    if (!IsDrawableSize(room.Info.Width, room.Info.Height))
        throw EDecoderError(Format("A room of %d x %d pixels cannot be drawn", {room.Info.Width, room.Info.Height}));
    // The counts come from the file; each entry below is read from it, so a
    // count beyond what the room holds ends in the decoder's error, not in a
    // huge allocation up front.
    for (int32_t i = 0; i < room.Info.PaletteCount; ++i) {
        TPaletteBuffer palette{};
        decoder.DecodePalette(handle, i, palette);
        room.Palettes.push_back(palette);
    }
    // Z-planes are only counted here, not read, so no failing read would stop an absurd count as
    // it does for palettes, objects and boxes. The same holds for the image count of each object
    // below.
    if (room.Info.ZPlaneCount > kMaxRoomParts)
        throw EDecoderError(Format("The room announces %d z-planes", {room.Info.ZPlaneCount}));
    for (int32_t i = 0; i < room.Info.ObjectCount; ++i) {
        TObjectInfo object;
        decoder.GetObjectHeader(handle, i, object);
        if (object.ImageCount > kMaxRoomParts)
            throw EDecoderError(Format("Object %d announces %d images", {i, object.ImageCount}));
        room.Objects.push_back(object);
    }
    for (int32_t i = 0; i < room.Info.BoxCount; ++i) {
        TBoxRecord box;
        decoder.DecodeBox(handle, i, box);
        room.Boxes.push_back(box);
    }
    return room;
}

// Both lists get one entry per object, so that they can be indexed like room.Objects. Selected
// keeps its -1, which means no object is moved to the end of the drawing order.
TObjectChoice AllObjectsShown(const TRoomContents &room)
{
    TObjectChoice choice;
    for (const TObjectInfo &object : room.Objects)
        choice.Visible.push_back(object.ImageCount > 0);
    choice.Image.assign(room.Objects.size(), 0);
    return choice;
}

// The reference points into room.Palettes when n exists, so it is valid only while the room lives
// and its palettes are left alone. A negative n or one past the end gives the shared black palette
// instead of an error.
const TPaletteBuffer &RoomPalette(const TRoomContents &room, int32_t n)
{
    if (n >= 0 && size_t(n) < room.Palettes.size())
        return room.Palettes[size_t(n)];
    return blackPalette();
}

// ---- layers -----------------------------------------------------------------------------

TArgbImage DrawBackgroundLayer(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room,
                               const TPaletteBuffer &palette)
{
    const int32_t w = room.Info.Width, h = room.Info.Height;
    // Starts at index 0, so a pixel the decoder leaves untouched gets the palette's first colour.
    std::vector<uint8_t> indexes(size_t(w) * size_t(h), 0);
    decoder.DrawBackground(handle, indexes);
    TArgbImage layer(w, h, kOpaqueWhite);
    // One index per pixel, both row by row from the top, so the two buffers must hold the same
    // count. The room's transparent colour is not treated specially here: the background comes out
    // opaque everywhere.
    std::transform(indexes.begin(), indexes.end(), layer.Pixels.begin(),
                   [&](uint8_t index) { return paletteColour(palette, index); });
    return layer;
}

namespace {

// Object i's chosen image drawn into the layer.
void drawObject(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room, const TPaletteBuffer &palette,
                int32_t i, int32_t image, TArgbImage &layer)
{
    const TObjectInfo &object = room.Objects[size_t(i)];
    // The size comes from the object's header and is checked before the buffer is allocated. The
    // message has no object number because DrawObjectsLayer puts it in front: "Object 3: a picture
    // of ...".
    if (!IsDrawableSize(object.Width, object.Height))
        throw EDecoderError(Format("a picture of %d x %d pixels cannot be drawn", {object.Width, object.Height}));
    std::vector<uint8_t> indexes(size_t(object.Width) * size_t(object.Height), 0);
    // Decoding is complete before the first pixel is written, so an image the decoder fails on
    // leaves nothing of itself in the layer.
    decoder.DrawObjectImage(handle, i, indexes, image);
    for (int32_t y = 0; y < object.Height; ++y)
        for (int32_t x = 0; x < object.Width; ++x) {
            const uint8_t index = indexes[size_t(y) * size_t(object.Width) + size_t(x)];
            // Added in 64 bits so that a large position plus x cannot wrap around. Objects may
            // reach past the right and bottom edges of the room; those pixels are dropped.
            const int64_t tx = int64_t(object.X) + x, ty = int64_t(object.Y) + y;
            if (index != room.Info.TransparentColor && tx < layer.Width && ty < layer.Height)
                layer.At(int32_t(tx), int32_t(ty)) = paletteColour(palette, index);
        }
}

} // namespace

TArgbImage DrawObjectsLayer(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room,
                            const TPaletteBuffer &palette, const TObjectChoice &choice, const TPictureFailure &failed)
{
    TArgbImage layer(room.Info.Width, room.Info.Height, kTransparent);
    const int32_t count = int32_t(room.Objects.size());
    // Later objects cover earlier ones, so this order decides what is seen where they overlap.
    for (int32_t i : BoxDrawingOrder(count, choice.Selected)) {
        const TObjectInfo &object = room.Objects[size_t(i)];
        // The choice's lists may be shorter than the object list: an object without an entry in
        // Visible is not drawn, and one without an entry in Image shows its image 0.
        const bool visible = size_t(i) < choice.Visible.size() && choice.Visible[size_t(i)];
        // Objects without images or without an area are passed over silently; they are no failure
        // and are not reported to failed.
        if (!visible || object.ImageCount <= 0 || object.Width <= 0 || object.Height <= 0)
            continue;
        const int32_t image = size_t(i) < choice.Image.size() ? choice.Image[size_t(i)] : 0;
        try {
            drawObject(decoder, handle, room, palette, i, image, layer);
        } catch (const EDelvorinError &e) {
            // Without a callback the first failure ends the whole layer. With one, the loop goes
            // on to the next object.
            if (!failed)
                throw EDecoderError(Format("Object %d: %s", {i, std::string(e.what())}));
            failed(i, e.what());
        }
    }
    return layer;
}

TArgbImage DrawZPlaneLayer(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room, int32_t n)
{
    const int32_t w = room.Info.Width, h = room.Info.Height;
    // Rows are packed 8 pixels to a byte: a room 320 pixels wide has 40 bytes per row.
    const size_t rowBytes = size_t(w) / 8;
    std::vector<uint8_t> bits(rowBytes * size_t(h), 0);
    decoder.DrawZPlane(handle, n, bits);
    TArgbImage layer(w, h, kTransparent);
    for (int32_t y = 0; y < h; ++y)
        for (size_t x = 0; x < rowBytes * 8; ++x)
            if (bits[size_t(y) * rowBytes + x / 8] & (0x80 >> (x % 8)))
                layer.At(int32_t(x), y) = kZPlaneColour;
    return layer;
}

// ---- whole pictures -------------------------------------------------------------------------

TArgbImage ComposeRoom(TRoomDecoder &decoder, TDecoderHandle handle)
{
    return ComposeRoom(decoder, handle, ReadRoomContents(decoder, handle));
}

TArgbImage ComposeRoom(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room)
{
    const TPaletteBuffer &palette = RoomPalette(room, 0);
    TArgbImage picture(room.Info.Width, room.Info.Height, kOpaqueWhite);
    // The objects layer is see-through where nothing was drawn, so it must go on after the
    // background. No failure callback is passed, so one object that cannot be drawn makes the
    // whole composition raise an error.
    picture.DrawLayer(DrawBackgroundLayer(decoder, handle, room, palette));
    picture.DrawLayer(DrawObjectsLayer(decoder, handle, room, palette, AllObjectsShown(room)));
    return picture;
}

TArgbImage ComposeRoomBoxes(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room)
{
    TArgbImage picture(room.Info.Width, room.Info.Height, kOpaqueWhite);
    picture.DrawLayer(DrawBackgroundLayer(decoder, handle, room, RoomPalette(room, 0)));
    DrawBoxes(picture, room.Boxes, -1, kRoomViewerAlphas);
    return picture;
}

TArgbImage DrawBoxBlock(TBoxDecoder &decoder, const std::string &fileName, TBlock &block)
{
    // This decoder works without an opened handle: the information and each box are read from the
    // file name and block anew.
    TBoxInfo info;
    decoder.GetBoxInfo(fileName, block, info);
    if (!IsDrawableSize(info.Width, info.Height))
        throw EDecoderError(Format("Boxes in a room of %d x %d pixels cannot be drawn", {info.Width, info.Height}));
    std::vector<TBoxRecord> boxes;
    for (int32_t i = 0; i < info.Count; ++i) {
        TBoxRecord box;
        decoder.DecodeBox(fileName, block, box, i);
        boxes.push_back(box);
    }
    TArgbImage picture(info.Width, info.Height, kOpaqueWhite);
    DrawBoxes(picture, boxes, 0, kBoxViewerAlphas);
    return picture;
}
