// The SMUSH decoder's own rules: glyphs, frames reached in order and by
// jumping, skipped frame objects, palettes, sound, errors and damaged files,
// and what it reads where other decoders of the format read otherwise.
#include "smushTestSupport.h"
#include "uSMUSHGlyphs.h"

#include <gtest/gtest.h>

using namespace dectest;
namespace smush = fixtures::smush;

namespace {

// Builds small ANIM files in memory, plays them through the decoder and checks pixels, palettes,
// samples and messages. Most videos come from video(), which puts a header with this palette in
// front of the frames, and rawFrame47 supplies complete pictures for later frames to build on. The
// decoder keeps pictures, palette and unfinished sound from one call to the next, so the order of
// the calls is part of each test. Faults show up either as warnings in the file's log or as
// decoder errors.
const Bytes kPalette = smush::TestPalette(3);

// The header's frame count is taken from the list, so the two agree as long as the count fits 16
// bits.
Bytes video(const std::vector<Bytes> &frames)
{
    return smush::Animation(smush::AnimHeader(uint16_t(frames.size()), kPalette), frames);
}

// The pixels themselves are the frame's data, so it needs no earlier picture. Sequence 0 starts a
// new run, and later frames have to count on from there.
Bytes rawFrame47(const smush::Picture &picture, uint16_t sequence = 0)
{
    smush::Codec47Header h;
    h.Sequence = sequence;
    h.Rotation = 1;
    return smush::FrameObject(47, uint16_t(picture.Width), uint16_t(picture.Height), smush::Codec47Data(h, picture.Pixels));
}

// The marked pixels of a glyph as rows of '#' and '.'.
std::string glyphRows(const TSMUSHGlyphSet &set, int number)
{
    // Each row takes size + 1 characters, the last being the slash. A raw position is y * size +
    // x, so with size 4 position 9 is row 2, column 1, and lands at character 2 * 5 + 1 = 11.
    const int size = set.Size();
    std::string rows(size_t(size * (size + 1)), '.');
    for (int r = 0; r < size; ++r)
        rows[size_t(r * (size + 1) + size)] = '/';
    const TSMUSHGlyph &glyph = set[uint8_t(number)];
    for (int k = 0; k < glyph.Count[0]; ++k)
        rows[size_t(glyph.Raw[0][size_t(k)] / size * (size + 1) + glyph.Raw[0][size_t(k)] % size)] = '#';
    return rows;
}

} // namespace

// A glyph's number is 16 times one edge point plus the other. Side 0 holds the marked pixels and
// side 1 the others, so the counts add up to the whole block: 10 + 6 = 16 for glyph 6. In the 8 x
// 8 set the triangle with its diagonal has 8 * 9 / 2 = 36 pixels.
TEST(SmushGlyphs, AreTheLinesBetweenEdgePoints)
{
    TSMUSHGlyphSet four, eight;
    four.Build(4);
    eight.Build(8);
    EXPECT_EQ("#.../..../..../..../", glyphRows(four, 0));
    EXPECT_EQ("####/.###/..##/...#/", glyphRows(four, 6));
    EXPECT_EQ(10, four[6].Count[0]);
    EXPECT_EQ(6, four[6].Count[1]);
    EXPECT_EQ("..../..../..../####/", glyphRows(four, 16 * 6 + 9));
    // Both points inside: only the line itself.
    EXPECT_EQ("..../.#../..#./..../", glyphRows(four, 16 * 12 + 14));
    // The upper-right triangle with the diagonal.
    EXPECT_EQ(36, eight[8].Count[0]);
    EXPECT_EQ("########/.#######/..######/...#####/....####/.....###/......##/.......#/", glyphRows(eight, 8));
    // Side 1 lists the rest, positions descending.
    EXPECT_EQ(15, four[0].Raw[1][0]);
    ExpectError([] { TSMUSHGlyphSet().Build(6); }, "Invalid MakeTable Parameter: 6");
}

