#pragma once
// FFmpeg's own SMUSH reader and decoder (the "smush" demuxer and the "sanm"
// decoder of libavformat/libavcodec), used as an independent oracle for our
// frames, and a timer for the benchmarks.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace smushref {

struct TFrame {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;       // rows top first, no padding
    std::array<uint8_t, 768> Palette{};  // red, green, blue
};

struct TResult {
    std::vector<TFrame> Frames;
    std::string Error;  // set when FFmpeg could not read the file or a frame
};

// Decodes every frame of the file; keepFrames false only counts them.
inline TResult DecodeFile(const std::string &path, bool keepFrames = true)
{
    TResult result;
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        result.Error = "FFmpeg cannot open " + path;
        return result;
    }
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec *codec = stream >= 0 ? avcodec_find_decoder(format->streams[stream]->codecpar->codec_id) : nullptr;
    AVCodecContext *context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context || avcodec_parameters_to_context(context, format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(context, codec, nullptr) < 0) {
        result.Error = "FFmpeg has no decoder for " + path;
        avcodec_free_context(&context);
        avformat_close_input(&format);
        return result;
    }
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    auto receive = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            TFrame out;
            out.Width = frame->width;
            out.Height = frame->height;
            if (keepFrames) {
                out.Pixels.resize(size_t(frame->width) * size_t(frame->height));
                for (int y = 0; y < frame->height; ++y)
                    std::copy_n(frame->data[0] + ptrdiff_t(y) * frame->linesize[0], frame->width,
                                out.Pixels.begin() + ptrdiff_t(y) * frame->width);
                const auto *colours = reinterpret_cast<const uint32_t *>(frame->data[1]);
                for (int i = 0; i < 256; ++i) {
                    out.Palette[size_t(3 * i)] = uint8_t(colours[i] >> 16);
                    out.Palette[size_t(3 * i + 1)] = uint8_t(colours[i] >> 8);
                    out.Palette[size_t(3 * i + 2)] = uint8_t(colours[i]);
                }
            }
            result.Frames.push_back(std::move(out));
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) {
            if (avcodec_send_packet(context, packet) < 0 && result.Error.empty())
                result.Error = "FFmpeg failed on frame " + std::to_string(result.Frames.size());
            receive();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(context, nullptr);
    receive();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return result;
}

} // namespace smushref
