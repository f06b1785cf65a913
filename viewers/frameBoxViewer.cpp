/*
 * Draws the boxes of one block into a room-sized picture with one of them selected. Load asks the
 * decoder for the room size and box count, decodes the boxes into boxes_ and calls draw;
 * SetSelectedBox draws again from those stored boxes, without the decoder.
 */
#include "frameBoxViewer.h"

#include "compPictureView.h"
#include "uBoxPainter.h"
#include "uDecoder.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uRoomPicture.h"

#include <QPainter>

TfrmeBoxViewer::TfrmeBoxViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    imgBoxes = AddPictureView(this, MinZoom, MaxZoom);
    imgBoxes->setObjectName(QStringLiteral("imgBoxes"));
}

bool TfrmeBoxViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    // Drops the boxes of an earlier Load, as the loop below only appends, and selects box 0 again.
    Unload();
    imgBoxes->SetZoomLevel(0);
    auto *boxDecoder = dynamic_cast<TBoxDecoder *>(decoder);
    if (!boxDecoder)
        return false;
    try {
        boxDecoder->GetBoxInfo(DecoderFileName(), block, info_);
        if (info_.Count <= 0)
            return false;
        // Multiplied in 64 bits, as 65536 x 65536 would overflow an int. The sides are tested too,
        // since two negative ones give a positive product.
        if (int64_t(info_.Width) * info_.Height > kMaxRoomPixels || info_.Width <= 0 || info_.Height <= 0)
            throw EDecoderError(
                Format("Boxes in a room of %d x %d pixels cannot be drawn", {info_.Width, info_.Height}));
        for (int32_t n = 0; n < info_.Count; ++n) {
            TBoxRecord box;
            boxDecoder->DecodeBox(DecoderFileName(), block, box, n);
            boxes_.push_back(box);
        }
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        boxes_.clear();
        return false;
    }
    draw();
    return true;
}

void TfrmeBoxViewer::Unload()
{
    boxes_.clear();
    selected_ = 0;
}

void TfrmeBoxViewer::SetSelectedBox(int box)
{
    // With no boxes loaded every number is out of range, so draw is not reached.
    if (box < 0 || box >= int(boxes_.size()) || box == selected_)
        return;
    selected_ = box;
    draw();
}

void TfrmeBoxViewer::draw()
{
    bitmap_ = QImage(info_.Width, info_.Height, QImage::Format_ARGB32);
    bitmap_.fill(ArgbColour(kOpaqueWhite));
    {
        // The inner scope ends the painter before the picture is handed over.
        QPainter painter(&bitmap_);
        PaintBoxes(painter, boxes_, selected_, kBoxViewerAlphas);
    }
    imgBoxes->SetPicture(bitmap_);
}

void TfrmeBoxViewer::SetZoom(int level) { imgBoxes->SetZoomLevel(level); }

int TfrmeBoxViewer::Zoom() const { return imgBoxes->ZoomLevel(); }
