// The tracks ("PSAD") and iMUSE streams ("IACT") of SMUSH videos, mixed:
// volume and pan set each side as the engine's mixer does, the tracks'
// programs choose what plays at what rate, streams play as their chunks
// arrive, all at the video's pace and into its AVI's sound.
#include "smushSoundSupport.h"

using namespace dectest;
using namespace soundfix;
using namespace soundtest;

namespace {

// Shares of full scale (of 127) of the engine's sixteen volume steps.
constexpr int32_t kFull = 127, kCentre = 87;

std::vector<int16_t> leftOf(const TDecodedSound &sound)
{
    std::vector<int16_t> out;
    // Samples are interleaved, left first. Stopping at i + 1 keeps an unpaired last sample out.
    for (size_t i = 0; i + 1 < sound.Samples.size(); i += 2)
        out.push_back(sound.Samples[i]);
    return out;
}

std::vector<int16_t> rightOf(const TDecodedSound &sound)
{
    std::vector<int16_t> out;
    for (size_t i = 1; i < sound.Samples.size(); i += 2)
        out.push_back(sound.Samples[i]);
    return out;
}

int16_t scaled(int32_t value, int32_t share)
{
    // The product is made in 32 bits and the division cuts towards zero: 16384 at the centre's 87
    // is 1425408 / 127, which gives 11223. Expected values have to be rounded the same way as the
    // mix.
    return int16_t(value * share / 127);
}

struct TLevelCase {
    const char *Name;
    uint8_t Volume;
    int8_t Pan;
    int32_t Left, Right;  // the engine's shares of full scale
};

void PrintTo(const TLevelCase &c, std::ostream *out)
{
    *out << c.Name;
}

class SMUSHTrackLevels : public testing::TestWithParam<TLevelCase> {};

} // namespace

// All samples are equal, so each side must be one value repeated 100 times, and a level that
// changed midway would show.
TEST_P(SMUSHTrackLevels, VolumeAndPanSetEachSideAsTheEnginesMixerDoes)
{
    const TLevelCase &c = GetParam();
    const Bytes samples(100, 0xC0);  // 64 above the middle: 16384
    TOpenFile file("levels.san", VideoOfFrames({{TrackChunk(1, 0, c.Volume, c.Pan, Saud(SaudPlay(0, 100), samples))}}));
    const TDecodedSound sound = SoundOf(file);
    ASSERT_EQ(sound.FrameCount(), 100);
    EXPECT_EQ(leftOf(sound), std::vector<int16_t>(100, scaled(16384, c.Left)));
    EXPECT_EQ(rightOf(sound), std::vector<int16_t>(100, scaled(16384, c.Right)));
}

// A centred track gets 87 on each side, more than half of 127, while a fully panned one gets 127
// on one side and nothing on the other. HalfRight shows the steps between: 16384 becomes 5031 on
// the left and 15351 on the right.
INSTANTIATE_TEST_SUITE_P(Levels, SMUSHTrackLevels,
                         testing::Values(TLevelCase{"FullCentred", 127, 0, kCentre, kCentre},
                                         TLevelCase{"FullRight", 127, 127, 0, kFull},
                                         TLevelCase{"FullLeft", 127, -127, kFull, 0},
                                         TLevelCase{"HalfRight", 127, 64, 39, 119},
                                         TLevelCase{"HalfVolume", 64, 0, 47, 47},
                                         TLevelCase{"Quiet", 8, 0, 7, 7},
                                         TLevelCase{"Silent", 0, 0, 0, 0},
                                         // Pan -128 is no pan: the track keeps the centre.
                                         TLevelCase{"NoPan", 127, -128, kCentre, kCentre}),
                         [](const testing::TestParamInfo<TLevelCase> &info) { return std::string(info.param.Name); });

