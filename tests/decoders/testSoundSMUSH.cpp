// The sound track of SMUSH videos: the same samples as the AVI export's
// sound for "IACT" packets and "PSAD" tracks, and the "Wave" packets of the
// later videos as FFmpeg's own reader decodes them.
#include "aviReadBack.h"
#include "decoderSMUSHSound.h"
#include "smushEncoder.h"
#include "soundTestSupport.h"
#include "uVideoExport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <random>

using namespace dectest;
using namespace soundfix;

namespace {

using fixtures::smush::TrackChunk;

// A picture of 320 x 200 in one colour, run-length coded.
Bytes plainPicture()
{
    Bytes data;
    for (int line = 0; line < 200; ++line)
        data = Concat({data, U16LE(6), Bytes{255, 7, 255, 7, 127, 7}});
    return fixtures::ChunkContents("FOBJ", Concat({U16LE(1), U16LE(0), U16LE(0), U16LE(320), U16LE(200), U32LE(0), data}));
}

// Three frames: track 1 of 3000 samples of +16 over two frames, track 2 of
// 1000 samples of -16 in the first.
Bytes trackVideo()
{
    const Bytes header = fixtures::ChunkContents("AHDR", Concat({U16LE(2), U16LE(3), U16LE(0), Bytes(768, 0), Bytes(20, 0)}));
    const Bytes frame0 = fixtures::ChunkContents(
        "FRME", Concat({plainPicture(), TrackChunk(1, 0, Bytes(2000, 0x90)), TrackChunk(2, 0, Bytes(1000, 0x70))}));
    const Bytes frame1 = fixtures::ChunkContents("FRME", Concat({plainPicture(), TrackChunk(1, 1, Bytes(1000, 0x90))}));
    const Bytes frame2 = fixtures::ChunkContents("FRME", plainPicture());
    return fixtures::ChunkContents("ANIM", Concat({header, frame0, frame1, frame2}));
}

TDecodedSound soundOf(TOpenFile &file, const std::string &tag = "ANIM")
{
    TSMUSHSoundDecoder decoder(file.Context());
    TBlock *block = file.Find(tag);
    EXPECT_TRUE(block && decoder.CanDecode(file.Path(), *block));
    return block ? decoder.DecodeSound(file.Path(), *block, 0) : TDecodedSound{};
}

std::vector<int16_t> aviSound(TOpenFile &file)
{
    TSMUSH_CMIDecoder video(file.Context());
    TVideoExport exporter(video, file.Path(), *file.Find("ANIM"));
    exporter.Prepare();
    const std::string avi = ScratchFolder() + "/sound.avi";
    exporter.Write(avi, {}, {}, {});
    return ReadBackAVI(avi).Samples;
}

} // namespace

TEST(SMUSHSound, PacketsOfAVideoAreTheSamplesItsAVIHolds)
{
    fixtures::smush::VideoOptions options;
    options.FrameCount = 10;
    options.Sound = true;
    TOpenFile file("talk.san", fixtures::smush::Video(options));
    const TDecodedSound sound = soundOf(file);
    EXPECT_EQ(sound.SampleRate, 22050);
    EXPECT_EQ(sound.Channels, 2);
    ASSERT_FALSE(sound.Samples.empty());
    EXPECT_EQ(sound.Samples, aviSound(file));
}

TEST(SMUSHSound, TracksAreMixedAtTheVideosPaceAndGoIntoItsAVI)
{
    TOpenFile file("tracks.san", trackVideo());
    const TDecodedSound sound = soundOf(file);
    // Frame 0 hands on 1837 sample frames (22050 / 12), frame 1 the 1163 left.
    ASSERT_EQ(sound.FrameCount(), 3000);
    EXPECT_EQ(sound.Samples[0], 0) << "the two tracks cancel";
    EXPECT_EQ(sound.Samples[2 * 1000], 16 * 256);
    EXPECT_EQ(sound.Samples[2 * 2999 + 1], 16 * 256);
    EXPECT_EQ(sound.Samples, aviSound(file));
}

namespace {

// FFmpeg's reading of a video's sound: its SMUSH demuxer and VIMA decoder.
std::vector<int16_t> ffmpegSound(const std::string &path)
{
    std::vector<int16_t> out;
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return out;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream >= 0) {
        const AVCodec *codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
        AVCodecContext *context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
        if (avcodec_open2(context, codec, nullptr) == 0) {
            AVPacket *packet = av_packet_alloc();
            AVFrame *frame = av_frame_alloc();
            while (av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream && avcodec_send_packet(context, packet) == 0)
                    while (avcodec_receive_frame(context, frame) == 0) {
                        const auto *pcm = reinterpret_cast<const int16_t *>(frame->data[0]);
                        out.insert(out.end(), pcm, pcm + frame->nb_samples * context->ch_layout.nb_channels);
                    }
                av_packet_unref(packet);
            }
            av_frame_free(&frame);
            av_packet_free(&packet);
        }
        avcodec_free_context(&context);
    }
    avformat_close_input(&format);
    return out;
}

} // namespace

TEST(SMUSHSound, WavePacketsDecodeAsFFmpegReadsThem)
{
    std::mt19937 random(3);
    auto packet = [&](uint32_t samples) {
        Bytes piece(900);
        for (uint8_t &b : piece)
            b = uint8_t(random());
        piece[0] = uint8_t(random() % 40);
        return fixtures::ChunkContents("Wave", Concat({U32BE(samples), piece}));
    };
    const Bytes header = fixtures::ChunkContents("SHDR", Concat({U16LE(2), U32LE(2), U16LE(0), U16LE(0), U16LE(0), U16LE(0)}));
    const Bytes flhd = fixtures::ChunkContents("FLHD", fixtures::ChunkContents("Wave", Concat({U32LE(22050), U32LE(1), U32LE(0)})));
    const Bytes file = fixtures::ChunkContents(
        "SANM", Concat({header, flhd, fixtures::ChunkContents("FRME", packet(1000)), fixtures::ChunkContents("FRME", packet(700))}));
    TOpenFile open("movie.snm", file);
    const TDecodedSound sound = soundOf(open, "SANM");
    EXPECT_EQ(sound.SampleRate, 22050);
    EXPECT_EQ(sound.FrameCount(), 1700);
    const std::vector<int16_t> theirs = ffmpegSound(open.Path());
    ASSERT_FALSE(theirs.empty()) << "FFmpeg read no sound";
    EXPECT_EQ(sound.Samples, theirs);
}
