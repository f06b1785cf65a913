// The AVI export of SMUSH videos made by the test encoder, read back through
// FFmpeg and compared with the decoder's own frames and sound.
#include "aviReadBack.h"
#include "smushTestSupport.h"
#include "uVideoExport.h"

#include <algorithm>
#include <filesystem>

using namespace dectest;
namespace smush = fixtures::smush;

namespace {

// SMUSH videos built in memory are exported to AVI, read back and checked. DecodeDirectly runs the
// decoder over all frames in order and keeps RGB pictures and samples as the truth. The
// uncompressed test decodes that truth from one video object and exports from a second one made
// with the same options, so neither run can change the decoder state of the other. The lossy test
// can only check codec, frame count and size.
struct TDecodedVideo {
    std::vector<std::vector<uint8_t>> Frames;  // RGB, top row first
    // The packets of all frames follow each other here, with no mark of the frame they came with.
    std::vector<int16_t> Samples;
};

// Every frame played in order into one screen, through the palette kept
// across frames; and every sound packet, 16-bit high byte first.
TDecodedVideo PlayedFrames(TSmushVideo &video)
{
    TDecodedVideo out;
    for (int32_t n = 0; n < video.Info().FrameCount; ++n) {
        const TSmushFrame frame = video.Next(n);
        std::vector<uint8_t> rgb;
        for (uint8_t index : frame.Pixels)
            rgb.insert(rgb.end(), frame.Palette.begin() + 3 * index, frame.Palette.begin() + 3 * index + 3);
        out.Frames.push_back(std::move(rgb));
        video.Decoder().GetFrameAudio(video.Handle(), n, [&](const uint8_t *data, int32_t bytes) {
            for (int32_t i = 0; i + 1 < bytes; i += 2)
                out.Samples.push_back(int16_t(data[i] << 8 | data[i + 1]));
        });
    }
    return out;
}

class VideoExportSMUSHCodecs : public testing::TestWithParam<TCodecCase> {};

} // namespace

// Codecs 1 and 3 draw only what changed since the frame before: their AVI
// frames are right only when drawn over the frames before them.
TEST_P(VideoExportSMUSHCodecs, UncompressedFramesAndSoundAreThoseOfPlaying)
{
    smush::VideoOptions options;
    options.Width = 322;  // rows of 966 bytes, padded to 968
    options.Height = 200;
    options.FrameCount = 8;
    options.Codec = GetParam().Codec;
    options.Sound = true;
    options.Palettes = true;
    TSmushVideo expected("movie.san", smush::Video(options));
    const TDecodedVideo truth = PlayedFrames(expected);
    ASSERT_FALSE(truth.Samples.empty());
    ASSERT_TRUE(expected.File().Warnings().empty()) << expected.File().Warnings().front();
    // Moving pictures: frames differ from each other and are not one colour.
    ASSERT_NE(truth.Frames[0], truth.Frames[1]);
    ASSERT_NE(std::count(truth.Frames[3].begin(), truth.Frames[3].end(), truth.Frames[3][0]), ptrdiff_t(truth.Frames[3].size()));

    TSmushVideo video("movie.san", smush::Video(options));
    TBlock *anim = video.File().Find("ANIM");
    ASSERT_NE(anim, nullptr);
    const std::string target = ScratchFolder() + "/movie.avi";
    std::vector<std::string> reports;
    {
        TVideoExport exporter(video.Decoder(), video.File().Path(), *anim);
        exporter.Prepare();
        exporter.Write(target, {}, {}, [&](const std::string &m) { reports.push_back(m); });
    }
    EXPECT_TRUE(reports.empty());
    const TReadBackAVI avi = ReadBackAVI(target);
    EXPECT_EQ(avi.VideoCodec, "rawvideo");
    EXPECT_EQ(avi.FramesPerSecond, 12);
    ASSERT_EQ(avi.Frames.size(), truth.Frames.size());
    for (size_t n = 0; n < truth.Frames.size(); ++n)
        EXPECT_TRUE(avi.Frames[n] == truth.Frames[n]) << "frame " << n << " differs";
    EXPECT_EQ(avi.AudioCodec, "pcm_s16le");
    EXPECT_EQ(avi.AudioSampleRate, 22050);
    EXPECT_EQ(avi.AudioChannels, 2);
    EXPECT_EQ(avi.Samples, truth.Samples);
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoExportSMUSHCodecs,
                         testing::Values(TCodecCase{"Codec1", smush::VideoCodec::Codec1},
                                         TCodecCase{"Codec3", smush::VideoCodec::Codec3},
                                         TCodecCase{"Codec47", smush::VideoCodec::Codec47}),
                         CodecCaseName);

namespace {

TEST(VideoExportSMUSH, LossyExportKeepsFrameCountAndSize)
{
    smush::VideoOptions options;
    options.Width = 320;
    options.Height = 200;
    options.FrameCount = 6;
    options.Codec = smush::VideoCodec::Codec37;
    TSmushVideo video("lossy.san", smush::Video(options));
    TBlock *anim = video.File().Find("ANIM");
    ASSERT_NE(anim, nullptr);
    const std::string target = ScratchFolder() + "/lossy.avi";
    TVideoExportOptions choice;
    choice.Video = {true, "mjpeg", 0, 0, 9000};
    {
        TVideoExport exporter(video.Decoder(), video.File().Path(), *anim);
        // Write is called without Prepare here and with empty progress and report functions, so it
        // has to manage without all three.
        exporter.Write(target, choice, {}, {});
    }
    const TReadBackAVI avi = ReadBackAVI(target);
    EXPECT_EQ(avi.VideoCodec, "mjpeg");
    EXPECT_EQ(avi.Frames.size(), 6u);
    EXPECT_EQ(avi.Width, 320);
    EXPECT_EQ(avi.Height, 200);
    EXPECT_TRUE(video.File().Warnings().empty()) << video.File().Warnings().front();
    // The options leave Sound at its default, unlike the test above, which turns it on.
    EXPECT_FALSE(avi.HasAudio) << "a video without sound chunks has no audio stream";
}

} // namespace
