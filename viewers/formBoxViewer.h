#pragma once
// The box viewer: box panes, and beside them the list of the active pane's
// boxes and the selected box's values; zoom in and out.
#include "formBaseViewer.h"

class QListWidget;
class TDVInspector;
class TfrmeBoxViewer;

class TfrmBoxViewer : public TfrmBaseViewer {
    Q_OBJECT
public:
    static QString ViewerName() { return QStringLiteral("Box Viewer"); }
    static int KindNumber();
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s"); }

    explicit TfrmBoxViewer(const TViewerEnvironment &environment, QWidget *parent = nullptr);

    // Also refills the box list for the active pane and selects its first box.
    void UpdateCaption() override;


    TfrmeBoxViewer *ActiveFrame() const;
    QListWidget *BoxList() const { return listBoxes; }
    TDVInspector *Inspector() const { return inspectorBox; }

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;

private:
    void boxChosen(int row);

    QWidget *pnlBoxes = nullptr;
    QListWidget *listBoxes = nullptr;
    TDVInspector *inspectorBox = nullptr;
};
