/*
 * Shows one costume cel, or an animation running on a timer, with the costume's palette below.
 * Load opens a decoder handle that the drawing and inspector methods use until Unload closes it;
 * without a handle they return false or no rows. A decoded picture goes into cel_ as stored, and
 * showCel makes bitmap_ from it, mirrored or not, for the view. PlayAnimation composes its steps
 * beforehand, so a timer tick only picks the next one.
 */
#include "frameCostumeViewer.h"

#include "compPictureView.h"
#include "uCostumeAnimation.h"
#include "uDecodedCel.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uViewerBitmaps.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TfrmeCostumeViewer::TfrmeCostumeViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    imgCel = new TPictureView(this);
    imgCel->setObjectName(QStringLiteral("imgCel"));
    imgCel->SetZoomLevels(MinZoom, MaxZoom);
    imgCel->SetCentred(true);
    layout->addWidget(imgCel, 1);
    imgPalette = new QLabel(this);
    imgPalette->setObjectName(QStringLiteral("imgPalette"));
    imgPalette->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(imgPalette);
    playTimer_ = new QTimer(this);
    playTimer_->setInterval(AnimationStepMilliseconds);
    connect(playTimer_, &QTimer::timeout, this, &TfrmeCostumeViewer::StepAnimation);
}

bool TfrmeCostumeViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    // Steps of the costume shown before must not go on playing over the new one.
    StopAnimation();
    // Cels are small: each is shown as large as the pane allows.
    imgCel->FitToWindow();
    costume_ = dynamic_cast<TCostumeDecoder *>(decoder);
    if (!costume_)
        return false;
    try {
        handle_ = costume_->Open(DecoderFileName(), block);
        costume_->GetCostumeInfo(handle_, info_);
        // Cleared first, so entries the decoder does not write are zero and not left from the
        // costume before.
        palette_.fill(0);
        costume_->GetPalette(handle_, palette_);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    // Keeps the count between 0 and kPaletteEntries whatever the decoder reports: -1 becomes 0.
    const int colours = std::clamp(info_.PaletteSize, 0, int(kPaletteEntries));
    imgPalette->setPixmap(QPixmap::fromImage(PaletteBitmap(palette_, colours)));
    // If no cel can be decoded, Bitmap() stays null and CelShown() stays -1, though Load still
    // returns true.
    cel_ = bitmap_ = QImage();
    celShown_ = -1;
    drawFirstCel();
    return true;
}

// Tries the cels in order and stops at the first that draws. If cel 0 fails and cel 1 decodes, the
// failure of cel 0 is reported and cel 2 is not tried.
void TfrmeCostumeViewer::drawFirstCel()
{
    for (int n = 0; n < info_.CelCount; ++n)
        if (DrawCel(n))
            return;
}

void TfrmeCostumeViewer::Unload()
{
    StopAnimation();
    // The handle is then set to -1, so a second Unload closes nothing and the drawing methods
    // refuse to run.
    if (costume_ && handle_ >= 0)
        costume_->Close(handle_);
    handle_ = -1;
}

bool TfrmeCostumeViewer::DrawCel(int n)
{
    if (!costume_ || handle_ < 0)
        return false;
    // Stopped before decoding, so the timer cannot replace the new cel; a cel that fails also ends
    // the animation, whose last step stays in view.
    StopAnimation();
    try {
        cel_ = SeeThroughBitmap(DecodeCostumeCel(*costume_, handle_, n));
    } catch (const EDelvorinError &e) {
        ReportPictureFailure(QString::fromStdString(Format("Cel %d", {n})), e.what());
        return false;
    }
    celShown_ = n;
    showCel();
    return true;
}

