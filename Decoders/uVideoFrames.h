#pragma once
// The frames of one opened video as a player shows them: one screen (the
// picture and the palette) that each decoded frame draws on, kept from frame
// to frame, so that frame n always shows what playing from the first frame
// to n shows, however it is reached. The video viewer, the command line's
// frame export and the AVI export all take their frames from here.
//
// Going back restores the nearest snapshot before the frame (the screen and
// the decoder's state, kept every few frames while frames are decoded) and
// plays on from it; a decoder that keeps no such state plays again from the
// first frame.
#include "uDecodedImage.h"
#include "uVideoSnapshots.h"

#include <functional>
#include <set>
#include <string>

class TVideoFrames {
public:
    // How the frames will be asked for: only one after the other (nothing is
    // kept to go back to), or in any order.
    enum class TAccess { InOrder, Anywhere };
    // Told of a frame that could not be decoded on the way to another.
    using TReport = std::function<void(int32_t frame, const std::string &message)>;

    // Opens the block with the decoder (its errors pass through).
    TVideoFrames(TVideoDecoder &decoder, const std::string &fileName, TBlock &block,
                 TAccess access = TAccess::Anywhere);
    ~TVideoFrames();
    TVideoFrames(const TVideoFrames &) = delete;
    TVideoFrames &operator=(const TVideoFrames &) = delete;

    const TVideoInfo &Info() const { return info_; }
    int32_t Count() const { return info_.FrameCount; }

    // Frame n as playing from the first frame shows it. Only the frames
    // between the starting point (the frame shown, or a snapshot) and n are
    // decoded. Frames on the way that fail to decode are reported, once each
    // (by default as warnings in the decoder's log), and playing goes on
    // past them; a failure of frame n itself is raised, and the screen is
    // left at n as the decoder left it (the next frame plays on from it).
    const TDecodedImage &PlayTo(int32_t n);
    // Replaces the default report of frames failing on the way.
    void SetReport(TReport report) { report_ = std::move(report); }

    // The number of the frame the screen shows, -1 before the first.
    int32_t Shown() const { return shown_; }
    const TDecodedImage &Screen() const { return screen_; }
    const TVideoSnapshots &Snapshots() const { return snapshots_; }
    // The decoder's handle of the video, for what its frames hold beside
    // their pictures (the sound).
    TDecoderHandle Handle() const { return handle_; }

private:
    void open();
    // Brings the screen back to the latest snapshot at or before n, or to
    // the opened video, when n lies behind the frame shown or a snapshot
    // lies between the two.
    void goBackFor(int32_t n);
    // Decodes frame n over the screen (raising its failure).
    void decode(int32_t n);
    void keepSnapshot();

    TVideoDecoder &decoder_;
    std::string fileName_;
    TBlock block_;
    TAccess access_;
    TDecoderHandle handle_ = -1;
    TVideoInfo info_;
    TDecodedImage screen_;
    int32_t shown_ = -1;
    TVideoSnapshots snapshots_;
    TReport report_;
    std::set<int32_t> reported_;
};
