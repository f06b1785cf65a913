// iMUSE sounds: 8, 12 and 16-bit samples, mono and stereo; regions, jumps
// and texts; damaged sizes and regions outside the samples; sounds packed
// under the two compression maps, the VIMA pieces next to FFmpeg's own
// VIMA decoder.
#include "decoderiMUSE.h"
#include "soundTestSupport.h"
#include "uBundleCodecs.h"
#include "uJson.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <random>

using namespace dectest;
using namespace soundfix;

namespace {

// Checks TiMUSEDecoder on sounds built in memory, plain and packed. ImuseFile makes a sound from
// its format, samples, regions and texts; decode and describe find its block by tag and hand back
// the samples or the listing. Packed sounds go into bundles, where entries are reached by
// position, and must unpack to the samples they were made from. VIMA pieces are also unpacked
// directly and set beside the output of FFmpeg's library.
struct TFormatCase {
    int Bits, Channels;
};

void PrintTo(const TFormatCase &c, std::ostream *out)
{
    *out << c.Bits << " bits, " << c.Channels << " channels";
}

class iMUSEFormats : public testing::TestWithParam<TFormatCase> {};

// A missing block is reported through EXPECT, as a function returning a value can't use ASSERT,
// and gives an empty sound, so that the caller's checks fail without a null block being used.
TDecodedSound decode(TOpenFile &open, const std::string &tag = "iMUS")
{
    TBlock *block = open.Find(tag);
    EXPECT_NE(block, nullptr) << tag;
    TiMUSEDecoder decoder(open.Context());
    return block ? decoder.DecodeSound(open.Path(), *block, 0) : TDecodedSound{};
}

// Gives the listing of the first sound alone. It takes the last member Describe added to be the
// list of sounds, so a member written after that list would break each test that uses this.
TJson describe(TOpenFile &open, const std::string &tag = "iMUS")
{
    TJson out = TJson::Object();
    TiMUSEDecoder decoder(open.Context());
    decoder.Describe(open.Path(), *open.Find(tag), out);
    return out.Members().back().second.Elements().front();  // the one sound
}

// Gives the value as JSON text, so nested lists can be compared as one string. A missing key gives
// "(none)", which no value dumps as: a string of that text would come with quotes.
std::string member(const TJson &object, const std::string &key)
{
    for (const auto &[k, v] : object.Members())
        if (k == key)
            return v.Dump();
    return "(none)";
}

} // namespace

