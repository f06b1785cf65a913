#include "uLogger.h"
#include "frameImageViewer.h"

#include "uDecodedImage.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uImageScrollBox.h"
#include "uViewerBitmaps.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

TfrmeImageViewer::TfrmeImageViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    const TImageScrollBox area = AddImageScrollBox(this);
    sbImage = area.Box;
    imgImage = area.Image;
    imgImage->setScaledContents(true);
}

bool TfrmeImageViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    zoom_ = 0;
    imageDecoder_ = dynamic_cast<TImageDecoder *>(decoder);
    if (!imageDecoder_)
        return true;
    try {
        imageCount_ = imageDecoder_->GetImageCount(DecoderFileName(), block);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    if (imageCount_ < 1)
        return true;
    // A picture that cannot be decoded gives way to the next one.
    for (int n = 0; n < imageCount_; ++n)
        if (DrawImage(n))
            return true;
    return false;
}

bool TfrmeImageViewer::DrawImage(int n)
{
    if (!imageDecoder_ || !Block())
        return false;
    try {
        const TDecodedImage image = DecodeImage(*imageDecoder_, DecoderFileName(), *Block(), n);
        bitmap_ = ImageBitmap(image);
    } catch (const EDelvorinError &e) {
        // Named as the list beside the pane names it, when there is one.
        if (imageCount_ > 1) {
            const std::string name = Format("%s %d", {imageDecoder_->GetDisplayName(*Block()), n + 1});
            ReportPictureFailure(QString::fromStdString(name), e.what());
        } else {
            ReportError(QString::fromStdString(e.what()));
        }
        return false;
    }
    imageShown_ = n;
    imgImage->setPixmap(QPixmap::fromImage(bitmap_));
    applyZoom();
    return true;
}

void TfrmeImageViewer::SetZoom(int level)
{
    zoom_ = std::clamp(level, MinZoom, MaxZoom);
    applyZoom();
}

void TfrmeImageViewer::applyZoom()
{
    int width = bitmap_.width();
    int height = bitmap_.height();
    if (zoom_ > 0) {
        width <<= zoom_;
        height <<= zoom_;
    } else if (zoom_ < 0) {
        width /= 1 << -zoom_;
        height /= 1 << -zoom_;
    }
    imgImage->resize(width, height);
    imgImage->update();
}
