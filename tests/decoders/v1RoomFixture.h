#pragma once
// A room file of the first games, built here: room 1 of 2 x 1 character
// cells with the header, optional walk boxes (and their matrix), then the
// packed character set, cell map, colour map and (empty) z-plane data.
// Stored with key 0xFF, as the games store it; the directory file
// "00.LFL" must lie beside it.
#include "fixtureBuilders.h"

#include <array>
#include <vector>

namespace dectest {

// boxes: 8 bytes each (top, bottom, four x cells, mask, flags).
inline fixtures::Bytes V1RoomFile(const std::vector<std::array<uint8_t, 8>> &boxes = {})
{
    using namespace fixtures;
    const Bytes characters = [] {
        Bytes packed = {0x00, 0xE4, 0xFF, 0x1B, 0x07};
        packed.insert(packed.end(), 8, 0xE4);
        packed = Concat({packed, Bytes{0x07, 0x00, 0x55, 0xAA, 0xFF, 0x1B, 0, 0, 0}});
        packed.insert(packed.end(), 64, 0x9F);  // the rest zero, 32 at a time
        return packed;
    }();
    Bytes boxBytes = {uint8_t(boxes.size())};
    for (const auto &box : boxes)
        boxBytes.insert(boxBytes.end(), box.begin(), box.end());
    boxBytes.resize(boxBytes.size() + boxes.size() * boxes.size() + boxes.size(), 0);  // the matrix

    const Bytes cells = {0, 0, 0, 0, 0x01, 0, 1};
    const Bytes colours = {0, 0, 0, 0, 0x01, 0x0D, 0x03};
    const Bytes planes = {0, 0, 0, 0};
    const uint16_t charData = uint16_t(28 + boxBytes.size());
    const uint16_t image = uint16_t(charData + characters.size());
    const uint16_t colourTable = uint16_t(image + cells.size());
    const uint16_t planeData = uint16_t(colourTable + colours.size());
    const uint16_t planeChars = uint16_t(planeData + planes.size());
    const uint16_t size = uint16_t(planeChars + planes.size());
    const Bytes header = Concat({U16LE(size), Bytes{0, 0, 2, 1, 7, 8, 9, 0}, U16LE(charData), U16LE(image),
                                 U16LE(colourTable), U16LE(planeData), U16LE(planeChars),
                                 Bytes{0, 0, 0, 0}, U16LE(0), U16LE(0)});
    return Xored(Concat({header, boxBytes, characters, cells, colours, planes, planes}), 0xFF);
}

} // namespace dectest
