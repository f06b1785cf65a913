// The video viewer on SMUSH videos written by the test encoder: the first
// frame on opening, every way of reaching a frame (track bar, keys, the step
// buttons, forwards and backwards) against the frames played in order,
// playing at the video's rate to the last frame without decoding any frame
// twice, and decoder errors.
#include "viewerTestSupport.h"

#include "decoderSMUSH.h"
#include "formVideoViewer.h"
#include "frameVideoViewer.h"
#include "scratchFolder.h"
#include "smushEncoder.h"
#include "smushTestSupport.h"
#include "uViewerMan.h"
#include "uVideoSnapshots.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <map>

using namespace viewertest;
namespace smush = fixtures::smush;

namespace {

class VideoViewer : public TGuiTest {
protected:
    // Opens the video file and shows its ANIM block.
    TfrmVideoViewer *show(const fixtures::Bytes &bytes)
    {
        // The order matters: the file must be on disk before it is opened, and the analysis must
        // have filled the root's children before the first one is taken.
        path = scratch.File("video.san");
        fixtures::WriteFile(path, bytes);
        files.OpenFile(path);
        analyzer.SetFile(path);
        analyzer.Analyze(nullptr, analyzer.RootBlock()->Children);
        anim = analyzer.RootBlock()->Children[0];
        handler = man.RegisterViewer(ViewerClassOf<TfrmVideoViewer>());
        man.ShowBlockWith(handler, &decoder, *anim, QString::fromStdString(path));
        // The cast is unchecked. It holds because this handler was registered for TfrmVideoViewer
        // just above.
        return static_cast<TfrmVideoViewer *>(man.GetViewerWindow(handler));
    }
    // Waits until the pane stops playing (at most a few seconds).
    static void waitForStop(TfrmeVideoViewer *frame)
    {
        // qWait() runs the event loop, which playback needs to move on; a plain sleep would block
        // it. After five seconds the function returns without a failure, so callers must check the
        // frame they expect.
        QElapsedTimer clock;
        clock.start();
        while (frame->IsPlaying() && clock.elapsed() < 5000)
            QTest::qWait(10);
    }

    // Later members use earlier ones, and destruction runs in reverse: man goes before the decoder
    // it shows blocks with, and the decoder before analyzer, files and log. Keep this order when
    // adding members.
    fixtures::ScratchFolder scratch;
    std::string path;
    TKeptLog log;
    TSCUMMFileHandler files;
    TAnalyzer analyzer{files, log.Log};
    dectest::TCountingSMUSHDecoder decoder{TDecoderContext{files, analyzer, log.Log}};
    TViewerMan man{Environment(log.Log)};
    TBlock *anim = nullptr;
    int handler = -1;
};

smush::VideoOptions options(int frames)
{
    smush::VideoOptions o;
    o.FrameCount = frames;
    o.Palettes = true;
    return o;
}

} // namespace

TEST_F(VideoViewer, OpensOnTheFirstFrameAndStepsWithTheTrackBar)
{
    TfrmVideoViewer *window = show(smush::Video(options(6)));
    TfrmeVideoViewer *frame = window->ActiveFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(0, frame->FrameShown());
    const QImage &bitmap = frame->Bitmap();
    ASSERT_EQ(QSize(320, 200), bitmap.size());
    EXPECT_EQ(QImage::Format_Indexed8, bitmap.format());
    const smush::Picture first = smush::MovingPicture(320, 200, 0);
    const fixtures::Bytes palette = smush::TestPalette(1);
    // The samples take the outer rows and columns as well as a point inside, where a wrong row
    // length or an offset by one would show.
    for (int y : {0, 57, 199})
        for (int x : {0, 123, 319}) {
            // Pixels are stored row by row: x = 123, y = 57 is at 57 * 320 + 123 = 18363. The
            // palette holds three bytes per colour, so index 5 uses bytes 15 to 17.
            const uint8_t index = first.Pixels[size_t(y * 320 + x)];
            EXPECT_EQ(index, bitmap.pixelIndex(x, y));
            EXPECT_EQ(qRgb(palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]), bitmap.pixel(x, y));
        }
    // Positions count from 0, so six frames end at 5.
    EXPECT_EQ(5, window->TrackPosition()->maximum());
    EXPECT_EQ(0, window->TrackPosition()->value());

    window->TrackPosition()->setValue(3);
    EXPECT_EQ(3, frame->FrameShown());
    EXPECT_EQ("3", window->EditPosition()->text());
    // Frame 0 was decoded on opening and frames 1 to 3 by the jump. A count of 2 for frame 0 would
    // mean the jump had started over.
    for (int n = 0; n <= 3; ++n)
        EXPECT_EQ(1, decoder.Decoded[n]) << "a jump forwards plays each frame on the way once: " << n;
}

