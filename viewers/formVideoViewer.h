#pragma once
// The video viewer: video panes, and under them a track bar with the number
// of the frame it points at and a Play/Pause button, all for the active pane.
#include "formBaseViewer.h"

class QLineEdit;
class QPushButton;
class QSlider;
class TfrmeVideoViewer;

class TfrmVideoViewer : public TfrmBaseViewer {
    Q_OBJECT
public:
    static QString ViewerName() { return QStringLiteral("Video Viewer"); }
    static int KindNumber();
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s"); }

    explicit TfrmVideoViewer(const TViewerEnvironment &environment, QWidget *parent = nullptr);

    // Also sets the track bar and the button for the active pane.
    void UpdateCaption() override;

    TfrmeVideoViewer *ActiveFrame() const;
    QSlider *TrackPosition() const { return trackPosition; }
    QLineEdit *EditPosition() const { return edPosition; }
    QPushButton *PlayButton() const { return btnPlay; }

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;

private:
    void showPaneState();
    void positionChosen(int position);
    void playClicked();

    QSlider *trackPosition = nullptr;
    QLineEdit *edPosition = nullptr;
    QPushButton *btnPlay = nullptr;
    bool updating_ = false;
};
