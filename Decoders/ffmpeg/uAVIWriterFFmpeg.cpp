/*
 * Writes an AVI file through FFmpeg: pictures arrive bottom-up in a buffer the caller fills and
 * are stored raw or scaled and encoded, while 16-bit sound is queued and cut into pieces the audio
 * encoder takes. The constructor opens the encoders, then the file, and writes the header. After
 * that each picture is drawn into FrameBuffer and sent by WriteFrame, or repeated by RepeatFrame,
 * with WriteAudio calls in between, and Finish drains the encoders and writes the trailer. Stored
 * and encoded packets alike leave through TState::write. Failures are thrown as EViewerError,
 * naming a frame where one can be told.
 */
#include "uFFmpegParts.h"

#include "uAVIFileOutput.h"
#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// Raw frames are stored bottom-up as the rows come; FFmpeg keeps the positive
// height of the bitmap header when the extra data ends with this marker.
constexpr char kBottomUpMarker[] = "BottomUp";

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The code as the message has always given it, then what FFmpeg says it means.
std::string frameError(int32_t frame, int code)
{
    // The cast shows a negative code as its 32 bit pattern: -12 is printed as 0xfffffff4.
    return Format("Error writing frame %d: 0x%.8x (%s)", {frame, uint32_t(code), errorText(code)});
}

