// delvorin-cli export of SMUSH videos as AVI files, read back through FFmpeg.
#include "aviReadBack.h"
#include "cliRunner.h"
#include "fixtureBuilders.h"
#include "scratchFolder.h"
#include "smushEncoder.h"
#include "smushReference.h"

#include <chrono>
#include <csignal>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Each test gets its own scratch folder that starts with one file, intro.san. The tests that
// compare files() with an exact list rely on that, so anything added to SetUp must be added to
// those lists too.
class CliAVI : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests below repeat these numbers: 320x200 and six frames are checked in the files
        // read back, and the error messages for refused encoders quote the picture size.
        smush::VideoOptions options;
        options.Width = 320;
        options.Height = 200;
        options.FrameCount = 6;
        options.Sound = true;
        video = scratch.File("intro.san");
        WriteFile(video, smush::Video(options));
    }
    // Sorted because a directory iterator promises no order, and the result is compared with a
    // fixed list. Subfolders and temporary files would show up here as well.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(scratch.Path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder scratch;
    std::string video;
};

// With no encoder named, the export has to pick raw video and 16-bit PCM. Standard error must be
// empty, so even a warning fails the test, and standard output holds just the path of the written
// file.
TEST_F(CliAVI, UncompressedByDefaultWithTheSound)
{
    const std::string out = scratch.File("intro.avi");
    CliResult r = RunCliProgram({"export", video, "ANIM", "--decoder", "SMUSH Video", "-o", out});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ("", r.Err);
    EXPECT_EQ(out + "\n", r.Out);
    const dectest::TReadBackAVI avi = dectest::ReadBackAVI(out);
    EXPECT_EQ("rawvideo", avi.VideoCodec);
    EXPECT_EQ(6u, avi.Frames.size());
    EXPECT_EQ(320, avi.Width);
    EXPECT_EQ(200, avi.Height);
    EXPECT_EQ("Delvorin5 - intro.san 00 Video", avi.VideoTitle);
    EXPECT_EQ("pcm_s16le", avi.AudioCodec);
    EXPECT_FALSE(avi.Samples.empty());
}

// The codecs, the picture size and the frame count are read back from the file. Quality and key
// frame spacing are checked no further than that the export accepts them.
TEST_F(CliAVI, ChosenEncodersQualityAndKeyFrames)
{
    const std::string out = scratch.File("small.avi");
    CliResult r = RunCliProgram({"export", video, "ANIM", "--decoder", "SMUSH Video", "-o", out, "--codec", "mpeg4",
                                 "--quality", "80", "--keyframes", "3", "--audio-codec", "mp2", "--audio-format", "2"});
    ASSERT_EQ(0, r.Status) << r.Err;
    const dectest::TReadBackAVI avi = dectest::ReadBackAVI(out);
    EXPECT_EQ("mpeg4", avi.VideoCodec);
    EXPECT_EQ(6u, avi.Frames.size());
    EXPECT_EQ(320, avi.Width);
    EXPECT_EQ(200, avi.Height);
    EXPECT_EQ("mp2", avi.AudioCodec);
}

// Each case names the extra arguments, the target and the expected status: 1 for an option value
// outside its range, 2 for an export that fails later. The encoders exist but cannot take this
// video: H.261 is limited to a few fixed picture sizes, and AC-3 has no 22050 Hz mode.
TEST_F(CliAVI, BadChoicesAndUnwritableTargetsLeaveNoFile)
{
    struct TCase {
        std::vector<std::string> Extra;
        std::string Output;
        int Status;
        std::string Message;
    };
    std::vector<TCase> cases = {
        {{"--codec", "nonesuch"}, "a.avi", 2, "no video encoder \"nonesuch\" for AVI files"},
        {{"--audio-codec", "nonesuch"}, "a.avi", 2, "no audio encoder \"nonesuch\" for AVI files"},
        {{"--audio-codec", "ac3"}, "a.avi", 2, "the audio encoder \"ac3\" has 0 formats for 22050 Hz sound"},
        {{"--codec", "h261"}, "a.avi", 2, "The video encoder \"h261\" refuses 320x200 frames"},
        {{"--quality", "101"}, "a.avi", 1, "--quality"},
        {{}, "no/such/folder/a.avi", 2, "Could not create AVI file"},
    };
    // An encoder given no picture before the export fails, whose teardown
    // would wait for one.
    if (RunCliProgram({"codecs"}).Out.find("\n  libsvtav1 ") != std::string::npos)
        cases.push_back({{"--codec", "libsvtav1", "--audio-codec", "g723_1"}, "a.avi", 2,
                         "The audio encoder \"g723_1\" refuses 22050 Hz sound"});
    // The cases share one folder, so a file left behind by one would also fail those after it.
    for (const auto &c : cases) {
        std::vector<std::string> args = {"export", video, "ANIM", "--decoder", "SMUSH Video", "-o", scratch.File(c.Output)};
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        CliResult r = RunCliProgram(args);
        EXPECT_EQ(c.Status, r.Status) << c.Message;
        EXPECT_NE(std::string::npos, r.Err.find(c.Message)) << r.Err;
        // One line of the failure, the last (the decoder's warnings may come before it).
        if (c.Status == 2) {
            // Searching from size - 2 skips the newline that ends the text. With
            // "warning\nfailure\n" it finds the newline after "warning" and adds 1, giving 8, the
            // start of "failure"; with a single line rfind returns npos, and npos + 1 wraps to 0.
            const size_t lastLine = r.Err.rfind('\n', r.Err.size() - 2) + 1;  // 0 when there is one line
            EXPECT_EQ(r.Err.find("delvorin-cli export: "), lastLine) << r.Err;
        }
        // The exact list catches temporary files as well as a half-written a.avi.
        EXPECT_EQ(std::vector<std::string>{"intro.san"}, files()) << c.Message;
    }
}