TEST(SMUSHTracks, TracksAreMixedAtTheVideosPaceWithTheLevelsTheyHaveThenAndGoIntoTheAVI)
{
    // Track 1: 3000 samples of +16 over two frames, its second chunk
    // halving the volume; track 2: 1000 samples of -16 in the first frame.
    TOpenFile file("tracks.san",
                   VideoOfFrames({{TrackChunk(1, 0, 127, 0, Saud(SaudPlay(0, 3000), Bytes(2000, 0x90), 3000)),
                                   TrackChunk(2, 0, 127, 0, Saud(SaudPlay(0, 1000), Bytes(1000, 0x70)))},
                                  {TrackChunk(1, 1, 64, 0, Bytes(1000, 0x90))},
                                  {}}));
    const TDecodedSound sound = SoundOf(file);
    EXPECT_EQ(sound.SampleRate, 22050);
    // Track 1 announces 3000 bytes, of which 2000 come in its first chunk and 1000 in its second.
    // The longest track sets the length, and the empty third frame adds nothing.
    ASSERT_EQ(sound.FrameCount(), 3000);
    // The bytes 0x90 and 0x70 lie 16 above and below the middle, so they are 4096 and -4096 and
    // add up to zero at equal levels.
    EXPECT_EQ(sound.Samples[0], 0) << "the two tracks cancel";
    // Frame 0 hands on 1837 sample frames (22050 / 12) at full volume, frame
    // 1 the 1163 left at half.
    EXPECT_EQ(sound.Samples[2 * 1000], scaled(4096, kCentre));
    // This is the right side of the last sample frame that video frame 0 hands on; frame 1000
    // above is already past the end of track 2.
    EXPECT_EQ(sound.Samples[2 * 1836 + 1], scaled(4096, kCentre));
    // The first chunk held 2000 samples, so this one came with the full volume and yet plays at
    // the half: levels count when a sample is mixed, not when it arrives. 4096 becomes 1515 and
    // not 2805.
    EXPECT_EQ(sound.Samples[2 * 1837], scaled(4096, 47));
    EXPECT_EQ(sound.Samples, AVISound(file));
}

TEST(SMUSHTracks, TheLastFrameThereIsHandsOnTheRestWhenTheHeaderAnnouncesMore)
{
    // All 5000 samples come with the first frame, so after two frames' share 1325 are still
    // waiting. The end has to be found from the frames that are there, or these would be lost.
    Bytes video = VideoOfFrames({{TrackChunk(1, 0, 127, 0, Saud(SaudPlay(0, 5000), Bytes(5000, 0x90)))}, {}});
    video[18] = 5;  // the header's frame count: five, of the two there are
    TOpenFile file("short.san", video);
    // Two frames' share is 3675 sample frames; the rest comes with the last.
    EXPECT_EQ(SoundOf(file).FrameCount(), 5000);
}

namespace {

// Left has a default so that the cases panned fully right can leave it out.
struct TProgramCase {
    const char *Name;
    Bytes Program;
    std::vector<int16_t> Right;  // of samples 4096, 8192, 12288, 16384 panned right
    std::vector<int16_t> Left = {};  // none: silent
};

void PrintTo(const TProgramCase &c, std::ostream *out)
{
    *out << c.Name;
}

class SMUSHTrackPrograms : public testing::TestWithParam<TProgramCase> {};

// Jumps by distance when the value is set; value 0 always jumps.
Bytes jumpAlways(int16_t distance)
{
    // Code, length, distance and the two zero bytes make six bytes. The distance counts from the
    // start of the jump itself, and the cast keeps the two's complement bits of a negative one:
    // -10 is written as FFF6.
    return SaudOp(2, Concat({U16BE(uint16_t(distance)), Bytes{0, 0}}));
}

Bytes setValue(uint8_t id, uint8_t value)
{
    // Two of the ids used below change the levels: 254 sets the volume and 253 the pan, read as a
    // signed byte, so 192 is -64. Id 7 just holds a number to compare. The instruction takes four
    // bytes.
    return SaudOp(3, Bytes{id, value});
}

// Plays length bytes from offset in slices, then jumps by distance.
Bytes playSliced(uint32_t offset, uint32_t length, uint32_t slice, int16_t distance)
{
    // The instruction takes 20 bytes. It plays one slice each time it is reached and goes on to
    // the next instruction; the distance, counted from its own start, is taken once the whole
    // length has played.
    return SaudOp(7, Concat({U32BE(offset), U32BE(length), U32BE(22050), U32BE(slice), U16BE(uint16_t(distance))}));
}

} // namespace

