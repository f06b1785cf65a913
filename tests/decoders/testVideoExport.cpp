// The AVI export, checked by reading the files back through FFmpeg.
#include "aviReadBack.h"
#include "decoderTestSupport.h"
#include "fakeVideoDecoder.h"
#include "uAVIWriter.h"
#include "uVideoExport.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace dectest;
using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// The frame the fake decoder makes, through its palette, as top-down RGB.
std::vector<uint8_t> ExpectedRGB(const TFakeVideoDecoder &fake, int32_t frame)
{
    TPaletteBuffer palette{};
    TFakeVideoDecoder::PaletteOf(frame, palette);
    std::vector<uint8_t> rgb;
    // The picture is always built at the fake's current size, so call this while the settings used
    // for the export still stand. An index picks three palette bytes: index 5 reads bytes 15, 16
    // and 17.
    for (int32_t i = 0; i < fake.Width * fake.Height; ++i) {
        const uint8_t index = TFakeVideoDecoder::PixelOf(frame, i);
        rgb.insert(rgb.end(), {palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]});
    }
    return rgb;
}

// Names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order; sorting lets the tests compare with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test sets up the fake first, then exports, then reads the written files back. The fake, the
// folder and the reports are shared by all exports within one test, so settings stay and reports
// add up from call to call.
class VideoExport : public testing::Test {
protected:
    VideoExport() : file_("game.lab", Text("video")), fake(file_.Context())
    {
        folder = ScratchFolder() + "/out";
        // Files left by an earlier test or run would show up in the folder listings, so the folder
        // is emptied before it is made anew.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    TVideoExport::TResult Export(const std::string &name, const TVideoExportOptions &options = {},
                                 const TVideoExport::TProgress &progress = {})
    {
        // Every call makes its own exporter and prepares it before writing. Errors thrown by
        // either step pass through to the test, while messages about damaged frames are collected
        // in the reports.
        TVideoExport exporter(fake, file_.Path(), block_);
        exporter.Prepare();
        return exporter.Write(folder + "/" + name, options, progress,
                              [this](const std::string &message) { reports.push_back(message); });
    }

    // Must stay declared before the fake: members are built in declaration order, and the fake is
    // built from this file's context.
    TOpenFile file_;
    TBlock block_;

public:
    TFakeVideoDecoder fake;
    std::string folder;
    std::vector<std::string> reports;
};

TEST_F(VideoExport, UncompressedFramesReadBackExactlyThroughTheirPalettes)
{
    const TVideoExport::TResult result = Export("intro.avi");
    ASSERT_EQ(result.Segments, std::vector<std::string>{folder + "/intro.avi"});
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"intro.avi"});
    const TReadBackAVI avi = ReadBackAVI(folder + "/intro.avi");
    ASSERT_TRUE(avi.Opened);
    EXPECT_EQ(avi.VideoCodec, "rawvideo");
    EXPECT_EQ(avi.Width, 21);
    EXPECT_EQ(avi.Height, 7);
    EXPECT_EQ(avi.FramesPerSecond, 12);
    EXPECT_EQ(avi.VideoTitle, "Delvorin5 - game.lab 00 Video");
    EXPECT_FALSE(avi.HasAudio) << "a video without sound chunks has no audio stream";
    ASSERT_EQ(avi.Frames.size(), 5u);
    for (int32_t f = 0; f < 5; ++f)
        EXPECT_EQ(avi.Frames[size_t(f)], ExpectedRGB(fake, f)) << "frame " << f;
    // Checked after the exporter is gone: whatever was opened on the fake has to be closed again
    // by then.
    EXPECT_EQ(fake.OpenHandles, 0);
}