TEST_P(iMUSEFormats, SamplesComeBackAsStored)
{
    const auto [bits, channels] = GetParam();
    // 240 samples suit every format: twelve bits pack two samples into three bytes, 360 in all,
    // and stereo makes 120 whole frames. The sine's period differs between mono and stereo.
    const std::vector<int16_t> samples = Sine(240, 24 + channels);
    // 8-bit samples are stored unsigned, 16-bit ones signed with the high byte first, unlike the
    // low byte first of voice files.
    const Bytes data = bits == 8 ? Unsigned8(samples) : bits == 12 ? Packed12(samples) : Signed16(samples, true);
    TOpenFile open("sound.imu", ImuseFile(bits, 22050, channels, data, {{0, uint32_t(data.size())}}));
    const TDecodedSound sound = decode(open);
    EXPECT_EQ(sound.SampleRate, 22050);
    EXPECT_EQ(sound.Channels, channels);
    EXPECT_EQ(sound.SourceBits, bits);
    ASSERT_EQ(sound.Samples.size(), samples.size());
    // ASSERT stops at the first wrong sample and names it, where comparing the vectors would print
    // them. Quantized gives what is left of a sample at the stored depth.
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(sound.Samples[i], Quantized(samples[i], bits)) << "sample " << i;
    EXPECT_TRUE(open.Warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(BitsAndChannels, iMUSEFormats,
                         testing::Values(TFormatCase{8, 1}, TFormatCase{8, 2}, TFormatCase{12, 1}, TFormatCase{12, 2},
                                         TFormatCase{16, 1}, TFormatCase{16, 2}),
                         [](const testing::TestParamInfo<TFormatCase> &info) {
                             // Makes names such as 12Stereo, each different, as GoogleTest
                             // requires.
                             return std::to_string(info.param.Bits) + (info.param.Channels == 1 ? "Mono" : "Stereo");
                         });

TEST(iMUSEMap, RegionsJumpsStopsAndTextsAreListedAndMarked)
{
    // The call passes regions and a text; the jump, the stop and the sync expected below are put
    // in by ImuseFile itself. The second region starts at byte 200, which is frame 200 / 4 = 50.
    TOpenFile open("map.imu", ImuseFile(16, 11025, 2, Bytes(400, 0), {{0, 200}, {200, 200}}, {"exit"}));
    const TDecodedSound sound = decode(open);
    std::vector<std::string> marks;
    for (const TSoundMark &m : sound.Marks)
        marks.push_back(std::to_string(m.Frame) + " " + m.Text);
    // Four bytes a stereo frame of 16 bits.
    EXPECT_EQ(marks, (std::vector<std::string>{"0 Region 0", "0 Text: exit", "1 Jump 0 to frame 0 (hook 1)",
                                               "2 Stop", "50 Region 1"}));
    const TJson info = describe(open);
    // The listing keeps offsets in bytes, while the marks above count frames.
    EXPECT_EQ(member(info, "regions"),
              "[{\"offset\":0,\"length\":200,\"outside\":false},{\"offset\":200,\"length\":200,\"outside\":false}]");
    EXPECT_EQ(member(info, "syncs"), "[6]");
    EXPECT_EQ(member(info, "texts"), "[\"exit\"]");
}

TEST(iMUSEDamage, RegionsOutsideTheSamplesAndCutSizesAreWarnedOf)
{
    // The samples claim 1000 bytes, 100 are there; a region reaches to 300.
    TOpenFile open("damaged.imu", ImuseFile(8, 0, 1, Bytes(100, 0x80), {{0, 50}, {50, 250}}, {}, 1000));
    const TDecodedSound sound = decode(open);
    EXPECT_EQ(sound.Samples.size(), 100u);
    EXPECT_EQ(sound.SampleRate, 22050) << "a damaged rate of 0 is taken as 22050 Hz";
    std::string warnings;
    for (const std::string &w : open.Warnings())
        warnings += w + "\n";
    // Looked for one by one in the joined text, so neither the order of the warnings nor others
    // among them matter.
    EXPECT_NE(warnings.find("claim 1000 bytes; 100 are there"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("Region 1 (250 bytes from 50) reaches past the sound's 100 bytes"), std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("rate 0 Hz, which is damaged"), std::string::npos) << warnings;
    // The region keeps the offset and length it was stored with and is flagged: 50 + 250 = 300
    // lies past the 100 bytes there, while the first region ends at 50.
    EXPECT_EQ(member(describe(open), "regions"),
              "[{\"offset\":0,\"length\":50,\"outside\":false},{\"offset\":50,\"length\":250,\"outside\":true}]");
}

TEST(iMUSEDamage, UnreadableFormatsAreErrors)
{
    // Six bytes are two whole samples of 24 bits, so the depth is what the decoder has to refuse,
    // not a cut sample.
    ExpectError([] {
        TOpenFile open("bits.imu", ImuseFile(24, 22050, 1, Bytes(6, 0)));
        decode(open);
    }, "iMUSE sounds of 24 bits a sample are not supported");
    // Written by hand, as ImuseFile always takes a format: the map is there but empty, and its
    // 8-byte header is all that the outer size of 8 covers.
    ExpectError([] {
        TOpenFile open("nodata.imu", Concat({Text("iMUS"), U32BE(8), Text("MAP "), U32BE(0)}));
        decode(open);
    }, "The iMUSE sound has no format record (FRMT)");
}

// ---- packed sounds -----------------------------------------------------------

TEST(iMUSEPacked, BundlePiecesOfEveryCodecUnpackToTheFile)
{
    const std::vector<int16_t> samples = Sine(64, 16);
    const Bytes file = ImuseFile(16, 22050, 1, Signed16(samples, true));
    // The cut pays no heed to the file's structure, so the pieces have to be joined before
    // anything in them is read.
    const size_t half = file.size() / 2;
    const Bytes first(file.begin(), file.begin() + std::ptrdiff_t(half)), second(file.begin() + std::ptrdiff_t(half), file.end());
    // MUSIC mixes a stored piece (codec 0) with a packed one (codec 1); DIFF has differences taken
    // once before packing (codec 2). ADPCM's first piece holds the header and 64 samples, 128
    // bytes, but claims 0x4000 bytes more for the two pieces of 0x2000 that follow.
    TOpenFile open("SOUND.BUN", fixtures::ShortNameBundle(
                                    {{"MUSIC.IMU", CompSound({{0, first}, {1, WindowPacked(second)}})},
                                     {"DIFF.IMU", CompSound({{2, WindowPacked(Differences(file, 1))}})},
                                     {"ADPCM.IMU", CompSound({{0, ImuseFile(16, 22050, 1, Signed16(samples, true), {}, {}, 128 + 0x4000)},
                                                              {13, Concat({U16BE(8), Bytes(8, 7)})},
                                                              {7, Bytes(4, 0)}})}}));
    TiMUSEDecoder decoder(open.Context());
    TBlock &bundle = open.At({0});
    TBlock &music = open.At({0, 0});
    ASSERT_TRUE(decoder.CanDecode(open.Path(), music)) << music.Spec->Tag;
    EXPECT_EQ(decoder.DecodeSound(open.Path(), music, 0).Samples, samples);
    EXPECT_EQ(decoder.DecodeSound(open.Path(), open.At({0, 1}), 0).Samples, samples);
    // The ADPCM piece's first 8 bytes are samples as they are, the rest codes;
    // codec 7 is not unpacked: silence, and a warning naming it.
    const TDecodedSound adpcm = decoder.DecodeSound(open.Path(), open.At({0, 2}), 0);
    // Each later piece gives 0x2000 bytes, 0x1000 samples of 16 bits, however few bytes it is
    // stored in: 64 + 4096 + 4096 = 8256. The piece that can't be unpacked keeps its full length,
    // so the sound's timing holds.
    ASSERT_EQ(adpcm.Samples.size(), samples.size() + 0x1000 + 0x1000);
    EXPECT_EQ(adpcm.Samples[samples.size()], 0x0707);
    EXPECT_EQ(adpcm.Samples.back(), 0);
    // Names the codecs that were unpacked; codec 7 is left out here and listed as unsupported in
    // the description below.
    EXPECT_EQ(adpcm.Codec, "0+13");
    ASSERT_FALSE(open.Warnings().empty());
    EXPECT_NE(open.Warnings().back().find("uses the codec 7, which is not supported"), std::string::npos);
    TJson info = TJson::Object();
    decoder.Describe(open.Path(), open.At({0, 2}), info);
    EXPECT_NE(info.Dump().find("\"compression\":{\"map\":\"COMP\",\"pieces\":3,\"codecs\":[\"0\",\"13\"],\"unsupported\":[\"7\"]}"),
              std::string::npos) << info.Dump();
    (void)bundle;
}

TEST(iMUSEPacked, AVoiceFilePackedInABundleIsItsVoice)
{
    const std::vector<int16_t> samples = Sine(300, 30);
    // What the bundle piece unpacks to is a voice file and not an iMUSE one, and the same decoder
    // has to tell them apart by the contents. The rate byte 0xA6 is 1000000 / 90 = 11111 Hz.
    const Bytes voice = VoiceFile({SoundBlock(0xA6, Unsigned8(samples))});
    TOpenFile open("VOICE.BUN", fixtures::ShortNameBundle({{"HELLO.IMU", CompSound({{1, WindowPacked(voice)}})}}));
    TiMUSEDecoder decoder(open.Context());
    TBlock &entry = open.At({0, 0});
    ASSERT_TRUE(decoder.CanDecode(open.Path(), entry));
    const TDecodedSound sound = decoder.DecodeSound(open.Path(), entry, 0);
    EXPECT_EQ(sound.SampleRate, 11111);
    ASSERT_EQ(sound.Samples.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(sound.Samples[i], Quantized(samples[i], 8)) << i;
    // The bundle's codec, not the voice's own.
    EXPECT_EQ(sound.Codec, "1");
}

namespace {

// FFmpeg's VIMA decoder on one piece: the same bytes after a sample count.
std::vector<int16_t> ffmpegVima(const Bytes &piece, uint32_t samples, int channels)
{
    // No decoder, a failed open or a failed decode all end in an empty result, which the caller's
    // check of the size turns into a failure.
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_VIMA);
    if (!codec)
        return {};
    AVCodecContext *context = avcodec_alloc_context3(codec);
    // A bare piece has no container to tell the layout, so it is set before the decoder is opened.
    av_channel_layout_default(&context->ch_layout, channels);
    context->sample_rate = 22050;
    std::vector<int16_t> out;
    if (avcodec_open2(context, codec, nullptr) == 0) {
        AVPacket *packet = av_packet_alloc();
        const Bytes data = Concat({U32BE(samples), piece});
        // The packet gets a buffer of its own because FFmpeg's readers may run past the data, and
        // av_new_packet adds the padding they need.
        av_new_packet(packet, int(data.size()));
        std::copy(data.begin(), data.end(), packet->data);
        AVFrame *frame = av_frame_alloc();
        if (avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, frame) == 0) {
            const auto *pcm = reinterpret_cast<const int16_t *>(frame->data[0]);
            // nb_samples counts one channel and the samples are interleaved, hence the product.
            // They are copied out before the frame that owns them is freed.
            out.assign(pcm, pcm + frame->nb_samples * channels);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&context);
    return out;
}

} // namespace

TEST(iMUSEPacked, VimaPiecesDecodeAsFFmpegDecodesThem)
{
    // The seed is fixed and the standard defines what mt19937 gives, so a failing round can be
    // repeated with the same bytes.
    std::mt19937 random(7);
    for (int channels : {1, 2}) {
        for (int round = 0; round < 6; ++round) {
            Bytes piece(1500);
            for (uint8_t &b : piece)
                b = uint8_t(random());
            // The channel bytes: step indexes (the first flagged for stereo) and start values.
            piece[0] = channels == 2 ? uint8_t(~uint8_t(round * 14)) : uint8_t(round * 14);
            // The second channel's index comes after the first one's index and its two-byte start
            // value, at byte 3. The first index is stored inverted for stereo: in round 1, 14
            // becomes 0xF1, whose top bit marks two channels. In mono the largest, 70, leaves that
            // bit clear.
            if (channels == 2)
                piece[3] = uint8_t(round * 11);
            const uint32_t samples = 1024;
            // The size is in bytes over all channels: 1024 * 2 * 2 = 4096 for stereo, while FFmpeg
            // is given the 1024 of one channel.
            const std::vector<uint8_t> ours = UnpackVimaPiece(piece, samples * uint32_t(channels) * 2);
            const std::vector<int16_t> theirs = ffmpegVima(piece, samples, channels);
            // Has to come before the comparison: an empty result from FFmpeg would otherwise look
            // like a wrong decode of ours.
            ASSERT_EQ(theirs.size(), size_t(samples) * size_t(channels)) << "FFmpeg has no VIMA decoder?";
            std::vector<int16_t> mine(ours.size() / 2);
            for (size_t i = 0; i < mine.size(); ++i)
                mine[i] = int16_t(ours[2 * i] | ours[2 * i + 1] << 8);
            EXPECT_EQ(mine, theirs) << channels << " channels, round " << round;
        }
    }
}

TEST(iMUSEPacked, MapPiecesUnpackToTheWaveOrSoundTheyPack)
{
    // A header stored as it is, then two VIMA pieces of 0x2000 bytes.
    Bytes vima(600, 0x5A);
    // The first byte is the step index; 20 has its top bit clear, so the piece is mono like the
    // header.
    vima[0] = 20;
    // The header's samples are the ones the pieces give.
    const Bytes header = ImuseFile(16, 22050, 1, {}, {}, {}, 0x4000);
    // Each entry gives a codec, the size it unpacks to and its bytes. The two pieces of 0x2000
    // bytes add up to the 0x4000 the header claims.
    const Bytes imc = McmpSound({{0, uint32_t(header.size()), header}, {1, 0x2000, vima}, {1, 0x2000, vima}});
    TOpenFile open("music.lab", fixtures::LongNameBundle({{"music.imc", imc}}, false));
    TBlock &entry = open.At({0, 0});
    TiMUSEDecoder decoder(open.Context());
    ASSERT_TRUE(decoder.CanDecode(open.Path(), entry));
    const TDecodedSound sound = decoder.DecodeSound(open.Path(), entry, 0);
    EXPECT_EQ(sound.Codec, "NULL+VIMA");
    EXPECT_EQ(sound.SampleRate, 22050);
    // The header entry holds no samples, so the sound's first 0x1000 samples are those of the
    // first piece, and sample 5 is its bytes 10 and 11.
    const std::vector<uint8_t> one = UnpackVimaPiece(vima, 0x2000);
    ASSERT_GE(sound.Samples.size(), 0x1000u);
    EXPECT_EQ(sound.Samples[5], int16_t(one[10] | one[11] << 8)) << "unpacked samples are low byte first";
}