bool TfrmeCostumeViewer::PlayAnimation(int n)
{
    if (!costume_ || handle_ < 0)
        return false;
    // Collected locally, so a failure leaves the animation now playing, and its steps, untouched.
    std::vector<QImage> steps;
    int loopsTo = 0;
    try {
        const auto failed = [this](int32_t cel, const std::string &reason) {
            ReportPictureFailure(QString::fromStdString(Format("Cel %d", {cel})), reason);
        };
        const TComposedAnimation composed = ComposeAnimation(*costume_, handle_, n, failed);
        for (const TDecodedImage &step : composed.Steps)
            steps.push_back(SeeThroughBitmap(step));
        loopsTo = composed.LoopsTo;
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    // Must come before the new values are stored, since it empties steps_ and resets
    // animationShown_ and step_.
    StopAnimation();
    steps_ = std::move(steps);
    loopsTo_ = loopsTo;
    animationShown_ = n;
    step_ = 0;
    cel_ = steps_.front();
    showCel();
    // A single step is a still picture and needs no timer: IsPlaying() is then false while
    // AnimationShown() gives n.
    if (steps_.size() > 1)
        playTimer_->start();
    return true;
}

void TfrmeCostumeViewer::StepAnimation()
{
    if (steps_.empty())
        return;
    const int last = int(steps_.size()) - 1;
    // With five steps and loopsTo_ 2, the order is 0, 1, 2, 3, 4, 2, 3, 4 and so on. A loopsTo_ of
    // 4 or more names no earlier step, so step 4 is followed by 0.
    step_ = step_ < last ? step_ + 1 : loopsTo_ < last ? loopsTo_ : 0;
    cel_ = steps_[size_t(step_)];
    showCel();
}

// Leaves cel_ and the view alone, so the step shown last stays in sight.
void TfrmeCostumeViewer::StopAnimation()
{
    playTimer_->stop();
    steps_.clear();
    animationShown_ = -1;
    step_ = 0;
}

bool TfrmeCostumeViewer::IsPlaying() const
{
    return playTimer_->isActive();
}

void TfrmeCostumeViewer::SetMirrored(bool mirrored)
{
    mirrored_ = mirrored;
    showCel();
}

void TfrmeCostumeViewer::showCel()
{
    // Made from cel_ each time, so switching mirroring off brings back the stored picture, and
    // animation steps are mirrored like single cels.
    bitmap_ = mirrored_ ? cel_.mirrored(true, false) : cel_;
    imgCel->SetPicture(bitmap_);
}

void TfrmeCostumeViewer::SetZoom(int level) { imgCel->SetZoomLevel(level); }

int TfrmeCostumeViewer::Zoom() const { return imgCel->ZoomLevel(); }

std::vector<std::pair<QString, QString>> TfrmeCostumeViewer::CelRows(int n)
{
    std::vector<std::pair<QString, QString>> rows;
    if (!costume_ || handle_ < 0)
        return rows;
    TCelInfo cel;
    try {
        costume_->GetCelInfo(handle_, n, cel);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return rows;
    }
    auto number = [](int32_t value) { return QString::fromStdString(Format("%d", {value})); };
    rows = {{QStringLiteral("Width"), number(cel.Width)},
            {QStringLiteral("Height"), number(cel.Height)},
            {QStringLiteral("X Offset"), number(cel.X)},
            {QStringLiteral("Y Offset"), number(cel.Y)}};
    return rows;
}

std::vector<std::pair<QString, QString>> TfrmeCostumeViewer::AnimationRows(int n)
{
    std::vector<std::pair<QString, QString>> rows;
    if (!costume_ || handle_ < 0)
        return rows;
    TAnimationChannels channels{};
    try {
        costume_->GetAnimationChannels(handle_, n, channels);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return rows;
    }
    // Channels holding zero get no row, but the others keep their own index: values 0, 5, 0, 2
    // give "Channel 1" and "Channel 3".
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i] != 0)
            rows.push_back({QString::fromStdString(Format("Channel %d", {int32_t(i)})),
                            QString::fromStdString(Format("%d", {int32_t(channels[i])}))});
    // The step count is known only for the animation whose steps are held now.
    if (n == animationShown_)
        rows.push_back({QStringLiteral("Steps"), QString::number(steps_.size())});
    return rows;
}