TEST_F(VideoExport, TheFileTakesTheModeTheUmaskLeaves)
{
    // The mask belongs to the whole process, so it is put back before the first assertion, which
    // may leave the test early. With 027, a file asked for with 0666 ends up as 0640: the group
    // loses writing, others lose everything.
    const mode_t saved = ::umask(027);
    const TVideoExport::TResult result = Export("modes.avi");
    ::umask(saved);
    ASSERT_EQ(result.Segments.size(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(result.Segments[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0640));
}

TEST_F(VideoExport, SoundBecomesA16BitPCMStreamInStepWithTheFrames)
{
    fake.SoundFrames = {1, 2, 4};
    Export("talk.avi");
    const TReadBackAVI avi = ReadBackAVI(folder + "/talk.avi");
    ASSERT_TRUE(avi.HasAudio);
    EXPECT_EQ(avi.AudioCodec, "pcm_s16le");
    EXPECT_EQ(avi.AudioChannels, 2);
    EXPECT_EQ(avi.AudioSampleRate, 22050);
    // Frames 0 and 3 have no sound and add nothing here, not even silence: three chunks of 1024
    // values make 3072, in frame order.
    std::vector<int16_t> expected;
    for (int32_t f : {1, 2, 4})
        for (int32_t i = 0; i < 1024; ++i)
            expected.push_back(TFakeVideoDecoder::SampleOf(f, i));
    EXPECT_EQ(avi.Samples, expected);
    EXPECT_EQ(avi.Frames.size(), 5u);
}

TEST_F(VideoExport, LossyEncodersGiveEveryFrameAtItsSize)
{
    if (!avcodec_find_encoder_by_name("mpeg4") || !avcodec_find_encoder_by_name("mp2"))
        GTEST_SKIP() << "FFmpeg has no mpeg4 or mp2 encoder here";
    // The default 21 x 7 picture is replaced by one whose sides are multiples of 16, the block
    // size of this codec. As the coding is lossy, the checks below cover codec, size and frame
    // count but no pixels.
    fake.Width = 64;
    fake.Height = 48;
    fake.FrameCount = 9;
    fake.SoundFrames = {0, 3};
    TVideoExportOptions options;
    options.Video = {true, "mpeg4", 4, 0, 7500};
    options.Audio = {"mp2", 3};
    Export("lossy.avi", options);
    const TReadBackAVI avi = ReadBackAVI(folder + "/lossy.avi");
    EXPECT_EQ(avi.VideoCodec, "mpeg4");
    EXPECT_EQ(avi.Width, 64);
    EXPECT_EQ(avi.Height, 48);
    EXPECT_EQ(avi.Frames.size(), 9u);
    EXPECT_EQ(avi.AudioCodec, "mp2");
}

TEST_F(VideoExport, LongVideosAreSplitIntoNumberedSegments)
{
    // Each stored frame is 64 x 7 bytes (rows padded to 64): 2.5 frames
    // per segment means three frames, the third reaching the limit.
    fake.FrameCount = 7;
    const int64_t frameBytes = AVIRowSize(21, 24) * 7;
    ASSERT_EQ(frameBytes, 448);
    TVideoExportOptions options;
    // Worked out from left to right this is 1120 bytes. Two frames hold 896 and stay below it, the
    // third brings 1344 and closes the segment, so seven frames fall into 3, 3 and 1.
    options.SegmentBytes = frameBytes * 5 / 2;
    const TVideoExport::TResult result = Export("intro.avi", options);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"intro.00.avi", "intro.01.avi", "intro.02.avi"}));
    EXPECT_EQ(result.Segments.size(), 3u);
    const size_t counts[] = {3, 3, 1};
    // Runs on across the segments, so a frame lost or repeated at a boundary would shift every
    // later comparison.
    int32_t f = 0;
    for (int k = 0; k < 3; ++k) {
        const TReadBackAVI avi = ReadBackAVI(folder + Format("/intro.%.2d.avi", {k}));
        EXPECT_EQ(avi.VideoTitle, Format("Delvorin5 - game.lab %.2d Video", {k}));
        ASSERT_EQ(avi.Frames.size(), counts[k]) << "segment " << k;
        for (const auto &frame : avi.Frames)
            EXPECT_EQ(frame, ExpectedRGB(fake, f++));
    }
}

TEST(AVISegmentNames, FollowTheChosenName)
{
    // Index 0 gives the plain chosen name; the .00 form is a separate function, for when a first
    // segment turns out to have followers. The rows also show that only the last extension is
    // replaced and that a dot in a folder name is no extension.
    struct {
        const char *Chosen;
        const char *First;
        const char *Second;
        const char *FirstOfSeveral;
    } cases[] = {
        {"/out/intro.avi", "/out/intro.avi", "/out/intro.01.avi", "/out/intro.00.avi"},
        {"/out/intro", "/out/intro.avi", "/out/intro.01.avi", "/out/intro.00.avi"},
        {"/out/take.final.avi", "/out/take.final.avi", "/out/take.final.01.avi", "/out/take.final.00.avi"},
        {"/my.dir/movie", "/my.dir/movie.avi", "/my.dir/movie.01.avi", "/my.dir/movie.00.avi"},
        {"clip.mp4", "clip.avi", "clip.01.avi", "clip.00.avi"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AVISegmentName(c.Chosen, 0), c.First);
        EXPECT_EQ(AVISegmentName(c.Chosen, 1), c.Second);
        EXPECT_EQ(AVIFirstOfSeveralName(c.Chosen), c.FirstOfSeveral);
    }
    EXPECT_EQ(AVISegmentName("/out/intro.avi", 12), "/out/intro.12.avi");
    // 321 pixels of 3 bytes are 963, rounded up to the next multiple of four.
    EXPECT_EQ(AVIRowSize(321, 24), 964);
    EXPECT_EQ(AVIRowSize(321, 24) * 200, 192800);
}

