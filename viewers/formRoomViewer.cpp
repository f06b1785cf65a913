/*
 * Puts room panes beside a tree of the room's parts and an inspector for the selected one. A
 * caption update rebuilds the tree from the active pane's frame and shows the background's values.
 * Check boxes steer what the frame shows: nodeChecked passes a change to the frame, then
 * syncChecks reads the state back into the tree, so the frame always has the last word. Selecting
 * a node marks an object or box in the frame and lists its values. The filling_ flag mutes both
 * handlers while code changes the tree.
 */
#include "formRoomViewer.h"

#include "compDVInspector.h"
#include "compDelegatingAction.h"
#include "frameRoomViewer.h"
#include "uBlockIcons.h"
#include "uBoxPainter.h"
#include "uFormat.h"

#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least width. An inspector that wants 200 leaves the panel at 234, one that wants 250 widens
// it to 274 with the margins.
constexpr int kPanelWidth = 234;
constexpr int kInspectorDivider = 90;
// Around the inspector in its scroll box.
constexpr int kPanelMargins = 24;

// Icon positions of the block type icons, one per node kind.
constexpr int kBackgroundIcon = 37;
constexpr int kPalettesIcon = 56;
constexpr int kZPlanesIcon = 60;
constexpr int kObjectsIcon = 53;
constexpr int kBoxesIcon = 60;
constexpr int kPaletteIcon = 34;
constexpr int kZPlaneIcon = 52;
constexpr int kObjectIcon = 33;
constexpr int kBoxIcon = 4;
constexpr int kImageIcon = 25;

// The kind is stored by addNode; a null item gives 0.
int kindOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Gives -1 for a null item, since 0 is a valid number.
int numberOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, TfrmRoomViewer::NumberRole).toInt() : -1;
}

QString text(const std::string &format, std::initializer_list<FmtArg> args)
{
    return QString::fromStdString(Format(format, args));
}

// Setting a state is also what gives a node its check box; nodes that never pass here have none.
// It can emit itemChanged, so callers set filling_ first.
void setCheck(QTreeWidgetItem *item, bool checked)
{
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

int TfrmRoomViewer::KindNumber()
{
    return dkRoom;
}

TfrmRoomViewer::TfrmRoomViewer(const TViewerEnvironment &environment, QWidget *parent)
    : TfrmBaseViewer(environment, ViewerName(), parent)
{
    setObjectName(QStringLiteral("frmRoomViewer"));
    auto *panel = new QSplitter(Qt::Vertical, this);
    pnlRoom = panel;
    panel->setObjectName(QStringLiteral("pnlRoom"));
    panel->setFixedWidth(kPanelWidth);

    treeRoom = new QTreeWidget(panel);
    treeRoom->setObjectName(QStringLiteral("treeRoom"));
    treeRoom->setHeaderHidden(true);
    treeRoom->setColumnCount(1);
    treeRoom->setExpandsOnDoubleClick(true);
    panel->addWidget(treeRoom);

    auto *sbInspector = new QScrollArea(panel);
    sbInspector->setObjectName(QStringLiteral("sbInspector"));
    sbInspector->setWidgetResizable(true);
    // Has no parent yet; setWidget below makes the scroll area its owner.
    inspectorRoom = new TDVInspector;
    inspectorRoom->setObjectName(QStringLiteral("inspectorRoom"));
    inspectorRoom->SetRowHeight(16);
    inspectorRoom->SetDivider(kInspectorDivider);
    sbInspector->setWidget(inspectorRoom);
    panel->addWidget(sbInspector);

    PagesRow()->addWidget(panel);
    // Qt emits itemChanged for text, icon and data as well as for check marks, so building nodes
    // would also end up in nodeChecked if filling_ did not stop it.
    connect(treeRoom, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { nodeChecked(item); });
    connect(treeRoom, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { nodeSelected(item); });
    // Image nodes are made on the first expansion. The test for no children keeps later expansions
    // from adding them twice.
    connect(treeRoom, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (kindOf(item) == nkObject && item->childCount() == 0)
            addObjectImages(item);
    });
    // Collapsing a node makes it the current one, which leads to nodeSelected if another was
    // current.
    connect(treeRoom, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *item) { treeRoom->setCurrentItem(item); });
}

TfrmeBaseViewer *TfrmRoomViewer::CreateFrame(QWidget *page)
{
    return new TfrmeRoomViewer(page);
}

TfrmeRoomViewer *TfrmRoomViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    // CreateFrame makes only TfrmeRoomViewer, which the cast relies on. Null when no pane is
    // active.
    return pane ? static_cast<TfrmeRoomViewer *>(pane->Frame) : nullptr;
}