TEST_P(SMUSHTrackPrograms, ProgramsChooseTheStretchesTheirRateAndLevels)
{
    const TProgramCase &c = GetParam();
    // Panned fully right, the track plays at 127 of 127 there, so the right side shows the bytes
    // unscaled: 0x90 is 4096, 0xA0 is 8192, 0xB0 is 12288 and 0xC0 is 16384.
    TOpenFile file("program.san", VideoOfFrames({{TrackChunk(1, 0, 127, 127, Saud(c.Program, {0x90, 0xA0, 0xB0, 0xC0}))}}));
    const TDecodedSound sound = SoundOf(file);
    EXPECT_EQ(rightOf(sound), c.Right);
    // An empty Left stands for silence of the same length as the right side, not for a missing
    // side.
    EXPECT_EQ(leftOf(sound), c.Left.empty() ? std::vector<int16_t>(c.Right.size(), 0) : c.Left);
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();
}

// Slices plays three samples, jumps back 20 bytes, plays the fourth and leaves by 26, past the 20
// and 6 bytes of both instructions. In ComparedValue the compare at 4 jumps 16 to 20, over the
// ten-byte play of sample 0. HalfRate ends in 12288 twice, as the last sample of a stretch has no
// next one to move towards. An empty program plays all the samples.
INSTANTIATE_TEST_SUITE_P(
    Programs, SMUSHTrackPrograms,
    testing::Values(TProgramCase{"Whole", {}, {4096, 8192, 12288, 16384}},
                    TProgramCase{"Stretch", SaudPlay(1, 2), {8192, 12288}},
                    TProgramCase{"StretchPastTheSamples", SaudPlay(2, 100), {12288, 16384}},
                    // At half the mix rate every sample plays twice, the
                    // second time halfway to the next.
                    TProgramCase{"HalfRate", SaudPlay(0, 3, 11025), {4096, 6144, 8192, 10240, 12288, 12288}},
                    TProgramCase{"DoubleRate", SaudPlay(0, 4, 44100), {4096, 12288}},
                    TProgramCase{"Slices", Concat({playSliced(0, 4, 3, 26), jumpAlways(-20)}), {4096, 8192, 12288, 16384}},
                    TProgramCase{"Volume", Concat({setValue(254, 64), SaudPlay(0, 1)}), {scaled(4096, 71)}},
                    // Pan -64: place 4 of 8 to the left.
                    TProgramCase{"Pan", Concat({setValue(253, 192), SaudPlay(0, 1)}), {scaled(4096, 47)}, {scaled(4096, 119)}},
                    TProgramCase{"ComparedValue",
                                 Concat({setValue(7, 3), SaudOp(10, Concat({U16BE(16), Bytes{7, 3}})), SaudPlay(0, 1),
                                         SaudPlay(3, 1)}),
                                 {16384}},
                    TProgramCase{"Stop", Concat({SaudPlay(0, 1), SaudOp(5, {}), SaudPlay(1, 1)}), {4096}}),
    [](const testing::TestParamInfo<TProgramCase> &info) { return std::string(info.param.Name); });

