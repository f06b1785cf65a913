#pragma once
// A video viewer pane: one frame of the video in a picture view. Frames are
// decoded when asked for: a step or a jump decodes that frame; playing
// decodes each next frame as its time comes, at the video's rate, and stops
// at the last frame.
#include "frameBaseViewer.h"

#include <QImage>

#include <memory>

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

    // Decodes and draws frame n. Decoder failures are reported: false, and
    // the pane keeps what it showed.
    bool DrawFrame(int n);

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
    bool show(int n, bool playing);

    TPictureView *imgImage = nullptr;
    QTimer *playTimer_ = nullptr;
    std::unique_ptr<TVideoFrames> frames_;
    QImage bitmap_;
    int frameShown_ = -1;
};
