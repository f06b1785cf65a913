/*
 * Decodes one of the block's pictures at a time into a zoomable view. Load stores the decoder and
 * the picture count, then calls DrawImage until one picture succeeds. No handle is kept: DrawImage
 * passes the file name and block on each call, so it works only once Load has found an image
 * decoder.
 */
#include "uLogger.h"
#include "frameImageViewer.h"

#include "compPictureView.h"
#include "uDecodedImage.h"
#include "uErrors.h"
#include "uFormat.h"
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
    // A block without pictures is no failure: the pane opens with nothing drawn.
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
        bitmap_ = SeeThroughBitmap(image);
    } catch (const EDelvorinError &e) {
        // Named as the list beside the pane names it, when there is one.
        if (imageCount_ > 1) {
            // Pictures count from 0 here but from 1 in the message, so n = 0 is reported as the
            // display name followed by 1.
            const std::string name = Format("%s %d", {imageDecoder_->GetDisplayName(*Block()), n + 1});
            ReportPictureFailure(QString::fromStdString(name), e.what());
        } else {
            ReportError(QString::fromStdString(e.what()));
        }
        return false;
    }
    // Set only after decoding succeeded, so the number keeps matching bitmap_ after a failure.
    imageShown_ = n;
    imgImage->SetPicture(bitmap_);
    return true;
}

void TfrmeImageViewer::SetZoom(int level) { imgImage->SetZoomLevel(level); }

int TfrmeImageViewer::Zoom() const { return imgImage->ZoomLevel(); }