TEST_F(VideoExport, CancellingKeepsCompleteSegmentsAndRemovesTheOneBeingWritten)
{
    fake.FrameCount = 7;
    TVideoExportOptions options;
    // The second frame brings the segment to exactly 896 bytes, and reaching the limit is enough
    // to close it. Frames 0 to 3 thus fill two files, and stopping at frame 5 drops the third file
    // together with frame 4.
    options.SegmentBytes = 448 * 2;  // two frames a segment
    const TVideoExport::TResult result =
        Export("intro.avi", options, [](int32_t frame, int32_t) { return frame != 5; });
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"intro.00.avi", "intro.01.avi"}));
    EXPECT_EQ(ReadBackAVI(folder + "/intro.01.avi").Frames.size(), 2u);

    // Cancelled in the first segment: nothing at all.
    fs::remove_all(folder);
    fs::create_directories(folder);
    EXPECT_TRUE(Export("intro.avi", {}, [](int32_t frame, int32_t) { return frame < 3; }).Cancelled);
    EXPECT_TRUE(FilesIn(folder).empty());
    EXPECT_EQ(fake.OpenHandles, 0);
}

TEST_F(VideoExport, DamagedLaterFramesKeepThePreviousPicture)
{
    fake.FailingFrames = {2, 3};
    // Frame 4 comes as 25 x 5 while the video stays 21 x 7: four columns are cut off and two rows
    // are missing.
    fake.OtherSizes = {{4, {25, 5}}};
    Export("damaged.avi");
    EXPECT_EQ(reports, (std::vector<std::string>{"Frame 2 is damaged", "Frame 3 is damaged"}));
    const TReadBackAVI avi = ReadBackAVI(folder + "/damaged.avi");
    ASSERT_EQ(avi.Frames.size(), 5u);
    // Both damaged frames repeat frame 1 in its own colours, so the palette has to be kept along
    // with the pixels.
    EXPECT_EQ(avi.Frames[2], ExpectedRGB(fake, 1));
    EXPECT_EQ(avi.Frames[3], ExpectedRGB(fake, 1));
    // A frame of another size is drawn from the top left, cut and padded.
    const std::vector<uint8_t> &other = avi.Frames[4];
    TPaletteBuffer palette{};
    TFakeVideoDecoder::PaletteOf(4, palette);
    const uint8_t topLeft = TFakeVideoDecoder::PixelOf(4, 0);
    EXPECT_EQ(other[0], palette[3 * topLeft]);
    // The source's second row starts at pixel 25, its own width, but lands at byte 63 of the
    // output, whose rows are 21 pixels wide.
    const uint8_t secondRow = TFakeVideoDecoder::PixelOf(4, 25);
    EXPECT_EQ(other[21 * 3], palette[3 * secondRow]);
    EXPECT_EQ(std::vector<uint8_t>(other.end() - 21 * 3 * 2, other.end()), std::vector<uint8_t>(21 * 3 * 2, 0));
}

TEST_F(VideoExport, ADamagedFirstFrameOfASegmentKeepsTheLastPictureOfTheOneBefore)
{
    fake.FrameCount = 5;
    // Frame 2 opens the second segment, and the picture it has to repeat was written to the first
    // file. The last picture must therefore outlive the change of segment.
    fake.FailingFrames = {2};
    TVideoExportOptions options;
    options.SegmentBytes = 448 * 2;  // two frames a segment
    Export("intro.avi", options);
    EXPECT_EQ(reports, std::vector<std::string>{"Frame 2 is damaged"});
    const TReadBackAVI second = ReadBackAVI(folder + "/intro.01.avi");
    ASSERT_EQ(second.Frames.size(), 2u);
    EXPECT_EQ(second.Frames[0], ExpectedRGB(fake, 1));
    EXPECT_EQ(second.Frames[1], ExpectedRGB(fake, 3));
}

// Files may grow to 200 KB while the object lives (the signal of a write
// past it ignored).
class TFileSizeLimit {
public:
    // The signal is ignored before the limit is set, because its default action ends the process.
    // Once ignored, a write past the limit fails with EFBIG instead.
    TFileSizeLimit() : signal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered; the hard one stays, so the old value can be restored
        // without special rights.
        limit.rlim_cur = 200 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        // Undone in reverse order, so that the limit is never in force while the signal could end
        // the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    void (*signal_)(int);
    rlimit old_{};
};

