// The encoders' answers to the size probes of the video compression
// dialog: whether an encoder opens for frames of a size.
#include "uFFmpegParts.h"

#include <map>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace {

AVPixelFormat formatOfDepth(int32_t depth)
{
    switch (depth) {
    case 8: return AV_PIX_FMT_PAL8;
    case 16: return AV_PIX_FMT_RGB555LE;
    case 24: return AV_PIX_FMT_BGR24;
    default: return AV_PIX_FMT_BGRA;
    }
}

} // namespace

TFormatQuery ffmpeg::EncoderFormatQuery(const std::string &encoder)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(encoder.c_str());
    // Opening an encoder is slow for some: each size is asked once.
    auto opened = std::make_shared<std::map<std::pair<int32_t, int32_t>, bool>>();
    return [codec, opened](int32_t width, int32_t height, int32_t depth) {
        if (!codec || codec->type != AVMEDIA_TYPE_VIDEO)
            return false;
        const AVPixelFormat source = formatOfDepth(depth);
        const AVPixelFormat target =
            codec->pix_fmts ? avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, 0, nullptr) : AV_PIX_FMT_YUV420P;
        if (!sws_isSupportedInput(source) || !sws_isSupportedOutput(target))
            return false;
        auto known = opened->find({width, height});
        if (known != opened->end())
            return known->second;
        AVCodecContext *c = avcodec_alloc_context3(codec);
        c->width = width;
        c->height = height;
        c->pix_fmt = target;
        c->time_base = {1, 12};
        c->framerate = {12, 1};
        const bool ok = avcodec_open2(c, codec, nullptr) >= 0;
        ffmpeg::FreeVideoEncoder(c, false);
        (*opened)[{width, height}] = ok;
        return ok;
    };
}