// The pixels of the shown picture through its colour table, against a frame
// played in order by the decoder itself.
static void expectPlayedFrame(const QImage &bitmap, const dectest::TSmushFrame &played, int n)
{
    // This assertion leaves only the helper; the calling test carries on.
    ASSERT_EQ(QImage::Format_Indexed8, bitmap.format());
    // One flag for the whole picture gives a single failure message, where an EXPECT per pixel
    // could print 64000 of them for a 320 x 200 frame.
    bool same = true;
    for (int y = 0; y < bitmap.height() && same; ++y)
        for (int x = 0; x < bitmap.width() && same; ++x) {
            const uint8_t index = played.Pixels[size_t(y * bitmap.width() + x)];
            const QRgb colour = qRgb(played.Palette[3 * index], played.Palette[3 * index + 1], played.Palette[3 * index + 2]);
            same = bitmap.pixelIndex(x, y) == index && bitmap.pixel(x, y) == colour;
        }
    EXPECT_TRUE(same) << "frame " << n << " differs from the frame played in order";
}

TEST_F(VideoViewer, EveryWayOfReachingAFrameShowsItAsPlayedFromTheFirst)
{
    // Codec 1 draws only what changed since the frame before.
    smush::VideoOptions o = options(20);
    o.Codec = smush::VideoCodec::Codec1;
    const fixtures::Bytes bytes = smush::Video(o);
    // The reference plays the same bytes through a separate object, so the viewer's jumps cannot
    // affect the expected pictures.
    dectest::TSmushVideo reference("played.san", bytes);
    const std::vector<dectest::TSmushFrame> played = reference.All();
    TfrmVideoViewer *window = show(bytes);
    TfrmeVideoViewer *frame = window->ActiveFrame();
    ASSERT_NE(nullptr, frame);
    QSlider *track = window->TrackPosition();
    auto expectShown = [&](int n, const char *how) {
        // The trace adds the way the frame was reached to each failure inside this lambda,
        // including those from expectPlayedFrame, as many calls share these lines.
        SCOPED_TRACE(how);
        ASSERT_EQ(n, frame->FrameShown());
        EXPECT_EQ(n, track->value());
        EXPECT_EQ(QString::number(n), window->EditPosition()->text());
        expectPlayedFrame(frame->Bitmap(), played[size_t(n)], n);
    };

    QTest::keyClick(track, Qt::Key_End);
    expectShown(19, "End");
    EXPECT_FALSE(window->NextButton()->isEnabled());
    EXPECT_FALSE(window->LastButton()->isEnabled());
    for (int n = 18; n >= 15; --n) {
        QTest::keyClick(track, Qt::Key_Left);
        expectShown(n, "left arrow");
    }
    for (int n = 14; n >= 10; --n) {
        QTest::mouseClick(window->PreviousButton(), Qt::LeftButton);
        expectShown(n, "previous frame");
    }
    QTest::mouseClick(window->LastButton(), Qt::LeftButton);
    expectShown(19, "last frame");
    // Clearing the counts here limits Total() to the jump from 19 back to 13. Played from the
    // first frame, that jump would cost 14 decodes, 0 to 13.
    decoder.Decoded.clear();
    track->setValue(13);
    expectShown(13, "track bar backwards");
    EXPECT_LT(decoder.Total(), TVideoSnapshots::kFirstSpacing) << "a jump back plays on from a snapshot, not from the first frame";
    QTest::keyClick(track, Qt::Key_Right);
    expectShown(14, "right arrow");
    QTest::mouseClick(window->NextButton(), Qt::LeftButton);
    expectShown(15, "next frame");
    QTest::keyClick(track, Qt::Key_Home);
    expectShown(0, "Home");
    EXPECT_FALSE(window->FirstButton()->isEnabled());
    EXPECT_FALSE(window->PreviousButton()->isEnabled());
    // The track bar already stands at its start, so this press must leave frame, position and text
    // as they are.
    QTest::keyClick(track, Qt::Key_Home);
    expectShown(0, "Home again");
    // Leaving frame 0 first is necessary: there the button is disabled, and a click on it would do
    // nothing.
    track->setValue(7);
    QTest::mouseClick(window->FirstButton(), Qt::LeftButton);
    expectShown(0, "first frame");
}

