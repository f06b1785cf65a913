// The compression map listing of compressed iMUSE sound files.
#include "decoderMCMP.h"
#include "decoderTestSupport.h"
#include "uJson.h"

#include <algorithm>

using namespace dectest;
using namespace fixtures;

namespace {

struct TMapEntry {
    uint8_t Codec;
    uint32_t Decompressed;
    uint32_t Compressed;
};

Bytes CompressionMap(const std::vector<TMapEntry> &entries, const Bytes &names)
{
    Bytes out = Concat({Text("MCMP"), U16BE(uint32_t(entries.size()))});
    for (const TMapEntry &e : entries)
        out = Concat({out, Bytes{e.Codec}, U32BE(e.Decompressed), U32BE(e.Compressed)});
    return Concat({out, U16BE(uint32_t(names.size())), names});
}

std::vector<std::string> List(const Bytes &file, std::vector<std::string> lines = {})
{
    TOpenFile open("map.imc", file);
    TBlock *map = open.Find("MCMP");
    EXPECT_NE(map, nullptr);
    if (!map)
        return lines;
    TMCMPDecoder decoder(open.Context());
    EXPECT_EQ(decoder.GetDisplayName(*map), "Compression Entry List");
    decoder.Decode(open.Path(), *map, lines);
    return lines;
}

TEST(CompressionMap, ListsEveryEntryWithItsCodecName)
{
    const Bytes names = Concat({Text("NULL"), Bytes{0}, Text("VIMA"), Bytes{0}, Text("ABCD"), Bytes{0}});
    std::vector<TMapEntry> entries(8, {1, 0x2000, 0x1000});
    entries[0] = {0, 0x10, 0x10};
    entries[7] = {2, 8192, 419};
    const std::vector<std::string> lines = List(CompressionMap(entries, names));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "000 - NULL    : Decompressed: 0x0010, Compressed: 0x0010");
    EXPECT_EQ(lines[1], "001 - VIMA    : Decompressed: 0x2000, Compressed: 0x1000");
    EXPECT_EQ(lines[7], "007 - ABCD    : Decompressed: 0x2000, Compressed: 0x01A3");
}

TEST(CompressionMap, EdgeCasesOfTheNameTableAndTheEntries)
{
    // A table of 12 bytes holds two names; the last 2 bytes are ignored.
    const Bytes twelve = Concat({Text("NULL"), Bytes{0}, Text("VIM"), Bytes{0, 0}, Text("ZZ")});
    EXPECT_EQ(List(CompressionMap({{1, 1, 2}, {2, 0x12345678, 0xABCDEF}}, twelve)),
              (std::vector<std::string>{"000 - VIM     : Decompressed: 0x0001, Compressed: 0x0002",
                                        "001 - #2?     : Decompressed: 0x12345678, Compressed: 0xABCDEF"}));
    // A five-character name has no room for its zero byte: it is cut.
    EXPECT_EQ(List(CompressionMap({{0, 0, 0}}, Text("LONGERNAME"))),
              (std::vector<std::string>{"000 - LONGE   : Decompressed: 0x0000, Compressed: 0x0000"}));
    // No entries: no lines, and what the list held stays.
    EXPECT_EQ(List(CompressionMap({}, Text(std::string("NULL\0", 5))), {"kept"}), (std::vector<std::string>{"kept"}));
}

TEST(CompressionMap, AMapCutShortReadsZerosPastTheFileEnd)
{
    Bytes map = CompressionMap({{0, 0x100, 0x80}, {0, 0x200, 0x90}}, Text(std::string("NULL\0", 5)));
    map.resize(6 + 9 + 5);  // the second entry is cut after its codec and 4 bytes
    EXPECT_EQ(List(map), (std::vector<std::string>{"000 - #0?     : Decompressed: 0x0100, Compressed: 0x0080",
                                                   "001 - #0?     : Decompressed: 0x0200, Compressed: 0x0000"}));
}

TEST(CompressionMap, ACountBeyondTheFileListsOnlyTheEntriesThere)
{
    // 64003 entries claimed, two there, no name table.
    const Bytes map = Concat({Text("MCMP"), U16BE(64003), Bytes{0}, U32BE(0x100), U32BE(0x80), Bytes{0},
                              U32BE(0x200), U32BE(0x90)});
    TOpenFile open("map.imc", map);
    TMCMPDecoder decoder(open.Context());
    std::vector<std::string> lines;
    decoder.Decode(open.Path(), *open.Find("MCMP"), lines);
    EXPECT_EQ(lines.size(), 2u);
    // Describing reads the map again (as `inspect` does after listing); the warning is not repeated.
    TJson described;
    decoder.Describe(open.Path(), *open.Find("MCMP"), described);
    EXPECT_EQ(described["pieces"].Text(), "2");
    EXPECT_EQ(std::count(open.Warnings().begin(), open.Warnings().end(),
                         "The compression map ends early: 2 of 64003 entries"),
              1);
}

} // namespace
