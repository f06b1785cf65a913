/*
 * Puts font panes beside a panel with the active font's properties and a list of its glyphs. A
 * caption update rebuilds both from the active pane's frame. Activating a glyph in the list sends
 * its character code back to that frame. The list skips codes without a glyph, so each item
 * carries its own code.
 */
#include "formFontViewer.h"

#include "compDVInspector.h"
#include "frameFontViewer.h"
#include "uFormat.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Needed because rows and codes differ: in a font with glyphs for 32 and 65 only, row 1 is code
// 65.
constexpr int kCodeRole = Qt::UserRole;

// "065 A 6 x 8 at 0, 2": code, the character it stands for in the game's
// 8-bit text (read as Latin-1), size and offsets.
QString glyphCaption(int code, const TFontGlyph &glyph)
{
    // Control codes 0 to 0x1F and 0x7F to 0x9F have no printable Latin-1 character and show as a
    // blank: 0x41 gives "A", 0x85 a space.
    const QChar shown = code >= 0x20 && code != 0x7F && (code < 0x80 || code >= 0xA0) ? QChar(code) : QChar(' ');
    return QString::fromStdString(Format("%.3d %s  %d x %d at %d, %d",
                                         {code, QString(shown).toStdString(), glyph.Width, glyph.Height,
                                          glyph.XOffset, glyph.YOffset}));
}

} // namespace

int TfrmFontViewer::KindNumber()
{
    return dkFont;
}

TfrmFontViewer::TfrmFontViewer(const TViewerEnvironment &environment, QWidget *parent)
    : TfrmBaseViewer(environment, ViewerName(), parent)
{
    setObjectName(QStringLiteral("frmFontViewer"));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlFont"));
    panel->setFixedWidth(PanelWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    inspectorFont = new TDVInspector(panel);
    inspectorFont->setObjectName(QStringLiteral("inspectorFont"));
    // The divider keeps within the control's width: give it the panel's first.
    inspectorFont->resize(PanelWidth, inspectorFont->height());
    inspectorFont->SetDivider(InspectorDivider);
    column->addWidget(inspectorFont);
    lvGlyphs = new QListWidget(panel);
    lvGlyphs->setObjectName(QStringLiteral("lvGlyphs"));
    lvGlyphs->setSelectionMode(QAbstractItemView::SingleSelection);
    lvGlyphs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(lvGlyphs, 1);
    PagesRow()->addWidget(panel);
    // Bound to activation and not to the current row, so that moving through the list or refilling
    // it inserts nothing.
    connect(lvGlyphs, &QListWidget::itemActivated, this, &TfrmFontViewer::glyphChosen);
}

TfrmeBaseViewer *TfrmFontViewer::CreateFrame(QWidget *page)
{
    return new TfrmeFontViewer(page);
}

TfrmeFontViewer *TfrmFontViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    // The cast holds for frames made by CreateFrame; null means that no pane is active.
    return pane ? static_cast<TfrmeFontViewer *>(pane->Frame) : nullptr;
}

void TfrmFontViewer::UpdateCaption()
{
    TfrmBaseViewer::UpdateCaption();
    fillPanel();
}

void TfrmFontViewer::fillPanel()
{
    // Both controls are held back while they are refilled and released at the end. An early return
    // in between would leave them frozen.
    inspectorFont->BeginUpdate();
    inspectorFont->Clear();
    lvGlyphs->setUpdatesEnabled(false);
    lvGlyphs->clear();
    if (const TfrmeFontViewer *frame = ActiveFrame()) {
        const TFont &font = frame->Font();
        inspectorFont->AddRow(QStringLiteral("Format"),
                              font.Format == TFontFormat::NUT ? QStringLiteral("NUT") : QStringLiteral("Charset"));
        inspectorFont->AddRow(QStringLiteral("Bits per pixel"), QString::number(font.BitsPerPixel));
        inspectorFont->AddRow(QStringLiteral("Line height"), QString::number(font.LineHeight));
        // Counts the places in the glyph table, gaps included, and so can exceed the number of
        // glyphs in the next row.
        inspectorFont->AddRow(QStringLiteral("Codes"), QString::number(font.Glyphs.size()));
        inspectorFont->AddRow(QStringLiteral("Glyphs"), QString::number(font.PresentGlyphs()));
        for (int code = 0; code < int(font.Glyphs.size()); ++code) {
            // Null for a code without a glyph, which then gets no item.
            if (const TFontGlyph *glyph = font.Glyph(code)) {
                auto *item = new QListWidgetItem(glyphCaption(code, *glyph), lvGlyphs);
                item->setData(kCodeRole, code);
            }
        }
    }
    lvGlyphs->setUpdatesEnabled(true);
    inspectorFont->EndUpdate();
}

void TfrmFontViewer::glyphChosen(QListWidgetItem *item)
{
    if (TfrmeFontViewer *frame = ActiveFrame(); frame && item)
        frame->InsertCode(item->data(kCodeRole).toInt());
}
