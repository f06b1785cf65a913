/*
 * Puts costume panes beside a mirror box, a tree of animations and cels, and an inspector. A
 * caption update rebuilds the tree from the active pane's frame and selects the node of what that
 * pane shows. Selecting a node, by hand or by that rebuild, goes through nodeChosen, which makes
 * the frame draw or play it if needed and then lists its values. The filling_ flag keeps changes
 * made by the rebuild from being taken for the user's.
 */
#include "formCostumeViewer.h"

#include "compDVInspector.h"
#include "compDelegatingAction.h"
#include "frameCostumeViewer.h"
#include "uFormat.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Tree nodes carry what they stand for: the root kind and, for children,
// their number.
enum TCostumeNodeKind { nkAnimations = 1, nkCels = 2, nkAnimation = 3, nkCel = 4 };
constexpr int kKindRole = Qt::UserRole;
// Set on children only. A root reads as 0 here, so the kind has to be tested before the number is
// used.
constexpr int kNumberRole = Qt::UserRole + 1;

QTreeWidgetItem *addRoot(QTreeWidget *tree, const QString &text, TCostumeNodeKind kind)
{
    auto *item = new QTreeWidgetItem(tree, {text});
    item->setData(0, kKindRole, int(kind));
    return item;
}

// Children go in by rising number, so child(n) is the node of number n; fillTree finds the shown
// node that way. A count of 0 adds none.
void addChildren(QTreeWidgetItem *root, const char *format, int count, TCostumeNodeKind kind)
{
    for (int n = 0; n < count; ++n) {
        auto *item = new QTreeWidgetItem(root, {QString::fromStdString(Format(format, {n}))});
        item->setData(0, kKindRole, int(kind));
        item->setData(0, kNumberRole, n);
    }
}

} // namespace

int TfrmCostumeViewer::KindNumber()
{
    return dkCostume;
}

TfrmCostumeViewer::TfrmCostumeViewer(const TViewerEnvironment &environment, QWidget *parent)
    : TfrmBaseViewer(environment, ViewerName(), parent)
{
    setObjectName(QStringLiteral("frmCostumeViewer"));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlCostume"));
    panel->setFixedWidth(PanelWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    xbMirror = new QCheckBox(QStringLiteral("Mirror"), panel);
    xbMirror->setObjectName(QStringLiteral("xbMirror"));
    column->addWidget(xbMirror);
    treeCostume = new QTreeWidget(panel);
    treeCostume->setObjectName(QStringLiteral("treeCostume"));
    treeCostume->setHeaderHidden(true);
    treeCostume->setColumnCount(1);
    treeCostume->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(treeCostume, 2);
    auto *box = new QScrollArea(panel);
    box->setWidgetResizable(true);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    inspectorCostume = new TDVInspector;
    inspectorCostume->setObjectName(QStringLiteral("inspectorCostume"));
    inspectorCostume->SetRowHeight(InspectorRowHeight);
    inspectorCostume->SetDivider(InspectorDivider);
    box->setWidget(inspectorCostume);
    column->addWidget(box, 1);
    PagesRow()->addWidget(panel);
    // The box is also set by fillTree to match the pane; filling_ keeps that from being sent back
    // to the frame.
    connect(xbMirror, &QCheckBox::toggled, this, [this](bool on) {
        if (TfrmeCostumeViewer *frame = ActiveFrame(); frame && !filling_)
            frame->SetMirrored(on);
    });
    connect(treeCostume, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item, QTreeWidgetItem *) { nodeChosen(item); });
}

TfrmeBaseViewer *TfrmCostumeViewer::CreateFrame(QWidget *page)
{
    return new TfrmeCostumeViewer(page);
}

TfrmeCostumeViewer *TfrmCostumeViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    return pane ? static_cast<TfrmeCostumeViewer *>(pane->Frame) : nullptr;
}

void TfrmCostumeViewer::UpdateCaption()
{
    TfrmBaseViewer::UpdateCaption();
    fillTree();
}

void TfrmCostumeViewer::fillTree()
{
    // Clearing the tree can change its current item and setChecked can emit toggled. Both handlers
    // stay idle while this is set.
    filling_ = true;
    treeCostume->clear();
    inspectorCostume->Clear();
    TfrmeCostumeViewer *frame = ActiveFrame();
    xbMirror->setChecked(frame && frame->Mirrored());
    if (frame) {
        const TCostumeInfo &info = frame->CostumeInfo();
        QTreeWidgetItem *animations = addRoot(treeCostume, QStringLiteral("Animations"), nkAnimations);
        addChildren(animations, "Animation %d", info.AnimationCount, nkAnimation);
        QTreeWidgetItem *cels = addRoot(treeCostume, QStringLiteral("Cels"), nkCels);
        addChildren(cels, "Cel %d", info.CelCount, nkCel);
        // The node of what the pane shows: the animation it plays, else its cel.
        const int playing = frame->AnimationShown();
        QTreeWidgetItem *shown = nullptr;
        // A negative number, or one past the last animation node, falls through to the cels. There
        // the number is clamped: with 5 cels, -1 selects Cel 0 and 9 selects Cel 4. Without cels
        // nothing is selected.
        if (playing >= 0 && playing < animations->childCount())
            shown = animations->child(playing);
        else if (cels->childCount() > 0)
            shown = cels->child(std::clamp(frame->CelShown(), 0, cels->childCount() - 1));
        if (shown) {
            shown->parent()->setExpanded(true);
            // Dropped before the selection on purpose: setCurrentItem must reach nodeChosen, or
            // the inspector would stay empty after a rebuild.
            filling_ = false;
            treeCostume->setCurrentItem(shown);
        }
    }
    filling_ = false;
}

void TfrmCostumeViewer::nodeChosen(QTreeWidgetItem *item)
{
    if (filling_ || !item)
        return;
    TfrmeCostumeViewer *frame = ActiveFrame();
    // Cleared before the frame is tested, so that no values of an earlier pane remain when there
    // is none.
    inspectorCostume->Clear();
    if (!frame)
        return;
    const int kind = item->data(0, kKindRole).toInt();
    const int number = item->data(0, kNumberRole).toInt();
    std::vector<std::pair<QString, QString>> rows;
    if (kind == nkCel) {
        // Drawn only when the pane shows another cel, so selecting the node in fillTree does not
        // draw the same picture again. Animations are treated alike below.
        if (frame->CelShown() != number)
            frame->DrawCel(number);
        rows = frame->CelRows(number);
    } else if (kind == nkAnimation) {
        if (frame->AnimationShown() != number)
            frame->PlayAnimation(number);
        rows = frame->AnimationRows(number);
    }
    // For the two root nodes rows is empty and the inspector stays blank.
    inspectorCostume->BeginUpdate();
    for (const auto &[name, value] : rows)
        inspectorCostume->AddRow(name, value);
    inspectorCostume->EndUpdate();
}
