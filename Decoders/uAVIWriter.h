#pragma once
// One AVI file written through FFmpeg: a video stream of full frames (stored
// as they come, or through the chosen encoder) and, when asked for, an audio
// stream of 16-bit samples (stored as PCM or through the chosen encoder).
#include "uCodecChoice.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct TAVIStreamSettings {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t FramesPerSecond = 12;
    int32_t BitsPerPixel = 24;  // of the frame bits: 16 (RGB 5-5-5) or 24 (blue, green, red)
    std::string VideoStreamName;
    TCompressorChoice Video;
    bool WithAudio = false;
    int32_t AudioChannels = 2;
    int32_t AudioSampleRate = 22050;
    TAudioChoice Audio;
    // About what the file will take, to reserve its room at once (0: not known).
    int64_t ExpectedBytes = 0;
};

// Bytes of one row of frame bits: padded to whole 32-bit words.
inline int32_t AVIRowSize(int32_t width, int32_t bitsPerPixel)
{
    return int32_t((int64_t(width) * bitsPerPixel + 31) / 32 * 4);
}

// The writer of the FFmpeg module (see uFFmpegModule.h), which TAVIWriter
// hands every call to.
class TAVIWriterBackend {
public:
    virtual ~TAVIWriterBackend() = default;
    virtual std::span<uint8_t> FrameBuffer() = 0;
    virtual int64_t WriteFrame(int32_t frameNumber) = 0;
    virtual int64_t RepeatFrame(int32_t frameNumber) = 0;
    // previous is a writer of the same module.
    virtual void ContinueFrom(const TAVIWriterBackend &previous) = 0;
    virtual int64_t WriteAudio(std::span<const int16_t> samples) = 0;
    virtual void Finish() = 0;
};

class TAVIWriter {
public:
    // Creates the file at path and writes its header. Raises EViewerError
    // naming shownName when the file cannot be created, an encoder is
    // unknown or refuses the settings, EDelvorinError when FFmpeg cannot be
    // loaded.
    TAVIWriter(const std::string &path, const std::string &shownName, const TAVIStreamSettings &settings);
    // Closes the file; without Finish it is incomplete (the caller removes it).
    ~TAVIWriter();
    TAVIWriter(const TAVIWriter &) = delete;
    TAVIWriter &operator=(const TAVIWriter &) = delete;

    // Where the next frame's bits go: rows from the bottom row up, each
    // AVIRowSize bytes. Stored frames are written from there, without a copy.
    std::span<uint8_t> FrameBuffer();
    // Writes the frame buffer's bits. Returns the bytes the file took for
    // the frame. Raises EViewerError "Error writing frame %d: 0x%.8x (reason)".
    int64_t WriteFrame(int32_t frameNumber);
    // Writes the last frame's bits again (black when there is none).
    int64_t RepeatFrame(int32_t frameNumber);
    // Takes the last frame of the file before, for a repeat at the start of
    // this one.
    void ContinueFrom(const TAVIWriter &previous);
    // Interleaved native-endian 16-bit samples of the frame just written.
    int64_t WriteAudio(std::span<const int16_t> samples);
    // Drains the encoders and completes the file.
    void Finish();

private:
    std::unique_ptr<TAVIWriterBackend> backend_;
};
