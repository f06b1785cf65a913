/*
 * Plays a video forward onto one kept screen, so that frames can be asked for in any order
 * although each is drawn over the one before. PlayTo lets goBackFor choose the starting point,
 * then decodes each frame from there up to the wanted one, with keepSnapshot running after it. The
 * decoder's state, screen_ and shown_ have to move together: all three must stand at the same
 * frame before the next one is decoded.
 */
#include "uVideoFrames.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"

#include <algorithm>

TVideoFrames::TVideoFrames(TVideoDecoder &decoder, const std::string &fileName, TBlock &block, TAccess access)
    : decoder_(decoder), fileName_(fileName), access_(access)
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
    try {
        decoder_.GetVideoInfo(handle_, info_);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the new handle has to be closed
        // here.
        decoder_.Close(handle_);
        handle_ = -1;
        throw;
    }
    shown_ = -1;
}

void TVideoFrames::decode(int32_t n)
{
    // The frame counts as shown even when it fails: the next one plays on
    // from whatever it left.
    shown_ = n;
    TFrameInfo frame;
    decoder_.GetFrameInfo(handle_, n, frame);
    TImageInfo size{0, 0, frame.Width, frame.Height, info_.BitsPerPixel};
    const int64_t bytes = ImageBufferSize(size);
    if (bytes > kMaxImageBytes)
        throw EDecoderError(Format("Cannot decode a frame of %d x %d pixels", {frame.Width, frame.Height}));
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
    bool paletteChanged = false;
    decoder_.DecodeFrame(handle_, n, paletteChanged, screen_.Palette, screen_.Pixels);
}

void TVideoFrames::goBackFor(int32_t n)
{
    int32_t at = -1;
    const TVideoSnapshot *snapshot = snapshots_.Before(n, &at);
    // A snapshot also helps going forward when it lies past the frame shown. With frame 20 shown
    // and snapshots at 16 and 24, frame 30 restores 24 and decodes 25 to 30, while frame 22 finds
    // only 16 and plays on from 20.
    if (snapshot && (n < shown_ || at > shown_)) {
        decoder_.RestoreState(handle_, *snapshot->Decoder);
        screen_ = snapshot->Screen;
        shown_ = at;
    } else if (n < shown_) {
        decoder_.Close(handle_);
        handle_ = -1;
        // The replay starts at frame 0, so no pixels of later frames may stay for it to draw over.
        screen_ = TDecodedImage{};
        open();
    }
}

void TVideoFrames::keepSnapshot()
{
    // Asking Wants first spares the decoder a SaveState for frames off the spacing or already
    // kept, as happens on a replay.
    if (access_ != TAccess::Anywhere || !snapshots_.Wants(shown_))
        return;
    std::unique_ptr<TVideoDecoderState> state = decoder_.SaveState(handle_);
    if (!state) {
        // Nothing to go back to: going back plays from the first frame.
        access_ = TAccess::InOrder;
        return;
    }
    snapshots_.Keep(shown_, TVideoSnapshot{std::move(state), screen_});
}

const TDecodedImage &TVideoFrames::PlayTo(int32_t n)
{
    if (n < 0 || n >= info_.FrameCount) {
        // The decoder's own message where it has one.
        TFrameInfo frame;
        decoder_.GetFrameInfo(handle_, n, frame);
        throw EDecoderError(Format("Invalid frame index: %d (Max: %d)", {n, info_.FrameCount}));
    }
    if (n == shown_)
        return screen_;
    goBackFor(n);
    for (int32_t next = shown_ + 1; next <= n; ++next) {
        if (next == n) {
            decode(next);
        } else {
            try {
                decode(next);
            } catch (const EDelvorinError &e) {
                if (reported_.insert(next).second) {
                    if (report_)
                        report_(next, e.what());
                    else
                        decoder_.Context().Log.Warning(Format("Frame %d: %s", {next, e.what()}));
                }
            }
        }
        keepSnapshot();
    }
    return screen_;
}