TEST(SmushDecoder, FramesPlayedInOrderAndReachedByJumping)
{
    const smush::Picture first = smush::MovingPicture(320, 200, 0);
    std::vector<Bytes> frames = {smush::Frame({rawFrame47(first)})};
    // Sequences 1 to 3 count on from the raw frame's 0, so each frame is accepted when played in
    // order.
    for (uint16_t k = 1; k <= 3; ++k) {
        smush::Codec47Header h;
        h.Sequence = k;
        h.SubCodec = 2;
        h.Rotation = 1;
        frames.push_back(smush::Frame({smush::FrameObject(
            47, 320, 200, smush::Codec47Data(h, smush::Codec47Blocks(320, 200, smush::BlockOptions{k, false})))}));
    }
    const Bytes bytes = video(frames);
    TSmushVideo inOrder("order.san", bytes);
    const std::vector<TSmushFrame> played = inOrder.All();
    EXPECT_EQ(first.Pixels, played[0].Pixels);
    // Makes sure that the block frames really change the picture; otherwise the comparisons after
    // the jump would prove little.
    EXPECT_NE(played[1].Pixels, played[0].Pixels);
    EXPECT_NE(played[3].Pixels, played[2].Pixels);

    // A second video over the same bytes starts without the history of the first. Frames 0 and 1
    // match the played ones, which leaves the jump as the only cause of what frame 3 shows.
    TSmushVideo jumping("jump.san", bytes);
    EXPECT_EQ(played[0].Pixels, jumping.Next(0).Pixels);
    EXPECT_EQ(played[1].Pixels, jumping.Next(1).Pixels);
    // Sequence 3 does not follow 1: no blocks, the current picture as it is,
    // which after two swaps is frame 0's again.
    EXPECT_EQ(first.Pixels, jumping.Next(3).Pixels);
}

TEST(SmushDecoder, FrameObjectsOfAnotherSizeAreSkipped)
{
    const smush::Picture big = smush::MovingPicture(640, 480, 0), small = smush::MovingPicture(320, 200, 1);
    // The small picture carries sequence 1, so it follows on properly and its size is the only
    // reason to skip it.
    TSmushVideo v("sizes.san", video({smush::Frame({rawFrame47(big)}), smush::Frame({rawFrame47(small, 1)})}));
    std::vector<uint8_t> screen(640 * 480, 0);
    bool changed = false;
    TPaletteBuffer palette{};
    v.Decoder().DecodeFrame(v.Handle(), 0, changed, palette, screen);
    EXPECT_EQ(big.Pixels, screen);
    // The decoder draws into the caller's buffer, so a skipped object must leave the big picture
    // there untouched.
    v.Decoder().DecodeFrame(v.Handle(), 1, changed, palette, screen);
    EXPECT_EQ(big.Pixels, screen);
    ASSERT_EQ(1u, v.File().Warnings().size());
    EXPECT_EQ("Skipping frame with weird width/height (w: 320, h: 200)", v.File().Warnings()[0]);

    // Here the object is the only one in the video and fits its buffer exactly, and it is skipped
    // all the same.
    TSmushVideo tiny("tiny.san", video({smush::Frame({rawFrame47(smush::MovingPicture(256, 192, 0))})}));
    std::vector<uint8_t> untouched(256 * 192, 0);
    tiny.Decoder().DecodeFrame(tiny.Handle(), 0, changed, palette, untouched);
    EXPECT_EQ(std::vector<uint8_t>(256 * 192, 0), untouched);
    EXPECT_EQ("Skipping frame with weird width/height (w: 256, h: 192)", tiny.File().Warnings().at(0));
}

TEST(SmushDecoder, FrameObjectsTooLargeToDrawDoNotSizeTheFrame)
{
    const smush::Picture picture = smush::MovingPicture(320, 200, 0);
    // Taking this size over would ask callers for a buffer of 4096 * 4096 = 16777216 bytes. Frame
    // 1 must go on reporting 320 x 200 and show frame 0's picture again.
    const Bytes huge = smush::FrameObject(47, 4096, 4096, Bytes(32, 0));
    TSmushVideo v("huge.san", video({smush::Frame({rawFrame47(picture)}), smush::Frame({huge})}));
    v.Next(0);
    TFrameInfo size;
    v.Decoder().GetFrameInfo(v.Handle(), 1, size);
    EXPECT_EQ(320, size.Width);
    EXPECT_EQ(200, size.Height);
    EXPECT_EQ(picture.Pixels, v.Next(1).Pixels);
}

