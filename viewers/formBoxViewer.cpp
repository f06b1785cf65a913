/*
 * Puts box panes beside a side panel that lists the active pane's boxes above the values of the
 * chosen one. A caption update is the refresh point: it refills the list from the active pane's
 * frame and shows box 0. A row chosen later reaches boxChosen through the list's signal, which
 * fills the inspector and marks the box in the frame. The boxes themselves are read from the frame
 * each time and not kept here.
 */
#include "formBoxViewer.h"

#include "compCollPanel.h"
#include "compDVInspector.h"
#include "compDelegatingAction.h"
#include "frameBoxViewer.h"
#include "uBoxPainter.h"
#include "uDecoderRecords.h"
#include "uFormat.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least width of the panel, not a fixed one. An inspector that wants 150 leaves it at 176, one
// that wants 200 widens it to 216 with the margins.
constexpr int kPanelWidth = 176;
constexpr int kBoxListHeight = 240;
constexpr int kInspectorDivider = 70;
// Around the inspector inside its collapsible panel.
constexpr int kPanelMargins = 16;

} // namespace

int TfrmBoxViewer::KindNumber()
{
    return dkBoxes;
}

TfrmBoxViewer::TfrmBoxViewer(const TViewerEnvironment &environment, QWidget *parent)
    : TfrmBaseViewer(environment, ViewerName(), parent)
{
    setObjectName(QStringLiteral("frmBoxViewer"));
    auto *panel = new QWidget(this);
    pnlBoxes = panel;
    panel->setObjectName(QStringLiteral("pnlBoxes"));
    panel->setFixedWidth(kPanelWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto *cpBoxes = new TCollPanel(QStringLiteral("Boxes"), panel);
    cpBoxes->setObjectName(QStringLiteral("cpBoxes"));
    listBoxes = new QListWidget(cpBoxes);
    listBoxes->setObjectName(QStringLiteral("listBoxes"));
    listBoxes->setFixedHeight(kBoxListHeight);
    listBoxes->setSelectionMode(QAbstractItemView::SingleSelection);
    listBoxes->setSelectionBehavior(QAbstractItemView::SelectRows);
    listBoxes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cpBoxes->ContentLayout()->addWidget(listBoxes);
    column->addWidget(cpBoxes);

    auto *cpBoxInfo = new TCollPanel(QStringLiteral("Box Info"), panel);
    cpBoxInfo->setObjectName(QStringLiteral("cpBoxInfo"));
    inspectorBox = new TDVInspector(cpBoxInfo);
    inspectorBox->setObjectName(QStringLiteral("inspectorBox"));
    inspectorBox->SetRowHeight(16);
    inspectorBox->SetDivider(kInspectorDivider);
    cpBoxInfo->ContentLayout()->addWidget(inspectorBox);
    column->addWidget(cpBoxInfo);
    column->addStretch(1);

    PagesRow()->addWidget(panel);
    connect(listBoxes, &QListWidget::currentRowChanged, this, &TfrmBoxViewer::boxChosen);
}

TfrmeBaseViewer *TfrmBoxViewer::CreateFrame(QWidget *page)
{
    return new TfrmeBoxViewer(page);
}

TfrmeBoxViewer *TfrmBoxViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    // The unchecked cast relies on CreateFrame, which makes only TfrmeBoxViewer. Without an active
    // pane the result is null, so callers test it.
    return pane ? static_cast<TfrmeBoxViewer *>(pane->Frame) : nullptr;
}

void TfrmBoxViewer::UpdateCaption()
{
    TfrmBaseViewer::UpdateCaption();
    // Held to the end of the method, so that clearing and refilling the list does not run
    // boxChosen for passing rows.
    const QSignalBlocker quiet(listBoxes);
    listBoxes->clear();
    inspectorBox->Clear();
    const TfrmeBoxViewer *frame = ActiveFrame();
    const int count = frame ? int(frame->Boxes().size()) : 0;
    for (int i = 0; i < count; ++i)
        listBoxes->addItem(QString::fromStdString(Format("Box %d", {i})));
    if (count > 0) {
        listBoxes->setCurrentRow(0);
        // Called by hand because the list's signals are still blocked.
        boxChosen(0);
    }
}

void TfrmBoxViewer::boxChosen(int row)
{
    TfrmeBoxViewer *frame = ActiveFrame();
    // The list reports row -1 when it has no current row.
    if (!frame || row < 0 || row >= int(frame->Boxes().size()))
        return;
    ShowBoxRows(*inspectorBox, frame->Boxes()[size_t(row)], frame->BoxInfo().Layout);
    // The panel grows so that the box's values are not cut.
    pnlBoxes->setFixedWidth(std::max(kPanelWidth, inspectorBox->IdealWidth() + kPanelMargins));
    frame->SetSelectedBox(row);
}