// FFmpeg's free functions take the address of a pointer so that they can null it; here that is the
// parameter's copy, and the unique_ptr clears its own.
struct TCodecContextDeleter {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct TFrameDeleter {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct TPacketDeleter {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
using TCodecContextPtr = std::unique_ptr<AVCodecContext, TCodecContextDeleter>;
using TFramePtr = std::unique_ptr<AVFrame, TFrameDeleter>;
using TPacketPtr = std::unique_ptr<AVPacket, TPacketDeleter>;

AVPixelFormat sourcePixelFormat(int32_t bitsPerPixel)
{
    // 16 bits means five bits per colour; any other depth is read as 24-bit BGR.
    return bitsPerPixel == 16 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_BGR24;
}

AVPixelFormat encoderPixelFormat(const AVCodec &codec, AVPixelFormat source)
{
    if (!codec.pix_fmts)
        return AV_PIX_FMT_YUV420P;
    // Picks the format of the encoder's list that loses least from the source; the 0 says that the
    // source has no alpha worth keeping.
    return avcodec_find_best_pix_fmt_of_list(codec.pix_fmts, source, 0, nullptr);
}

AVSampleFormat encoderSampleFormat(const AVCodec &codec)
{
    if (!codec.sample_fmts)
        return AV_SAMPLE_FMT_S16;
    // S16 is what the samples arrive in, so it needs no conversion. The list ends with
    // AV_SAMPLE_FMT_NONE; without S16 in it the encoder's first format is used.
    for (const AVSampleFormat *f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16)
            return *f;
    return codec.sample_fmts[0];
}

// One 16-bit sample in the encoder's sample format.
void storeSample(uint8_t *at, AVSampleFormat format, int16_t v)
{
    // Planar formats are mapped to their packed twins, so one case serves both; the caller works
    // out where the sample lies.
    switch (av_get_packed_sample_fmt(format)) {
    // Unsigned 8-bit sound has its silence at 128: -32768 becomes 0, 0 becomes 128 and 32767
    // becomes 255.
    case AV_SAMPLE_FMT_U8: *at = uint8_t((v >> 8) + 128); break;
    case AV_SAMPLE_FMT_S16: std::memcpy(at, &v, 2); break;
    // The widest value still fits: -32768 * 65536 is exactly the smallest int32_t. The copy
    // through memcpy asks nothing of the alignment of the target.
    case AV_SAMPLE_FMT_S32: { int32_t s = int32_t(v) * 65536; std::memcpy(at, &s, 4); break; }
    case AV_SAMPLE_FMT_S64: { int64_t s = int64_t(v) << 48; std::memcpy(at, &s, 8); break; }
    // Scales to -1.0 up to just under 1.0: -32768 gives -1.0 and 16384 gives 0.5.
    case AV_SAMPLE_FMT_FLT: { float s = float(v) / 32768.0f; std::memcpy(at, &s, 4); break; }
    case AV_SAMPLE_FMT_DBL: { double s = double(v) / 32768.0; std::memcpy(at, &s, 8); break; }
    default: break;
    }
}

} // namespace

namespace {

// One AVI file through FFmpeg's muxer and encoders.
class TFFmpegAVIWriter final : public TAVIWriterBackend {
public:
    TFFmpegAVIWriter(const std::string &path, const std::string &shownName, const TAVIStreamSettings &settings);
    std::span<uint8_t> FrameBuffer() override;
    int64_t WriteFrame(int32_t frameNumber) override;
    int64_t RepeatFrame(int32_t frameNumber) override;
    void ContinueFrom(const TAVIWriterBackend &previous) override;
    int64_t WriteAudio(std::span<const int16_t> samples) override;
    void Finish() override;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

} // namespace

// Everything the writer owns. It is complete before the constructor's body runs, so a throw from
// there still releases through ~TState whatever had been set up.
struct TFFmpegAVIWriter::TState {
    TAVIStreamSettings Settings;
    std::string ShownName;
    AVFormatContext *Muxer = nullptr;
    TAVIFileOutput Output;
    AVStream *VideoStream = nullptr;
    AVStream *AudioStream = nullptr;
    TCodecContextPtr VideoEncoder;  // none: frames are stored as they come
    bool VideoEncoderHadPictures = false;
    TCodecContextPtr AudioEncoder;
    SwsContext *Scaler = nullptr;
    TFramePtr VideoFrame;
    TFramePtr AudioFrame;
    TPacketPtr Packet{av_packet_alloc()};
    size_t FrameBytes = 0;
    // Stored frames go out in the buffers they were drawn in, which the
    // muxer hands back to the pool when written; the last one is kept for
    // a repeat.
    AVBufferPool *FramePool = nullptr;
    // The buffer FrameBuffer handed out and WriteFrame has not yet taken; null in between.
    AVBufferRef *Pending = nullptr;
    // A reference of its own to the last stored picture, which keeps the pool from giving that
    // memory out again.
    AVBufferRef *Last = nullptr;
    // What encoders take their frames from (the last one, for a repeat).
    std::vector<uint8_t> Bits;
    bool HaveLast = false;
    // Interleaved samples that have not filled an audio frame yet.
    std::vector<int16_t> PendingSamples;
    // Counted per channel, not per value: the time stamp of the next audio frame.
    int64_t SamplesSent = 0;
    // Used for error messages and for the number lent to the output with a packet; time stamps
    // come from FramesWritten instead.
    int32_t CurrentFrame = 0;
    int64_t FramesWritten = 0;  // of this file: the next frame's time stamp
    bool HeaderWritten = false;

    ~TState()
    {
        // release() goes round the plain deleter, because an encoder that never had a picture may
        // need one before it can be freed.
        ffmpeg::FreeVideoEncoder(VideoEncoder.release(), VideoEncoderHadPictures);
        sws_freeContext(Scaler);
        av_buffer_unref(&Pending);
        av_buffer_unref(&Last);
        // The pool's memory goes away once the last buffer taken from it is released, so a
        // reference held by another writer after ContinueFrom stays valid.
        av_buffer_pool_uninit(&FramePool);
        if (Muxer) {
            Muxer->pb = nullptr;  // the output's own
            avformat_free_context(Muxer);
        }
    }

    [[noreturn]] void fail(const std::string &message) { throw EViewerError(message); }

