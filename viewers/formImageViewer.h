#pragma once
// The image viewer: image panes, and beside them the list of the active
// pane's pictures when its block has more than one; zoom in and out.
#include "formBaseViewer.h"

class QListWidget;
class TfrmeImageViewer;

class TfrmImageViewer : public TfrmBaseViewer {
    Q_OBJECT
public:
    static QString ViewerName() { return QStringLiteral("Image Viewer"); }
    static int KindNumber();
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s"); }

    explicit TfrmImageViewer(const TViewerEnvironment &environment, QWidget *parent = nullptr);

    // Also rebuilds the picture list for the active pane.
    void UpdateCaption() override;


    TfrmeImageViewer *ActiveFrame() const;
    QListWidget *ImageList() const { return lvImages; }

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;

private:
    void fillImageList();
    void imageChosen(int row);

    QListWidget *lvImages = nullptr;
    bool filling_ = false;
};
