// Classic costume animations ("COST") built in code: the definitions read
// as channels and limb sequences, the steps as the engine plays them, where
// each limb's picture is placed, and damaged definitions.
#include "costumeFixtures.h"
#include "decoderClassicCostume.h"
#include "costumeTestSupport.h"

using namespace dectest;
using namespace costumefix;

namespace {

// Limb 0 has pictures 0 and 1 (picture 0 moves the limbs after it by 3, 2),
// limb 1 picture 2. Commands: limb 0 loops over 0, 1; limb 1 plays once
// "draw nothing", a sound (passed over) and its picture 0.
TClassicParts twoLimbs(uint8_t format = 0x58)
{
    TClassicParts parts;
    parts.Format = format;
    parts.AnimationCountLess1 = 5;
    parts.Tables = {{0, 1}, {2}};
    parts.LimbTable[0] = 0;
    parts.LimbTable[1] = 1;
    for (int n = 0; n < 3; ++n)
        parts.Pictures.push_back(TClassicPicture{PatternCel(2 + n, 3, 16), 4});
    parts.Pictures[0].MoveX = 3;
    parts.Pictures[0].MoveY = 2;
    parts.Commands = {0x00, 0x01, 0x7B, 0x71, 0x00, 0x79, 0x7A};
    parts.Animations = {
        {},
        {{0, 0, 1}, {1, 2, 0x82}},
        {{0, 0, 0x81}, {1, kLimbStops, 0}, {2, 5, 0}, {3, 6, 0}},
        {},
        {{0, 0, 1}},
        {{0, 0, 1}},
    };
    return parts;
}

using TOpened = TOpenedCostume<TClassicCostumeDecoder>;

} // namespace

TEST(ClassicCostumeAnimation, ChannelsTellWhatEachLimbDoes)
{
    TOpened costume("anim.bin", ClassicCostumeBlock(twoLimbs()));
    TAnimationChannels channels;
    channels.fill(9);
    costume.Decoder.GetAnimationChannels(costume.Handle, 2, channels);
    TAnimationChannels expected{};
    expected[0] = 4;  // plays once
    expected[1] = 1;  // stops
    expected[2] = 6;  // hidden
    expected[3] = 7;  // shown again
    EXPECT_EQ(channels, expected);
    costume.Decoder.GetAnimationChannels(costume.Handle, 0, channels);
    EXPECT_EQ(channels, TAnimationChannels{});
}

// The engine's walk: limb 0 loops, limb 1 passes the sound and stays on its
// last command; each step until the positions come back (to step 1, as limb
// 1 does not go back to its start). Picture 0 moves limb 1's picture by 3
// right and 2 up.
TEST(ClassicCostumeAnimation, StepsFollowTheCommandsAsTheEnginePlaysThem)
{
    TOpened costume("anim.bin", ClassicCostumeBlock(twoLimbs()));
    const TAnimationSteps steps = costume.Decoder.GetAnimationSteps(costume.Handle, 1);
    EXPECT_FALSE(steps.Mirrored);
    const TStepCels expected = {
        {{0, 0, -5, 9}},
        {{0, 1, -5, 9}, {1, 2, -5, 9}},
        {{0, 0, -5, 9}, {1, 2, -2, 7}},
    };
    EXPECT_EQ(StepCels(steps), expected);
    EXPECT_EQ(steps.LoopsTo, 1);
    // Limb 0 plays once and stays on its last picture; hidden, shown and
    // stopped limbs draw nothing.
    const TAnimationSteps once = costume.Decoder.GetAnimationSteps(costume.Handle, 2);
    EXPECT_EQ(StepCels(once), (TStepCels{{{0, 0, -5, 9}}, {{0, 1, -5, 9}}}));
    EXPECT_EQ(once.LoopsTo, 1);
    EXPECT_TRUE(costume.Decoder.GetAnimationSteps(costume.Handle, 0).Steps.front().empty());
}

// West (animation 4k) is drawn mirrored unless the costume has pictures of
// its own for it (format bit 7).
TEST(ClassicCostumeAnimation, WestIsMirroredWithoutPicturesOfItsOwn)
{
    TOpened plain("anim.bin", ClassicCostumeBlock(twoLimbs(0x58)));
    EXPECT_TRUE(plain.Decoder.GetAnimationSteps(plain.Handle, 4).Mirrored);
    EXPECT_FALSE(plain.Decoder.GetAnimationSteps(plain.Handle, 5).Mirrored);
    EXPECT_TRUE(plain.Decoder.GetAnimationSteps(plain.Handle, 0).Mirrored);
    TOpened ownWest("anim.bin", ClassicCostumeBlock(twoLimbs(0xD8)));
    EXPECT_FALSE(ownWest.Decoder.GetAnimationSteps(ownWest.Handle, 4).Mirrored);
}

