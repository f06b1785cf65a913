/*
 * Keeps one decoder handle and one screen in step for a player. Decode draws a single frame on the
 * screen, and PlayTo calls it for each frame needed to reach a position. shown_ links the two: it
 * records where the handle stands, and open resets it.
 */
#include "uVideoFrames.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>

TVideoFrames::TVideoFrames(TVideoDecoder &decoder, const std::string &fileName, TBlock &block)
    : decoder_(decoder), fileName_(fileName)
{
    block_.CopyFrom(block);
    open();
}

TVideoFrames::~TVideoFrames()
{
    decoder_.Close(handle_);
}

void TVideoFrames::open()
{
    handle_ = decoder_.Open(fileName_, block_);
    decoder_.GetVideoInfo(handle_, info_);
    shown_ = -1;
}

const TDecodedImage &TVideoFrames::Decode(int32_t n)
{
    TFrameInfo frame;
    decoder_.GetFrameInfo(handle_, n, frame);
    TImageInfo size{0, 0, frame.Width, frame.Height, info_.BitsPerPixel};
    const int64_t bytes = ImageBufferSize(size);
    if (bytes > kMaxImageBytes)
        throw EDecoderError(Format("Cannot decode a frame of %d x %d pixels", {frame.Width, frame.Height}));
    // A frame without pixels gives an empty screen.
    if (bytes <= 0)
        size = TImageInfo{0, 0, 0, 0, info_.BitsPerPixel};
    // The screen keeps its pixels while the frames keep their size.
    if (screen_.Info.Width != size.Width || screen_.Info.Height != size.Height ||
        screen_.Info.BitsPerPixel != size.BitsPerPixel) {
        screen_.Info = size;
        screen_.RowBytes = ImageRowBytes(size);
        screen_.Pixels.assign(size_t(std::max<int64_t>(bytes, 0)), 0);
    }
    screen_.HasPalette = info_.BitsPerPixel <= 8;
    // Set before decoding, so a frame that fails still counts as reached and PlayTo goes on after
    // it.
    shown_ = n;
    decoder_.DecodeFrame(handle_, n, paletteChanged_, screen_.Palette, screen_.Pixels);
    return screen_;
}

// With frame 4 shown, PlayTo(7) decodes 5, 6 and 7, while PlayTo(2) reopens the video and decodes
// 0, 1 and 2.
const TDecodedImage &TVideoFrames::PlayTo(int32_t n)
{
    if (n >= 0 && n == shown_)
        return screen_;
    if (n < shown_) {
        decoder_.Close(handle_);
        handle_ = -1;
        // Dropping the old picture makes the replay start from zeroed pixels, as the first pass
        // did.
        screen_ = TDecodedImage{};
        open();
    }
    for (int32_t next = shown_ + 1; next <= n; ++next)
        Decode(next);
    return screen_;
}
