// Wave files of bundles: written as they are, played from their samples;
// a wave header packed under a compression map is no plain wave file.
#include "decoderWave.h"
#include "soundTestSupport.h"
#include "uSoundExport.h"

using namespace dectest;
using namespace soundfix;

TEST(WaveEntries, ExportAsTheyAreAndPlayTheirSamples)
{
    const std::vector<int16_t> samples = Sine(100, 20);
    const Bytes wave = WaveFile(11025, 2, samples);
    TOpenFile open("voices.lab", fixtures::LongNameBundle({{"hello.wav", wave}}, false));
    TBlock &entry = open.At({0, 0});
    TWaveDecoder decoder(open.Context());
    ASSERT_TRUE(decoder.CanDecode(open.Path(), entry));
    const TSoundFile file = SoundFileOf(decoder, open.Path(), entry, 0);
    EXPECT_EQ(file.Extension, ".wav");
    EXPECT_EQ(file.Bytes, wave);
    const TDecodedSound sound = decoder.DecodeSound(open.Path(), entry, 0);
    EXPECT_EQ(sound.SampleRate, 11025);
    EXPECT_EQ(sound.Channels, 2);
    EXPECT_EQ(sound.Samples, samples);
}

TEST(WaveEntries, DamagedAndPackedOnesAreToldApart)
{
    // Data claiming more than the file holds is cut, with a warning.
    Bytes cut = WaveFile(8000, 1, Sine(40, 8));
    cut.resize(cut.size() - 20);
    TOpenFile open("cut.lab", fixtures::LongNameBundle({{"cut.wav", cut}, {"text.wav", Text("not a wave")}}, false));
    TWaveDecoder decoder(open.Context());
    EXPECT_EQ(decoder.DecodeSound(open.Path(), open.At({0, 0}), 0).Samples.size(), 30u);
    ASSERT_FALSE(open.Warnings().empty());
    EXPECT_NE(open.Warnings().back().find("claims 80 bytes; 60 are there"), std::string::npos);
    EXPECT_FALSE(decoder.CanDecode(open.Path(), open.At({0, 1})));
}
