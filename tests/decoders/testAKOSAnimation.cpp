// AKOS costume animations built in code: the limbs of "AKCH" with their
// sequences, the steps as the engine plays the sequence's cels and
// commands, where the cels are placed, mirroring and damaged sequences.
#include "costumeFixtures.h"
#include "decoderAKOS.h"
#include "costumeTestSupport.h"

using namespace dectest;
using namespace costumefix;

namespace {

// Cels 0 to 2 of 2 x 2 pixels; cel 0 moves the limbs after it by 4, 1.
TAKOSParts threeCels(const Bytes &sequence, const std::vector<std::vector<TAKOSLimbDefinition>> &animations)
{
    TAKOSParts parts;
    for (int n = 0; n < 3; ++n) {
        parts.Sizes.push_back({2, 2});
        parts.CelData.push_back(EncodeColumnRuns(PatternCel(2, 2, 16), 4));
    }
    parts.Moves = {{4, 1}};
    parts.Sequence = sequence;
    parts.AnimationCount = uint16_t(animations.size());
    parts.Channels = AKOSChannels(animations);
    return parts;
}

using TOpened = TOpenedCostume<TAKOSCostumeDecoder>;

} // namespace

// Each limb of a playing type is followed by its start and length; the
// next limb's type comes after them.
TEST(AKOSAnimation, ChannelsOfLimbsWithTheirSequences)
{
    TOpened costume("akos.bin", AKOSBlock(threeCels({0x00}, {{{0, 2, 0x0301, 4}, {1, 3}, {3, 1}, {5, 6, 0, 0}}})));
    TAnimationChannels channels;
    costume.Decoder.GetAnimationChannels(costume.Handle, 0, channels);
    TAnimationChannels expected{};
    expected[0] = 5;
    expected[1] = 4;
    expected[3] = 1;
    expected[5] = 3;
    EXPECT_EQ(channels, expected);
}

// Limb 0 loops over cels 0 and 1; limb 1 plays cel 2 and then cel 1 (a
// two-byte code) once and stays. Cel 0 moves limb 1's cels by 4, 1 up.
TEST(AKOSAnimation, LoopingAndOnceLimbsStepThroughTheirCels)
{
    TOpened costume("akos.bin", AKOSBlock(threeCels({0x00, 0x01, 0x02, 0x80, 0x01}, {{{0, 2, 0, 1}, {1, 3, 2, 1}}})));
    const TAnimationSteps steps = costume.Decoder.GetAnimationSteps(costume.Handle, 0);
    const TStepCels expected = {
        {{0, 0, -3, 7}, {1, 2, 1, 6}},
        {{0, 1, -3, 7}, {1, 1, -3, 7}},
        {{0, 0, -3, 7}, {1, 1, 1, 6}},
    };
    EXPECT_EQ(StepCels(steps), expected);
    EXPECT_EQ(steps.LoopsTo, 1);
}

// A running limb carries out the commands between its cels: it sets and
// counts a variable, jumps when the count is reached, and jumps back.
TEST(AKOSAnimation, RunningLimbsCarryOutTheCommands)
{
    const Bytes sequence = CountingLimbCommands();
    TOpened costume("akos.bin", AKOSBlock(threeCels(sequence, {{{2, 6, 0, uint16_t(sequence.size())}}})));
    const TAnimationSteps steps = costume.Decoder.GetAnimationSteps(costume.Handle, 0);
    EXPECT_EQ(StepCels(steps), (TStepCels{{{2, 0, -3, 7}}, {{2, 1, -3, 7}}, {{2, 0, -3, 7}}, {{2, 2, -3, 7}}}));
    EXPECT_EQ(steps.LoopsTo, 3);

    TJson described = TJson::Object();
    costume.Decoder.Describe(costume.File.Path(), costume.File.At({0}), described);
    EXPECT_EQ(described["animation_info"].Dump(),
              "[{\"limbs\":[{\"limb\":2,\"type\":6,\"action\":\"run\",\"start\":0,\"end\":25,\"commands\":["
              "{\"at\":0,\"command\":\"C010\"},{\"at\":5,\"cel\":0},{\"at\":6,\"command\":\"C060\"},"
              "{\"at\":8,\"command\":\"C070\"},{\"at\":15,\"cel\":1},{\"at\":16,\"command\":\"C030\"},"
              "{\"at\":20,\"cel\":2},{\"at\":21,\"command\":\"C030\"}]}]}]");
}

