/*
 * Runs the copy, select and search commands on the active text pane and shows its caret position
 * in the status bar. Caret signals from the active pane and UpdateCaption both lead to
 * updateStatus. Find fills the dialog from the editor, stores the accepted options in searchInfo_
 * and continues in SearchAgain, which the Search Again action calls directly with the same
 * options.
 */
#include "uLogger.h"
#include "formTextViewer.h"

#include "compSearchTextDialog.h"
#include "frameTextViewer.h"
#include "uDecoderRecords.h"
#include "uEditorSearch.h"
#include "uFormat.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QVBoxLayout>

int TfrmTextViewer::KindNumber()
{
    return dkText;
}

TfrmTextViewer::TfrmTextViewer(const TViewerEnvironment &environment, QWidget *parent)
    : TfrmBaseViewer(environment, ViewerName(), parent)
{
    setObjectName(QStringLiteral("frmTextViewer"));
    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    const int widths[4] = {80, 80, 80, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(statusBar_);
        panels_[i]->setFixedWidth(widths[i]);
        statusBar_->addWidget(panels_[i]);
    }
    MainLayout()->addWidget(statusBar_);

    ShowMessage = [this](const QString &text) {
        QMessageBox::information(this, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    };
}

TfrmeBaseViewer *TfrmTextViewer::CreateFrame(QWidget *page)
{
    auto *frame = new TfrmeTextViewer(page);
    // Every frame is connected, but the captured pointer lets just the active one refresh the
    // status bar.
    connect(frame, &TfrmeTextViewer::CaretChanged, this, [this, frame] {
        if (frame == ActiveFrame())
            updateStatus();
    });
    return frame;
}

TfrmeTextViewer *TfrmTextViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    return pane ? static_cast<TfrmeTextViewer *>(pane->Frame) : nullptr;
}

void TfrmTextViewer::UpdateCaption()
{
    TfrmBaseViewer::UpdateCaption();
    updateStatus();
}

void TfrmTextViewer::updateStatus()
{
    const TfrmeTextViewer *frame = ActiveFrame();
    panels_[0]->setText(frame ? frame->CaretText() : QString());
}

QString TfrmTextViewer::StatusText(int panel) const
{
    // Panels are numbered 0 to 3; other numbers give an empty string instead of reading outside
    // panels_.
    return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString();
}

bool TfrmTextViewer::IsActionEnabled(int actionId) const
{
    const TfrmeTextViewer *frame = ActiveFrame();
    if (!frame)
        return false;
    switch (actionId) {
    case ActionID::EditCopy: return frame->Editor()->hasSelectedText();
    case ActionID::EditSelectAll: return true;
    case ActionID::SearchFind: return true;
    case ActionID::SearchAgain: return !searchInfo_.TextToFind.isEmpty();
    default: return false;
    }
}

void TfrmTextViewer::ExecuteAction(int actionId)
{
    TfrmeTextViewer *frame = ActiveFrame();
    // The enabled state is tested again here, so a disabled command, such as Search Again before
    // any text was stored, does nothing.
    if (!frame || !IsActionEnabled(actionId))
        return;
    switch (actionId) {
    case ActionID::EditCopy: frame->Editor()->copy(); break;
    case ActionID::EditSelectAll: frame->Editor()->selectAll(true); break;
    case ActionID::SearchFind: Find(); break;
    case ActionID::SearchAgain: SearchAgain(); break;
    default: break;
    }
}

void TfrmTextViewer::Find()
{
    TfrmeTextViewer *frame = ActiveFrame();
    if (!frame)
        return;
    QsciScintilla *editor = frame->Editor();
    TSearchTextDialog dialog(this);
    // The dialog edits its own copy, so cancelling leaves searchInfo_ as it was. SelectedOnly is
    // set anew from the editor each time, not carried over.
    dialog.SearchInfo = searchInfo_;
    dialog.SearchInfo.SelectedOnly = editor->hasSelectedText();
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    const QString word = editor->wordAtLineIndex(line, index);
    // The word at the caret takes the place of the last search text; if there is none, the last
    // text is offered again.
    if (!word.isEmpty())
        dialog.SearchInfo.TextToFind = word;
    if (!dialog.Execute(false))
        return;
    searchInfo_ = dialog.SearchInfo;
    SearchAgain();
}

bool TfrmTextViewer::SearchAgain()
{
    TfrmeTextViewer *frame = ActiveFrame();
    if (!frame || searchInfo_.TextToFind.isEmpty())
        return false;
    // Regular expressions are turned off in a copy, so the stored option keeps its value.
    TSearchInfo options = searchInfo_;
    options.RegularExpressions = false;
    if (SearchEditor(*frame->Editor(), options))
        return true;
    if (ShowMessage)
        ShowMessage(QString::fromStdString(Format("\"%s\" not found", {searchInfo_.TextToFind.toStdString()})));
    // Reached whether or not a message function is set.
    CollapseSelection(*frame->Editor(), searchInfo_.Backward);
    return false;
}