TEST(SMUSHTracks, ARateInTheTracksHeaderIsTheRateOfItsPlainStretches)
{
    // The SHDR chunk holds just the rate. The stretch names none of its own, so it takes 11025,
    // half the mix rate.
    const Bytes body = Concat({fixtures::ChunkContents("SHDR", U32LE(11025)), fixtures::ChunkContents("STRK", SaudPlay(0, 2)),
                               fixtures::ChunkContents("SDAT", {0x90, 0xA0})});
    // The size counts the chunks inside and leaves out the eight bytes of tag and size.
    const Bytes saud = Concat({Text("SAUD"), U32BE(uint32_t(body.size())), body});
    TOpenFile file("rate.san", VideoOfFrames({{TrackChunk(1, 0, 127, 127, saud)}}));
    // Each sample plays twice, with 6144 halfway between 4096 and 8192; the last one is repeated
    // unchanged.
    EXPECT_EQ(rightOf(SoundOf(file)), (std::vector<int16_t>{4096, 6144, 8192, 8192}));
}

TEST(SMUSHTracks, AProgramThatRepeatsPlaysUntilTheVideoEndsAndItsSamplesOnceMore)
{
    // The stretch takes ten bytes, so a jump of -10 from the start of the jump lands on it again,
    // without end.
    const Bytes program = Concat({SaudPlay(0, 2), jumpAlways(-10)});
    TOpenFile file("loop.san", VideoOfFrames({{TrackChunk(1, 0, 127, 127, Saud(program, {0x90, 0xA0}))}, {}}));
    const TDecodedSound sound = SoundOf(file);
    // Two frames' share (3675 frames), then what the samples make once, and
    // a frame to spare.
    const std::vector<int16_t> right = rightOf(sound);
    // The share is worked out over both frames, 2 * 1837.5 = 3675; cutting each frame's share by
    // itself would give 3674. The program never ends, so without a limit the last frame could not
    // hand on "the rest".
    ASSERT_EQ(right.size(), 3675u + 2 + 2);
    // The samples must alternate without a gap, also where one video frame's share ends and the
    // next begins. ASSERT stops at the first wrong index instead of reporting thousands.
    for (size_t i = 0; i < right.size(); ++i)
        ASSERT_EQ(right[i], i % 2 == 0 ? 4096 : 8192) << i;
}

TEST(SMUSHTracks, DamagedTracksAreWarnedOfAndPlayWhatTheyHold)
{
    // Frames is what still plays in spite of the damage. A null Warning leaves the warnings
    // unchecked.
    struct TCase {
        const char *Name;
        Bytes Chunk;
        int64_t Frames;
        const char *Warning;
    };
    // The jump of 0 lands on itself, so the decoder has to notice that nothing was played, or it
    // would never return. The cut instruction announces eight bytes and has two.
    const TCase cases[] = {
        {"unknown instruction", TrackChunk(1, 0, 127, 0, Saud(SaudOp(0x20, {}), Bytes(10, 0x90))), 0,
         "program stops at 0: an instruction of an unknown code"},
        {"jump out", TrackChunk(1, 0, 127, 0, Saud(jumpAlways(-100), Bytes(10, 0x90))), 0,
         "a jump leads out of the program"},
        {"loop playing nothing", TrackChunk(1, 0, 127, 0, Saud(jumpAlways(0), Bytes(10, 0x90))), 0,
         "it loops without playing"},
        {"cut instruction", TrackChunk(1, 0, 127, 0, Saud(Bytes{1, 8, 0, 0}, Bytes(10, 0x90))), 0,
         "an instruction is cut short"},
        {"no SAUD", TrackChunk(1, 0, 127, 0, fixtures::ChunkContents("SDAT", Bytes(10, 0x90))), 0,
         "begins with \"SDAT\", not \"SAUD\""},
        // Announced 5000 bytes, 10 came: those play.
        {"samples cut short", TrackChunk(1, 0, 127, 0, Saud(SaudPlay(0, 5000), Bytes(10, 0x90), 5000)), 10, nullptr},
    };
    for (const TCase &c : cases) {
        // The empty second frame shows that a stopped track does not start again or warn its way
        // into further sound.
        TOpenFile file("damaged.san", VideoOfFrames({{c.Chunk}, {}}));
        const TDecodedSound sound = SoundOf(file);
        EXPECT_EQ(sound.FrameCount(), c.Frames) << c.Name;
        if (c.Warning) {
            ASSERT_FALSE(file.Warnings().empty()) << c.Name;
            EXPECT_NE(file.Warnings().front().find(c.Warning), std::string::npos) << file.Warnings().front();
        }
    }
}

