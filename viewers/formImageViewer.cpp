/*
 * Puts image panes beside a list of the active pane's pictures, which is shown only when there are
 * at least two. A caption update rebuilds the list and selects the picture on show; choosing
 * another row makes the frame draw it. Row numbers are the frame's picture numbers, both from 0.
 */
#include "uLogger.h"
#include "formImageViewer.h"

#include "frameImageViewer.h"
#include "uDecoder.h"
#include "uFormat.h"

#include <QHBoxLayout>
#include <QListWidget>

int TfrmImageViewer::KindNumber()
{
    return dkImage;
}

TfrmImageViewer::TfrmImageViewer(const TViewerEnvironment &environment, QWidget *parent)
    : TfrmBaseViewer(environment, ViewerName(), parent)
{
    setObjectName(QStringLiteral("frmImageViewer"));
    lvImages = new QListWidget(this);
    lvImages->setObjectName(QStringLiteral("lvImages"));
    lvImages->setFixedWidth(121);
    lvImages->setViewMode(QListView::ListMode);
    lvImages->setSelectionMode(QAbstractItemView::SingleSelection);
    lvImages->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvImages->hide();
    PagesRow()->addWidget(lvImages);
    connect(lvImages, &QListWidget::currentRowChanged, this, &TfrmImageViewer::imageChosen);
}

TfrmeBaseViewer *TfrmImageViewer::CreateFrame(QWidget *page)
{
    return new TfrmeImageViewer(page);
}

TfrmeImageViewer *TfrmImageViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    return pane ? static_cast<TfrmeImageViewer *>(pane->Frame) : nullptr;
}

void TfrmImageViewer::UpdateCaption()
{
    TfrmBaseViewer::UpdateCaption();
    fillImageList();
}

void TfrmImageViewer::fillImageList()
{
    // Clearing the list and setting its row emit currentRowChanged. The flag keeps imageChosen
    // from drawing again what the pane already shows.
    filling_ = true;
    lvImages->setUpdatesEnabled(false);
    lvImages->clear();
    const TfrmeImageViewer *frame = ActiveFrame();
    const int count = frame ? frame->ImageCount() : 0;
    // A count of 2 or more implies a frame, so the pointer needs no test of its own. Captions
    // count from 1: row 0 ends in "1".
    if (count >= 2 && frame->Block()) {
        const std::string name = frame->ImageDecoder()->GetDisplayName(*frame->Block());
        for (int i = 0; i < count; ++i)
            lvImages->addItem(QString::fromStdString(Format("%s %d", {name, i + 1})));
        // The picture the pane shows (the first in a new pane).
        const int shown = std::max(frame->ImageShown(), 0);
        // A number past the end falls back to the first row: with 3 pictures, 5 selects row 0.
        lvImages->setCurrentRow(shown < count ? shown : 0);
        lvImages->setFocus();
        lvImages->show();
    } else {
        lvImages->hide();
    }
    lvImages->setUpdatesEnabled(true);
    filling_ = false;
}

void TfrmImageViewer::imageChosen(int row)
{
    // Row -1 means that the list has no current row.
    if (filling_ || row < 0)
        return;
    if (TfrmeImageViewer *frame = ActiveFrame())
        frame->DrawImage(row);
}