    void openVideoEncoder()
    {
        const TCompressorChoice &choice = Settings.Video;
        const AVCodec *codec = avcodec_find_encoder_by_name(choice.Encoder.c_str());
        // The muxer must also be able to store the codec: avformat_query_codec gives 1 for yes,
        // and 0 or a negative value for no or unknown.
        if (!codec || codec->type != AVMEDIA_TYPE_VIDEO ||
            avformat_query_codec(Muxer->oformat, codec->id, FF_COMPLIANCE_NORMAL) != 1)
            fail(Format("No video encoder \"%s\" for AVI files", {choice.Encoder}));
        VideoEncoder.reset(avcodec_alloc_context3(codec));
        AVCodecContext &c = *VideoEncoder;
        c.width = Settings.Width;
        c.height = Settings.Height;
        // One tick is one frame, which lets encodeBits use the plain frame count as time stamp.
        c.time_base = {1, Settings.FramesPerSecond};
        c.framerate = {Settings.FramesPerSecond, 1};
        const AVPixelFormat source = sourcePixelFormat(Settings.BitsPerPixel);
        c.pix_fmt = encoderPixelFormat(*codec, source);
        if (choice.KeyFrameEvery > 0)
            c.gop_size = choice.KeyFrameEvery;
        // Units of 1024 bytes per second become bits per second: 100 gives 819200. The cast comes
        // first so that large rates do not overflow 32 bits.
        if (choice.DataRate > 0)
            c.bit_rate = int64_t(choice.DataRate) * 1024 * 8;
        if (choice.Quality >= 0) {
            // 10000 (best) is quantiser 1, 0 is 31.
            c.flags |= AV_CODEC_FLAG_QSCALE;
            // Integer arithmetic in between: 5000 gives 1 + 15 = 16. Values above 10000 count as
            // 10000, and a negative quality leaves the encoder's own rate control in place.
            c.global_quality = FF_QP2LAMBDA * (1 + (10000 - std::min(choice.Quality, 10000)) * 30 / 10000);
        }
        // Has to be set before the encoder is opened, since opening it is what produces the global
        // header in the extra data.
        if (Muxer->oformat->flags & AVFMT_GLOBALHEADER)
            c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int r = avcodec_open2(&c, codec, nullptr); r < 0)
            fail(Format("The video encoder \"%s\" refuses %dx%d frames: %s",
                        {choice.Encoder, Settings.Width, Settings.Height, errorText(r)}));
        // Done after opening, so that the stream also receives the extra data the encoder made.
        avcodec_parameters_from_context(VideoStream->codecpar, &c);
        VideoStream->time_base = c.time_base;

        // Source and target have the same size: the scaler only converts the pixel format, so a
        // costlier filter than SWS_POINT is not needed for resizing.
        Scaler = sws_getContext(Settings.Width, Settings.Height, source, Settings.Width, Settings.Height, c.pix_fmt,
                                SWS_POINT, nullptr, nullptr, nullptr);
        VideoFrame.reset(av_frame_alloc());
        VideoFrame->format = c.pix_fmt;
        VideoFrame->width = c.width;
        VideoFrame->height = c.height;
        if (!Scaler || av_frame_get_buffer(VideoFrame.get(), 0) < 0)
            fail(Format("The video encoder \"%s\" cannot take these frames", {choice.Encoder}));
    }

    void describeRawVideo()
    {
        AVCodecParameters &p = *VideoStream->codecpar;
        p.codec_type = AVMEDIA_TYPE_VIDEO;
        p.codec_id = AV_CODEC_ID_RAWVIDEO;
        p.codec_tag = 0;
        p.width = Settings.Width;
        p.height = Settings.Height;
        p.format = sourcePixelFormat(Settings.BitsPerPixel);
        p.bits_per_coded_sample = Settings.BitsPerPixel;
        // The stream frees this with FFmpeg's allocator, so it must come from there. The size is
        // 9, the eight letters and the closing zero, and the zeroed padding that FFmpeg demands
        // after extra data is not counted in it.
        p.extradata = static_cast<uint8_t *>(av_mallocz(sizeof kBottomUpMarker + AV_INPUT_BUFFER_PADDING_SIZE));
        std::memcpy(p.extradata, kBottomUpMarker, sizeof kBottomUpMarker);
        p.extradata_size = int(sizeof kBottomUpMarker);
        VideoStream->time_base = {1, Settings.FramesPerSecond};
    }

