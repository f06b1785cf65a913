// Animation steps composed into pictures: one size for all steps, cels
// drawn in order over the see-through colour, mirroring, and cels that
// cannot be drawn.
#include "decoderTestSupport.h"
#include "uCostumeAnimation.h"
#include "uFormat.h"

#include <map>

using namespace dectest;

namespace {

// Cel 0 is 2 x 2 (1 0 / 2 3), cel 1 is 3 x 1 (4 5 0); colour i is
// (i, 2i, 3i). Step 0 draws cel 0 at -2, -3 and cel 1 at -1, -2 over it;
// step 1 cel 1 at 0, 0.
class TScriptedCostume : public TCostumeDecoder {
public:
    using TCostumeDecoder::TCostumeDecoder;
    void GetCostumeInfo(TDecoderHandle, TCostumeInfo &info) override { info = {1, 3, 8}; }
    void GetPalette(TDecoderHandle, TPaletteBuffer &palette) override
    {
        for (int i = 0; i < 8; ++i)
            palette[size_t(3 * i)] = uint8_t(i), palette[size_t(3 * i + 1)] = uint8_t(2 * i),
                                palette[size_t(3 * i + 2)] = uint8_t(3 * i);
    }
    void GetCelInfo(TDecoderHandle, int32_t n, TCelInfo &info) override
    {
        if (n == Failing)
            throw EDecoderError(Format("The data of cel %d ends early", {n}));
        const auto &[width, pixels] = Cels.at(n);
        info = {0, 0, width, int32_t(pixels.size()) / width, 8};
    }
    void DecodeCel(TDecoderHandle, int32_t n, TPixelBuffer pixels) override
    {
        std::copy(Cels.at(n).second.begin(), Cels.at(n).second.end(), pixels.begin());
    }
    int32_t GetTransparentColour(TDecoderHandle) override { return Transparent; }
    TAnimationSteps GetAnimationSteps(TDecoderHandle, int32_t) override { return Steps; }

    std::map<int32_t, std::pair<int32_t, Bytes>> Cels = {{0, {2, {1, 0, 2, 3}}}, {1, {3, {4, 5, 0}}}};
    TAnimationSteps Steps{{{{0, 0, -2, -3}, {1, 1, -1, -2}}, {{1, 1, 0, 0}}}, 0, false};
    int32_t Failing = -1;
    int32_t Transparent = 0;
};

struct ComposedAnimation : testing::Test {
    ComposedAnimation() : file("x.bin", Bytes(16, 0)), costume(file.Context()) {}
    std::vector<TDecodedImage> compose()
    {
        return ComposeAnimation(costume, 0, 0, [this](int32_t cel, const std::string &reason) {
                   failures.push_back(Format("%d: %s", {cel, reason}));
               }).Steps;
    }
    TOpenFile file;
    TScriptedCostume costume;
    std::vector<std::string> failures;
};

} // namespace

TEST_F(ComposedAnimation, StepsShareTheSizeOfAllTheirCels)
{
    costume.Steps.LoopsTo = 1;
    EXPECT_EQ(ComposeAnimation(costume, 0, 0, nullptr).LoopsTo, 1);
    const std::vector<TDecodedImage> frames = compose();
    ASSERT_EQ(frames.size(), 2u);
    for (const TDecodedImage &frame : frames) {
        EXPECT_EQ(frame.Info.Width, 5);
        EXPECT_EQ(frame.Info.Height, 4);
        EXPECT_EQ(frame.Info.X, -2);
        EXPECT_EQ(frame.Info.Y, -3);
        EXPECT_EQ(frame.Info.BitsPerPixel, 8);
        EXPECT_EQ(frame.PaletteEntries, 8);
        EXPECT_EQ(frame.TransparentIndex, 0);
        EXPECT_EQ(frame.Palette[3 * 5 + 2], 15);
    }
    // Cel 1's see-through pixel leaves cel 0 as it was.
    EXPECT_EQ(frames[0].Pixels, (Bytes{1, 0, 0, 0, 0, 2, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frames[1].Pixels, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 0}));
    EXPECT_TRUE(failures.empty());
}

// Mirrored: each cel flipped, on the other side of the actor's position.
TEST_F(ComposedAnimation, MirroredStepsAreFlippedAboutTheActor)
{
    costume.Steps.Mirrored = true;
    const std::vector<TDecodedImage> frames = compose();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Info.X, -3);
    EXPECT_EQ(frames[0].Pixels, (Bytes{0, 0, 0, 0, 1, 0, 0, 5, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frames[1].Pixels, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 0, 0}));
}

// With 255 see-through (the row coders), colour 0 is drawn.
TEST_F(ComposedAnimation, TheCostumesSeeThroughColourIsTheBackground)
{
    costume.Transparent = 255;
    const std::vector<TDecodedImage> frames = compose();
    EXPECT_EQ(frames[1].TransparentIndex, 255);
    EXPECT_EQ(frames[1].Pixels, (Bytes{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                       255, 255, 4, 5, 0}));
}

// A cel that cannot be drawn is told of once and left out of every step.
TEST_F(ComposedAnimation, ACelThatFailsIsToldOnceAndLeftOut)
{
    costume.Failing = 1;
    costume.Steps.Steps.push_back({{1, 1, 5, 5}, {0, 0, 0, 0}});
    const std::vector<TDecodedImage> frames = compose();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(failures, std::vector<std::string>{"1: The data of cel 1 ends early"});
    EXPECT_EQ(frames[0].Info.Width, 4);
    EXPECT_EQ(frames[0].Info.Height, 5);
    EXPECT_EQ(frames[2].Pixels[size_t(3 * 4 + 2)], 1) << "cel 0 at 0, 0";

    costume.Steps.Steps = {{{1, 1, 0, 0}}};
    ExpectError([&] { compose(); }, "Animation 0 draws no cel");
}

// Steps that place one large cel over and over are refused before drawing.
TEST_F(ComposedAnimation, TooMuchToDrawIsAnError)
{
    costume.Cels[0] = {256, Bytes(256 * 256, 1)};
    const std::vector<TPlacedCel> crowded(300, TPlacedCel{0, 0, 0, 0});
    costume.Steps.Steps.assign(20, crowded);
    ExpectError([&] { compose(); }, "Animation 0 draws too many cels to show");
}
