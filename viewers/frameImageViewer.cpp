#include "uLogger.h"
#include "frameImageViewer.h"

#include "compPictureView.h"
#include "uDecodedImage.h"
#include "uErrors.h"
#include "uViewerBitmaps.h"

TfrmeImageViewer::TfrmeImageViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    imgImage = AddPictureView(this, MinZoom, MaxZoom);
}

bool TfrmeImageViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    imgImage->SetZoomLevel(0);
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
    return DrawImage(0);
}

bool TfrmeImageViewer::DrawImage(int n)
{
    if (!imageDecoder_ || !Block())
        return false;
    try {
        const TDecodedImage image = DecodeImage(*imageDecoder_, DecoderFileName(), *Block(), n);
        bitmap_ = SeeThroughBitmap(image);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    imageShown_ = n;
    imgImage->SetPicture(bitmap_);
    return true;
}

void TfrmeImageViewer::SetZoom(int level) { imgImage->SetZoomLevel(level); }

int TfrmeImageViewer::Zoom() const { return imgImage->ZoomLevel(); }