    void openAudioEncoder()
    {
        const TAudioChoice &choice = Settings.Audio;
        const std::string name = choice.IsPCM() ? "pcm_s16le" : choice.Encoder;
        const AVCodec *codec = avcodec_find_encoder_by_name(name.c_str());
        if (!codec || codec->type != AVMEDIA_TYPE_AUDIO ||
            avformat_query_codec(Muxer->oformat, codec->id, FF_COMPLIANCE_NORMAL) != 1)
            fail(Format("No audio encoder \"%s\" for AVI files", {name}));
        AudioStream = avformat_new_stream(Muxer, nullptr);
        AudioEncoder.reset(avcodec_alloc_context3(codec));
        AVCodecContext &c = *AudioEncoder;
        c.sample_rate = Settings.AudioSampleRate;
        av_channel_layout_default(&c.ch_layout, Settings.AudioChannels);
        c.sample_fmt = encoderSampleFormat(*codec);
        // One tick is one sample per channel, matching SamplesSent.
        c.time_base = {1, Settings.AudioSampleRate};
        TAudioFormatEntry format;
        // FindAudioFormat refuses PCM, and lossless formats carry a bit rate of 0; in both cases
        // the encoder's default stays.
        if (ffmpeg::FindAudioFormat(choice, Settings.AudioSampleRate, Settings.AudioChannels, format) && format.BitRate > 0)
            c.bit_rate = format.BitRate;
        if (Muxer->oformat->flags & AVFMT_GLOBALHEADER)
            c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int r = avcodec_open2(&c, codec, nullptr); r < 0)
            fail(Format("The audio encoder \"%s\" refuses %d Hz sound: %s",
                        {name, Settings.AudioSampleRate, errorText(r)}));
        avcodec_parameters_from_context(AudioStream->codecpar, &c);
        AudioStream->time_base = c.time_base;
        AudioFrame.reset(av_frame_alloc());
    }

    // Sends a frame (none: drain) and writes what the encoder gives back.
    int64_t encode(AVCodecContext &encoder, AVStream &stream, AVFrame *frame)
    {
        // A null frame starts the draining, after which the encoder takes no more frames. Sending
        // does not meet a full encoder, because the loop below empties it each time.
        if (int r = avcodec_send_frame(&encoder, frame); r < 0)
            fail(frameError(CurrentFrame, r));
        if (frame && &encoder == VideoEncoder.get())
            VideoEncoderHadPictures = true;
        // May stay 0 for encoders that hold pictures back; their bytes are then counted in a later
        // call.
        int64_t bytes = 0;
        for (;;) {
            int r = avcodec_receive_packet(&encoder, Packet.get());
            // EAGAIN means that the encoder wants another frame first, EOF that draining is
            // complete.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return bytes;
            if (r < 0)
                fail(frameError(CurrentFrame, r));
            // Writing the header may have changed the stream's time base, so the encoder's time
            // stamps are converted to it.
            av_packet_rescale_ts(Packet.get(), encoder.time_base, stream.time_base);
            bytes += write(stream);
        }
    }

    // Packets go out as they come: each frame's sound follows its picture,
    // which interleaves the file already. A muxer that interleaved them
    // itself would hold every picture while the sound lags behind.
    int64_t write(AVStream &stream)
    {
        Packet->stream_index = stream.index;
        // Read before the packet is unreferenced, which resets its size to 0.
        const int64_t size = Packet->size;
        // The loan lasts for this one muxer call and is withdrawn before the packet lets go of the
        // buffer. av_write_frame leaves the packet with its caller, hence the unref, which comes
        // before the error check so that a failure releases it too.
        Output.Lend(Packet->buf, CurrentFrame);
        const int r = av_write_frame(Muxer, Packet.get());
        Output.Lend(nullptr, -1);
        av_packet_unref(Packet.get());
        if (r < 0)
            failWriting(r);
        return size;
    }

    // The frames are written behind the muxer's back: the one that failed
    // may lie a few before the one being muxed.
    [[noreturn]] void failWriting(int code)
    {
        const int32_t failed = Output.FailedFrame();
        fail(frameError(failed >= 0 ? failed : CurrentFrame, code));
    }

