#include "frameCostumeViewer.h"

#include "compPictureView.h"
#include "uDecodedCel.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uViewerBitmaps.h"

#include <QLabel>
#include <QPixmap>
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
}

bool TfrmeCostumeViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    // Cels are small: each is shown as large as the pane allows.
    imgCel->FitToWindow();
    costume_ = dynamic_cast<TCostumeDecoder *>(decoder);
    if (!costume_)
        return false;
    try {
        handle_ = costume_->Open(DecoderFileName(), block);
        costume_->GetCostumeInfo(handle_, info_);
        palette_.fill(0);
        costume_->GetPalette(handle_, palette_);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    const int colours = std::clamp(info_.PaletteSize, 0, int(kPaletteEntries));
    imgPalette->setPixmap(QPixmap::fromImage(PaletteBitmap(palette_, colours)));
    cel_ = bitmap_ = QImage();
    return true;
}

void TfrmeCostumeViewer::Unload()
{
    if (costume_ && handle_ >= 0)
        costume_->Close(handle_);
    handle_ = -1;
}

bool TfrmeCostumeViewer::DrawCel(int n)
{
    if (!costume_ || handle_ < 0)
        return false;
    try {
        const TDecodedImage cel = DecodeCostumeCel(*costume_, handle_, n);
        cel_ = SeeThroughBitmap(cel);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    celShown_ = n;
    showCel();
    return true;
}

void TfrmeCostumeViewer::SetMirrored(bool mirrored)
{
    mirrored_ = mirrored;
    showCel();
}

void TfrmeCostumeViewer::showCel()
{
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
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i] != 0)
            rows.push_back({QString::fromStdString(Format("Channel %d", {int32_t(i)})),
                            QString::fromStdString(Format("%d", {int32_t(channels[i])}))});
    return rows;
}
