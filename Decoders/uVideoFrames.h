#pragma once
// The frames of one opened video as a player shows them: one screen (the
// picture and the palette) that each decoded frame draws on, kept from frame
// to frame. The video viewer steps and plays through it; the command line
// exports from it.
#include "uDecodedImage.h"

#include <string>

class TVideoFrames {
public:
    // Opens the block with the decoder (its errors pass through).
    TVideoFrames(TVideoDecoder &decoder, const std::string &fileName, TBlock &block);
    ~TVideoFrames();
    TVideoFrames(const TVideoFrames &) = delete;
    TVideoFrames &operator=(const TVideoFrames &) = delete;

    const TVideoInfo &Info() const { return info_; }
    int32_t Count() const { return info_.FrameCount; }

    // Decodes frame n alone, against whatever the decoder's codecs hold from
    // the frames decoded before it (a step, or a jump).
    const TDecodedImage &Decode(int32_t n);
    // Frame n as playing from the first frame reaches it: the frames after
    // the last one decoded are decoded in turn; going back opens the video
    // anew and starts from the first. No frame is decoded twice on the way.
    const TDecodedImage &PlayTo(int32_t n);

    // The number of the frame the screen shows, -1 before the first.
    int32_t Shown() const { return shown_; }
    const TDecodedImage &Screen() const { return screen_; }
    // Whether the last decoded frame changed the palette.
    bool PaletteChanged() const { return paletteChanged_; }

private:
    void open();

    TVideoDecoder &decoder_;
    std::string fileName_;
    TBlock block_;
    TDecoderHandle handle_ = -1;
    TVideoInfo info_;
    TDecodedImage screen_;
    int32_t shown_ = -1;
    bool paletteChanged_ = false;
};