TEST(SmushDecoder, PalettesFromHeaderNewAndFading)
{
    // A header palette of another size: the frame's NPAL still counts.
    const Bytes other = smush::TestPalette(5);
    // Three words stand in front of the palette, and the resulting chunk is not one the decoder
    // knows. It logs that and goes on, so the colours can only come from the frame's own palette
    // chunk.
    const Bytes oddHeader = fixtures::ChunkContents("AHDR", fixtures::Concat({fixtures::U16LE(2), fixtures::U16LE(1),
                                                                              fixtures::U16LE(0), kPalette}));
    TSmushVideo npal("npal.san", smush::Animation(oddHeader, {smush::Frame({smush::NewPalette(other)})}));
    const TSmushFrame f = npal.Next(0);
    EXPECT_TRUE(f.PaletteChanged);
    EXPECT_TRUE(std::equal(other.begin(), other.end(), f.Palette.begin()));
    EXPECT_EQ("Unknown AHDR", npal.File().Warnings().at(0));

    // A full fade reads its palette; a step with zero deltas raises each
    // component p to p + p div 128.
    TSmushVideo fade("fade.san", video({smush::Frame({smush::FullFade(std::vector<int16_t>(768, 0), other)}),
                                        smush::Frame({smush::FadeStep()})}));
    // The full fade has to be played first, because the step works on the palette and deltas it
    // leaves behind.
    EXPECT_TRUE(std::equal(other.begin(), other.end(), fade.Next(0).Palette.begin()));
    const TSmushFrame stepped = fade.Next(1);
    EXPECT_TRUE(stepped.PaletteChanged);
    // A component of 127 stays, 200 becomes 201, and 255 would become 256 and is held at 255.
    for (size_t i = 0; i < 768; ++i)
        ASSERT_EQ(std::min(255, other[i] + other[i] / 128), stepped.Palette[i]) << i;
}

TEST(SmushDecoder, OpenShowsTheBusyStatusWhileListingTheFrames)
{
    // Records both kinds of call in one list, so that their order is checked too. It is declared
    // before the file whose context points to it and so outlives it.
    struct TStatusEvents : TStatus {
        std::vector<std::string> Events;
        void ShowStatus(const std::string &text) override { Events.push_back(text); }
        void Idle() override { Events.push_back("idle"); }
    } status;
    TOpenFile file("busy.san", video({rawFrame47(smush::MovingPicture(8, 8, 0))}));
    // Has to be set before Open, which reports while it lists the frames; no frame is decoded in
    // this test.
    file.Context().Status = &status;
    TSMUSH_CMIDecoder decoder(file.Context());
    const TDecoderHandle handle = decoder.Open(file.Path(), *file.Find("ANIM"));
    EXPECT_EQ(status.Events, (std::vector<std::string>{"Preloading frame offsets", "idle"}));
    decoder.Close(handle);
}

TEST(SmushDecoder, HeaderPaletteMissingIsAWarning)
{
    // The header is there, but a palette chunk comes before it. That costs only the header's
    // palette and a warning, whereas a video with no header at all fails to open. The palette
    // chunk outside the frames is not applied either, so frame 0 reports no change.
    const Bytes bytes = fixtures::ChunkContents(
        "ANIM", fixtures::Concat({smush::NewPalette(smush::TestPalette(4)), smush::AnimHeader(1, kPalette),
                                  smush::Frame({smush::Store()})}));
    TSmushVideo v("noheader.san", bytes);
    EXPECT_FALSE(v.Next(0).PaletteChanged);
    EXPECT_EQ("AHDR Palette not found", v.File().Warnings().at(0));
}

