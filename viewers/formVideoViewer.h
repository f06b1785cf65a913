#pragma once
// The video viewer: video panes, and under them, for the active pane, the
// buttons first frame, previous frame, Play/Pause, next frame and last frame,
// a track bar (arrow keys step, Home and End jump to the ends) and the number
// of the frame it points at.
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
    QPushButton *FirstButton() const { return btnFirst; }
    QPushButton *PreviousButton() const { return btnPrevious; }
    QPushButton *NextButton() const { return btnNext; }
    QPushButton *LastButton() const { return btnLast; }

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;

private:
    void showPaneState();
    void positionChosen(int position);
    void playClicked();
    QPushButton *addStepButton(QWidget *panel, const QString &name, int icon, const QString &tip,
                               bool (TfrmeVideoViewer::*step)());

    QSlider *trackPosition = nullptr;
    QLineEdit *edPosition = nullptr;
    QPushButton *btnPlay = nullptr;
    QPushButton *btnFirst = nullptr;
    QPushButton *btnPrevious = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnLast = nullptr;
    bool updating_ = false;
};
