#pragma once
// The room viewer: room panes, and beside them the tree of the active
// pane's room (background, palettes, z-planes, objects with their images,
// boxes) whose checks switch layers and choose what is drawn, above the
// values of the selected node; zoom in and out.
#include "formBaseViewer.h"

class QTreeWidget;
class QTreeWidgetItem;
class TDVInspector;
class TfrmeRoomViewer;

class TfrmRoomViewer : public TfrmBaseViewer {
    Q_OBJECT
public:
    static QString ViewerName() { return QStringLiteral("Room Viewer"); }
    static int KindNumber();
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s"); }

    // Node kinds of the tree (the item's Qt::UserRole).
    enum TNodeKind {
        nkBackground = 1,
        nkPalettes = 2,
        nkZPlanes = 3,
        nkObjects = 4,
        nkBoxes = 5,
        nkPalette = 6,
        nkZPlane = 7,
        nkObject = 8,
        nkBox = 9,
        nkObjectImage = 10,
    };
    // The item's number among its kind (Qt::UserRole + 1).
    static constexpr int NumberRole = Qt::UserRole + 1;

    explicit TfrmRoomViewer(const TViewerEnvironment &environment, QWidget *parent = nullptr);

    // Also rebuilds the tree for the active pane and shows the background's
    // values.
    void UpdateCaption() override;


    TfrmeRoomViewer *ActiveFrame() const;
    QTreeWidget *Tree() const { return treeRoom; }
    TDVInspector *Inspector() const { return inspectorRoom; }

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;

private:
    void fillTree();
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, TNodeKind kind, int number, const QString &text, int icon);
    void addObjectImages(QTreeWidgetItem *object);
    void nodeChecked(QTreeWidgetItem *item);
    void nodeSelected(QTreeWidgetItem *item);
    // Check states of the node and its children as the pane has them.
    void syncChecks(QTreeWidgetItem *item);
    void showNode(int kind, int number);

    QWidget *pnlRoom = nullptr;
    QTreeWidget *treeRoom = nullptr;
    TDVInspector *inspectorRoom = nullptr;
    bool filling_ = false;
};
