#pragma once
// A video viewer pane: one frame of the video in a picture view. Whichever way
// frame n is reached (a step, a jump forwards or backwards, playing), it
// shows what playing from the first frame to n shows. Frames are decoded
// when asked for: a step decodes one frame, a jump back restores the
// nearest snapshot before the frame and decodes on from it; playing decodes
// each next frame as its time comes, at the video's rate, and stops at the
// last frame. A frame that fails to decode is reported once, with its
// number; the pane keeps the picture before it and goes on past it.
#include "frameBaseViewer.h"

#include <QImage>

#include <memory>
#include <set>
#include <string>

class QTimer;
class TPictureView;
class TVideoDecoder;
class TVideoFrames;
struct TVideoInfo;

class TfrmeVideoViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    // The rate of a video that gives none.
    static constexpr int kDefaultFramesPerSecond = 12;

    explicit TfrmeVideoViewer(QWidget *parent = nullptr);
    ~TfrmeVideoViewer() override;

    // Opens the video and draws frame 0 (nothing for a video without
    // frames). True also for a decoder of another kind; false after a
    // decoder failure (reported).
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    // Stops playing and closes the video.
    void Unload() override;

    // Draws frame n. A failure of that frame is reported: false, and the
    // pane keeps the picture it showed (the frame counts as shown).
    bool DrawFrame(int n);
    // Steps and jumps; playing stops first.
    bool First();
    bool Previous();
    bool Next();
    bool Last();

    // Plays from the frame after the one shown (from the first when the last
    // is shown); pausing keeps the frame shown.
    void Play();
    void Pause();
    bool IsPlaying() const;
    // Milliseconds between two frames while playing.
    int PlaybackInterval() const;

    int FrameCount() const;
    // The number of the frame shown, -1 before the first.
    int FrameShown() const { return frameShown_; }
    const TVideoInfo *VideoInfo() const;
    const QImage &Bitmap() const { return bitmap_; }
    TPictureView *Picture() const override { return imgImage; }

signals:
    // A frame was drawn, or playing started or stopped.
    void StateChanged();

private:
    void playNext();
    bool show(int n);
    void reportFrame(int32_t n, const std::string &message);

    TPictureView *imgImage = nullptr;
    QTimer *playTimer_ = nullptr;
    std::unique_ptr<TVideoFrames> frames_;
    QImage bitmap_;
    int frameShown_ = -1;
    std::set<int32_t> reportedFrames_;
};
