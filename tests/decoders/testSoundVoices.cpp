// Creative Voice sounds: every block type, damaged lengths and rates, the
// lip-sync times before a voice, voice files as lists of voices, and
// FFmpeg's reading of the same bytes.
#include "decoderSoundList.h"
#include "decoderVOC.h"
#include "soundTestSupport.h"
#include "uSoundExport.h"

using namespace dectest;
using namespace soundfix;
using namespace soundtest;

namespace {

// Builds Creative Voice files in memory and checks what the decoders make of them. The table from
// voiceCases pairs lists of blocks with the sound they should give; it is checked against
// TCreativeVoiceDecoder and, less the cases of silence and repeats, against the wave files FFmpeg
// writes. VoiceFile joins blocks into a voice file, VoiceFileOf wraps that as the resource a
// TOpenFile opens, and decodeVoice finds the "Crea" block in it and decodes it. Warnings gather in
// the TOpenFile, so they are looked at after decoding.
struct TVoiceCase {
    // Also the suffix of the test's name, which GoogleTest wants unique and made of letters and
    // digits, and the scratch file's name in the FFmpeg comparison, which skips "Silence" and
    // "Repeat" by it.
    const char *Name;
    std::vector<Bytes> Blocks;
    int32_t Rate, Channels, Bits;
    // 16-bit values whatever Bits says; with two channels the samples of both are counted here, so
    // 40 of them are 20 frames.
    std::vector<int16_t> Samples;
    // Written as markTexts writes them: the frame, a space, the text.
    std::vector<std::string> Marks;
};

const std::vector<int16_t> kSine = Sine(64, 16);

// Puts the loss of storing at fewer bits into the expected values, so that tests can compare for
// equality and need no tolerance.
std::vector<int16_t> quantized(const std::vector<int16_t> &samples, int bits)
{
    std::vector<int16_t> out;
    for (int16_t s : samples)
        out.push_back(Quantized(s, bits));
    return out;
}

std::vector<int16_t> joined(std::initializer_list<std::vector<int16_t>> parts)
{
    std::vector<int16_t> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A rate byte r stands for 1000000 / (256 - r) Hz, rounded down: 0xA6 gives 1000000 / 90 = 11111,
// 0x83 gives 8000 and 0xD2 gives 21739. Silence is stored as its length less one, so 99 is 100
// samples, and a repeat count of 2 means three plays in all.
std::vector<TVoiceCase> voiceCases()
{
    // Two halves of 32 samples: a mark set between them falls on frame 32, and a sound continued
    // in a second block must equal the unbroken sine.
    const std::vector<int16_t> first(kSine.begin(), kSine.begin() + 32), second(kSine.begin() + 32, kSine.end());
    // For the extended and the new sound data blocks. The sound block after the extended one has
    // the rate byte 0, which alone would mean 3906 Hz in mono, so 22049 Hz in stereo shows that
    // the extended block wins.
    const std::vector<int16_t> stereo = Sine(40, 10);
    return {
        {"SoundData8Bit", {SoundBlock(0xA6, Unsigned8(kSine))}, 11111, 1, 8, quantized(kSine, 8), {}},
        {"SoundData16Bit", {VoiceBlock(1, Concat({Bytes{0xD2, 4}, Signed16(kSine, false)}))}, 21739, 1, 16, kSine, {}},
        {"Continuation",
         {SoundBlock(0x83, Unsigned8(first)), VoiceBlock(2, Unsigned8(second))}, 8000, 1, 8, quantized(kSine, 8), {}},
        // 100 samples of silence at 11111 Hz after 10 at the same rate.
        {"Silence",
         {SoundBlock(0xA6, Unsigned8(first)), VoiceBlock(3, Concat({U16LE(99), Bytes{0xA6}}))}, 11111, 1, 8,
         joined({quantized(first, 8), std::vector<int16_t>(100, 0)}), {}},
        {"Marker",
         {SoundBlock(0xA6, Unsigned8(first)), VoiceBlock(4, U16LE(7)), VoiceBlock(2, Unsigned8(second))}, 11111, 1, 8,
         quantized(kSine, 8), {"32 Marker 7"}},
        {"Text", {VoiceBlock(5, Concat({Text("hello"), Bytes{0}})), SoundBlock(0xA6, Unsigned8(first))}, 11111, 1, 8,
         quantized(first, 8), {"0 Text: hello"}},
        {"Repeat",
         {VoiceBlock(6, U16LE(2)), SoundBlock(0xA6, Unsigned8(first)), VoiceBlock(7, {})}, 11111, 1, 8,
         joined({quantized(first, 8), quantized(first, 8), quantized(first, 8)}),
         {"0 Repeat start (2 more times)", "32 Repeat end"}},
        // Rate and channels from the extended block: 256000000 / (2 * (65536 - 59731)).
        {"Extended",
         {VoiceBlock(8, Concat({U16LE(59731), Bytes{0, 1}})), SoundBlock(0x00, Unsigned8(stereo))}, 22049, 2, 8,
         quantized(stereo, 8), {}},
        {"NewSoundData",
         {VoiceBlock(9, Concat({U32LE(44100), Bytes{16, 2}, U16LE(4), U32LE(0), Signed16(stereo, false)}))}, 44100, 2,
         16, stereo, {}},
        {"MuLaw",
         {VoiceBlock(9, Concat({U32LE(8000), Bytes{8, 1}, U16LE(7), U32LE(0), Bytes{0xFF, 0x00, 0x80}}))}, 8000, 1, 8,
         {0, -32124, 32124}, {}},
    };
}

// A missing voice is reported and gives an empty sound, so the caller's comparisons fail without a
// null block being used. EXPECT is needed here, as GoogleTest's ASSERT macros work in functions
// returning void.
TDecodedSound decodeVoice(TOpenFile &open)
{
    TBlock *voice = open.Find("Crea");
    EXPECT_NE(voice, nullptr);
    TCreativeVoiceDecoder decoder(open.Context());
    return voice ? decoder.DecodeSound(open.Path(), *voice, 0) : TDecodedSound{};
}

// One string a mark lets a single comparison check frames, texts and order together.
std::vector<std::string> markTexts(const TDecodedSound &sound)
{
    std::vector<std::string> out;
    for (const TSoundMark &m : sound.Marks)
        out.push_back(std::to_string(m.Frame) + " " + m.Text);
    return out;
}

// Cases print as their names in failure messages.
void PrintTo(const TVoiceCase &c, std::ostream *out)
{
    *out << c.Name;
}

class VoiceBlocks : public testing::TestWithParam<TVoiceCase> {};

} // namespace

TEST_P(VoiceBlocks, DecodeToTheSamplesTheyHold)
{
    const TVoiceCase &c = GetParam();
    TOpenFile open("voice.sou", VoiceFileOf(VoiceFile(c.Blocks)));
    const TDecodedSound sound = decodeVoice(open);
    EXPECT_EQ(sound.SampleRate, c.Rate);
    EXPECT_EQ(sound.Channels, c.Channels);
    EXPECT_EQ(sound.SourceBits, c.Bits);
    EXPECT_EQ(sound.Samples, c.Samples);
    EXPECT_EQ(markTexts(sound), c.Marks);
    // The message is evaluated when the expectation fails, which means the list has a first
    // element; front() is not reached on an empty list.
    EXPECT_TRUE(open.Warnings().empty()) << open.Warnings().front();
}

INSTANTIATE_TEST_SUITE_P(EveryBlockType, VoiceBlocks, testing::ValuesIn(voiceCases()),
                         [](const testing::TestParamInfo<TVoiceCase> &info) { return std::string(info.param.Name); });

TEST(VoiceDamage, LengthsAndRatesAreCutToWhatIsThereAndWarnedOf)
{
    struct TCase {
        const char *Name;
        Bytes File;
        // The number of samples decoded; their values are not compared here.
        size_t Samples;
        int32_t Rate;
        // A part of the text that has to turn up somewhere among the warnings.
        const char *Warning;
    };
    // A data block claiming 1000 bytes with 20 there, no end block.
    Bytes cut = VoiceFile({SoundBlock(0xA6, Bytes(20, 0x90))});
    // Drops the end block's single byte. Left in, it would count as a 23rd byte after the rate
    // byte, the codec byte and the 20 samples.
    cut.pop_back();
    // The first block starts at 26, after the file header: its type there, then a length of three
    // bytes, low byte first. 0xE8 and 0x03 make 0x03E8 = 1000, with the third byte left at 0.
    cut[26 + 1] = 0xE8;
    cut[26 + 2] = 0x03;
    // A rate of 0 and a codec that can't be read both leave the rate at 22050 Hz. The unknown
    // block 0x42 (66) is stepped over by its length, so the four samples after it still come out.
    std::vector<TCase> cases = {
        {"cut length", cut, 20, 11111, "claims 1000 bytes; 22 are there"},
        {"rate 0", VoiceFile({VoiceBlock(9, Concat({U32LE(0), Bytes{8, 1}, U16LE(0), U32LE(0), Bytes(5, 0x80)}))}), 5,
         22050, "gives the rate 0 Hz, which is damaged"},
        {"unknown codec", VoiceFile({VoiceBlock(1, Concat({Bytes{0xA6, 2}, Bytes(8, 1)}))}), 0, 22050,
         "uses codec 2, which is not supported"},
        {"unknown block", VoiceFile({VoiceBlock(0x42, Bytes(3, 0)), SoundBlock(0xA6, Bytes(4, 0x80))}), 4, 11111,
         "Unknown voice block type 66"},
    };
    Bytes headerCut = VoiceFile({});
    // Turns the end block into the start of a sound block: type 1 and one length byte, two of the
    // four bytes a block header takes.
    headerCut.back() = 1;
    headerCut.push_back(0x10);
    cases.push_back({"header cut", headerCut, 0, 22050, "cut short in its header"});
    for (const TCase &c : cases) {
        // A voice file whose header ends with a zero byte, as commercial files may.
        Bytes file = c.File;
        // Byte 19 is the last of the 20-byte signature, normally 0x1A; the results must be the
        // same without it.
        file[19] = 0;
        // The case's index, taken from its address within the vector, names the file. This needs c
        // to be a reference and the vector to stay as it is during the loop.
        TOpenFile open(std::string("damaged-") + std::to_string(&c - cases.data()) + ".sou", VoiceFileOf(file));
        const TDecodedSound sound = decodeVoice(open);
        EXPECT_EQ(sound.Samples.size(), c.Samples) << c.Name;
        EXPECT_EQ(sound.SampleRate, c.Rate) << c.Name;
        std::string warnings;
        for (const std::string &w : open.Warnings())
            warnings += w + "\n";
        EXPECT_NE(warnings.find(c.Warning), std::string::npos) << c.Name << ": " << warnings;
    }
}

// The repeat asks for 65535 plays of 4000 samples, 262140000 in all, and the silences for 2000 *
// 65536 = 131072000 more. Equality with the bound means that the sound is cut there and not
// refused; a bound raised above the sum of the two would need larger input.
TEST(VoiceDamage, SilenceAndRepeatsStayWithinTheSoundBound)
{
    // Endless repeats and many long silences of a tiny file.
    std::vector<Bytes> blocks = {VoiceBlock(6, U16LE(0xFFFE)), SoundBlock(0xA6, Bytes(4000, 0x80)), VoiceBlock(7, {})};
    for (int i = 0; i < 2000; ++i)
        blocks.push_back(VoiceBlock(3, Concat({U16LE(0xFFFF), Bytes{0xA6}})));
    TOpenFile open("bound.sou", VoiceFileOf(VoiceFile(blocks)));
    const TDecodedSound sound = decodeVoice(open);
    EXPECT_EQ(int64_t(sound.Samples.size()), kMaxSoundSamples);
}

// Times are in sixtieths of a second, and 0x83 is 8000 Hz: 30 falls on frame 30 * 8000 / 60 =
// 4000, 45 on 6000, and 60 on 8000, right at the sound's end, where a mark is still kept. The
// times take turns at resting and moving the mouth.
TEST(VoiceLipSync, TheTimesBeforeAVoiceMarkItsMouth)
{
    TOpenFile open("lips.sou", VoiceFileOf(VoiceFile({SoundBlock(0x83, Bytes(8000, 0x80))}), {30, 45, 60}));
    const TDecodedSound sound = decodeVoice(open);
    EXPECT_EQ(markTexts(sound), (std::vector<std::string>{"4000 Mouth rests (30/60 s)", "6000 Mouth moves (45/60 s)",
                                                          "8000 Mouth rests (60/60 s)"}));
    // The lip-sync block shows the same voice with the same marks.
    TCreativeVoiceDecoder decoder(open.Context());
    TBlock &lipSync = open.At({0, 0});
    ASSERT_TRUE(decoder.CanDecode(open.Path(), lipSync));
    EXPECT_EQ(markTexts(decoder.DecodeSound(open.Path(), lipSync, 0)), markTexts(sound));
}

TEST(VoiceFiles, ListEveryVoiceWithItsOwnLipSync)
{
    // One lip-sync time here and none in the second voice, so a time carried over from one voice
    // to the next would show in the second one's marks.
    const Bytes a = VoiceFileOf(VoiceFile({SoundBlock(0xA6, Bytes(10, 0x80))}), {6});
    const Bytes b = VoiceFileOf(VoiceFile({SoundBlock(0x83, Bytes(30, 0x70))}));
    // Two voices in one file: the second pair after the first.
    const Bytes file = Concat({a, Bytes(b.begin() + 8, b.end())});
    TOpenFile open("two.sou", file);
    TBlock &sou = open.At({0});
    TSoundListDecoder decoder(open.Context());
    ASSERT_EQ(decoder.GetSoundCount(open.Path(), sou), 2);
    const TDecodedSound first = decoder.DecodeSound(open.Path(), sou, 0);
    const TDecodedSound second = decoder.DecodeSound(open.Path(), sou, 1);
    EXPECT_EQ(first.SampleRate, 11111);
    EXPECT_EQ(first.Marks.size(), 1u);
    EXPECT_EQ(second.SampleRate, 8000);
    // The byte 0x70 is 112; less the middle value 128 that is -16, scaled by 256 to 16 bits.
    EXPECT_EQ(second.Samples, std::vector<int16_t>(30, -16 * 256));
    EXPECT_TRUE(second.Marks.empty());
    // Indexes run from 0, so with two voices 2 is the first one out of range.
    EXPECT_THROW(decoder.DecodeSound(open.Path(), sou, 2), EDecoderError);
}

TEST(VoiceResources, SoundBlasterResourcesHoldBareVoiceBlocks)
{
    // A block alone, without the file header or the end block that VoiceFile puts around it: the
    // decoder has to stop where the chunk's data ends.
    const Bytes blocks = SoundBlock(0xA6, Unsigned8(kSine));
    const Bytes sbl = fixtures::ChunkContents(
        "SBL ", Concat({Text("AUhd"), U32BE(3), Bytes{0, 0, 0x80}, Text("AUdt"), U32BE(uint32_t(blocks.size())), blocks}));
    TOpenFile open("sbl.001", fixtures::Chunk("SOUN", sbl));
    TBlock *block = open.Find("SBL ");
    ASSERT_NE(block, nullptr);
    TCreativeVoiceDecoder decoder(open.Context());
    ASSERT_TRUE(decoder.CanDecode(open.Path(), *block));
    EXPECT_EQ(decoder.DecodeSound(open.Path(), *block, 0).Samples, quantized(kSine, 8));
}

// ---- FFmpeg reads the same bytes to the same samples ------------------------

TEST(VoicesAgainstFFmpeg, EveryVoiceOfTheRealVoiceFileExportsAsFFmpegDecodesIt)
{
    if (!HaveSharedData("scumm6-road/monster.sou"))
        GTEST_SKIP() << "no ../shared/data/scumm6-road/monster.sou";
    if (!HaveFFmpeg())
        GTEST_SKIP() << "no ffmpeg program";
    TOpenFile open(SharedData("scumm6-road/monster.sou"));
    TBlock &sou = open.At({0});
    TSoundListDecoder decoder(open.Context());
    const int32_t count = decoder.GetSoundCount(open.Path(), sou);
    ASSERT_GT(count, 0);
    // Lists the blocks again to learn each voice's offset and size. The comparison relies on the
    // n-th "Crea" child being the n-th sound of the list decoder.
    TAnalyzeResult children;
    open.Analyzer().AnalyzeIn(open.Path(), &sou, children);
    int32_t n = 0;
    for (const auto &child : children.Blocks) {
        if (child->Spec->Tag != "Crea")
            continue;
        // The voice cut out of the file is a voice file of its own.
        const std::string voc = ScratchFolder() + "/voice" + std::to_string(n) + ".voc";
        std::vector<uint8_t> bytes(size_t(child->Size));
        std::ifstream in(open.Path(), std::ios::binary);
        in.seekg(child->Offset);
        in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
        fixtures::WriteFile(voc, bytes);
        const Bytes theirs = FFmpegWave(voc, voc + ".wav");
        ASSERT_FALSE(theirs.empty()) << "FFmpeg could not read voice " << n;
        // Whole wave files are compared, so the header has to match FFmpeg's as well as the
        // samples.
        EXPECT_EQ(SoundFileOf(decoder, open.Path(), sou, n).Bytes, theirs) << "voice " << n;
        ++n;
    }
    // Catches voices that the list decoder counts but the block list lacks, or the other way
    // round.
    EXPECT_EQ(n, count);
    EXPECT_TRUE(open.Warnings().empty());
}

TEST(VoicesAgainstFFmpeg, FixturesOfTheSampleCarryingBlocksDecodeAlike)
{
    if (!HaveFFmpeg())
        GTEST_SKIP() << "no ffmpeg program";
    // FFmpeg leaves out silence and repeats; these hold samples only.
    for (const TVoiceCase &c : voiceCases()) {
        // A std::string, so that the comparisons below look at the text and not at pointers.
        const std::string name = c.Name;
        if (name == "Silence" || name == "Repeat")
            continue;
        const Bytes file = VoiceFile(c.Blocks);
        const std::string voc = ScratchFolder() + "/" + name + ".voc";
        // FFmpeg gets the bare voice file, the decoder the same bytes inside the resource.
        fixtures::WriteFile(voc, file);
        TOpenFile open(name + ".sou", VoiceFileOf(file));
        TCreativeVoiceDecoder decoder(open.Context());
        EXPECT_EQ(SoundFileOf(decoder, open.Path(), *open.Find("Crea"), 0).Bytes, FFmpegWave(voc, voc + ".wav"))
            << name;
    }
}