TEST_F(VideoViewer, PlaysAtTheVideosRateToTheLastFrameDecodingEachOnce)
{
    TfrmVideoViewer *window = show(smush::Video(options(8)));
    TfrmeVideoViewer *frame = window->ActiveFrame();
    ASSERT_NE(nullptr, frame);
    // The division is between integers: 1000 / 12 gives 83 ms.
    EXPECT_EQ(1000 / 12, frame->PlaybackInterval());

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window->PlayButton(), Qt::LeftButton);
    EXPECT_TRUE(frame->IsPlaying());
    EXPECT_EQ("Pause", window->PlayButton()->text());
    waitForStop(frame);
    // Frame 0 is already on screen, so eight frames need seven intervals: 7 * 83 = 581 ms, less 20
    // ms for timers that fire early. There is no upper limit, since a busy machine may take
    // longer.
    EXPECT_GE(clock.elapsed(), 7 * (1000 / 12) - 20) << "seven frames at 12 a second";
    EXPECT_EQ(7, frame->FrameShown());
    EXPECT_EQ(7, window->TrackPosition()->value());
    EXPECT_EQ("Play", window->PlayButton()->text());
    // The counts run from the opening of the video, so frame 0 must not be decoded again when
    // playing starts.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(1, decoder.Decoded[n]) << "frame " << n;

    // From the last frame, playing starts again at the first; pausing stops.
    QTest::mouseClick(window->PlayButton(), Qt::LeftButton);
    EXPECT_EQ(0, frame->FrameShown());
    QTest::mouseClick(window->PlayButton(), Qt::LeftButton);
    EXPECT_FALSE(frame->IsPlaying());
    const int paused = frame->FrameShown();
    // 200 ms spans more than two intervals of 83 ms, so a timer still running would have changed
    // the frame.
    QTest::qWait(200);
    EXPECT_EQ(paused, frame->FrameShown());
}

TEST_F(VideoViewer, DecoderErrorsAreLoggedAndTheVideoStaysOpen)
{
    const smush::Picture picture = smush::MovingPicture(320, 200, 0);
    smush::Codec47Header raw;
    // Frame 0 carries a full picture, frame 1 an object with a codec number the decoder rejects,
    // and frames 2 and 3 are empty. The header's count of 4 has to match the list.
    const fixtures::Bytes bytes = smush::Animation(
        smush::AnimHeader(4, smush::TestPalette(1)),
        {smush::Frame({smush::FrameObject(47, 320, 200, smush::Codec47Data(raw, picture.Pixels))}),
         smush::Frame({smush::FrameObject(9, 320, 200, {})}), smush::Frame({}), smush::Frame({})});
    TfrmVideoViewer *window = show(bytes);
    TfrmeVideoViewer *frame = window->ActiveFrame();
    ASSERT_NE(nullptr, frame);
    // This is a copy. QImage detaches shared data on writing, so it keeps the first picture
    // whatever the pane draws later.
    const QImage first = frame->Bitmap();
    QTest::mouseClick(window->PlayButton(), Qt::LeftButton);
    waitForStop(frame);
    // Playing goes on past the frame that fails; the picture before it stays.
    EXPECT_EQ(3, frame->FrameShown());
    // The empty frames 2 and 3 draw nothing, so after the failure the picture is still that of
    // frame 0.
    EXPECT_EQ(first, frame->Bitmap());
    EXPECT_EQ(1, man.GetViewerWindow(handler)->PaneCount());
    // Reached again, on the way or by itself, it is not reported again.
    window->TrackPosition()->setValue(2);
    EXPECT_EQ(2, frame->FrameShown());
    QTest::mouseClick(window->PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(1, frame->FrameShown());
    // The complete list is compared at the very end, after playing, jumping and stepping back, so
    // a second report from any of them would fail the test.
    EXPECT_EQ(std::vector<std::string>{"[Video Viewer] Frame 1: Unknown SMUSH Codec 9"}, log.Errors());
}

TEST_F(VideoViewer, AVideoWithoutFramesOpensAnEmptyPane)
{
    TfrmVideoViewer *window = show(smush::Animation(smush::AnimHeader(0, smush::TestPalette(1)), {}));
    ASSERT_NE(nullptr, window->ActiveFrame());
    // The last position is the frame count less one, here 0 - 1. Qt keeps a slider's minimum at or
    // below its maximum, so the minimum is not 0 either.
    EXPECT_EQ(-1, window->TrackPosition()->maximum());
    EXPECT_EQ(-1, window->ActiveFrame()->FrameShown());
    EXPECT_FALSE(window->PlayButton()->isEnabled());
    // The element type is spelled out because a slider and buttons have different pointer types,
    // from which the compiler could not deduce a common one.
    for (QWidget *control : std::initializer_list<QWidget *>{window->TrackPosition(), window->FirstButton(),
                                                             window->PreviousButton(), window->NextButton(),
                                                             window->LastButton()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // With a range ending at -1, a Home key that got through would ask for frame -1; the position
    // field must stay blank.
    QTest::keyClick(window->TrackPosition(), Qt::Key_Home);
    EXPECT_EQ("", window->EditPosition()->text()) << "no frame -1";
}
