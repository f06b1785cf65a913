// The end of an opened video encoder, whether or not it was given pictures.
#include "uFFmpegParts.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// One picture of the encoder's size and format, all bytes zero.
AVFrame *blankPicture(const AVCodecContext &encoder)
{
    AVFrame *picture = av_frame_alloc();
    if (!picture)
        return nullptr;
    picture->format = encoder.pix_fmt;
    picture->width = encoder.width;
    picture->height = encoder.height;
    picture->pts = 0;
    if (av_frame_get_buffer(picture, 0) < 0) {
        av_frame_free(&picture);
        return nullptr;
    }
    for (AVBufferRef *plane : picture->buf)
        if (plane)
            std::memset(plane->data, 0, plane->size);
    return picture;
}

} // namespace

void ffmpeg::FreeVideoEncoder(AVCodecContext *encoder, bool hadPictures)
{
    if (!encoder)
        return;
    // An encoder that holds pictures back may wait in its teardown for the
    // end of a stream that it only ends once it has had a picture:
    // SVT-AV1's never returns without one. Such an encoder is given a blank
    // picture and drained, what it makes thrown away.
    if (!hadPictures && avcodec_is_open(encoder) && (encoder->codec->capabilities & AV_CODEC_CAP_DELAY)) {
        AVFrame *picture = blankPicture(*encoder);
        AVPacket *packet = av_packet_alloc();
        if (picture && packet && avcodec_send_frame(encoder, picture) >= 0 && avcodec_send_frame(encoder, nullptr) >= 0)
            while (avcodec_receive_packet(encoder, packet) >= 0)
                av_packet_unref(packet);
        av_packet_free(&packet);
        av_frame_free(&picture);
    }
    avcodec_free_context(&encoder);
}
