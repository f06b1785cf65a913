// The sound track of SMUSH videos: the same samples as the AVI export's
// sound for "IACT" packets, and the "Wave" packets of the later videos as
// FFmpeg's own reader decodes them. The mixed tracks and streams are tested
// in testSoundSMUSHTracks.cpp.
#include "smushEncoder.h"
#include "smushSoundSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <random>

using namespace dectest;
using namespace soundfix;
using namespace soundtest;

TEST(SMUSHSound, PacketsOfAVideoAreTheSamplesItsAVIHolds)
{
    fixtures::smush::VideoOptions options;
    options.FrameCount = 10;
    options.Sound = true;
    TOpenFile file("talk.san", fixtures::smush::Video(options));
    const TDecodedSound sound = SoundOf(file);
    EXPECT_EQ(sound.SampleRate, 22050);
    EXPECT_EQ(sound.Channels, 2);
    // Without this check two empty results would compare as equal and the test would pass with no
    // sound at all.
    ASSERT_FALSE(sound.Samples.empty());
    // The match is exact: both ways out of the video have to give the same samples, with no
    // tolerance.
    EXPECT_EQ(sound.Samples, AVISound(file));
}

namespace {

// FFmpeg's reading of a video's sound: its SMUSH demuxer and VIMA decoder.
std::vector<int16_t> ffmpegSound(const std::string &path)
{
    std::vector<int16_t> out;
    AVFormatContext *format = nullptr;
    // On failure FFmpeg frees the context itself, so there is nothing to close, and the empty
    // result tells the caller.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return out;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A negative stream number means that no audio was found; the file still has to be closed
    // below.
    if (stream >= 0) {
        const AVCodec *codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
        AVCodecContext *context = avcodec_alloc_context3(codec);
        // The rate and channel count come from the container and must be in the context before the
        // codec is opened.
        avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
        if (avcodec_open2(context, codec, nullptr) == 0) {
            AVPacket *packet = av_packet_alloc();
            AVFrame *frame = av_frame_alloc();
            while (av_read_frame(format, packet) >= 0) {
                // Packets of other streams are passed over, but still reach the unref below.
                if (packet->stream_index == stream && avcodec_send_packet(context, packet) == 0)
                    while (avcodec_receive_frame(context, frame) == 0) {
                        const auto *pcm = reinterpret_cast<const int16_t *>(frame->data[0]);
                        // The first plane is read as interleaved 16-bit samples. nb_samples counts
                        // one channel, so it is multiplied by the channel count to cover the whole
                        // frame.
                        out.insert(out.end(), pcm, pcm + frame->nb_samples * context->ch_layout.nb_channels);
                    }
                // av_read_frame hands over a reference with each packet, which would leak if it
                // were not dropped before the next read.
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
    // The fixed seed gives the same bytes on every run, so a difference can be reproduced.
    std::mt19937 random(3);
    // Both packets draw from the one generator, so their contents differ. The sample count stands
    // before the data and is big-endian, unlike the numbers in the headers.
    auto packet = [&](uint32_t samples) {
        Bytes piece(900);
        for (uint8_t &b : piece)
            b = uint8_t(random());
        // The first byte is held to 0 to 39, while the others take any value.
        piece[0] = uint8_t(random() % 40);
        return fixtures::ChunkContents("Wave", Concat({U32BE(samples), piece}));
    };
    const Bytes header = fixtures::ChunkContents("SHDR", Concat({U16LE(2), U32LE(2), U16LE(0), U16LE(0), U16LE(0), U16LE(0)}));
    const Bytes flhd = fixtures::ChunkContents("FLHD", fixtures::ChunkContents("Wave", Concat({U32LE(22050), U32LE(1), U32LE(0)})));
    const Bytes file = fixtures::ChunkContents(
        "SANM", Concat({header, flhd, fixtures::ChunkContents("FRME", packet(1000)), fixtures::ChunkContents("FRME", packet(700))}));
    TOpenFile open("movie.snm", file);
    const TDecodedSound sound = SoundOf(open, "SANM");
    EXPECT_EQ(sound.SampleRate, 22050);
    // The two packets announce 1000 and 700 samples of one channel.
    EXPECT_EQ(sound.FrameCount(), 1700);
    // FFmpeg opens the file by its path, so it reads the same bytes with none of the decoder's own
    // parsing.
    const std::vector<int16_t> theirs = ffmpegSound(open.Path());
    ASSERT_FALSE(theirs.empty()) << "FFmpeg read no sound";
    EXPECT_EQ(sound.Samples, theirs);
}