// "Draw many" places each of its cels at its own offsets; the jump table
// takes a limb to the entry a variable names.
TEST(AKOSAnimation, CelsAtTheirOwnOffsetsAndJumpsThroughTheTable)
{
    const Bytes sequence = {
        0xC0, 0x20, 0x02,                    // 0: draw two cels:
        0x01, 0x00, 0x02, 0x00, 0x00,        //    cel 0 at 1, 2
        0xFD, 0xFF, 0x00, 0x00, 0x80, 0x02,  //    cel 2 at -3, 0
        0xC0, 0x10, 0x02, 0x00, 0x03,  // 14: var 3 = 2
        0xC0, 0x88, 0x03,              // 19: jump to table entry var 3 - 1
        0x01,                          // 22: cel 1
        0x00,                          // 23: cel 0
        0xC0, 0x30, 0x17, 0x00,        // 24: jump to 23
    };
    TAKOSParts parts = threeCels(sequence, {{{0, 2, 0, 0}}, {{1, 6, 14, 0}}});
    parts.Jumps = Concat({U16LE(22), U16LE(23)});
    TOpened costume("akos.bin", AKOSBlock(parts));
    EXPECT_EQ(StepCels(costume.Decoder.GetAnimationSteps(costume.Handle, 0)),
              (TStepCels{{{0, 0, 1, 2}, {0, 2, -3, 0}}}));
    EXPECT_EQ(StepCels(costume.Decoder.GetAnimationSteps(costume.Handle, 1)).front(),
              (std::vector<std::array<int32_t, 4>>{{1, 0, -3, 7}}));
}

// A looping limb of commands alone never reaches a cel: each step gives up
// after a while, and the animation draws nothing. A sequence that lies past
// "AKSQ" is an error of its animation.
TEST(AKOSAnimation, SequencesThatNeverDrawOrLieOutside)
{
    const Bytes sequence = {0xC0, 0x60, 0xC0, 0x60};
    const std::vector<std::vector<TAKOSLimbDefinition>> animations = {
        {{0, 2, 0, 3}, {1, 1}}, {{0, 2, 50, 0}}, {{0, 3}}};
    TOpened costume("akos.bin", AKOSBlock(threeCels(sequence, animations)));
    const TAnimationSteps counting = costume.Decoder.GetAnimationSteps(costume.Handle, 0);
    ASSERT_FALSE(counting.Steps.empty());
    EXPECT_LE(counting.Steps.size(), size_t(kMaxAnimationSteps));
    for (const auto &step : counting.Steps)
        EXPECT_TRUE(step.empty());
    ExpectError([&] { costume.Decoder.GetAnimationSteps(costume.Handle, 1); },
                "The actor sequence reads past the end of \"AKSQ\" at 50");
    ExpectError([&] { costume.Decoder.GetAnimationSteps(costume.Handle, 3); }, "Invalid animation index: 3");
}

TEST(AKOSAnimation, TheWestFacingIsMirroredUnlessTheHeaderSaysOtherwise)
{
    struct TCase {
        uint16_t Flags;
        std::vector<int32_t> Mirrored;
    };
    const TCase cases[] = {{0, {0, 4, 8, 12}}, {2, {6, 14}}, {1, {}}, {3, {}}};
    for (const TCase &c : cases) {
        TAKOSParts parts = threeCels({0x00}, std::vector<std::vector<TAKOSLimbDefinition>>(16, {{0, 2, 0, 0}}));
        parts.Flags = c.Flags;
        TOpened costume("akos.bin", AKOSBlock(parts));
        std::vector<int32_t> mirrored;
        for (int32_t n = 0; n < 16; ++n)
            if (costume.Decoder.GetAnimationSteps(costume.Handle, n).Mirrored)
                mirrored.push_back(n);
        EXPECT_EQ(mirrored, c.Mirrored) << "flags " << c.Flags;
    }
}