TEST(SMUSHTracks, TrackFieldsGivenAsBigEndianNumbersKeepTheLevelsAsTheyAre)
{
    const Bytes saud = Saud(SaudPlay(0, 3), {0x90, 0x90, 0x90});
    // Three 32-bit numbers are followed at once by the SAUD data, so the chunk gives neither
    // volume nor pan.
    const Bytes chunk = fixtures::ChunkContents("PSAD", Concat({U32BE(4), U32BE(0), U32BE(1), saud}));
    TOpenFile file("big.san", VideoOfFrames({{chunk}}));
    const TDecodedSound sound = SoundOf(file);
    // The levels expected are those of full volume in the centre: 4096 at 87 gives 2805 on each
    // side.
    EXPECT_EQ(leftOf(sound), std::vector<int16_t>(3, scaled(4096, kCentre)));
    EXPECT_EQ(rightOf(sound), leftOf(sound));
}

// ---- iMUSE streams -----------------------------------------------------------------

namespace {

// User is the number in the stream's chunks from which the mixer takes the volume; Share is what
// must come of it.
struct TStreamCase {
    const char *Name;
    int Bits, Rate, Channels;
    uint16_t User;
    int32_t Share;  // of each side, of 127
};

void PrintTo(const TStreamCase &c, std::ostream *out)
{
    *out << c.Name;
}

class SMUSHStreams : public testing::TestWithParam<TStreamCase> {};

// What the mix makes of a stream's samples: at half the mix rate each
// frame twice, the second halfway to the next; each side scaled.
std::vector<int16_t> mixed(const std::vector<int16_t> &samples, int channels, int rate, int32_t share)
{
    std::vector<int16_t> out;
    // A frame is one sample for each channel, so stereo data has half as many frames as samples.
    const size_t frames = samples.size() / size_t(channels);
    // A mono stream gives its one sample to both sides, whichever is asked for.
    auto side = [&](size_t frame, int c) { return int32_t(samples[frame * size_t(channels) + size_t(channels == 2 ? c : 0)]); };
    for (size_t f = 0; f < frames; ++f)
        for (int copy = 0; copy < (rate == 22050 ? 1 : 2); ++copy)
            for (int c = 0; c < 2; ++c) {
                int32_t v = side(f, c);
                // The last frame has no next one, so its copy stays the same. The halfway value is
                // made before scaling; the other order could cut a different fraction and be off
                // by one.
                if (copy == 1 && f + 1 < frames)
                    v += (side(f + 1, c) - v) / 2;
                out.push_back(scaled(v, share));
            }
    return out;
}

} // namespace

TEST_P(SMUSHStreams, IMUSEStreamsOfIACTChunksPlayAsTheirChunksArrive)
{
    const TStreamCase &c = GetParam();
    std::vector<int16_t> samples = Sine(1200, 37);
    // The samples are first brought to what the stream's bits can hold, so the expected mix is
    // made from values that survive packing and the comparison can be exact.
    for (int16_t &s : samples)
        s = Quantized(s, c.Bits);
    const Bytes data = c.Bits == 8 ? Unsigned8(samples) : c.Bits == 12 ? Packed12(samples) : Signed16(samples, true);
    const Bytes stream = ImuseFile(c.Bits, c.Rate, c.Channels, data);
    // Cut inside the map, then inside a sample.
    const size_t cuts[] = {0, 30, 1001, stream.size()};
    std::vector<std::vector<Bytes>> frames;
    // Four cut points make three chunks, one to a video frame, numbered from 0. A map or sample
    // split between two chunks has to be put together again before it is read.
    for (size_t i = 0; i + 1 < std::size(cuts); ++i)
        frames.push_back({StreamChunk(c.User, 3, uint16_t(i), Bytes(stream.begin() + std::ptrdiff_t(cuts[i]),
                                                                    stream.begin() + std::ptrdiff_t(cuts[i + 1])))});
    TOpenFile file("stream.san", VideoOfFrames(frames));
    const TDecodedSound sound = SoundOf(file);
    // No gap or doubled sample may show where the chunks meet, nor where one video frame follows
    // another.
    EXPECT_EQ(sound.Samples, mixed(samples, c.Channels, c.Rate, c.Share));
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();
}