    // Takes over the caller's reference: it becomes the packet's, and write releases it whether or
    // not writing succeeds.
    int64_t writeStored(AVBufferRef *buffer)
    {
        av_packet_unref(Packet.get());
        Packet->buf = buffer;
        Packet->data = buffer->data;
        Packet->size = int(FrameBytes);
        Packet->pts = Packet->dts = FramesWritten++;
        Packet->duration = 1;
        // A raw picture depends on no other, so each one is a key frame.
        Packet->flags |= AV_PKT_FLAG_KEY;
        return write(*VideoStream);
    }

    int64_t encodeBits()
    {
        AVFrame &frame = *VideoFrame;
        // The encoder may still hold a reference to the previous picture; in that case the frame
        // gets a new buffer instead of changing the held one.
        if (av_frame_make_writable(&frame) < 0)
            fail(frameError(CurrentFrame, AVERROR(ENOMEM)));
        // Start at the bottom row and step upwards: the encoder gets the
        // picture top-down.
        const int32_t rowSize = AVIRowSize(Settings.Width, Settings.BitsPerPixel);
        // With rows of 1920 bytes and a height of 480, reading starts at byte 1920 * 479 = 919680
        // and the negative stride leads back to byte 0.
        const uint8_t *source[1] = {Bits.data() + size_t(rowSize) * size_t(Settings.Height - 1)};
        const int sourceStride[1] = {-rowSize};
        sws_scale(Scaler, source, sourceStride, 0, Settings.Height, frame.data, frame.linesize);
        frame.pts = FramesWritten++;
        return encode(*VideoEncoder, *VideoStream, &frame);
    }