// Codecs 1 and 3 draw only what changed since the frame before, through a
// window that shows the older picture.
TEST_F(CliAVI, FramesOfCodecs1And3AreThoseOfThePNGExport)
{
    // The same video is exported twice, once as an AVI and once as a folder of numbered PNG files,
    // and the two must agree pixel by pixel. Since a frame builds on the one before, a single
    // wrongly drawn frame may spoil later ones too.
    for (smush::VideoCodec codec : {smush::VideoCodec::Codec1, smush::VideoCodec::Codec3}) {
        smush::VideoOptions options;
        options.FrameCount = 8;
        options.Codec = codec;
        options.Palettes = true;  // a new palette, fades, a stored and a fetched frame
        const std::string name = codec == smush::VideoCodec::Codec1 ? "codec1" : "codec3";
        const std::string source = scratch.File(name + ".san");
        WriteFile(source, smush::Video(options));
        const std::string avi = scratch.File(name + ".avi"), folder = scratch.File(name);
        CliResult r = RunCliProgram({"export", source, "ANIM", "-o", avi});
        ASSERT_EQ(0, r.Status) << r.Err;
        r = RunCliProgram({"export", source, "ANIM", "--all", "-o", folder});
        ASSERT_EQ(0, r.Status) << r.Err;

        const dectest::TReadBackAVI frames = dectest::ReadBackAVI(avi);
        ASSERT_EQ(8u, frames.Frames.size()) << name;
        for (size_t n = 0; n < frames.Frames.size(); ++n) {
            char png[16];
            // The PNG files are numbered from 0 with four digits, so frame 3 is "/0003.png".
            std::snprintf(png, sizeof png, "/%04d.png", int(n));
            const smushref::TResult picture = smushref::DecodeFile(folder + png);
            ASSERT_EQ(1u, picture.Frames.size()) << name << png << ": " << picture.Error;
            std::vector<uint8_t> rgb;
            // The PNG holds palette indices and the AVI frame RGB bytes, so each index is replaced
            // by its three palette bytes: index 5 takes bytes 15, 16 and 17.
            for (uint8_t index : picture.Frames[0].Pixels)
                rgb.insert(rgb.end(), &picture.Frames[0].Palette[3 * index], &picture.Frames[0].Palette[3 * index + 3]);
            EXPECT_TRUE(rgb == frames.Frames[n]) << name << " frame " << n << " differs from" << png;
        }
        // Two neighbouring frames must differ, or a video that stands still could pass the
        // comparison above.
        EXPECT_NE(frames.Frames[1], frames.Frames[2]) << name;
    }
}

// The callback runs while the export is working and sends SIGINT once the temporary file appears.
// The program must then report the cancellation, end with status 2 and delete the unfinished
// segment.
TEST_F(CliAVI, InterruptingRemovesTheSegmentBeingWritten)
{
    smush::VideoOptions options;
    options.Width = 320;
    options.Height = 200;
    // With 150 frames instead of the fixture's six, the export still has work to do when the
    // polling notices its file.
    options.FrameCount = 150;
    options.Sound = true;
    const std::string longVideo = scratch.File("long.san");
    WriteFile(longVideo, smush::Video(options));
    bool signalled = false;
    CliResult r = RunCliProgram({"export", longVideo, "ANIM", "-o", scratch.File("long.avi")}, [&](pid_t pid) {
        // The segment's temporary file shows that the export is under way.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polls each millisecond until the signal is delivered. If no temporary file turns up
        // within 20 seconds the loop ends with signalled still false, and the test fails instead
        // of hanging.
        while (!signalled && std::chrono::steady_clock::now() < giveUp) {
            for (const auto &e : fs::directory_iterator(scratch.Path()))
                if (e.path().filename().string().rfind("long.avi.part", 0) == 0)
                    signalled = ::kill(pid, SIGINT) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Checked first, because without a delivered signal the export simply finishes and the
    // expectations below would mislead.
    ASSERT_TRUE(signalled);
    EXPECT_EQ(2, r.Status) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("export cancelled; 0 complete files kept")) << r.Err;
    EXPECT_EQ((std::vector<std::string>{"intro.san", "long.san"}), files());
}

} // namespace