// At share 127 the 16-bit stereo samples must come back unchanged. The mono streams reach both
// sides at the same smaller share, and the last case also needs each frame twice.
INSTANTIATE_TEST_SUITE_P(Formats, SMUSHStreams,
                         testing::Values(TStreamCase{"Speech16BitStereo", 16, 22050, 2, 1, kFull},
                                         TStreamCase{"Music8BitMono", 8, 22050, 1, 2, kCentre},
                                         // User 150: volume 100, its step 13 (of 103), centred 9 (71).
                                         TStreamCase{"Quieter12BitMonoAtHalfRate", 12, 11025, 1, 150, 71}),
                         [](const testing::TestParamInfo<TStreamCase> &info) { return std::string(info.param.Name); });

TEST(SMUSHStreams, StreamsAndTracksMixIntoTheAVIAndTheGamesOwnIACTDataIsPassedOver)
{
    // 3000 samples in two channels are 1500 frames, which is the length asserted below.
    const std::vector<int16_t> samples = Sine(3000, 50, 8000);
    const Bytes stream = ImuseFile(16, 22050, 2, Signed16(samples, true));
    // This IACT chunk carries no stream data. It comes first in each video frame, so taking it for
    // a stream would disturb the sound or raise a warning.
    const Bytes insane = fixtures::ChunkContents("IACT", Concat({U16LE(6), U16LE(38), Bytes(30, 9)}));
    TOpenFile file("both.san",
                   VideoOfFrames({{insane, StreamChunk(3, 1, 0, Bytes(stream.begin(), stream.begin() + 5000)),
                                   TrackChunk(1, 0, 127, 127, Saud(SaudPlay(0, 500), Bytes(500, 0x90)))},
                                  {insane, StreamChunk(3, 1, 1, Bytes(stream.begin() + 5000, stream.end()))}}));
    const TDecodedSound sound = SoundOf(file);
    // The first chunk holds fewer than 1250 frames, short of the 1837 that the first video frame
    // could hand on. The total of 1500 shows that the shortfall is not filled with silence.
    ASSERT_EQ(sound.FrameCount(), 1500);
    EXPECT_EQ(sound.Samples[0], samples[0]);
    // The left side above has the stream alone, the right side the stream plus the track's 4096.
    EXPECT_EQ(sound.Samples[1], samples[1] + 4096) << "the track is panned right";
    // The track has only 500 samples, so by frame 600 the stream plays alone again.
    EXPECT_EQ(sound.Samples[2 * 600 + 1], samples[2 * 600 + 1]);
    // Tracks and streams must also reach the AVI export in the same mix.
    EXPECT_EQ(sound.Samples, AVISound(file));
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();
}

TEST(SMUSHStreams, AStreamOfAFormatNotPlayedIsWarnedOf)
{
    // The stream is well formed except for its 24 bits a sample, so the warning can only be about
    // the format.
    const Bytes stream = ImuseFile(24, 22050, 1, Bytes(30, 0));
    TOpenFile file("bits.san", VideoOfFrames({{StreamChunk(1, 1, 0, stream)}}));
    const TDecodedSound sound = SoundOf(file);
    // The stream adds no frames at all, not even silent ones.
    EXPECT_EQ(sound.FrameCount(), 0);
    ASSERT_FALSE(file.Warnings().empty());
    EXPECT_NE(file.Warnings().front().find("24 bits a sample are not supported; it is left silent"), std::string::npos)
        << file.Warnings().front();
}