    // Sends the first sampleFrames samples of each channel from the queue, which must hold at
    // least that many times the channel count.
    int64_t sendAudio(int32_t sampleFrames)
    {
        AVCodecContext &c = *AudioEncoder;
        const int32_t channels = Settings.AudioChannels;
        AVFrame &f = *AudioFrame;
        // Drops the last buffer, which the encoder may still be using, and resets the fields; that
        // is why they are all set again for each frame.
        av_frame_unref(&f);
        f.format = c.sample_fmt;
        f.sample_rate = c.sample_rate;
        f.nb_samples = sampleFrames;
        av_channel_layout_copy(&f.ch_layout, &c.ch_layout);
        if (av_frame_get_buffer(&f, 0) < 0)
            fail("Out of memory for sound");
        const bool planar = av_sample_fmt_is_planar(c.sample_fmt);
        const int bytes = av_get_bytes_per_sample(c.sample_fmt);
        for (int32_t i = 0; i < sampleFrames; ++i)
            for (int32_t ch = 0; ch < channels; ++ch) {
                // Sample 3 of the second channel in 16-bit stereo lies at byte (3 * 2 + 1) * 2 =
                // 14 when packed, and at byte 6 of the second plane when planar. extended_data
                // also reaches planes beyond the eight that data has room for.
                uint8_t *at = planar ? f.extended_data[ch] + size_t(i) * bytes
                                     : f.extended_data[0] + (size_t(i) * channels + ch) * bytes;
                storeSample(at, c.sample_fmt, PendingSamples[size_t(i) * channels + ch]);
            }
        // What was not sent moves to the front and starts the next audio frame.
        PendingSamples.erase(PendingSamples.begin(), PendingSamples.begin() + ptrdiff_t(sampleFrames) * channels);
        f.pts = SamplesSent;
        SamplesSent += sampleFrames;
        return encode(c, *AudioStream, &f);
    }
};

TFFmpegAVIWriter::TFFmpegAVIWriter(const std::string &path, const std::string &shownName, const TAVIStreamSettings &settings)
    : state_(std::make_unique<TState>())
{
    TState &s = *state_;
    s.Settings = settings;
    s.ShownName = shownName;
    if (settings.Width <= 0 || settings.Height <= 0 || settings.FramesPerSecond <= 0)
        throw EViewerError(Format("Cannot write %dx%d frames at %d per second",
                                  {settings.Width, settings.Height, settings.FramesPerSecond}));
    s.FrameBytes = size_t(AVIRowSize(settings.Width, settings.BitsPerPixel)) * size_t(settings.Height);
    if (avformat_alloc_output_context2(&s.Muxer, nullptr, "avi", nullptr) < 0 || !s.Packet)
        throw EViewerError(Format("Could not create AVI file \"%s\"", {shownName}));
    s.VideoStream = avformat_new_stream(s.Muxer, nullptr);
    if (!s.VideoStream)
        throw EViewerError("Could not create AVI Video stream");
    av_dict_set(&s.VideoStream->metadata, "title", settings.VideoStreamName.c_str(), 0);
    s.VideoStream->avg_frame_rate = {settings.FramesPerSecond, 1};
    if (settings.Video.Encoder.empty()) {
        s.describeRawVideo();
    } else {
        s.openVideoEncoder();
        // Only an encoder reads its pictures from Bits; stored frames use pool buffers.
        s.Bits.assign(s.FrameBytes, 0);
    }
    if (settings.WithAudio && settings.AudioChannels > 0 && settings.AudioSampleRate > 0)
        s.openAudioEncoder();

    // The path is opened after the encoders, so a refused encoder or size fails before the file is
    // touched.
    if (!s.Output.Open(path, settings.ExpectedBytes))
        throw EViewerError(Format("Could not create AVI file \"%s\"", {shownName}));
    // The muxer writes through the output's own context; the flag tells FFmpeg that it is the
    // caller's to close.
    s.Muxer->pb = s.Output.IO();
    s.Muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (int r = avformat_write_header(s.Muxer, nullptr); r < 0) {
        // The file refusing the header (a full disk) is told apart from
        // streams the muxer refuses.
        if (s.Muxer->pb->error < 0)
            throw EViewerError(Format("Could not create AVI file \"%s\": %s", {shownName, errorText(s.Muxer->pb->error)}));
        throw EViewerError("Could not create AVI Video stream");
    }
    s.HeaderWritten = true;
}

std::span<uint8_t> TFFmpegAVIWriter::FrameBuffer()
{
    TState &s = *state_;
    if (s.VideoEncoder)
        return s.Bits;
    // Repeated calls before WriteFrame return the same buffer. A buffer reused by the pool still
    // holds an older picture, so the caller has to draw the whole frame.
    if (!s.Pending) {
        if (!s.FramePool)
            s.FramePool = av_buffer_pool_init(s.FrameBytes, av_buffer_allocz);
        s.Pending = s.FramePool ? av_buffer_pool_get(s.FramePool) : nullptr;
        if (!s.Pending)
            s.fail(frameError(s.CurrentFrame, AVERROR(ENOMEM)));
    }
    return {s.Pending->data, s.FrameBytes};
}

int64_t TFFmpegAVIWriter::WriteFrame(int32_t frameNumber)
{
    TState &s = *state_;
    s.CurrentFrame = frameNumber;
    if (s.VideoEncoder) {
        s.HaveLast = true;
        return s.encodeBits();
    }
    // A stored frame needs a FrameBuffer call since the last WriteFrame, because writing gives the
    // buffer away.
    if (!s.Pending)
        s.fail(frameError(frameNumber, AVERROR(EINVAL)));
    AVBufferRef *buffer = std::exchange(s.Pending, nullptr);
    av_buffer_unref(&s.Last);
    // Two references to one buffer: one goes out with the packet, the other stays for RepeatFrame.
    // No pixels are copied.
    s.Last = av_buffer_ref(buffer);
    return s.writeStored(buffer);
}

int64_t TFFmpegAVIWriter::RepeatFrame(int32_t frameNumber)
{
    TState &s = *state_;
    s.CurrentFrame = frameNumber;
    if (s.VideoEncoder) {
        // With no picture so far the repeat is black; the fill also clears anything drawn into
        // Bits but never written.
        if (!s.HaveLast)
            std::fill(s.Bits.begin(), s.Bits.end(), 0);
        s.HaveLast = true;
        return s.encodeBits();
    }
    if (!s.Last) {
        // Goes through WriteFrame so that the black picture becomes the last one, and later
        // repeats just reference it.
        const std::span<uint8_t> black = FrameBuffer();
        std::fill(black.begin(), black.end(), 0);
        return WriteFrame(frameNumber);
    }
    AVBufferRef *buffer = av_buffer_ref(s.Last);
    if (!buffer)
        s.fail(frameError(frameNumber, AVERROR(ENOMEM)));
    return s.writeStored(buffer);
}

void TFFmpegAVIWriter::ContinueFrom(const TAVIWriterBackend &previous)
{
    TState &s = *state_;
    // The cast is unchecked: previous must be a writer of this same class.
    const TState &p = *static_cast<const TFFmpegAVIWriter &>(previous).state_;
    if (s.VideoEncoder) {
        // The last picture is taken over only from another encoding writer with the same byte
        // count; otherwise a first repeat starts out black.
        if (p.VideoEncoder && p.HaveLast && p.Bits.size() == s.Bits.size()) {
            s.Bits = p.Bits;
            s.HaveLast = true;
        }
        return;
    }
    av_buffer_unref(&s.Last);
    // Shares the buffer with the previous file's writer by reference count; either one may be
    // destroyed first.
    if (p.Last && p.FrameBytes == s.FrameBytes)
        s.Last = av_buffer_ref(p.Last);
}

int64_t TFFmpegAVIWriter::WriteAudio(std::span<const int16_t> samples)
{
    TState &s = *state_;
    if (!s.AudioEncoder)
        return 0;
    s.PendingSamples.insert(s.PendingSamples.end(), samples.begin(), samples.end());
    const int32_t channels = s.Settings.AudioChannels;
    const int32_t available = int32_t(s.PendingSamples.size() / size_t(channels));
    // Encoders such as PCM report a frame size of 0 and take any amount at once; the others want
    // exactly frame_size samples per channel.
    const bool anySize = s.AudioEncoder->frame_size <= 0 ||
                         (s.AudioEncoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    int64_t bytes = 0;
    if (anySize) {
        if (available > 0)
            bytes += s.sendAudio(available);
        return bytes;
    }
    // With a frame size of 1152 and 2500 queued stereo values, 1250 are available per channel: one
    // frame goes out and 98 per channel wait for the next call or Finish.
    for (int32_t left = available; left >= s.AudioEncoder->frame_size; left -= s.AudioEncoder->frame_size)
        bytes += s.sendAudio(s.AudioEncoder->frame_size);
    return bytes;
}

// Must be the last call, and made once: drained encoders take no more frames. The destructor does
// not do this work, so without it the file has no trailer.
void TFFmpegAVIWriter::Finish()
{
    TState &s = *state_;
    if (s.AudioEncoder) {
        const int32_t left = int32_t(s.PendingSamples.size() / size_t(s.Settings.AudioChannels));
        if (left > 0)
            s.sendAudio(left);  // the encoder pads a short last frame itself
        s.encode(*s.AudioEncoder, *s.AudioStream, nullptr);
    }
    // An encoder that had no picture has nothing to give back (and some
    // would wait for one for ever).
    if (s.VideoEncoder && s.VideoEncoderHadPictures)
        s.encode(*s.VideoEncoder, *s.VideoStream, nullptr);
    const int trailer = av_write_trailer(s.Muxer);
    // Closed even if the trailer failed, and its result counts as well, since an earlier write may
    // only be reported here.
    const int closed = s.Output.Close();
    // When the output knows which frame failed, the message names that frame; otherwise it speaks
    // of the file as a whole.
    if ((trailer < 0 || closed < 0) && s.Output.FailedFrame() >= 0)
        s.failWriting(closed < 0 ? closed : trailer);
    if (trailer < 0 || closed < 0)
        throw EViewerError(Format("Could not complete AVI file \"%s\": %s",
                                  {s.ShownName, errorText(trailer < 0 ? trailer : closed)}));
}

std::unique_ptr<TAVIWriterBackend> ffmpeg::OpenAVIWriter(const std::string &path, const std::string &shownName,
                                                         const TAVIStreamSettings &settings)
{
    return std::make_unique<TFFmpegAVIWriter>(path, shownName, settings);
}
