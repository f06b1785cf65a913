/*
 * Shows a video one frame at a time and plays it with a timer. Steps, jumps and timer ticks all
 * end in show, which checks the range, has TVideoFrames play up to the frame, updates the picture
 * and emits StateChanged. frameShown_ is the one position that stepping and playing share, and
 * Load calls Unload first so that nothing of an earlier video remains in it.
 */
#include "frameVideoViewer.h"

#include "compPictureView.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uVideoFrames.h"
#include "uViewerBitmaps.h"

#include <QTimer>

TfrmeVideoViewer::TfrmeVideoViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    imgImage = AddPictureView(this);
    playTimer_ = new QTimer(this);
    connect(playTimer_, &QTimer::timeout, this, &TfrmeVideoViewer::playNext);
}

// Defined here because the unique_ptr member needs the complete TVideoFrames type to delete it.
TfrmeVideoViewer::~TfrmeVideoViewer() = default;

bool TfrmeVideoViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    Unload();
    auto *video = dynamic_cast<TVideoDecoder *>(decoder);
    if (!video)
        return true;
    try {
        frames_ = std::make_unique<TVideoFrames>(*video, DecoderFileName(), block);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    // Set before the first frame is drawn, so that failures TVideoFrames reports through it are
    // not missed.
    frames_->SetReport([this](int32_t n, const std::string &message) { reportFrame(n, message); });
    if (FrameCount() < 1)
        return true;
    // A first frame that fails is reported; the pane stays open.
    DrawFrame(0);
    return true;
}

void TfrmeVideoViewer::Unload()
{
    playTimer_->stop();
    frames_.reset();
    frameShown_ = -1;
    reportedFrames_.clear();
}

const TVideoInfo *TfrmeVideoViewer::VideoInfo() const
{
    return frames_ ? &frames_->Info() : nullptr;
}

int TfrmeVideoViewer::FrameCount() const
{
    return frames_ ? frames_->Count() : 0;
}

int TfrmeVideoViewer::PlaybackInterval() const
{
    const int rate = frames_ && frames_->Info().FramesPerSecond > 0 ? frames_->Info().FramesPerSecond
                                                                     : kDefaultFramesPerSecond;
    // Whole milliseconds, fraction dropped: 12 frames a second gives 83, 15 gives 66.
    return 1000 / rate;
}

bool TfrmeVideoViewer::DrawFrame(int n)
{
    return show(n);
}

bool TfrmeVideoViewer::First()
{
    Pause();
    return show(0);
}

bool TfrmeVideoViewer::Previous()
{
    Pause();
    // From frame 0 this asks for -1, which show refuses with false; playing has stopped all the
    // same.
    return show(frameShown_ - 1);
}

bool TfrmeVideoViewer::Next()
{
    Pause();
    return show(frameShown_ + 1);
}

bool TfrmeVideoViewer::Last()
{
    Pause();
    return show(FrameCount() - 1);
}

void TfrmeVideoViewer::reportFrame(int32_t n, const std::string &message)
{
    // insert tells whether n is new to the set, so replaying a bad frame does not report it again.
    if (reportedFrames_.insert(n).second)
        ReportError(QString::fromStdString(Format("Frame %d: %s", {n, message})));
}

bool TfrmeVideoViewer::show(int n)
{
    if (!frames_ || n < 0 || n >= FrameCount())
        return false;
    bool drawn = true;
    try {
        const TDecodedImage &screen = frames_->PlayTo(n);
        if (!screen.Pixels.empty())
            bitmap_ = ImageBitmap(screen);
    } catch (const EDelvorinError &e) {
        reportFrame(n, e.what());
        drawn = false;
    }
    // Moves on even after a failure; otherwise playNext would try the same bad frame at each tick.
    frameShown_ = n;
    imgImage->SetPicture(bitmap_);
    emit StateChanged();
    return drawn;
}

void TfrmeVideoViewer::Play()
{
    if (!frames_ || FrameCount() < 1 || IsPlaying())
        return;
    if (frameShown_ >= FrameCount() - 1)
        show(0);
    playTimer_->start(PlaybackInterval());
    emit StateChanged();
}

void TfrmeVideoViewer::Pause()
{
    if (!IsPlaying())
        return;
    playTimer_->stop();
    emit StateChanged();
}

bool TfrmeVideoViewer::IsPlaying() const
{
    return playTimer_->isActive();
}

void TfrmeVideoViewer::playNext()
{
    const int next = frameShown_ + 1;
    if (next < FrameCount())
        show(next);
    // Stops as soon as the last frame is drawn: of ten frames, drawing number 9 pauses without
    // waiting for another tick.
    if (next >= FrameCount() - 1)
        Pause();
}
