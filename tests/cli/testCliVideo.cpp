// delvorin-cli on SMUSH videos: frames exported as PNG (read back by FFmpeg
// and compared with FFmpeg's own decoding of the video), inspect, and the
// errors of damaged videos.
#include "cliRunner.h"
#include "scratchFolder.h"
#include "smushEncoder.h"
#include "smushReference.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

class CliVideoTest : public ::testing::Test {
protected:
    // Returns the path, so a call can stand right in the argument list of a command.
    std::string writeVideo(const std::string &name, const Bytes &bytes)
    {
        const std::string path = scratch.File(name);
        WriteFile(path, bytes);
        return path;
    }
    // The one picture of a PNG file as FFmpeg reads it.
    static smushref::TFrame readPng(const std::string &path)
    {
        smushref::TResult png = smushref::DecodeFile(path);
        EXPECT_EQ("", png.Error);
        // Anything but exactly one picture gives an empty frame. The comparison then fails on the
        // size, where indexing an empty list would be undefined.
        return png.Frames.size() == 1 ? png.Frames[0] : smushref::TFrame{};
    }
    // Pixels and palettes are compared inside EXPECT_TRUE, so a mismatch prints one short line
    // instead of two whole buffers. No check stops the others, so one run shows everything that
    // differs.
    static void expectSameFrame(const smushref::TFrame &expected, const smushref::TFrame &png, const std::string &what)
    {
        EXPECT_EQ(expected.Width, png.Width) << what;
        EXPECT_EQ(expected.Height, png.Height) << what;
        EXPECT_TRUE(expected.Pixels == png.Pixels) << what << ": pixels differ";
        EXPECT_TRUE(expected.Palette == png.Palette) << what << ": palettes differ";
    }

    ScratchFolder scratch;
};

smush::VideoOptions options(smush::VideoCodec codec, int frames)
{
    smush::VideoOptions o;
    o.Codec = codec;
    o.FrameCount = frames;
    o.Palettes = true;
    o.Sound = true;
    return o;
}

} // namespace

TEST_F(CliVideoTest, ExportedFramesAreFFmpegsFrames)
{
    const std::string video = writeVideo("video.san", smush::Video(options(smush::VideoCodec::Codec47, 7)));
    // FFmpeg reads both the video and the exported PNG files, so a difference can only come from
    // the program's decoding or its PNG writing.
    const smushref::TResult reference = smushref::DecodeFile(video);
    ASSERT_EQ("", reference.Error);
    // Must be an ASSERT: the frames are indexed up to 6 below.
    ASSERT_EQ(7u, reference.Frames.size());

    const std::string one = scratch.File("frame.png");
    // Frames count from 0, so number 5 is the sixth frame and matches Frames[5].
    CliResult r = RunCliProgram({"export", video, "ANIM", "--decoder", "SMUSH Video", "--image", "5", "-o", one});
    ASSERT_EQ(0, r.Status) << r.Err;
    expectSameFrame(reference.Frames[5], readPng(one), "frame 5");

    const std::string folder = scratch.File("frames");
    r = RunCliProgram({"export", video, "ANIM", "--decoder", "SMUSH Video", "--all", "-o", folder});
    ASSERT_EQ(0, r.Status) << r.Err;
    // The count catches files too many, which the loop over the expected names would miss;
    // entry.is_regular_file() adds 1 or 0.
    size_t files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file();
    EXPECT_EQ(7u, files);
    for (int n = 0; n < 7; ++n) {
        char name[16];
        // Four digits with leading zeros, 0000.png to 0006.png, so the names sort in playing
        // order.
        std::snprintf(name, sizeof name, "%04d.png", n);
        expectSameFrame(reference.Frames[size_t(n)], readPng(folder + "/" + name), name);
    }

    // One past the end: seven frames have the numbers 0 to 6. No decoder is named here, so the
    // program picks the one for the block itself.
    r = RunCliProgram({"export", video, "ANIM", "--image", "7", "-o", one});
    EXPECT_EQ(2, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("the block has 7 frames; there is no number 7")) << r.Err;
}

