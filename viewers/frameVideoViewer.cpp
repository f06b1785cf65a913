#include "frameVideoViewer.h"

#include "compPictureView.h"
#include "uErrors.h"
#include "uVideoFrames.h"
#include "uViewerBitmaps.h"

#include <QTimer>

TfrmeVideoViewer::TfrmeVideoViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    imgImage = AddPictureView(this);
    playTimer_ = new QTimer(this);
    connect(playTimer_, &QTimer::timeout, this, &TfrmeVideoViewer::playNext);
}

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
    if (FrameCount() < 1)
        return true;
    return DrawFrame(0);
}

void TfrmeVideoViewer::Unload()
{
    playTimer_->stop();
    frames_.reset();
    frameShown_ = -1;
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
    return 1000 / rate;
}

bool TfrmeVideoViewer::DrawFrame(int n)
{
    return show(n, false);
}

bool TfrmeVideoViewer::show(int n, bool playing)
{
    if (!frames_ || n < 0 || n >= FrameCount())
        return false;
    try {
        // Playing on from the frame shown decodes only the next one.
        const TDecodedImage &screen = playing ? frames_->PlayTo(n) : frames_->Decode(n);
        if (!screen.Pixels.empty())
            bitmap_ = ImageBitmap(screen);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        emit StateChanged();
        return false;
    }
    frameShown_ = n;
    imgImage->SetPicture(bitmap_);
    emit StateChanged();
    return true;
}

void TfrmeVideoViewer::Play()
{
    if (!frames_ || FrameCount() < 1 || IsPlaying())
        return;
    if (frameShown_ >= FrameCount() - 1 && !show(0, true))
        return;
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
    if (next >= FrameCount() || !show(next, true) || next == FrameCount() - 1)
        Pause();
}
