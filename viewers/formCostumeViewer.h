#pragma once
// The costume viewer: costume panes, and beside them the active pane's
// animations and cels in a tree above an inspector. Choosing a cel draws it,
// choosing an animation plays it; the inspector shows the chosen cel's size
// and offsets or the chosen animation's channels and steps. "Mirror" shows
// the pane's pictures mirrored. Zoom in and out.
#include "formBaseViewer.h"

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;
class TDVInspector;
class TfrmeCostumeViewer;

class TfrmCostumeViewer : public TfrmBaseViewer {
    Q_OBJECT
public:
    static QString ViewerName() { return QStringLiteral("Costume Viewer"); }
    static int KindNumber();
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s"); }

    // The side panel's width and the inspector's row height and divider.
    static constexpr int PanelWidth = 216;
    static constexpr int InspectorRowHeight = 16;
    static constexpr int InspectorDivider = 70;

    explicit TfrmCostumeViewer(const TViewerEnvironment &environment, QWidget *parent = nullptr);

    // Also rebuilds the tree ("Animations", "Cels") for the active pane and
    // selects the animation it plays or the cel it shows.
    void UpdateCaption() override;


    TfrmeCostumeViewer *ActiveFrame() const;
    QTreeWidget *CostumeTree() const { return treeCostume; }
    QCheckBox *MirrorBox() const { return xbMirror; }
    TDVInspector *Inspector() const { return inspectorCostume; }

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;

private:
    void fillTree();
    void nodeChosen(QTreeWidgetItem *item);

    QCheckBox *xbMirror = nullptr;
    QTreeWidget *treeCostume = nullptr;
    TDVInspector *inspectorCostume = nullptr;
    bool filling_ = false;
};
