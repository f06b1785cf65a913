/*
 * Supplies the base viewer window with palette frames and adds no controls of its own.
 */
#include "formPaletteViewer.h"

#include "framePaletteViewer.h"
#include "uDecoderRecords.h"

int TfrmPaletteViewer::KindNumber()
{
    return dkPalette;
}

TfrmPaletteViewer::TfrmPaletteViewer(const TViewerEnvironment &environment, QWidget *parent)
    : TfrmBaseViewer(environment, ViewerName(), parent)
{
    setObjectName(QStringLiteral("frmPaletteViewer"));
}

TfrmeBaseViewer *TfrmPaletteViewer::CreateFrame(QWidget *page)
{
    return new TfrmePaletteViewer(page);
}

TfrmePaletteViewer *TfrmPaletteViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    // The cast fits because CreateFrame makes frames of this type only; null means no active pane.
    return pane ? static_cast<TfrmePaletteViewer *>(pane->Frame) : nullptr;
}
