#pragma once
// What the FFmpeg module is made of, each part in a file of its own; the
// module's entry point hands them to the program (uFFmpegModule.h). Only the
// module includes FFmpeg's headers and links its libraries.
#include "uFFmpegModule.h"

struct AVCodecContext;

namespace ffmpeg {

std::vector<TVideoCodecEntry> ListVideoCodecs();
std::vector<TAudioCodecEntry> ListAudioCodecs(int32_t sampleRate, int32_t channels);
// For an encoder (not uncompressed video, not PCM sound).
std::string CompressorName(const std::string &encoder);
std::string AudioTagName(const TAudioChoice &choice);
std::string AudioFormatName(const TAudioChoice &choice, int32_t sampleRate, int32_t channels);
bool FindAudioFormat(const TAudioChoice &choice, int32_t sampleRate, int32_t channels, TAudioFormatEntry &format);
TFormatQuery EncoderFormatQuery(const std::string &encoder);
std::unique_ptr<TAVIWriterBackend> OpenAVIWriter(const std::string &path, const std::string &shownName,
                                                 const TAVIStreamSettings &settings);


// Frees an encoder, opened or not. hadPictures: it was given pictures
// (and may have been drained); one that was given none is given a picture
// first where its teardown needs one.
void FreeVideoEncoder(AVCodecContext *encoder, bool hadPictures);

} // namespace ffmpeg
