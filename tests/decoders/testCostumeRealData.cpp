// The costumes of the real road games: every cel, drawn through the
// costume's colours, is one of the frames the costumes were made from.
#include "decoderAKOS.h"
#include "decoderClassicCostume.h"
#include "decoderTestSupport.h"
#include "truthBitmap.h"
#include "uCostumeAnimation.h"
#include "uDecodedCel.h"
#include "uFormat.h"

#include <filesystem>
#include <map>

using namespace dectest;

namespace {

using TColour = std::array<uint8_t, 3>;
constexpr TColour kClear{255, 0, 255};  // stands for transparent pixels in the comparison

// A picture as colours, transparent pixels (colour number 0) as kClear,
// placed in a frame of frameWidth x frameHeight at left, top.
std::vector<TColour> celColours(const TDecodedImage &cel)
{
    std::vector<TColour> out;
    for (uint8_t p : cel.Pixels)
        out.push_back(p == 0 ? kClear : TColour{cel.Palette[3 * p], cel.Palette[3 * p + 1], cel.Palette[3 * p + 2]});
    return out;
}

struct TFrame {
    std::string Name;
    TTruthBitmap Bitmap;
};

std::vector<TFrame> truthFrames()
{
    std::vector<TFrame> frames;
    std::vector<std::string> paths = {SharedData("scumm6-road/truth/santa.bmp")};
    for (const auto &entry : std::filesystem::directory_iterator(SharedData("scumm6-road/truth/devil")))
        paths.push_back(entry.path().string());
    for (const std::string &path : paths)
        if (auto bitmap = ReadTruthBitmap(path))
            frames.push_back({std::filesystem::path(path).filename().string(), *bitmap});
    return frames;
}

TColour frameColour(const TTruthBitmap &frame, uint8_t q)
{
    return q == 0 ? kClear : TColour{frame.Colours[3 * q], frame.Colours[3 * q + 1], frame.Colours[3 * q + 2]};
}

// Whether the cel shows the frame: the frame's content (its pixels other
// than colour 0) lies inside the cel somewhere, with the same colours, and
// the cel's other pixels are transparent.
bool celShowsFrame(const TDecodedImage &cel, const TTruthBitmap &frame)
{
    const std::vector<TColour> colours = celColours(cel);
    const int32_t w = cel.Info.Width, h = cel.Info.Height;
    for (int32_t top = 0; top + h <= frame.Height; ++top) {
        for (int32_t left = 0; left + w <= frame.Width; ++left) {
            bool same = true;
            for (int32_t y = 0; y < frame.Height && same; ++y) {
                for (int32_t x = 0; x < frame.Width && same; ++x) {
                    const TColour want = frameColour(frame, frame.Pixels[size_t(y * frame.Width + x)]);
                    const bool inside = x >= left && x < left + w && y >= top && y < top + h;
                    const TColour got = inside ? colours[size_t((y - top) * w + (x - left))] : kClear;
                    same = want == got;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

struct TRealCostumes {
    const char *File;
    const char *Tag;
};

// The file of the costumes and the decoder of their kind.
class CostumeRealData : public testing::TestWithParam<TRealCostumes> {
protected:
    void SetUp() override
    {
        if (!HaveSharedData(GetParam().File) || !HaveSharedData("scumm6-road/truth/devil"))
            GTEST_SKIP() << "shared game data missing: " << GetParam().File;
        file = std::make_unique<TOpenFile>(SharedData(GetParam().File));
        akos = std::make_unique<TAKOSCostumeDecoder>(file->Context());
        classic = std::make_unique<TClassicCostumeDecoder>(file->Context());
    }
    TCostumeDecoder &decoder() const
    {
        return std::string(GetParam().Tag) == "AKOS" ? static_cast<TCostumeDecoder &>(*akos) : *classic;
    }
    std::unique_ptr<TOpenFile> file;
    std::unique_ptr<TAKOSCostumeDecoder> akos;
    std::unique_ptr<TClassicCostumeDecoder> classic;
};

} // namespace

// Every cel of both costumes is one of the source frames, each a different one.
TEST_P(CostumeRealData, EveryCelIsASourceFrame)
{
    const TRealCostumes param = GetParam();
    TCostumeDecoder &decoder = this->decoder();
    const std::vector<TFrame> frames = truthFrames();
    ASSERT_EQ(frames.size(), 69u);
    std::map<std::string, int> shownBy;  // frame name -> the cel that draws it

    TBlock *lflf = file->Find("LFLF");
    ASSERT_NE(lflf, nullptr);
    int costumes = 0, cels = 0;
    for (TBlock *top = lflf->Parent; top; top = nullptr) {
        for (const auto &folder : top->Children.Blocks) {
            if (folder->Children.Count() == 0)
                file->Analyzer().AnalyzeIn(file->Path(), folder.get(), folder->Children);
            for (const auto &child : folder->Children.Blocks) {
                if (child->Spec->Tag != param.Tag)
                    continue;
                ++costumes;
                const TDecoderHandle handle = decoder.Open(file->Path(), *child);
                TCostumeInfo info;
                decoder.GetCostumeInfo(handle, info);
                EXPECT_EQ(info.PaletteSize, 32);
                EXPECT_EQ(info.AnimationCount, 16);
                for (int32_t n = 0; n < info.CelCount; ++n, ++cels) {
                    const TDecodedImage cel = DecodeCostumeCel(decoder, handle, n);
                    bool matched = false;
                    for (const TFrame &frame : frames) {
                        if (celShowsFrame(cel, frame.Bitmap)) {
                            shownBy[frame.Name] = n;
                            matched = true;
                        }
                    }
                    EXPECT_TRUE(matched) << param.Tag << " at " << child->Offset << ", cel " << n;
                }
                decoder.Close(handle);
            }
        }
    }
    EXPECT_EQ(costumes, 2);
    EXPECT_EQ(cels, 65);
    // Each cel draws a frame of its own. (The devil's four "stand...08" frames
    // were left out of its costume.)
    EXPECT_EQ(shownBy.size(), size_t(cels));
    EXPECT_TRUE(file->Warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(RoadGames, CostumeRealData,
                         testing::Values(TRealCostumes{"scumm7-road/scummc7.001", "AKOS"},
                                         TRealCostumes{"scumm6-road/scummc6.001", "COST"},
                                         TRealCostumes{"scumm6-road/tentacle.001", "COST"}));

// The devil's animations 4 to 11 play its source frames in order: standing
// (4 to 7) and walking (8 to 11), facing west, east, south and north; 12
// to 15 hold one walking frame each.
TEST_P(CostumeRealData, AnimationsPlayTheSourceFramesInOrder)
{
    const TRealCostumes param = GetParam();
    TCostumeDecoder &decoder = this->decoder();
    std::map<std::string, TTruthBitmap> truth;
    for (const TFrame &frame : truthFrames())
        truth[frame.Name] = frame.Bitmap;
    TBlock *devil = nullptr;
    for (const auto &folder : file->Find("LECF")->Children.Blocks) {
        file->Analyzer().AnalyzeIn(file->Path(), folder.get(), folder->Children);
        for (const auto &child : folder->Children.Blocks)
            if (child->Spec->Tag == param.Tag && child->Size > 10000)
                devil = child.get();
    }
    ASSERT_NE(devil, nullptr);
    const TDecoderHandle handle = decoder.Open(file->Path(), *devil);
    const std::string facings = "WESN";
    for (int32_t n = 4; n < 16; ++n) {
        const std::vector<TDecodedImage> steps = ComposeAnimation(decoder, handle, n, nullptr).Steps;
        ASSERT_EQ(steps.size(), n < 12 ? 8u : 1u) << "animation " << n;
        for (size_t k = 0; k < steps.size(); ++k) {
            const std::string name = Format("%s%s%.2d.bmp", {n < 8 ? "stand" : "walk", facings.substr(size_t(n % 4), 1),
                                                             int32_t(n < 12 ? k : 2)});
            const TTruthBitmap &frame = truth.at(name);
            ASSERT_EQ(steps[k].Info.Width, frame.Width) << name;
            ASSERT_EQ(steps[k].Info.Height, frame.Height) << name;
            std::vector<TColour> want;
            for (uint8_t q : frame.Pixels)
                want.push_back(frameColour(frame, q));
            EXPECT_EQ(celColours(steps[k]), want) << "animation " << n << " step " << k << " shows " << name;
        }
    }
    decoder.Close(handle);
}