void TfrmRoomViewer::UpdateCaption()
{
    TfrmBaseViewer::UpdateCaption();
    fillTree();
    // The rebuild leaves nodeSelected muted, so the inspector is filled directly. Without a room
    // this just empties it.
    showNode(nkBackground, 0);
}

// ---- the tree ----------------------------------------------------------------------

QTreeWidgetItem *TfrmRoomViewer::addNode(QTreeWidgetItem *parent, TNodeKind kind, int number, const QString &text,
                                         int icon)
{
    // A null parent makes a top-level node. Either way the tree ends up owning the item.
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeRoom);
    item->setText(0, text);
    item->setIcon(0, BlockIcon(icon));
    item->setData(0, Qt::UserRole, int(kind));
    item->setData(0, NumberRole, number);
    return item;
}

void TfrmRoomViewer::fillTree()
{
    filling_ = true;
    treeRoom->clear();
    const TfrmeRoomViewer *frame = ActiveFrame();
    // A frame without a room decoder leaves the tree empty, as no frame does.
    if (frame && frame->RoomDecoder()) {
        const TRoomContents &room = frame->Contents();
        addNode(nullptr, nkBackground, 0, QStringLiteral("Background"), kBackgroundIcon);
        QTreeWidgetItem *palettes = addNode(nullptr, nkPalettes, 0, QStringLiteral("Palettes"), kPalettesIcon);
        // The number of a child is its index in the room's contents or its count; the frame's
        // setters and showNode are given the same number.
        for (int i = 0; i < int(room.Palettes.size()); ++i)
            addNode(palettes, nkPalette, i, frame->PaletteName(i), kPaletteIcon);
        QTreeWidgetItem *planes = addNode(nullptr, nkZPlanes, 0, QStringLiteral("ZPlanes"), kZPlanesIcon);
        // Only the caption counts from 1: "ZPlane 1" is number 0. Boxes and object images are
        // captioned with the number itself.
        for (int i = 0; i < room.Info.ZPlaneCount; ++i)
            addNode(planes, nkZPlane, i, text("ZPlane %d", {i + 1}), kZPlaneIcon);
        QTreeWidgetItem *objects = addNode(nullptr, nkObjects, 0, QStringLiteral("Objects"), kObjectsIcon);
        for (int i = 0; i < int(room.Objects.size()); ++i) {
            const TObjectInfo &o = room.Objects[size_t(i)];
            // An unnamed object is captioned by its ID, or by its index if the ID is negative: ID
            // 57 gives "Object 57", while -1 at index 3 gives "Object 3".
            const QString name = !o.Name.empty() ? QString::fromLatin1(o.Name.c_str())
                                                 : text("Object %d", {o.ObjectID >= 0 ? o.ObjectID : i});
            QTreeWidgetItem *object = addNode(objects, nkObject, i, name, kObjectIcon);
            // Images are listed when the object is expanded: the count comes
            // from the file.
            if (o.ImageCount > 0)
                object->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        QTreeWidgetItem *boxes = addNode(nullptr, nkBoxes, 0, QStringLiteral("Boxes"), kBoxesIcon);
        for (int i = 0; i < int(room.Boxes.size()); ++i)
            addNode(boxes, nkBox, i, text("Box %d", {i}), kBoxIcon);
        // Done last because syncChecks goes down through the children, which must exist by then.
        for (int i = 0; i < treeRoom->topLevelItemCount(); ++i)
            syncChecks(treeRoom->topLevelItem(i));
    }
    filling_ = false;
}

// Adds one node per image of the object, numbered from 0, and checks the one the frame shows.
// Expects an object node, whose number is its index in Contents().Objects.
void TfrmRoomViewer::addObjectImages(QTreeWidgetItem *object)
{
    const TfrmeRoomViewer *frame = ActiveFrame();
    if (!frame)
        return;
    // Restored rather than cleared at the end, so that a fill already under way stays muted.
    const bool wasFilling = filling_;
    filling_ = true;
    const int count = frame->Contents().Objects.at(size_t(numberOf(object))).ImageCount;
    for (int j = 0; j < count; ++j)
        addNode(object, nkObjectImage, j, text("Image %d", {j}), kImageIcon);
    syncChecks(object);
    filling_ = wasFilling;
}

// Copies the frame's state into the check marks of this node and of all nodes below it. Call it
// with filling_ set, or each changed mark would come back through nodeChecked.
void TfrmRoomViewer::syncChecks(QTreeWidgetItem *item)
{
    const TfrmeRoomViewer *frame = ActiveFrame();
    if (!frame)
        return;
    const int n = numberOf(item);
    switch (kindOf(item)) {
    case nkBackground: setCheck(item, frame->BackgroundShown()); break;
    case nkZPlanes: setCheck(item, frame->ZPlaneShown()); break;
    case nkObjects: setCheck(item, frame->ObjectsShown()); break;
    case nkBoxes: setCheck(item, frame->BoxesShown()); break;
    // Comparing with the one current number gives the radio behaviour: with palette 2 current,
    // only the node numbered 2 is checked.
    case nkPalette: setCheck(item, n == frame->CurrentPalette()); break;
    case nkZPlane: setCheck(item, n == frame->CurrentZPlane()); break;
    case nkObject: setCheck(item, frame->ObjectVisible(n)); break;
    // An image number counts within its object, so the object's own number comes from the parent
    // node.
    case nkObjectImage: setCheck(item, n == frame->ObjectImage(numberOf(item->parent()))); break;
    // The "Palettes" root and the single boxes end here and get no check box.
    default: break;
    }
    for (int i = 0; i < item->childCount(); ++i)
        syncChecks(item->child(i));
}

void TfrmRoomViewer::nodeChecked(QTreeWidgetItem *item)
{
    TfrmeRoomViewer *frame = ActiveFrame();
    if (filling_ || !frame)
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    const int n = numberOf(item);
    switch (kindOf(item)) {
    case nkBackground: frame->SetBackgroundShown(checked); break;
    case nkZPlanes: frame->SetZPlaneShown(checked); break;
    case nkObjects: frame->SetObjectsShown(checked); break;
    case nkBoxes: frame->SetBoxesShown(checked); break;
    case nkObject: frame->SetObjectVisible(n, checked); break;
    // Only a check is passed on. With palette 0 current, checking 2 sends 2 and the sync below
    // clears 0; unchecking 0 sends nothing and the sync checks it again.
    case nkPalette:
        if (checked)
            frame->SetCurrentPalette(n);
        break;
    case nkZPlane:
        if (checked)
            frame->SetCurrentZPlane(n);
        break;
    case nkObjectImage:
        if (checked)
            frame->SetObjectImage(numberOf(item->parent()), n);
        break;
    default: break;
    }
    // Choices among siblings behave as radio buttons: the chosen one stays
    // checked, the others clear.
    filling_ = true;
    // Starting at the parent reaches the siblings as well. A top-level node has no parent and is
    // synced with its own children.
    syncChecks(item->parent() ? item->parent() : item);
    filling_ = false;
}

void TfrmRoomViewer::nodeSelected(QTreeWidgetItem *item)
{
    TfrmeRoomViewer *frame = ActiveFrame();
    // The item is null when the tree loses its current item, for instance when it is emptied.
    if (filling_ || !frame || !item)
        return;
    const int kind = kindOf(item), n = numberOf(item);
    // Other kinds leave the frame's selected object and box as they were.
    if (kind == nkObject)
        frame->SetSelectedObject(n);
    else if (kind == nkBox)
        frame->SetSelectedBox(n);
    showNode(kind, n);
}

// Takes a kind and number instead of a tree item, so that UpdateCaption can show the background
// without selecting its node. Kinds without a branch, such as palettes and planes, and numbers out
// of range leave the inspector empty.
void TfrmRoomViewer::showNode(int kind, int number)
{
    inspectorRoom->BeginUpdate();
    inspectorRoom->Clear();
    const TfrmeRoomViewer *frame = ActiveFrame();
    // Null without a frame or a decoder, so every branch below tests it before reading the
    // contents.
    const TRoomContents *room = frame && frame->RoomDecoder() ? &frame->Contents() : nullptr;
    auto row = [&](const char *name, int32_t value) {
        inspectorRoom->AddRow(QString::fromLatin1(name), QString::number(value));
    };
    if (room && kind == nkBackground) {
        row("Width", room->Info.Width);
        row("Height", room->Info.Height);
        row("Transp. Color", room->Info.TransparentColor);
    } else if (room && kind == nkObject && number >= 0 && size_t(number) < room->Objects.size()) {
        const TObjectInfo &o = room->Objects[size_t(number)];
        // The name and ID rows are left out when the object has none, an empty name or a negative
        // ID.
        if (!o.Name.empty())
            inspectorRoom->AddRow(QStringLiteral("Name"), QString::fromLatin1(o.Name.c_str()));
        if (o.ObjectID >= 0)
            row("ID", o.ObjectID);
        row("No. of Images", o.ImageCount);
        row("X Position", o.X);
        row("Y Position", o.Y);
        row("Width", o.Width);
        row("Height", o.Height);
    } else if (room && kind == nkBox && number >= 0 && size_t(number) < room->Boxes.size()) {
        ShowBoxRows(*inspectorRoom, room->Boxes[size_t(number)], room->Info.BoxLayout);
    }
    inspectorRoom->EndUpdate();
    // The panel grows so that the values are not cut.
    pnlRoom->setFixedWidth(std::max(kPanelWidth, inspectorRoom->IdealWidth() + kPanelMargins));
}
