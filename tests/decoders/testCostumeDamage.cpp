// Costumes with every byte damaged in turn: opening, reading and decoding
// them either works or raises EDelvorinError; nothing else, and no read or
// write outside a buffer (the sanitizer run checks that).
#include "costumeFixtures.h"
#include "decoderAKOS.h"
#include "decoderClassicCostume.h"
#include "decoderTestSupport.h"
#include "uDecodedCel.h"

using namespace dectest;
using namespace costumefix;

namespace {

// The numbers to try of a count that damage may have made huge: the first
// few and the last.
std::vector<int32_t> someOf(int32_t count)
{
    std::vector<int32_t> numbers;
    for (int32_t n = 0; n < std::min(count, 4); ++n)
        numbers.push_back(n);
    if (count > 4)
        numbers.push_back(count - 1);
    return numbers;
}

// Everything a viewer or the command line asks of an opened costume.
void useEverything(TCostumeDecoder &decoder, TOpenFile &file, TBlock &block)
{
    const TDecoderHandle handle = decoder.Open(file.Path(), block);
    TCostumeInfo info;
    decoder.GetCostumeInfo(handle, info);
    TPaletteBuffer palette{};
    decoder.GetPalette(handle, palette);
    for (int32_t n : someOf(info.CelCount)) {
        try {
            DecodeCostumeCel(decoder, handle, n);
        } catch (const EDelvorinError &) {
        }
    }
    for (int32_t n : someOf(info.AnimationCount)) {
        TAnimationChannels channels;
        try {
            decoder.GetAnimationChannels(handle, n, channels);
        } catch (const EDelvorinError &) {
        }
    }
    decoder.Close(handle);
}

// Each byte after the block's own header replaced by each of the values;
// all the damaged costumes one after another in one file.
template <class TCostume>
void damageEveryByte(const Bytes &costume, const std::string &name)
{
    Bytes variants;
    for (size_t at = 8; at < costume.size(); ++at) {
        for (uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0xFF)}) {
            Bytes damaged = costume;
            damaged[at] = value;
            variants.insert(variants.end(), damaged.begin(), damaged.end());
        }
    }
    TOpenFile file(name, variants);
    TCostume decoder(file.Context());
    TBlock &root = *file.Analyzer().RootBlock();
    file.At({0});
    ASSERT_EQ(size_t(root.Children.Count()), 3 * (costume.size() - 8));
    int failures = 0;
    for (const auto &block : root.Children.Blocks) {
        try {
            useEverything(decoder, file, *block);
        } catch (const EDelvorinError &) {
            ++failures;
        }
    }
    EXPECT_GT(failures, 0) << "some damage is noticed";
}

} // namespace

TEST(CostumeDamage, AKOSCostumesFailOnlyWithDecoderErrors)
{
    TAKOSParts parts;
    parts.AnimationCount = 2;
    parts.Channels = Concat({U16LE(4), U16LE(0), U16LE(0xA000), Bytes{1, 6}});
    for (int n = 0; n < 2; ++n) {
        const TCel cel = PatternCel(5 + n, 6, 16);
        parts.Sizes.push_back({cel.Width, cel.Height});
        parts.CelData.push_back(EncodeColumnRuns(cel, 4));
    }
    damageEveryByte<TAKOSCostumeDecoder>(AKOSBlock(parts), "akos.bin");
}

TEST(CostumeDamage, ClassicCostumesFailOnlyWithDecoderErrors)
{
    TClassicParts parts;
    parts.Format = 0x60;
    parts.Tables = {{0, 1}};
    parts.LimbTable[0] = 0;
    TClassicPicture own{PatternCel(3, 4, 16), 4, true};
    TClassicPicture borrowing{TCel{3, 4, {}}, 4, true, 0, 0};
    parts.Pictures = {own, borrowing};
    damageEveryByte<TClassicCostumeDecoder>(ClassicCostumeBlock(parts), "cost.bin");
}

// A damaged cel header claiming millions of pixels is refused before the
// buffer is made, whatever the codec.
TEST(CostumeDamage, CelsLargerThanTheirDataCanDescribeAreRefused)
{
    const auto expectRefused = [](TCostumeDecoder &decoder, TOpenFile &file, const char *tag) {
        const TDecoderHandle handle = decoder.Open(file.Path(), *file.Find(tag));
        EXPECT_NO_THROW(DecodeCostumeCel(decoder, handle, 0));
        try {
            DecodeCostumeCel(decoder, handle, 1);
            ADD_FAILURE() << "a cel of 35077 x 6912 pixels was decoded";
        } catch (const EDecoderError &e) {
            EXPECT_EQ(std::string(e.what()).rfind("Cel 1 of 35077 x 6912 pixels is larger than its ", 0), 0u)
                << e.what();
        }
        decoder.Close(handle);
    };

    TAKOSParts akos;
    const TCel small = PatternCel(5, 6, 16);
    akos.Sizes = {{small.Width, small.Height}, {35077, 6912}};
    akos.CelData = {EncodeColumnRuns(small, 4), EncodeColumnRuns(small, 4)};
    TOpenFile akosFile("huge-cel.akos", AKOSBlock(akos));
    TAKOSCostumeDecoder akosDecoder(akosFile.Context());
    expectRefused(akosDecoder, akosFile, "AKOS");

    TClassicParts classic;
    classic.Format = 0x60;
    classic.Tables = {{0, 1}};
    classic.LimbTable[0] = 0;
    classic.Pictures = {{small, 4, true}, {TCel{35077, 6912, {}}, 4, true, 0, 0}};
    TOpenFile classicFile("huge-cel.cost", ClassicCostumeBlock(classic));
    TClassicCostumeDecoder classicDecoder(classicFile.Context());
    expectRefused(classicDecoder, classicFile, "COST");
}