TEST(SmushDecoder, Codec1ColourZeroLeavesPixelsAndRunsMayCrossLines)
{
    smush::Picture zeros{320, 200, Bytes(320 * 200, 0)};
    TSmushVideo v("zeros.san", video({smush::Frame({smush::FrameObject(1, 320, 200, smush::Codec1Data(zeros))})}));
    // Filled with 55 hex so that a pixel left alone can be told from one written as 0.
    std::vector<uint8_t> screen(320 * 200, 0x55);
    bool changed = false;
    TPaletteBuffer palette{};
    v.Decoder().DecodeFrame(v.Handle(), 0, changed, palette, screen);
    EXPECT_EQ(std::vector<uint8_t>(320 * 200, 0x55), screen);

    const smush::Picture picture = smush::MovingPicture(320, 200, 4);
    // Codec number 3 is given data made for codec 1, as both read the same layout. A run that
    // passes the end of a line must go on at the start of the next for the picture to match.
    TSmushVideo spill("spill.san",
                      video({smush::Frame({smush::FrameObject(3, 320, 200, smush::Codec1Data(picture, 5))})}));
    EXPECT_EQ(picture.Pixels, spill.Next(0).Pixels);
}

TEST(SmushDecoder, Codec47SequenceZeroFillsAndSmallBlockCode253)
{
    smush::Codec47Header h;
    h.Delta1Fill = 33;
    h.Delta2Fill = 66;
    h.Rotation = 1;
    // Sub-codec 4 shows the picture filled with 33 and sub-codec 3 the one filled with 66. The
    // sequence is 0 in all three frames, so each fills both delta pictures again and the third
    // starts from known colours.
    smush::Codec47Header copy1 = h, copy2 = h, blocks = h;
    copy1.SubCodec = 4;
    copy2.SubCodec = 3;
    blocks.SubCodec = 2;
    // First 8 x 8 block: four 4 x 4, the first of them four 2 x 2 (code 253,
    // a fill, raw pixels, delta 1); every other block a fill of 1.
    Bytes codes = {255, 255, 253, 254, 7, 255, 10, 11, 12, 13, 252, 254, 9, 254, 9, 254, 9};
    // The picture has 40 * 25 = 1000 blocks, and the first is already coded, so 999 fills follow.
    for (int b = 1; b < 40 * 25; ++b)
        codes.insert(codes.end(), {254, 1});
    TSmushVideo v("fills.san", video({smush::Frame({smush::FrameObject(47, 320, 200, smush::Codec47Data(copy1, {}))}),
                                      smush::Frame({smush::FrameObject(47, 320, 200, smush::Codec47Data(copy2, {}))}),
                                      smush::Frame({smush::FrameObject(47, 320, 200, smush::Codec47Data(blocks, codes))})}));
    EXPECT_EQ(Bytes(320 * 200, 33), v.Next(0).Pixels);
    EXPECT_EQ(Bytes(320 * 200, 66), v.Next(1).Pixels);
    const Bytes p = v.Next(2).Pixels;
    const struct {
        int X, Y, Colour;
    } expected[] = {{0, 0, 66}, {1, 1, 66}, {2, 0, 7},  {3, 1, 7},  {0, 2, 10}, {1, 2, 11},  {0, 3, 12},
                    {1, 3, 13}, {3, 3, 33}, {4, 0, 9},  {7, 7, 9},  {8, 0, 1},  {319, 199, 1}};
    for (const auto &e : expected)
        EXPECT_EQ(e.Colour, p[size_t(e.Y * 320 + e.X)]) << e.X << ", " << e.Y;
}

