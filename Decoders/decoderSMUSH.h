#pragma once
// SMUSH animations ("ANIM"): frame by frame into 8-bit pictures with a
// 256-colour palette, for the video viewer, the command line and the AVI
// export. Knows the frame codecs 1, 3, 37 and 47, full and fading palettes,
// stored and fetched frames, and the interleaved sound.
#include "uDecoder.h"
#include "uSMUSHCodec37.h"
#include "uSMUSHCodec47.h"
#include "uSMUSHSound.h"

#include <array>
#include <memory>
#include <vector>

struct TSMUSHChunk;

// What the next frame of an open animation decodes against. Copied whole,
// it is the state a player goes back to.
struct TSMUSHPlayState {
    // The codecs' pictures are made at the first frame object that uses them.
    TSMUSHCodec37 Codec37;
    TSMUSHCodec47 Codec47;
    std::vector<uint8_t> StoredFrame;
    std::array<int16_t, 768> PaletteDeltas{};
    bool StorePending = false;
    int32_t Width = -1;
    int32_t Height = -1;
    TSMUSHAudio Audio;

    size_t Bytes() const;
};

// One open animation.
struct TSMUSHData : TSMUSHPlayState {
    std::string FileName;
    TBlock Animation;              // the ANIM block, detached from the tree
    TAnalyzeResult Children;       // its direct children, listed at open
    std::vector<const TBlock *> Frames;  // the FRME children, in order
    int32_t FrameCount = 0;
    // The bytes of the frame read last: in the mapped file, or read into
    // ReadBytes where they cannot be mapped.
    const TBlock *ReadFrame = nullptr;
    std::span<const uint8_t> ReadView;
    std::vector<uint8_t> ReadBytes;
};

class TSMUSH_CMIDecoder : public TVideoDecoder {
public:
    explicit TSMUSH_CMIDecoder(const TDecoderContext &context);
    ~TSMUSH_CMIDecoder() override;

    std::string GetDisplayName(TBlock &block) override;
    // Every animation but a NUT font's.
    bool CanDecode(const std::string &fileName, TBlock &block) override;

    TDecoderHandle Open(const std::string &fileName, TBlock &block) override;
    void Close(TDecoderHandle handle) override;
    // Frames decode against what earlier frames left in the codec buffers:
    // played in order they show the animation; reached by a jump they may not.
    void DecodeFrame(TDecoderHandle handle, int32_t frameNumber, bool &paletteChanged, TPaletteBuffer &palette,
                     TPixelBuffer pixels) override;
    void GetFrameAudio(TDecoderHandle handle, int32_t frameNumber, const TAudioSink &sink) override;
    void GetVideoInfo(TDecoderHandle handle, TVideoInfo &info) override;
    // The codecs' pictures, the stored frame, the palette steps and the
    // sound packet begun.
    std::unique_ptr<TVideoDecoderState> SaveState(TDecoderHandle handle) override;
    void RestoreState(TDecoderHandle handle, const TVideoDecoderState &state) override;
    // The size of the frame's last frame object, else the video's size.
    void GetFrameInfo(TDecoderHandle handle, int32_t frameNumber, TFrameInfo &info) override;

    // Adds to the kind's description the picture size (that of the first
    // frame object shown) and "codecs": the codecs of the frame objects.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

    // What the frame objects hold, read without decoding them.
    struct TSummary {
        int32_t Width = 0;
        int32_t Height = 0;
        std::vector<int32_t> Codecs;  // each codec once, ascending
    };
    TSummary Summarize(TDecoderHandle handle);

    // Pictures beyond this many pixels are skipped rather than allocated.
    static constexpr int64_t kMaxPicturePixels = int64_t(1) << 22;
    // Whether a frame object of that size can start a video.
    static bool IsPictureSize(int32_t width, int32_t height);

private:
    TSMUSHData &video(TDecoderHandle handle);
    // The message for a frame number out of range differs between frame
    // information and the other operations.
    enum class TIndexMessage { Frame, Index };
    const TBlock &frameBlock(TSMUSHData &video, int32_t frameNumber, TIndexMessage message);
    // A frame's chunks, valid until the next call for the same video.
    std::span<const uint8_t> frameBytes(TSMUSHData &video, const TBlock &frame);
    bool readHeaderPalette(TSMUSHData &video, TPaletteBuffer &palette);
    void fadePalette(TSMUSHData &video, const TSMUSHChunk &chunk, TPaletteBuffer &palette);
    void decodeFrameObject(TSMUSHData &video, const TSMUSHChunk &chunk, TPixelBuffer pixels);

    std::vector<std::unique_ptr<TSMUSHData>> videos_;
    // Made at the first codec 47 frame object: a decoder set makes every
    // decoder, most never see such a video.
    std::unique_ptr<TSMUSHCodec47Tables> codec47Tables_;
};
