// The frames of a video as a player shows them, however they are reached:
// against frames played in order by the decoder itself, with snapshots to go
// back to, within their memory budget, and past frames that fail.
#include "fakeVideoDecoder.h"
#include "smushTestSupport.h"
#include "uVideoFrames.h"


using namespace dectest;
namespace smush = fixtures::smush;

namespace {

// Options not set here keep the defaults of VideoOptions, so the tests below differ in codec and
// length alone.
smush::VideoOptions videoOf(smush::VideoCodec codec, int frames)
{
    smush::VideoOptions o;
    o.Codec = codec;
    o.FrameCount = frames;
    o.Palettes = true;  // palettes that change and fade; stored and fetched frames
    return o;
}

class VideoFramesAnyOrder : public testing::TestWithParam<TCodecCase> {};

} // namespace

TEST_P(VideoFramesAnyOrder, EveryFrameIsTheOnePlayedFromTheFirst)
{
    constexpr int kCount = 21;
    // One set of bytes feeds both the reference and the frames under test, so a difference can
    // come only from the way a frame was reached.
    const Bytes bytes = smush::Video(videoOf(GetParam().Codec, kCount));
    TSmushVideo reference("played.san", bytes);
    const std::vector<TSmushFrame> played = reference.All();
    ASSERT_TRUE(reference.File().Warnings().empty()) << reference.File().Warnings().front();

    TOpenFile file("reached.san", bytes);
    TCountingSMUSHDecoder decoder(file.Context());
    TVideoFrames frames(decoder, file.Path(), *file.Find("ANIM"));
    std::vector<int32_t> order;
    for (int32_t n = kCount - 1; n >= 0; --n)  // backwards from the end
        order.push_back(n);
    // The walk above ends at frame 0; from there come long and short jumps both ways, the same
    // frame twice (9, 9), a single step on (9 to 10) and frames on either side of 16.
    for (int32_t n : {7, 3, 20, 19, 9, 9, 10, 0, 17, 16, 15, 8, 1})
        order.push_back(n);
    for (int32_t n : order) {
        const TDecodedImage &screen = frames.PlayTo(n);
        // A wrong position ends the test, while a wrong picture lets the loop go on, so that one
        // run lists the frames that differ.
        ASSERT_EQ(n, frames.Shown());
        EXPECT_TRUE(screen.Pixels == played[size_t(n)].Pixels) << "frame " << n << ": pixels differ";
        EXPECT_TRUE(screen.Palette == played[size_t(n)].Palette) << "frame " << n << ": palettes differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoFramesAnyOrder,
                         testing::Values(TCodecCase{"Codec1", smush::VideoCodec::Codec1},
                                         TCodecCase{"Codec3", smush::VideoCodec::Codec3},
                                         TCodecCase{"Codec37", smush::VideoCodec::Codec37},
                                         TCodecCase{"Codec47", smush::VideoCodec::Codec47}),
                         CodecCaseName);

TEST(VideoFrames, GoingBackPlaysOnFromTheNearestSnapshot)
{
    constexpr int kCount = 40;
    TOpenFile file("back.san", smush::Video(videoOf(smush::VideoCodec::Codec47, kCount)));
    TCountingSMUSHDecoder decoder(file.Context());
    TVideoFrames frames(decoder, file.Path(), *file.Find("ANIM"));
    frames.PlayTo(kCount - 1);
    // Forty decodes for frames 0 to 39: taking snapshots on the way costs no second decode.
    EXPECT_EQ(kCount, decoder.Total()) << "each frame once on the way to the last";
    const int32_t spacing = frames.Snapshots().Spacing();
    // The table below relies on the first spacing, 8: snapshots then lie at 0, 8, 16, 24 and 32,
    // and going to 16 or 0 needs no decoding.
    ASSERT_EQ(TVideoSnapshots::kFirstSpacing, spacing);
    EXPECT_EQ(size_t(kCount / spacing), frames.Snapshots().Count());

    // Decoded is the distance from the nearest snapshot at or before To. For 38 that is 32, so
    // frames 33 to 38 are decoded: 38 % 8 = 6.
    struct {
        int32_t From, To, Decoded;
    } steps[] = {
        {39, 38, 38 % spacing}, {38, 20, 20 % spacing}, {20, 16, 0}, {16, 0, 0},
        {0, 5, 5},               // forward from the frame shown
        {5, 39, 39 % spacing},   // forward past a snapshot starts from it
    };
    for (const auto &step : steps) {
        ASSERT_EQ(step.From, frames.Shown());
        // Clearing the record makes Total count this step alone.
        decoder.Decoded.clear();
        frames.PlayTo(step.To);
        EXPECT_EQ(step.Decoded, decoder.Total()) << step.From << " to " << step.To;
    }
}

TEST(VideoFrames, SnapshotsStayWithinTheirBudget)
{
    struct TState : TVideoDecoderState {
        size_t Bytes() const override { return 1000; }
    };
    // The size of one snapshot is asked for, not taken as 1000, since it may count more than the
    // decoder's state.
    const size_t each = TVideoSnapshot{std::make_unique<TState>(), {}}.Bytes();
    TVideoSnapshots snapshots(10 * each);
    // At a spacing of 32, 400 frames would need 13 snapshots, over the budget of ten; at 64 they
    // need 7.
    for (int32_t frame = 0; frame < 400; ++frame)
        if (snapshots.Wants(frame))
            snapshots.Keep(frame, TVideoSnapshot{std::make_unique<TState>(), {}});
    EXPECT_LE(snapshots.Bytes(), 10 * each);
    EXPECT_EQ(64, snapshots.Spacing()) << "doubled from 8 until at most ten fit: 0, 64, ..., 384";
    EXPECT_EQ(7u, snapshots.Count());
    int32_t at = -1;
    // Frame 200 falls back to 3 * 64 = 192, frame 63 to 0, and nothing lies before frame 0.
    ASSERT_NE(nullptr, snapshots.Before(200, &at));
    EXPECT_EQ(192, at);
    ASSERT_NE(nullptr, snapshots.Before(63, &at));
    EXPECT_EQ(0, at);
    EXPECT_EQ(nullptr, snapshots.Before(-1, &at));
    EXPECT_FALSE(snapshots.Wants(192)) << "held already";
    EXPECT_FALSE(snapshots.Wants(200));
}

TEST(VideoFrames, FramesFailingOnTheWayAreReportedOnceAndPlayingGoesOn)
{
    TOpenFile file("fake.lab", fixtures::Text("video"));
    TFakeVideoDecoder fake(file.Context());  // keeps no state: going back opens the video again
    fake.FailingFrames = {2};
    TBlock block;
    TVideoFrames frames(fake, file.Path(), block);
    std::vector<std::pair<int32_t, std::string>> reports;
    frames.SetReport([&](int32_t n, const std::string &message) { reports.emplace_back(n, message); });

    auto expectFrame = [&](int32_t n) {
        const TDecodedImage &screen = frames.PlayTo(n);
        ASSERT_EQ(size_t(fake.Width * fake.Height), screen.Pixels.size());
        EXPECT_EQ(TFakeVideoDecoder::PixelOf(n, 5), screen.Pixels[5]) << "frame " << n;
    };
    // Going to 4 passes the damaged frame 2 and reports it; going back to 1 stops short of it;
    // going on to 3 passes it again without a second report.
    expectFrame(4);
    expectFrame(1);
    expectFrame(3);
    EXPECT_EQ(reports, (std::vector<std::pair<int32_t, std::string>>{{2, "Frame 2 is damaged"}}));
    EXPECT_EQ(1, fake.OpenHandles);

    // The frame asked for fails itself: raised, and the next plays on.
    ExpectError<EDecoderError>([&] { frames.PlayTo(2); }, "Frame 2 is damaged");
    // The failed frame still counts as the one shown, which lets frame 3 follow it.
    EXPECT_EQ(2, frames.Shown());
    expectFrame(3);
    ExpectError<EDecoderError>([&] { frames.PlayTo(5); }, "Invalid index: 5");
    ExpectError<EDecoderError>([&] { frames.PlayTo(-1); }, "Invalid frame index: -1 (Max: 5)");
    // A refused index leaves the position alone, and errors raised to the caller add no report.
    EXPECT_EQ(3, frames.Shown());
    EXPECT_EQ(1u, reports.size());
}
