#pragma once
// A room of the chunked resource files built here, with every part: a
// 16 x 8 background, a transparent colour, the two palettes of a "CLUT",
// one z-plane, two objects (the first with one 8 x 4 image at 4, 2, some
// of its pixels see-through) and two boxes.
#include "fixtureBuilders.h"
#include "stripTestEncoders.h"

#include <array>

namespace dectest::room {

using fixtures::Bytes;
using namespace fixtures;

constexpr int kWidth = 16, kHeight = 8;
constexpr uint8_t kSeeThrough = 5;

inline Bytes colours(int count, uint8_t base)
{
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), {uint8_t(base + i), uint8_t(base + 2 * i), uint8_t(base + 3 * i)});
    return out;
}

inline Bytes objectHeader(int imageCount, int x, int y, int width, int height)
{
    return Chunk("IMHD", Concat({U16LE(77), U16LE(uint32_t(imageCount)), U16LE(0), U16LE(0), U16LE(uint32_t(x)),
                                 U16LE(uint32_t(y)), U16LE(uint32_t(width)), U16LE(uint32_t(height)), Filled(6, 0)}));
}

inline Bytes smallBox(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t mask, uint8_t flags)
{
    return Concat({U16LE(uint16_t(left)), U16LE(uint16_t(top)), U16LE(uint16_t(right)), U16LE(uint16_t(top)),
                   U16LE(uint16_t(right)), U16LE(uint16_t(bottom)), U16LE(uint16_t(left)), U16LE(uint16_t(bottom)),
                   Bytes{mask, flags}, U16LE(300)});
}

// The background, and the 8 x 4 picture of object 0 with some pixels of the
// transparent colour.
inline const Bytes &background()
{
    static const Bytes picture = stripenc::MakePicture(kWidth, kHeight, 8, 11);
    return picture;
}
inline const Bytes &objectPicture()
{
    static const Bytes picture = [] {
        Bytes p = stripenc::MakePicture(8, 4, 8, 12);
        for (size_t i = 0; i < p.size(); i += 3)
            p[i] = kSeeThrough;
        return p;
    }();
    return picture;
}

// Z-plane 1: column 0 all 0xF0, column 1 all 0x0F (8 rows each).
inline Bytes zPlane()
{
    return Chunk("ZP01", Concat({U16LE(12), U16LE(14), Bytes{0x88, 0xF0, 0x88, 0x0F}}));
}

// A room with every part: two objects (the first with one image at 4, 2,
// the second without images unless given), one z-plane, the two palettes of
// a "CLUT", two boxes.
inline Bytes fullRoom(int objectCount = 2, const Bytes &boxes = Concat({U16LE(2), smallBox(1, 1, 6, 5, 1, 0),
                                                                    smallBox(8, 0, 15, 7, 0, 0x20)}),
                      const Bytes &secondObject = Chunk("OBIM", objectHeader(0, 0, 0, 0, 0)))
{
    return Chunk("ROOM",
                 Concat({Chunk("RMHD", Concat({U16LE(kWidth), U16LE(kHeight), U16LE(uint32_t(objectCount))})),
                         Chunk("TRNS", U16LE(kSeeThrough)), Chunk("CLUT", colours(256, 3)),
                         Chunk("RMIM", Concat({Chunk("RMIH", U16LE(1)),
                                               Chunk("IM00", Concat({stripenc::EncodePicture(background(), kWidth,
                                                                                             kHeight, 1),
                                                                     zPlane()}))})),
                         Chunk("OBIM", Concat({objectHeader(1, 4, 2, 8, 4),
                                               Chunk("IM01", stripenc::EncodePicture(objectPicture(), 8, 4, 1))})),
                         secondObject, Chunk("BOXD", boxes)}));
}

} // namespace dectest::room
