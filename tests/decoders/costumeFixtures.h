#pragma once
// Costume blocks built in code for the costume decoder tests: run-length
// column coding of a picture, and "AKOS" and "COST" blocks around cels.
#include "fixtureBuilders.h"

#include <cstdint>
#include <vector>

namespace costumefix {

using fixtures::Bytes;
using fixtures::Chunk;
using fixtures::Concat;
using fixtures::U16LE;
using fixtures::Filled;
using fixtures::U32LE;

// A picture of width x height colour numbers, top row first.
struct TCel {
    int32_t Width = 0;
    int32_t Height = 0;
    Bytes Pixels;
};

// Column runs: one code byte per run of at most 255 pixels, the count in a
// byte of its own when it does not fit the low bits.
inline Bytes EncodeColumnRuns(const TCel &cel, int32_t lengthBits)
{
    const int32_t maxShort = (1 << lengthBits) - 1;
    Bytes out;
    const int32_t total = cel.Width * cel.Height;
    auto at = [&](int32_t i) { return cel.Pixels[size_t((i % cel.Height) * cel.Width + i / cel.Height)]; };
    for (int32_t i = 0; i < total;) {
        const uint8_t colour = at(i);
        int32_t run = 1;
        while (i + run < total && run < 255 && at(i + run) == colour)
            ++run;
        if (run <= maxShort) {
            out.push_back(uint8_t(colour << lengthBits | run));
        } else {
            out.push_back(uint8_t(colour << lengthBits));
            out.push_back(uint8_t(run));
        }
        i += run;
    }
    return out;
}

// Rows as "BOMP" rows: a length word, then one copy code per row.
inline Bytes EncodeRowRuns(const TCel &cel)
{
    Bytes out;
    for (int32_t y = 0; y < cel.Height; ++y) {
        Bytes row;
        for (int32_t x = 0; x < cel.Width; x += 64) {
            const int32_t n = std::min(64, cel.Width - x);
            row.push_back(uint8_t((n - 1) * 2));
            row.insert(row.end(), cel.Pixels.begin() + (y * cel.Width + x), cel.Pixels.begin() + (y * cel.Width + x + n));
        }
        out = Concat({out, U16LE(uint32_t(row.size())), row});
    }
    return out;
}

// A picture whose colours tell their place.
inline TCel PatternCel(int32_t width, int32_t height, int32_t colours)
{
    TCel cel{width, height, {}};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            cel.Pixels.push_back(uint8_t((x / 2 + y) % colours));
    return cel;
}

struct TAKOSParts {
    uint16_t Codec = 1;
    uint16_t AnimationCount = 1;
    int32_t PaletteSize = 16;
    bool WithRGBS = true;
    std::vector<Bytes> CelData;           // one coded cel each
    std::vector<std::pair<int, int>> Sizes;  // width, height of each
    Bytes Channels = Concat({U16LE(2), U16LE(0)});  // AKCH payload
    Bytes Sequence = {0xC0, 0x01};
};

// An "AKOS" block: AKHD, AKPL (colour i is room colour 16 + i), RGBS (colour
// i is (i, 2i, 3i)), AKSQ, AKCH, AKOF, AKCI, AKCD.
inline Bytes AKOSBlock(const TAKOSParts &parts)
{
    Bytes akpl, rgbs, akof, akci, akcd;
    for (int32_t i = 0; i < parts.PaletteSize; ++i) {
        akpl.push_back(uint8_t(16 + i));
        rgbs.insert(rgbs.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
    }
    for (size_t n = 0; n < parts.CelData.size(); ++n) {
        akof = Concat({akof, U32LE(uint32_t(akcd.size())), U16LE(uint32_t(akci.size()))});
        akci = Concat({akci, U16LE(uint32_t(parts.Sizes[n].first)), U16LE(uint32_t(parts.Sizes[n].second)),
                       U16LE(uint32_t(-3)), U16LE(7), U16LE(0), U16LE(0)});
        akcd = Concat({akcd, parts.CelData[n]});
    }
    const Bytes header = Concat({U16LE(1), U16LE(0), U16LE(parts.AnimationCount),
                                 U16LE(uint32_t(parts.CelData.size())), U16LE(parts.Codec)});
    return Chunk("AKOS", Concat({Chunk("AKHD", header), Chunk("AKPL", akpl),
                                 parts.WithRGBS ? Chunk("RGBS", rgbs) : Bytes{}, Chunk("AKSQ", parts.Sequence),
                                 Chunk("AKCH", parts.Channels), Chunk("AKOF", akof), Chunk("AKCI", akci),
                                 Chunk("AKCD", akcd)}));
}

// A classic costume picture: its header and its pixels, or, for the shared
// formats, the limb and entry whose pixels it borrows.
struct TClassicPicture {
    TCel Cel;
    int32_t LengthBits = 4;
    bool Shared = false;            // the format has the two borrowing bytes
    uint8_t BorrowLimb = 0xFF;      // 0xFF 0xFF: its own pixels follow
    uint8_t BorrowEntry = 0xFF;
};

struct TClassicParts {
    bool Version6 = true;
    uint8_t Format = 0x58;          // with bit 7 when set
    uint8_t AnimationCountLess1 = 2;
    int32_t PaletteSize = 16;
    // Limb tables: table t lists pictures by their index in Pictures (-1 for
    // an empty slot); a limb names a table by index, -1 for none.
    std::vector<std::vector<int>> Tables;
    int LimbTable[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<TClassicPicture> Pictures;
};

// A "COST" block in the version 5 or 6 layout; costume colour i is room
// colour 32 + i.
inline Bytes ClassicCostumeBlock(const TClassicParts &parts)
{
    // Offsets count from 6 bytes before the animation count.
    const int64_t animations = 2 + parts.PaletteSize + 2 + 32;
    const int64_t commands = animations + 2 * (parts.AnimationCountLess1 + 1);
    const int64_t firstTable = commands + 4;
    std::vector<int64_t> tableAt;
    int64_t at = firstTable;
    for (const auto &table : parts.Tables) {
        tableAt.push_back(6 + at);
        at += 2 * int64_t(table.size());
    }
    std::vector<int64_t> pictureAt;
    Bytes pictures;
    for (const TClassicPicture &picture : parts.Pictures) {
        pictureAt.push_back(6 + at + int64_t(pictures.size()));
        pictures = Concat({pictures, U16LE(uint32_t(picture.Cel.Width)), U16LE(uint32_t(picture.Cel.Height)),
                           U16LE(uint32_t(-5)), U16LE(9), U16LE(0), U16LE(0)});
        if (picture.Shared)
            pictures = Concat({pictures, Bytes{picture.BorrowLimb, picture.BorrowEntry}});
        if (!picture.Shared || picture.BorrowLimb == 0xFF)
            pictures = Concat({pictures, EncodeColumnRuns(picture.Cel, picture.LengthBits)});
    }
    Bytes body = {parts.AnimationCountLess1, parts.Format};
    for (int32_t i = 0; i < parts.PaletteSize; ++i)
        body.push_back(uint8_t(32 + i));
    body = Concat({body, U16LE(uint32_t(6 + commands))});
    for (int limb = 0; limb < 16; ++limb)
        body = Concat({body, U16LE(parts.LimbTable[limb] < 0 ? 0 : uint32_t(tableAt[size_t(parts.LimbTable[limb])]))});
    for (int a = 0; a <= parts.AnimationCountLess1; ++a)
        body = Concat({body, U16LE(0)});
    body = Concat({body, Bytes{0x7B, 0x7B, 0x7B, 0x7B}});
    for (const auto &table : parts.Tables)
        for (int entry : table)
            body = Concat({body, U16LE(entry < 0 ? 0 : uint32_t(pictureAt[size_t(entry)]))});
    body = Concat({body, pictures});
    if (!parts.Version6)
        return Chunk("COST", body);
    return Chunk("COST", Concat({U32LE(uint32_t(body.size() + 6)), fixtures::Text("CO"), body}));
}

} // namespace costumefix
