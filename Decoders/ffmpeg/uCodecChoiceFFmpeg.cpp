/*
 * Finds the FFmpeg encoders whose output an AVI file can hold and describes them, with names, tags
 * and audio formats, for lists and messages. Both listing functions walk FFmpeg's codecs through
 * the takenByAVI filter, and audio lookups by name pass the same filter. A chosen audio format is
 * an index into the list that formatsOf builds, so listing and later lookup agree only for the
 * same encoder, sample rate and channel count. The functions that return names report failure as
 * text beginning with "Error:" and do not throw.
 */
#include "uFFmpegParts.h"

#include "uFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

constexpr uint32_t kPCMFormatTag = 1;
// Bit rates offered for lossy audio encoders, kilobits per second.
constexpr int32_t kAudioBitRates[] = {32, 64, 96, 128, 160, 192, 256};

const AVOutputFormat &aviFormat()
{
    // Looked up once and then kept; the libavformat in use must contain the AVI muxer, as the
    // result is dereferenced unchecked.
    static const AVOutputFormat *avi = av_guess_format("avi", nullptr, nullptr);
    return *avi;
}

bool takenByAVI(const AVCodec &codec)
{
    // The iteration yields decoders too, so that is tested first. A query result other than 1
    // counts as a refusal.
    return av_codec_is_encoder(&codec) && avformat_query_codec(&aviFormat(), codec.id, FF_COMPLIANCE_NORMAL) == 1 &&
           !(codec.capabilities & (AV_CODEC_CAP_EXPERIMENTAL | AV_CODEC_CAP_HARDWARE)) &&
           !avcodec_get_hw_config(&codec, 0);  // needs a device the export does not set up
}

uint32_t aviTag(AVCodecID id)
{
    return av_codec_get_tag(aviFormat().codec_tag, id);
}

std::string fourCC(uint32_t tag)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = char(tag >> (8 * i));
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

std::string driverOf(const AVCodec &codec)
{
    // FFmpeg sets wrapper_name for encoders that wrap an outside library or system; the rest are
    // its own.
    return codec.wrapper_name ? codec.wrapper_name : "libavcodec";
}

bool lossless(const AVCodec &codec)
{
    const AVCodecDescriptor *d = avcodec_descriptor_get(codec.id);
    // A codec that can work either way, like H.264, has both properties and counts as lossy here,
    // as does one without a descriptor.
    return d && (d->props & AV_CODEC_PROP_LOSSLESS) && !(d->props & AV_CODEC_PROP_LOSSY);
}

bool intraOnly(const AVCodec &codec)
{
    const AVCodecDescriptor *d = avcodec_descriptor_get(codec.id);
    return d && (d->props & AV_CODEC_PROP_INTRA_ONLY);
}

bool takesSampleRate(const AVCodec &codec, int32_t rate)
{
    // No list means that the encoder states no limits; a list ends with 0.
    if (!codec.supported_samplerates)
        return true;
    for (const int *r = codec.supported_samplerates; *r; ++r)
        if (*r == rate)
            return true;
    return false;
}

std::string channelText(int32_t channels)
{
    return channels == 1 ? "Mono" : channels == 2 ? "Stereo" : Format("%d channels", {channels});
}

// The order of the result matters, because TAudioChoice::FormatIndex counts along it.
std::vector<TAudioFormatEntry> formatsOf(const AVCodec &codec, int32_t rate, int32_t channels)
{
    std::vector<TAudioFormatEntry> formats;
    if (rate <= 0 || channels <= 0 || !takesSampleRate(codec, rate))
        return formats;
    if (lossless(codec)) {
        int bits = av_get_bits_per_sample(codec.id);
        // Codecs without a fixed sample size, such as FLAC, report 0 and are described as 16-bit.
        if (bits <= 0)
            bits = 16;
        // The bit rate of 0 makes the AVI writer leave the encoder's default. For 44100 Hz, 16-bit
        // stereo the last two values are 176400 bytes per second and 4 bytes per block.
        TAudioFormatEntry f{Format("%d Hz, %d Bit, %s", {rate, bits, channelText(channels)}), rate, channels, 0,
                            rate * channels * bits / 8, channels * bits / 8};
        formats.push_back(f);
        return formats;
    }
    // Index 3 is 128 kBit/s, for instance, with 128000 bits or 16000 bytes per second; reordering
    // the rates would change what stored indexes mean.
    for (int32_t kbits : kAudioBitRates) {
        TAudioFormatEntry f{Format("%d kBit/s, %d Hz, %s", {kbits, rate, channelText(channels)}), rate, channels,
                            kbits * 1000, kbits * 1000 / 8, 1};
        formats.push_back(f);
    }
    return formats;
}

