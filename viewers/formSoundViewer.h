#pragma once
// The sound viewer: one pane per sound block, each with its waveform (or
// event list) and its own playing controls.
#include "formBaseViewer.h"

class TfrmeSoundViewer;

class TfrmSoundViewer : public TfrmBaseViewer {
    Q_OBJECT
public:
    static QString ViewerName() { return QStringLiteral("Sound Viewer"); }
    static int KindNumber();
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s"); }

    explicit TfrmSoundViewer(const TViewerEnvironment &environment, QWidget *parent = nullptr);

    TfrmeSoundViewer *ActiveFrame() const;

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;
};
