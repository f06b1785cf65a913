/*
 * Passes questions about encoders on to the FFmpeg module and answers those about uncompressed
 * choices with fixed texts.
 */
#include "uCodecChoice.h"

#include "uFFmpegModule.h"

// What needs no encoder is answered here, so that showing a choice of
// uncompressed video and PCM sound loads no FFmpeg.

std::vector<TVideoCodecEntry> ListVideoCodecs()
{
    return FFmpegModule().ListVideoCodecs();
}

// The result points into codecs, so it holds only while that vector lives and is not changed.
const TVideoCodecEntry *FindVideoCodec(const std::vector<TVideoCodecEntry> &codecs, const std::string &name)
{
    for (const TVideoCodecEntry &c : codecs)
        if (c.Name == name)
            return &c;
    return nullptr;
}

std::vector<TAudioCodecEntry> ListAudioCodecs(int32_t sampleRate, int32_t channels)
{
    return FFmpegModule().ListAudioCodecs(sampleRate, channels);
}

std::string CompressorName(const std::string &encoder)
{
    if (encoder.empty())
        return "Uncompressed RGB";
    return FFmpegModule().CompressorName(encoder);
}

std::string AudioTagName(const TAudioChoice &choice)
{
    if (choice.IsPCM())
        return "Uncompressed PCM";
    return FFmpegModule().AudioTagName(choice);
}

bool FindAudioFormat(const TAudioChoice &choice, int32_t sampleRate, int32_t channels, TAudioFormatEntry &format)
{
    // PCM ends the test before the module is reached, and format is left untouched.
    return !choice.IsPCM() && FFmpegModule().FindAudioFormat(choice, sampleRate, channels, format);
}

std::string AudioFormatName(const TAudioChoice &choice, int32_t sampleRate, int32_t channels)
{
    if (choice.IsPCM())
        return "Uncompressed PCM";
    // This has to follow the PCM test, because a default PCM choice also has the index -1 and
    // would be named an error.
    if (choice.FormatIndex == -1)
        return "Error: Undefined format";
    return FFmpegModule().AudioFormatName(choice, sampleRate, channels);
}