const AVCodec *audioEncoder(const std::string &name)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(name.c_str());
    return codec && codec->type == AVMEDIA_TYPE_AUDIO && takenByAVI(*codec) ? codec : nullptr;
}

} // namespace

std::vector<TVideoCodecEntry> ffmpeg::ListVideoCodecs()
{
    std::vector<TVideoCodecEntry> list;
    void *state = nullptr;
    while (const AVCodec *codec = av_codec_iterate(&state)) {
        // Raw video is left out because uncompressed frames are written without an encoder.
        if (codec->type != AVMEDIA_TYPE_VIDEO || codec->id == AV_CODEC_ID_RAWVIDEO || !takenByAVI(*codec))
            continue;
        const bool lossy = !lossless(*codec);
        // Of the four flags, the first and last are set for codecs that predict between pictures,
        // the middle two for lossy ones.
        list.push_back({codec->name, codec->long_name ? codec->long_name : codec->name, fourCC(aviTag(codec->id)),
                        driverOf(*codec), !intraOnly(*codec), lossy, lossy, !intraOnly(*codec)});
    }
    return list;
}

std::vector<TAudioCodecEntry> ffmpeg::ListAudioCodecs(int32_t sampleRate, int32_t channels)
{
    std::vector<TAudioCodecEntry> list;
    void *state = nullptr;
    while (const AVCodec *codec = av_codec_iterate(&state)) {
        if (codec->type != AVMEDIA_TYPE_AUDIO || !takenByAVI(*codec))
            continue;
        const uint32_t tag = aviTag(codec->id);
        // Plain PCM is a choice of its own (IsPCM), not an encoder in this list.
        if (tag == kPCMFormatTag)
            continue;
        const std::string driver = driverOf(*codec);
        // An encoder that does not take this sample rate is still listed, with no formats.
        list.push_back({codec->name, codec->long_name ? codec->long_name : "", uint16_t(tag), driver,
                        driver == "libavcodec" ? std::string(avcodec_license()) : driver,
                        formatsOf(*codec, sampleRate, channels)});
    }
    return list;
}

std::string ffmpeg::CompressorName(const std::string &encoder)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(encoder.c_str());
    // Unlike the audio lookup, this does not ask whether AVI takes the codec.
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO)
        return "Error: Unknown compressor";
    return codec->long_name ? codec->long_name : codec->name;
}

std::string ffmpeg::AudioTagName(const TAudioChoice &choice)
{
    const AVCodec *codec = audioEncoder(choice.Encoder);
    if (!codec)
        return "Error: Couldn't open driver";
    return codec->long_name ? codec->long_name : codec->name;
}

bool ffmpeg::FindAudioFormat(const TAudioChoice &choice, int32_t sampleRate, int32_t channels, TAudioFormatEntry &format)
{
    const AVCodec *codec = choice.IsPCM() ? nullptr : audioEncoder(choice.Encoder);
    // False for PCM, an unknown encoder or an index out of range; format is then left as it was.
    if (!codec)
        return false;
    const std::vector<TAudioFormatEntry> formats = formatsOf(*codec, sampleRate, channels);
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (choice.FormatIndex < 0 || size_t(choice.FormatIndex) >= formats.size())
        return false;
    format = formats[size_t(choice.FormatIndex)];
    return true;
}

std::string ffmpeg::AudioFormatName(const TAudioChoice &choice, int32_t sampleRate, int32_t channels)
{
    // Tested separately so that an unknown encoder and a bad format index give different messages.
    if (!audioEncoder(choice.Encoder))
        return "Error: Couldn't open driver";
    TAudioFormatEntry format;
    if (!ffmpeg::FindAudioFormat(choice, sampleRate, channels, format))
        return Format("Error: Couldn't get format details (%d)", {choice.FormatIndex});
    return format.Name;
}
