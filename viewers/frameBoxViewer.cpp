/*
 * Reads a block's walk boxes into memory and paints them from there. Load fills info_ and boxes_,
 * draw paints a bitmap of the room's size, and applyZoom only resizes the label that stretches it.
 * A new selection therefore repaints without the decoder, and a new zoom level does not even
 * repaint the bitmap.
 */
#include "frameBoxViewer.h"

#include "uBoxPainter.h"
#include "uDecoder.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uRoomPicture.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

TfrmeBoxViewer::TfrmeBoxViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sbBoxes = new QScrollArea(this);
    sbBoxes->setObjectName(QStringLiteral("sbBoxes"));
    sbBoxes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scroll area must leave the label's size alone, because applyZoom sets it to express the
    // zoom.
    sbBoxes->setWidgetResizable(false);
    imgBoxes = new QLabel;
    imgBoxes->setObjectName(QStringLiteral("imgBoxes"));
    imgBoxes->setScaledContents(true);
    imgBoxes->resize(0, 0);
    sbBoxes->setWidget(imgBoxes);
    layout->addWidget(sbBoxes);
}

bool TfrmeBoxViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    // Load appends to boxes_, so the boxes of an earlier block have to go first.
    Unload();
    zoom_ = 0;
    auto *boxDecoder = dynamic_cast<TBoxDecoder *>(decoder);
    if (!boxDecoder)
        return false;
    try {
        boxDecoder->GetBoxInfo(DecoderFileName(), block, info_);
        if (info_.Count <= 0)
            return false;
        // The product is taken in 64 bits: 70000 x 70000 is 4,900,000,000, which 32 bits cannot
        // hold.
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
        // Boxes read before the failure are dropped, so no partial list remains.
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
        // The inner scope ends the painter before the bitmap is converted.
        QPainter painter(&bitmap_);
        PaintBoxes(painter, boxes_, selected_, kBoxViewerAlphas);
    }
    imgBoxes->setPixmap(QPixmap::fromImage(bitmap_));
    applyZoom();
}

void TfrmeBoxViewer::SetZoom(int level)
{
    zoom_ = std::clamp(level, MinZoom, MaxZoom);
    applyZoom();
}

void TfrmeBoxViewer::applyZoom()
{
    imgBoxes->resize(ZoomedSize(bitmap_.size(), zoom_));
    imgBoxes->update();
}
