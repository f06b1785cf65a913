#pragma once
// The part of the program that uses FFmpeg (the AVI writer, the lists of
// encoders, the encoders' size probes) is a module of its own, loaded at its
// first use (uModuleLoader.h): most commands never write a video. The
// environment variable DELVORIN_FFMPEG_MODULE names another file to load.
#include "uAVIWriter.h"
#include "uCodecChoice.h"
#include "uCodecRestrictions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The module's file name.
constexpr const char *kFFmpegModuleName = "libdelvorin-ffmpeg.so";
// Changes whenever TFFmpegModule does: a module of another build is refused.
constexpr int32_t kFFmpegModuleVersion = 1;

// What the module offers; its entry point "DelvorinFFmpegModule" returns one.
struct TFFmpegModule {
    int32_t Version = kFFmpegModuleVersion;
    std::vector<TVideoCodecEntry> (*ListVideoCodecs)();
    std::vector<TAudioCodecEntry> (*ListAudioCodecs)(int32_t sampleRate, int32_t channels);
    std::string (*CompressorName)(const std::string &encoder);
    std::string (*AudioTagName)(const TAudioChoice &choice);
    std::string (*AudioFormatName)(const TAudioChoice &choice, int32_t sampleRate, int32_t channels);
    bool (*FindAudioFormat)(const TAudioChoice &choice, int32_t sampleRate, int32_t channels,
                            TAudioFormatEntry &format);
    TFormatQuery (*EncoderFormatQuery)(const std::string &encoder);
    std::unique_ptr<TAVIWriterBackend> (*OpenAVIWriter)(const std::string &path, const std::string &shownName,
                                                        const TAVIStreamSettings &settings);
};

// The module, loaded at the first call. Raises EDelvorinError saying what
// to install when it or FFmpeg's libraries cannot be loaded (and again at
// every later call).
const TFFmpegModule &FFmpegModule();
