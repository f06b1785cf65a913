// The JSON value that decoders describe blocks with, and see-through colours
// in written PNG files.
#include "scratchFolder.h"
#include "uJson.h"
#include "uPngWriter.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

TEST(Json, KeepsKeyOrderAndEscapesText)
{
    TJson root = TJson::Object();
    root["zeta"] = 1;
    root["alpha"] = "a\"b\n\xE9";
    // Assigning to an existing key keeps its place, so zeta still comes first in the output and
    // counts once among the 4 members.
    root["zeta"] = int64_t(2);  // replaces in place
    // The reference is used up before the next key is added to root, so it doesn't matter whether
    // adding moves the members.
    TJson &list = root["list"] = TJson::Array();
    list.Push(true);
    list.Push(TJson());
    list.Push(1.5);
    // The key doesn't exist yet: indexing the fresh value by a key turns it into an object.
    root["nested"]["inner"] = -3;
    EXPECT_EQ("{\"zeta\":2,\"alpha\":\"a\\\"b\\n\\u00e9\",\"list\":[true,null,1.5],\"nested\":{\"inner\":-3}}",
              root.Dump());
    EXPECT_EQ("a\"b\n\xE9", root["alpha"].Text());
    EXPECT_EQ(4u, root.Members().size());
    EXPECT_TRUE(root["zeta"].Elements().empty());
}

namespace {

// The chunks of a PNG file by type.
std::map<std::string, std::vector<uint8_t>> pngChunks(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    std::map<std::string, std::vector<uint8_t>> chunks;
    // Starts behind the 8-byte PNG signature. A chunk takes 12 bytes besides its data: length,
    // type and checksum. One that claims more than the file holds ends the walk.
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        if (at + 12 + length > png.size())
            break;
        // A repeated type replaces the earlier chunk, so the map suits chunks that occur once.
        chunks[type] = std::vector<uint8_t>(png.begin() + long(at + 8), png.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    return chunks;
}

TDecodedImage smallIndexedImage()
{
    TDecodedImage image;
    image.Info = {0, 0, 4, 2, 8};
    image.RowBytes = 4;
    image.Pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    image.HasPalette = true;
    for (int i = 0; i < kPaletteBufferSize; ++i)
        image.Palette[size_t(i)] = uint8_t(i);
    return image;
}

} // namespace

TEST(PngWriter, PaletteSizeAndSeeThroughColour)
{
    fixtures::ScratchFolder scratch;
    // An entry count of 0 stands for the full palette of 768 bytes; otherwise it is 3 bytes per
    // entry, so 16 give 48. The alpha list ends at the transparent index: index 2 gives 255, 255,
    // 0, and PNG treats the entries after it as opaque.
    struct Case {
        int32_t Entries, Transparent;
        size_t PaletteBytes;
        std::vector<uint8_t> Alpha;  // empty: no tRNS chunk
    } cases[] = {
        {0, -1, 768, {}},
        {16, 0, 48, {0}},
        {16, 2, 48, {255, 255, 0}},
        {4, 9, 12, {}},  // an index outside the palette is ignored
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Entries * 100 + c.Transparent);
        TDecodedImage image = smallIndexedImage();
        image.PaletteEntries = c.Entries;
        image.TransparentIndex = c.Transparent;
        const std::string path = scratch.File("cel.png");
        WriteImagePng(path, image);
        auto chunks = pngChunks(path);
        // IEND is the last chunk, so finding it shows that the walk got through the whole file.
        ASSERT_TRUE(chunks.count("IEND"));
        EXPECT_EQ(c.PaletteBytes, chunks["PLTE"].size());
        EXPECT_EQ(c.Alpha, chunks.count("tRNS") ? chunks["tRNS"] : std::vector<uint8_t>{});
    }
}