TEST(ClassicCostumeAnimation, CommandBytesAsTheEngineReadsThem)
{
    struct TCase {
        uint8_t Byte;
        bool Version6;
        TClassicCommand::TKind Kind;
        int32_t Value;
    };
    const TCase cases[] = {
        {0x05, true, TClassicCommand::ckPicture, 5},       {0x85, true, TClassicCommand::ckPicture, 5},
        {0x71, true, TClassicCommand::ckSound, 0},         {0x78, true, TClassicCommand::ckSound, 7},
        {0x71, false, TClassicCommand::ckPicture, 0x71},   {0x78, false, TClassicCommand::ckSound, 0},
        {0x79, true, TClassicCommand::ckHide, 0},          {0x7A, false, TClassicCommand::ckShow, 0},
        {0x7B, true, TClassicCommand::ckDrawNothing, 0},   {0xFB, true, TClassicCommand::ckDrawNothing, 0},
        {0x7C, true, TClassicCommand::ckCount, 0},         {0xFC, true, TClassicCommand::ckPicture, 0x7C},
    };
    for (const TCase &c : cases) {
        const TClassicCommand command = ClassifyClassicCommand(c.Byte, c.Version6);
        EXPECT_EQ(command.Kind, c.Kind) << int(c.Byte) << " version 6: " << c.Version6;
        EXPECT_EQ(command.Value, c.Value) << int(c.Byte) << " version 6: " << c.Version6;
    }
}

// A limb of loop counts and sounds alone stops on one of them rather than
// passing over them for ever.
TEST(ClassicCostumeAnimation, ALimbOfCommandsThatArePassedOverEnds)
{
    TClassicParts parts = twoLimbs();
    parts.Commands = {0x7C, 0x71, 0x7C};
    parts.Animations = {{{0, 0, 2}}, {{0, 0, 0x82}}};
    TOpened costume("anim.bin", ClassicCostumeBlock(parts));
    for (int32_t n : {0, 1}) {
        const TAnimationSteps steps = costume.Decoder.GetAnimationSteps(costume.Handle, n);
        ASSERT_FALSE(steps.Steps.empty());
        EXPECT_LE(steps.Steps.size(), 3u);
        for (const auto &step : steps.Steps)
            EXPECT_TRUE(step.empty());
    }
}

TEST(ClassicCostumeAnimation, DescribedWithEachLimbsCommands)
{
    TOpened costume("anim.bin", ClassicCostumeBlock(twoLimbs()));
    TJson described = TJson::Object();
    costume.Decoder.Describe(costume.File.Path(), costume.File.At({0}), described);
    const auto &animations = described["animation_info"].Elements();
    ASSERT_EQ(animations.size(), 6u);
    EXPECT_EQ(animations[0].Dump(), "{\"limbs\":[]}");
    EXPECT_EQ(animations[1].Dump(),
              "{\"limbs\":[{\"limb\":0,\"action\":\"loop\",\"start\":0,\"commands\":["
              "{\"code\":0,\"picture\":0,\"cel\":0},{\"code\":1,\"picture\":1,\"cel\":1}]},"
              "{\"limb\":1,\"action\":\"once\",\"start\":2,\"commands\":[{\"code\":123,\"does\":\"draw nothing\"},"
              "{\"code\":113,\"sound\":0},{\"code\":0,\"picture\":0,\"cel\":2}]}]}");
    EXPECT_EQ(animations[2].Dump(),
              "{\"limbs\":[{\"limb\":0,\"action\":\"once\",\"start\":0,\"commands\":[{\"code\":0,\"picture\":0,"
              "\"cel\":0},{\"code\":1,\"picture\":1,\"cel\":1}]},{\"limb\":1,\"action\":\"stop\"},"
              "{\"limb\":2,\"action\":\"hide\"},{\"limb\":3,\"action\":\"show\"}]}");
}

// A definition past the costume's end, or whose commands are, fails that
// animation alone.
TEST(ClassicCostumeAnimation, DamagedDefinitionsFailTheirAnimationOnly)
{
    TClassicParts parts = twoLimbs();
    parts.Animations[3] = {{0, 200, 0}};  // commands far past the end
    Bytes block = ClassicCostumeBlock(parts);
    // Animation 5's offset (the header's last word) points past the end.
    const size_t lastOffset = 8 + 6 + 2 + 16 + 2 + 32 + 2 * 5;
    block[lastOffset] = 0xF0;
    block[lastOffset + 1] = 0x7F;
    TOpenFile file("damaged.bin", block);
    TClassicCostumeDecoder decoder(file.Context());
    const TDecoderHandle handle = decoder.Open(file.Path(), file.At({0}));
    ExpectError([&] { decoder.GetAnimationSteps(handle, 3); },
                "The commands of limb 0 of animation 3 lie outside the costume");
    ExpectError([&] { decoder.GetAnimationSteps(handle, 5); }, "Animation 5 lies outside the costume");
    ExpectError([&] { decoder.GetAnimationSteps(handle, 6); }, "Invalid animation index: 6");
    EXPECT_EQ(decoder.GetAnimationSteps(handle, 1).Steps.size(), 3u);
    TJson described = TJson::Object();
    decoder.Describe(file.Path(), file.At({0}), described);
    EXPECT_EQ(described["animation_info"].Elements()[5].Dump(), "{\"error\":\"Animation 5 lies outside the costume\"}");
    EXPECT_EQ(described["cels"].Text(), "3");
}