// Writes frames of 9 KB until the writing fails: the error that ends it.
std::string WriteUntilItFails(const std::string &path, const std::string &shownName)
{
    TAVIStreamSettings settings;
    settings.Width = 64;
    settings.Height = 48;
    try {
        TAVIWriter writer(path, shownName, settings);
        for (int32_t frame = 0; frame < 100; ++frame) {
            const std::span<uint8_t> bits = writer.FrameBuffer();
            std::fill(bits.begin(), bits.end(), uint8_t(frame));
            writer.WriteFrame(frame);
        }
        // Inside the try block because buffered data may reach the disk only here, so a full disk
        // can show up this late.
        writer.Finish();
    } catch (const EViewerError &e) {
        return e.what();
    }
    return "";
}

TEST(AVIWriter, AFileThatTakesNoMoreFailsTheWriting)
{
    if (fs::exists("/dev/full")) {
        // Where the disk is found full depends on how far the writing got.
        const std::string message = WriteUntilItFails("/dev/full", "full.avi");
        const bool named = message == "Could not create AVI file \"full.avi\": No space left on device" ||
                           message.rfind("Error writing frame ", 0) == 0 ||
                           message == "Could not complete AVI file \"full.avi\": No space left on device";
        EXPECT_TRUE(named) << message;
    }
    // A file that stops after about 20 frames: the frame named is the one it
    // stopped at, however far the muxing had gone by then.
    std::string message;
    {
        // The limit holds for the whole process, so it lives just for this block and is lifted
        // before the checks below run.
        const TFileSizeLimit limit;
        message = WriteUntilItFails(ScratchFolder() + "/limited.avi", "limited.avi");
    }
    int frame = -1;
    unsigned code = 0;
    ASSERT_EQ(2, std::sscanf(message.c_str(), "Error writing frame %d: 0x%X", &frame, &code)) << message;
    // FFmpeg's error codes are negative errno values; the message prints them as unsigned
    // hexadecimal, hence the cast.
    EXPECT_EQ(uint32_t(AVERROR(EFBIG)), code);
    EXPECT_NE(std::string::npos, message.find(" (File too large)")) << message;
    // A frame is 64 x 48 x 3 = 9216 bytes, so 204800 bytes take about 22 of them. The range leaves
    // room for headers and buffering.
    EXPECT_GE(frame, 15);
    EXPECT_LE(frame, 25);
}

TEST_F(VideoExport, NothingToExportOrNowhereToWriteLeavesNoFile)
{
    // A damaged first frame has no earlier picture to stand in for it, so it ends the export
    // instead of being reported.
    fake.FailingFrames = {0};
    ExpectError<EDecoderError>([&] { Export("first.avi"); }, "Frame 0 is damaged");
    fake.FailingFrames = {};
    fake.FrameCount = 0;
    ExpectError<EDecoderError>([&] { Export("none.avi"); }, "Invalid index: 0");
    // Each setting is put back before the next case, so that every error comes from the one thing
    // under test.
    fake.FrameCount = 5;
    fake.BitsPerPixel = 32;
    ExpectError<EViewerError>([&] { Export("deep.avi"); }, "Unsupported bitdepth: 32");
    fake.BitsPerPixel = 8;
    EXPECT_TRUE(FilesIn(folder).empty());

    const std::string missing = folder + "/no/such/folder/x.avi";
    ExpectError<EViewerError>([&] { Export("no/such/folder/x.avi"); },
                              "Could not create AVI file \"" + missing + "\"");
    EXPECT_EQ(fake.OpenHandles, 0);
}

TEST_F(VideoExport, AnEncoderThatRefusesTheFramesLeavesNoFileAndKeepsAnOldOne)
{
    if (!avcodec_find_encoder_by_name("h261"))
        GTEST_SKIP() << "FFmpeg has no h261 encoder here";
    fixtures::WriteFile(folder + "/old.avi", Text("an older file"));
    TVideoExportOptions options;
    // The fake's picture is 21 x 7, so the encoder refuses it. The old file must not be touched
    // before that is known.
    options.Video = {true, "h261", 0, 0, -1};  // takes 176 x 144 and 352 x 288 only
    EXPECT_THROW(Export("old.avi", options), EViewerError);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"old.avi"});
    // The older text is 13 bytes long; another size would mean that the file had been emptied or
    // replaced.
    EXPECT_EQ(fs::file_size(folder + "/old.avi"), 13u);
    options.Video = {true, "no-such-encoder", 0, 0, -1};
    ExpectError<EViewerError>([&] { Export("x.avi", options); }, "No video encoder \"no-such-encoder\" for AVI files");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"old.avi"});
}

} // namespace
