// The strip codecs on the pictures of real game files: the room background
// and the object images must come out as the bitmaps they were made from.
#include "truthBitmap.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uImageHelpers.h"
#include "uStripCodecs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Real game pictures are decoded and compared byte for byte with known bitmaps, once for each row
// of the table at the end. SetUp builds the paths from the row, opens the resource file and
// gathers log messages in warnings_. The tests then walk the block tree with find and pass an
// image block to decodeImage, which decodes its first SMAP. Both finish by requiring that nothing
// was logged, so a right picture with a warning still fails. Missing game data skips the tests.
const std::string kData = DELVORIN_SHARED_DATA;

struct TGame {
    const char *File;   // resource file, below the data folder
    const char *RoomTruth;    // folder of the known background
    const char *ObjectTruth;  // folder of the known object pictures
};

class StripRealData : public testing::TestWithParam<TGame> {
protected:
    void SetUp() override
    {
        path_ = kData + "/" + GetParam().File;
        roomTruth_ = kData + "/" + GetParam().RoomTruth;
        objectTruth_ = kData + "/" + GetParam().ObjectTruth;
        // A skip or a failed ASSERT in SetUp keeps googletest from running the test body, so the
        // tests can rely on an open file.
        if (!std::filesystem::exists(path_))
            GTEST_SKIP() << "real game data not found at " << path_;
        log_.SetSink([this](TLogLevel, const std::string &m) { warnings_.push_back(m); });
        ASSERT_TRUE(files_.OpenFile(path_));
        analyzer_.SetFile(path_);
    }

    TBlock find(const std::string &tag, TBlock *start, int32_t minOffset = 0)
    {
        TBlock found;
        // ASSERT macros need a void function, so a failed search is only recorded here and the
        // caller gets the block as it then stands.
        EXPECT_TRUE(analyzer_.FindBlock(tag, path_, start, minOffset, found, true)) << tag;
        return found;
    }

    // Decodes the first SMAP below the image block into a width x height picture.
    std::vector<uint8_t> decodeImage(TBlock &image, int32_t width, int32_t height)
    {
        TBlock smap = find("SMAP", &image);
        const std::vector<uint8_t> bytes = files_.GetFile(path_)->ReadBytes(smap.Offset, smap.Size);
        EXPECT_EQ(int32_t(bytes.size()), smap.Size);
        std::vector<uint8_t> pixels(size_t(width) * size_t(height), 0);
        // The first view covers the whole block and the second starts after its first 8 bytes, so
        // the block must hold at least 8.
        DecodeStrips({bytes, std::span<const uint8_t>(bytes).subspan(8), 0}, pixels, width, height, log_);
        return pixels;
    }

    std::string path_, roomTruth_, objectTruth_;
    std::vector<std::string> warnings_;
    TLogger log_;
    TSCUMMFileHandler files_;
    // Members are built in the order of declaration: the analyzer takes files_ and log_, and the
    // context takes all three, so they must stay below them.
    TAnalyzer analyzer_{files_, log_};
    TDecoderContext context_{files_, analyzer_, log_};
};

} // namespace

TEST_P(StripRealData, RoomBackgroundMatchesItsBitmap)
{
    const auto truth = ReadTruthBitmap(roomTruth_ + "/road.bmp");
    ASSERT_TRUE(truth.has_value());
    TBlock room = find("ROOM", nullptr);
    const TRoomSize size = GetRoomSize(context_, path_, &room);
    // The sizes are asserted first because the buffer is made from the room's size and compared
    // whole with the bitmap.
    ASSERT_EQ(size.Width, truth->Width);
    ASSERT_EQ(size.Height, truth->Height);
    TBlock image = find("RMIM", &room);
    EXPECT_EQ(decodeImage(image, size.Width, size.Height), truth->Pixels);
    // googletest evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_P(StripRealData, ObjectImagesMatchTheirBitmaps)
{
    // The known object pictures, by size.
    std::map<std::pair<int32_t, int32_t>, TTruthBitmap> known;
    for (const char *name : {"axe.bmp", "door_left.bmp"}) {
        const auto bitmap = ReadTruthBitmap(objectTruth_ + "/" + name);
        // The size is the only key, so two bitmaps of equal size would leave just the later one.
        if (bitmap)
            known[{bitmap->Width, bitmap->Height}] = *bitmap;
    }
    if (known.empty())
        GTEST_SKIP() << "no object bitmaps in " << objectTruth_;

    TBlock room = find("ROOM", nullptr);
    int matched = 0;
    TBlock object;
    // The search restarts one byte past the start of the last object, and an object found at or
    // after the room's end stops the loop.
    for (int32_t from = room.Offset;
         analyzer_.FindBlock("OBIM", path_, &room, from, object, true) && object.Offset < room.End();
         from = object.Offset + 1) {
        const TObjectInfo info = ReadObjectHeader(context_, path_, &object);
        EXPECT_EQ(info.Version, std::string(GetParam().File).find("7") != std::string::npos ? 7 : 6);
        auto it = known.find({info.Width, info.Height});
        // Objects of other sizes are passed over before IM01 is looked up, since a failed find
        // would count as a test failure.
        if (info.ImageCount == 0 || it == known.end())
            continue;
        TBlock image = find("IM01", &object);
        EXPECT_EQ(decodeImage(image, info.Width, info.Height), it->second.Pixels)
            << "object " << info.ObjectID << " (" << info.Width << " x " << info.Height << ")";
        ++matched;
    }
    // A known bitmap that no object matched would otherwise go unnoticed.
    EXPECT_EQ(matched, int(known.size()));
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// The second game has its own background folder but shares the object pictures of the first. Test
// names must be unique, so a third row would need a name of its own here.
INSTANTIATE_TEST_SUITE_P(Games, StripRealData,
                         testing::Values(TGame{"scumm6-road/scummc6.001", "scumm6-road/truth", "scumm6-road/truth"},
                                         TGame{"scumm7-road/scummc7.001", "scumm7-road/truth", "scumm6-road/truth"}),
                         [](const auto &info) { return info.index == 0 ? std::string("V6") : std::string("V7"); });
