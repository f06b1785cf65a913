// The module's one exported symbol: the table of what it offers.
#include "uFFmpegParts.h"

#include <cstdlib>

extern "C" {
#include <libavutil/log.h>
}

extern "C" __attribute__((visibility("default"))) const void *DelvorinFFmpegModule()
{
    static const TFFmpegModule module = [] {
        // Encoder failures reach the user as one message of ours; FFmpeg's
        // own log would add lines of its own.
        av_log_set_level(AV_LOG_QUIET);
        // SVT-AV1 logs on its own; its fatal messages only, unless asked.
        ::setenv("SVT_LOG", "0", 0);
        TFFmpegModule m;
        m.ListVideoCodecs = ffmpeg::ListVideoCodecs;
        m.ListAudioCodecs = ffmpeg::ListAudioCodecs;
        m.CompressorName = ffmpeg::CompressorName;
        m.AudioTagName = ffmpeg::AudioTagName;
        m.AudioFormatName = ffmpeg::AudioFormatName;
        m.FindAudioFormat = ffmpeg::FindAudioFormat;
        m.EncoderFormatQuery = ffmpeg::EncoderFormatQuery;
        m.OpenAVIWriter = ffmpeg::OpenAVIWriter;
        return m;
    }();
    return &module;
}