TEST(SmushDecoder, SoundPacketSplitAcrossChunks)
{
    // Shifts 2 (first of a pair) and 1 (second); 128 escapes two raw bytes.
    Bytes samples(6 + 2044, 3);
    const Bytes head = {1, 0xFE, 128, 0x12, 0x34, 5};
    std::copy(head.begin(), head.end(), samples.begin());
    const Bytes packet = smush::SoundPacket(0x21, samples);
    // A packet of nothing but its length bytes comes first: it holds no sound.
    const Bytes first = {0, 0, packet[0]};
    TSmushVideo v("sound.san", video({smush::Frame({smush::SoundChunk(first)}),
                                      smush::Frame({smush::SoundChunk(Bytes(packet.begin() + 1, packet.end()))})}));
    std::vector<Bytes> heard;
    const TAudioSink sink = [&](const uint8_t *data, int32_t size) { heard.emplace_back(data, data + size); };
    v.Decoder().GetFrameAudio(v.Handle(), 0, sink);
    EXPECT_TRUE(heard.empty());
    v.Decoder().GetFrameAudio(v.Handle(), 1, sink);
    ASSERT_EQ(1u, heard.size());
    ASSERT_EQ(4096u, heard[0].size());
    // Samples are big-endian, and the two shifts take turns: 1 shifted by 2 is 4, -2 by 1 is -4
    // (FFFC), 1234 passes unshifted, and 5 by 1 is 10. After that 3 gives 12 and 6 in turn up to
    // the end.
    EXPECT_EQ((Bytes{0x00, 0x04, 0xFF, 0xFC, 0x12, 0x34, 0x00, 0x0A, 0x00, 0x0C, 0x00, 0x06}),
              Bytes(heard[0].begin(), heard[0].begin() + 12));
    EXPECT_EQ((Bytes{0x00, 0x0C, 0x00, 0x06}), Bytes(heard[0].end() - 4, heard[0].end()));
}

TEST(SmushDecoder, ErrorsNameTheFaultAndTheVideoStaysUsable)
{
    const smush::Picture picture = smush::MovingPicture(320, 200, 0);
    auto c37 = [](uint8_t subCodec) {
        smush::Codec37Header h;
        h.SubCodec = subCodec;
        return smush::Frame({smush::FrameObject(37, 320, 200, smush::Codec37Data(h, Bytes(64, 0)))});
    };
    auto c47 = [](uint8_t subCodec) {
        smush::Codec47Header h;
        h.SubCodec = subCodec;
        return smush::Frame({smush::FrameObject(47, 320, 200, smush::Codec47Data(h, Bytes(64, 0)))});
    };
    smush::Codec37Header table3;
    table3.SubCodec = 3;
    table3.Table = 3;
    // The second word is the one the error message names as flags.
    const Bytes badSound = fixtures::ChunkContents(
        "IACT", fixtures::Concat({fixtures::U16LE(8), fixtures::U16LE(7), Bytes(14, 0)}));
    // The position in this list is the frame number used below. Frames 0 and 8 hold whole
    // pictures, and the seven between them each carry one fault.
    TSmushVideo v("errors.san",
                  video({smush::Frame({rawFrame47(picture)}), smush::Frame({smush::FrameObject(2, 320, 200, {})}), c37(1),
                         c37(9), c47(1), c47(6), smush::Frame({badSound}),
                         smush::Frame({smush::FrameObject(37, 320, 200, smush::Codec37Data(table3, Bytes(64, 0)))}),
                         smush::Frame({rawFrame47(smush::MovingPicture(320, 200, 1))})}));
    // Frame 6 is not listed because its fault lies in the sound, which is checked separately. The
    // video has nine frames, so 9 is the first number past the end, and the message gives the
    // count as its maximum.
    const struct {
        int32_t Frame;
        const char *Message;
    } cases[] = {{1, "Unknown SMUSH Codec 2"},
                 {2, "Unimplemented SMUSH codec 37 layer 1"},
                 {3, "Unknown SMUSH Codec 37 Layer: 9"},
                 {4, "Unimplemented SMUSH codec 47 layer 1"},
                 {5, "Unknown SMUSH Codec 47 Layer: 6"},
                 {7, "Unknown SMUSH codec 37 motion table: 3"},
                 {9, "Invalid frame index: 9 (Max: 9)"},
                 {-1, "Invalid frame index: -1 (Max: 9)"}};
    TPaletteBuffer palette{};
    std::vector<uint8_t> screen(320 * 200, 0);
    bool changed = false;
    v.Decoder().DecodeFrame(v.Handle(), 0, changed, palette, screen);
    for (const auto &c : cases)
        ExpectError([&] { v.Decoder().DecodeFrame(v.Handle(), c.Frame, changed, palette, screen); }, c.Message);
    // The empty sink is not reached, as the flags are refused before any sound is handed out.
    ExpectError([&] { v.Decoder().GetFrameAudio(v.Handle(), 6, nullptr); }, "Unknown IACT flags: 7");
    TFrameInfo info;
    ExpectError([&] { v.Decoder().GetFrameInfo(v.Handle(), 9, info); }, "Invalid index: 9");
    // After all these errors on the same handle, a raw frame must still decode in full.
    v.Decoder().DecodeFrame(v.Handle(), 8, changed, palette, screen);
    EXPECT_EQ(smush::MovingPicture(320, 200, 1).Pixels, screen);

    TOpenFile noHeader("noheader.san", fixtures::ChunkContents("ANIM", smush::Frame({})));
    TSMUSH_CMIDecoder decoder(noHeader.Context());
    ExpectError([&] { decoder.Open(noHeader.Path(), *noHeader.Find("ANIM")); }, "Block \"AHDR\" not found");
}