TEST_F(CliVideoTest, InspectNamesFramesSizeRateAndCodecs)
{
    Bytes bytes = smush::Video(options(smush::VideoCodec::Codec37, 3));
    const std::string video = writeVideo("video.san", bytes);
    CliResult r = RunCliProgram({"inspect", video, "ANIM", "--decoder", "SMUSH Video", "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    // The whole output is compared, so the order of the keys and the closing line break are part
    // of what is promised.
    EXPECT_EQ("{\"decoder\":\"SMUSH Video\",\"frames\":3,\"width\":320,\"height\":200,\"rate\":12,\"codecs\":[37]}\n",
              r.Out);

    // Frame objects of two codecs: each is named once.
    const Bytes palette = smush::TestPalette(1);
    const smush::Picture picture = smush::MovingPicture(320, 200, 0);
    const Bytes raw47 = smush::Codec47Data(smush::Codec47Header{}, picture.Pixels);
    // The codecs come in the order 47, 1, 47. The expected list [1,47] therefore shows both that
    // repeats are dropped and that the numbers are sorted.
    const Bytes mixed = smush::Animation(
        smush::AnimHeader(3, palette),
        {smush::Frame({smush::FrameObject(47, 320, 200, raw47)}),
         smush::Frame({smush::FrameObject(1, 320, 200, smush::Codec1Data(picture))}),
         smush::Frame({smush::FrameObject(47, 320, 200, raw47)})});
    r = RunCliProgram({"inspect", writeVideo("mixed.san", mixed), "ANIM", "--json"});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_NE(std::string::npos, r.Out.find("\"codecs\":[1,47]")) << r.Out;
}

TEST_F(CliVideoTest, DamagedVideosFailWithTheDecodersMessage)
{
    const Bytes palette = smush::TestPalette(1);
    const smush::Picture picture = smush::MovingPicture(320, 200, 0);
    smush::Codec47Header layer6;
    layer6.SubCodec = 6;
    // Frame 0 is sound, frame 1 has a codec number the decoder does not know, and frame 2 has a
    // known codec with a sub-codec it does not know. Each gives its own message, which tells the
    // failures apart.
    const Bytes bad = smush::Animation(
        smush::AnimHeader(3, palette),
        {smush::Frame({smush::FrameObject(47, 320, 200, smush::Codec47Data(smush::Codec47Header{}, picture.Pixels))}),
         smush::Frame({smush::FrameObject(5, 320, 200, Bytes(16, 0))}),
         smush::Frame({smush::FrameObject(47, 320, 200, smush::Codec47Data(layer6, {}))})});
    const std::string video = writeVideo("bad.san", bad);
    const std::string out = scratch.File("out.png");

    // Damage further on does not matter to frame 0, since playing stops at the frame asked for.
    CliResult r = RunCliProgram({"export", video, "ANIM", "--image", "0", "-o", out});
    EXPECT_EQ(0, r.Status) << r.Err;
    // The same codec error that is only a warning on the way to a later frame is fatal when the
    // frame itself is asked for.
    r = RunCliProgram({"export", video, "ANIM", "--image", "1", "-o", out});
    EXPECT_EQ(2, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("Unknown SMUSH Codec 5")) << r.Err;
    // Frame 1 is met on the way to frame 2: warned of, and playing goes on
    // to frame 2, which fails for its own reason.
    r = RunCliProgram({"export", video, "ANIM", "--image", "2", "-o", out});
    EXPECT_EQ(2, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("Frame 1: Unknown SMUSH Codec 5")) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("Unknown SMUSH Codec 47 Layer: 6")) << r.Err;

    // A header that promises more frames than the file holds; the frame size
    // is asked first.
    const Bytes cut(bad.begin(), bad.begin() + ptrdiff_t(bad.size() / 2));
    r = RunCliProgram({"export", writeVideo("cut.san", cut), "ANIM", "--all", "-o", scratch.File("cut")});
    EXPECT_EQ(2, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("Invalid index: 1")) << r.Err;
}
