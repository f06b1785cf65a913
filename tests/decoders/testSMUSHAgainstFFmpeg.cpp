// Our SMUSH frames next to FFmpeg's independent decoder, on videos of every
// codec, sub-codec and block code where the two readings of the format agree.
#include "smushReference.h"
#include "smushTestSupport.h"

#include <gtest/gtest.h>

using namespace dectest;
namespace smush = fixtures::smush;

namespace {

// Decodes the same generated video twice, with our decoder and with the FFmpeg reference, and
// compares each frame's pixels and palette. Each TCase gives one codec and picture size. Its
// options build the file, the reference reads that file from disk, and our frames come from one
// pass in order, since a frame may build on earlier ones.
struct TCase {
    const char *Name;
    smush::VideoCodec Codec;
    int Width, Height, Frames;
};

// The first pixel where the frames differ, and how many do.
std::string pixelDifference(const std::vector<uint8_t> &ours, const std::vector<uint8_t> &theirs, int width)
{
    // Comes first because the loop below indexes both pictures by the size of ours.
    if (ours.size() != theirs.size())
        return "sizes " + std::to_string(ours.size()) + " and " + std::to_string(theirs.size());
    size_t count = 0, first = 0;
    // The count goes up only for differing pixels, and its old value is 0 just once, which fixes
    // the first position.
    for (size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != theirs[i] && count++ == 0)
            first = i;
    // Callers compare the result with an empty string, so equal frames must give one.
    if (count == 0)
        return {};
    // The index is split by the width: at 320 pixels a line, index 650 is x 10, y 2.
    return std::to_string(count) + " pixels, first at x " + std::to_string(first % size_t(width)) + " y " +
           std::to_string(first / size_t(width)) + ": ours " + std::to_string(ours[first]) + ", FFmpeg's " +
           std::to_string(theirs[first]);
}

class SmushAgainstFFmpeg : public testing::TestWithParam<TCase> {};

} // namespace

TEST_P(SmushAgainstFFmpeg, FramesPlayedInOrderMatch)
{
    const TCase &c = GetParam();
    smush::VideoOptions options;
    options.Codec = c.Codec;
    options.Width = c.Width;
    options.Height = c.Height;
    options.FrameCount = c.Frames;
    // Sound chunks stand among the picture data here, but their samples are not compared.
    options.Sound = true;
    options.Palettes = true;
    TSmushVideo video(std::string(c.Name) + ".san", smush::Video(options));

    const smushref::TResult reference = smushref::DecodeFile(video.File().Path());
    // These checks end the test at once, as the loop indexes the reference's frames by number.
    ASSERT_EQ("", reference.Error);
    ASSERT_EQ(size_t(c.Frames), reference.Frames.size());
    const std::vector<TSmushFrame> ours = video.All();
    for (int n = 0; n < c.Frames; ++n) {
        const smushref::TFrame &theirs = reference.Frames[size_t(n)];
        ASSERT_EQ(c.Width, theirs.Width);
        ASSERT_EQ(c.Height, theirs.Height);
        EXPECT_EQ("", pixelDifference(ours[size_t(n)].Pixels, theirs.Pixels, c.Width)) << "frame " << n;
        EXPECT_TRUE(std::equal(theirs.Palette.begin(), theirs.Palette.end(), ours[size_t(n)].Palette.begin()))
            << "palette of frame " << n;
    }
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(video.File().Warnings().empty()) << video.File().Warnings().front();
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. 640 x 480 gives 307200 bytes, more than 16 bits can count, and 43 rows of 800
// pixels are 34400 bytes.
INSTANTIATE_TEST_SUITE_P(
    Codecs, SmushAgainstFFmpeg,
    testing::Values(TCase{"Codec1", smush::VideoCodec::Codec1, 320, 200, 7},
                    TCase{"Codec3", smush::VideoCodec::Codec3, 328, 208, 7},
                    TCase{"Codec37", smush::VideoCodec::Codec37, 320, 200, 18},
                    // 640 x 480 raw pictures need the decoded size's upper bytes.
                    TCase{"Codec37Large", smush::VideoCodec::Codec37, 640, 480, 4},
                    TCase{"Codec47", smush::VideoCodec::Codec47, 320, 200, 24},
                    // Motion 43 rows up or down passes 32767 bytes beyond 761 pixels.
                    TCase{"Codec47Wide", smush::VideoCodec::Codec47, 800, 208, 6}),
    [](const testing::TestParamInfo<TCase> &info) { return std::string(info.param.Name); });
