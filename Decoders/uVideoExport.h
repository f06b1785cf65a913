#pragma once
// The AVI export of a video block: every frame as playing the video from
// its first frame shows it, through the video's palette into 24-bit rows
// stored bottom-up, the video's sound beside them, and files of about
// 1000 MB each ("intro.00.avi", "intro.01.avi", ...).
//
// A segment is written under a temporary name beside its target and moved
// into place when complete: a failed or cancelled export removes the segment
// it was writing and keeps the ones already complete.
#include "uBGRConverter.h"
#include "uCodecChoice.h"
#include "uDecoder.h"
#include "uVideoFrames.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

constexpr int64_t kAVISegmentBytes = 1048576000;  // 1000 x 1024 x 1024

// The file of segment k (from 0) for the path the user chose: the chosen
// name with its last extension replaced by ".avi" for a single file or the
// first segment, "NAME.%.2d.avi" for later ones.
std::string AVISegmentName(const std::string &chosenPath, int32_t segment);
// The name segment 0 takes once a second segment begins: "NAME.00.avi".
std::string AVIFirstOfSeveralName(const std::string &chosenPath);

struct TVideoExportOptions {
    TCompressorChoice Video;
    TAudioChoice Audio;
    int64_t SegmentBytes = kAVISegmentBytes;
};

class TVideoExport {
public:
    // Asked before each frame with the frame number; false cancels.
    using TProgress = std::function<bool(int32_t frame, int32_t frameCount)>;
    // Receives the messages of frames that could not be decoded (the export
    // goes on with the previous picture).
    using TReport = std::function<void(const std::string &message)>;

    struct TResult {
        std::vector<std::string> Segments;  // complete files, in order
        bool Cancelled = false;
    };

    // Opens the block; the handle is closed with the object.
    TVideoExport(TVideoDecoder &decoder, const std::string &fileName, TBlock &block);
    ~TVideoExport();
    TVideoExport(const TVideoExport &) = delete;
    TVideoExport &operator=(const TVideoExport &) = delete;

    const TVideoInfo &Info() const { return frames_.Info(); }
    // Decodes frame 0, which fixes the frame size. Raises the decoder's
    // EDelvorinError when it cannot (a video of no frames, a damaged first
    // frame) and EViewerError "Unsupported bitdepth: %d".
    void Prepare();
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Bits per pixel of the stored frames: 16 or 24.
    int32_t StoredBitsPerPixel() const { return Info().BitsPerPixel == 16 ? 16 : 24; }
    // Whether any frame has sound (asked through a handle of its own).
    bool HasSound();

    // Writes every frame to the segments of chosenPath. Raises EViewerError
    // (and the platform's errors) after removing the unfinished segment.
    TResult Write(const std::string &chosenPath, const TVideoExportOptions &options, const TProgress &progress,
                  const TReport &report);

private:
    // Draws the screen into the frame's bits. A frame of another size than
    // frame 0 is drawn from the top left corner, cut or padded with black.
    void store(std::span<uint8_t> bits);
    std::vector<int16_t> frameSound(int32_t frame, const TReport &report);

    TVideoDecoder &decoder_;
    std::string fileName_;
    TBlock &block_;
    TVideoFrames frames_;
    TBGRConverter converter_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool prepared_ = false;
};
