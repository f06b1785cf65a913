/*
 * Ties the base viewer window to sound blocks: it gives their kind number, makes a
 * TfrmeSoundViewer for each pane the base asks for, and casts the active pane's frame back to that
 * type.
 */
#include "formSoundViewer.h"

#include "frameSoundViewer.h"
#include "uDecoderRecords.h"

int TfrmSoundViewer::KindNumber()
{
    return dkSound;
}

TfrmSoundViewer::TfrmSoundViewer(const TViewerEnvironment &environment, QWidget *parent)
    : TfrmBaseViewer(environment, ViewerName(), parent)
{
    setObjectName(QStringLiteral("frmSoundViewer"));
}

TfrmeBaseViewer *TfrmSoundViewer::CreateFrame(QWidget *page)
{
    return new TfrmeSoundViewer(page);
}

TfrmeSoundViewer *TfrmSoundViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    return pane ? static_cast<TfrmeSoundViewer *>(pane->Frame) : nullptr;
}
