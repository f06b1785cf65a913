#pragma once
// A room's pictures one by one, as the command line saves them: the
// background, every image of every object, every z-plane.
#include "uDecodedImage.h"
#include "uRoomPicture.h"

#include <cstdint>
#include <vector>

struct TRoomImage {
    enum class TKind { Background, Object, ZPlane };
    TKind Kind = TKind::Background;
    int32_t Object = 0;  // for object images
    int32_t Number = 0;  // the object's image, or the z-plane
};
std::vector<TRoomImage> ListRoomImages(const TRoomContents &room);
// One of them: 8-bit pictures in palette 0 (object images with the room's
// transparent colour see-through), z-planes at 1 bit per pixel. Raises
// EDecoderError for a picture too large to draw.
TDecodedImage DecodeRoomImage(TRoomDecoder &decoder, TDecoderHandle handle, const TRoomContents &room,
                              const TRoomImage &image);
