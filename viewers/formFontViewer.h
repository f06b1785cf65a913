#pragma once
// The font viewer: font panes, and beside them the active pane's font (its
// format, depth, line height and number of glyphs) over the list of its
// glyphs with their codes, sizes and offsets; choosing a glyph in the list
// types it into the sample text. Zoom in and out.
#include "formBaseViewer.h"

class QListWidget;
class QListWidgetItem;
class TDVInspector;
class TfrmeFontViewer;

class TfrmFontViewer : public TfrmBaseViewer {
    Q_OBJECT
public:
    static QString ViewerName() { return QStringLiteral("Font Viewer"); }
    static int KindNumber();
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s"); }

    static constexpr int PanelWidth = 216;
    static constexpr int InspectorDivider = 90;

    explicit TfrmFontViewer(const TViewerEnvironment &environment, QWidget *parent = nullptr);

    // Also rebuilds the font's rows and the glyph list for the active pane.
    void UpdateCaption() override;

    TfrmeFontViewer *ActiveFrame() const;
    QListWidget *GlyphList() const { return lvGlyphs; }
    TDVInspector *Inspector() const { return inspectorFont; }

protected:
    TfrmeBaseViewer *CreateFrame(QWidget *page) override;

private:
    void fillPanel();
    void glyphChosen(QListWidgetItem *item);

    TDVInspector *inspectorFont = nullptr;
    QListWidget *lvGlyphs = nullptr;
};
