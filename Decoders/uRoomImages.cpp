/*
 * Lists the single pictures of a room and decodes one of them into an indexed or 1-bit image. An
 * entry from ListRoomImages tells DecodeRoomImage which decoder call to make, and both need the
 * same TRoomContents.
 */
#include "uRoomImages.h"

#include "uErrors.h"
#include "uFormat.h"

// An object with no images adds no entry. Objects with 2 and 0 images plus one z-plane give four
// entries: the background, images 0 and 1 of object 0, and z-plane 0.
std::vector<TRoomImage> ListRoomImages(const TRoomContents &room)
{
    std::vector<TRoomImage> images{TRoomImage{}};
    for (int32_t k = 0; k < int32_t(room.Objects.size()); ++k)
        for (int32_t j = 0; j < room.Objects[size_t(k)].ImageCount; ++j)
            images.push_back({TRoomImage::TKind::Object, k, j});
    for (int32_t n = 0; n < room.Info.ZPlaneCount; ++n)
        images.push_back({TRoomImage::TKind::ZPlane, 0, n});
    return images;
}

TDecodedImage DecodeRoomImage(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room,
                              const TRoomImage &image)
{
    TDecodedImage picture;
    picture.Info = TImageInfo{0, 0, room.Info.Width, room.Info.Height, 8};
    if (image.Kind == TRoomImage::TKind::Object) {
        // at() throws for an object number outside the room.
        const TObjectInfo &object = room.Objects.at(size_t(image.Object));
        picture.Info = TImageInfo{object.X, object.Y, object.Width, object.Height, 8};
        // A value above 255 can never match an 8-bit pixel, so it means no transparent index.
        picture.TransparentIndex = room.Info.TransparentColor <= 255 ? room.Info.TransparentColor : -1;
    } else if (image.Kind == TRoomImage::TKind::ZPlane) {
        picture.Info.BitsPerPixel = 1;
    }
    // Checked before the pixel buffer is sized from these dimensions.
    if (!IsDrawableSize(picture.Info.Width, picture.Info.Height))
        throw EDecoderError(Format("A picture of %d x %d pixels cannot be drawn",
                                   {picture.Info.Width, picture.Info.Height}));
    picture.RowBytes = ImageRowBytes(picture.Info);
    picture.Pixels.assign(size_t(ImageBufferSize(picture.Info)), 0);
    picture.HasPalette = image.Kind != TRoomImage::TKind::ZPlane;
    // A room without palettes gets the all-black one.
    picture.Palette = RoomPalette(room, 0);
    switch (image.Kind) {
    case TRoomImage::TKind::Background:
        decoder.DrawBackground(handle, picture.Pixels);
        break;
    case TRoomImage::TKind::Object:
        decoder.DrawObjectImage(handle, image.Object, picture.Pixels, image.Number);
        break;
    case TRoomImage::TKind::ZPlane:
        decoder.DrawZPlane(handle, image.Number, picture.Pixels);
        break;
    }
    return picture;
}
