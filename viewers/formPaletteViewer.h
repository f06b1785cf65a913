/*
 * Declares a viewer window that gives the base class its name, decoder kind and frame type, and
 * leaves the caption, the panes and their pages entirely to it.
 */
#pragma once
// The palette viewer: palette panes, nothing more.
#include "formBaseViewer.h"

class TfrmePaletteViewer;

class TfrmPaletteViewer : public TfrmBaseViewer {
    Q_OBJECT
public:
    static QString ViewerName() { return QStringLiteral("Palette Viewer"); }
    static int KindNumber();
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s"); }

    explicit TfrmPaletteViewer(const TViewerEnvironment &environment, QWidget *parent = nullptr);

    TfrmePaletteViewer *ActiveFrame() const;

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;
};