// There are no expectations on pixels here: a round passes as long as nothing other than
// EDelvorinError gets out and no access goes wrong.
TEST(SmushDecoder, DamagedVideosNeverReadOutsideTheirBuffers)
{
    // Cut and scrambled copies of videos of every codec: each frame either
    // decodes (perhaps with a warning) or fails with a decoder error.
    for (smush::VideoCodec codec : {smush::VideoCodec::Codec1, smush::VideoCodec::Codec37, smush::VideoCodec::Codec47}) {
        smush::VideoOptions o;
        o.Codec = codec;
        o.FrameCount = 6;
        o.Sound = true;
        o.Palettes = true;
        o.DisputedCodes = true;
        const Bytes whole = smush::Video(o);
        // A fixed start value makes the damage the same on each run, while the state carries over
        // between rounds, so each scrambled copy differs.
        uint32_t state = 12345;
        for (int round = 0; round < 12; ++round) {
            Bytes damaged = whole;
            if (round % 3 == 0) {
                // Rounds 0, 3, 6 and 9 keep 1, 4, 7 and 10 thirteenths of the file, so no cut copy
                // is whole.
                damaged.resize(damaged.size() * size_t(round + 1) / 13);
            } else {
                for (int i = 0; i < 40; ++i) {
                    state = state * 1103515245u + 12345u;
                    // The first 800 bytes are left as built. The position comes from the state
                    // without its low eight bits and the new value from its top byte.
                    damaged[800 + (state >> 8) % (damaged.size() - 800)] = uint8_t(state >> 24);
                }
            }
            std::unique_ptr<TSmushVideo> v;
            try {
                v = std::make_unique<TSmushVideo>("damaged.san", damaged);
            } catch (const EDelvorinError &) {
                // Refusing to open a damaged file is a valid outcome, and there are no frames to
                // try then.
                continue;
            }
            // The loop goes on after a failed frame, so later frames also meet whatever state the
            // failure left. Picture and sound share one try, so a frame whose picture fails has
            // its sound passed over.
            for (int32_t n = 0; n < v->Info().FrameCount; ++n) {
                try {
                    v->Next(n);
                    v->Decoder().GetFrameAudio(v->Handle(), n, [](const uint8_t *, int32_t) {});
                } catch (const EDelvorinError &) {
                }
            }
        }
    }
}

TEST(SmushDecoder, MotionFromOutsideThePictureEndsTheFrameObject)
{
    // Code 1 moves 43 rows up: from the first block that is above the picture.
    smush::Codec47Header h;
    h.SubCodec = 2;
    // The codes fill the first block with 9 and then ask for motion in the second, which lies in
    // the top row, so its source is above the picture. Drawing stops there with a warning instead
    // of an error: pixel 0 is 9, and pixel 8, the start of the second block, stays 0.
    TSmushVideo v("motion.san",
                  video({smush::Frame({smush::FrameObject(47, 320, 200, smush::Codec47Data(h, Bytes{254, 9, 1, 1}))})}));
    const TSmushFrame f = v.Next(0);
    EXPECT_EQ(9, f.Pixels[0]);
    EXPECT_EQ(0, f.Pixels[8]);
    ASSERT_EQ(1u, v.File().Warnings().size());
    EXPECT_NE(std::string::npos, v.File().Warnings()[0].find("ends before its picture is complete"));
}
