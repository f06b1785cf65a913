/*
 * Edits the script file of a TSpecScriptManager in a QScintilla window with a toolbar and a status
 * line. InstallSpecScriptEditor hands the manager a factory for the window. Show then reads the
 * file and notes its encoding in singleByte_, which Save uses to write the same encoding back.
 * Compiling is left to the manager, and a failure comes back as a message and a caret position.
 * Find stores the accepted settings in searchInfo_ for SearchAgain to repeat. The window reports
 * its end to the manager once, from closeEvent or else from the destructor.
 */
#include "uLogger.h"
#include "formSpecScriptEditor.h"

#include "compSearchTextDialog.h"
#include "uFormat.h"
#include "uSafeFileWriter.h"
#include "uSpecScriptScanner.h"
#include "uSynDVSLSyn.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Sci = QsciScintillaBase;

// The constructor turns this into points: at 96 dots per inch, 13 * 72 / 96 = 9.75.
constexpr int EditorFontPixels = 13;

// The file's bytes; false when it does not exist or cannot be read.
bool ReadScript(const std::string &path, std::string &bytes)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return false;
    // Binary mode keeps the bytes as stored, so the decoder sees the file's real line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file still counts as read: nothing is inserted, bytes becomes empty and the result
    // is true.
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
}

// Script files are UTF-8 or, when they are not, single-byte text.
QString DecodeScript(const std::string &bytes, bool &singleByte)
{
    // Stateless makes a sequence cut off at the end of the file an error instead of input still to
    // be completed. The error state can be asked for only after the conversion to QString below.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    singleByte = utf8.hasError();
    // Latin-1 gives every byte a character, so this fallback cannot fail. For example, byte E9
    // followed by a plain letter is invalid UTF-8 and is read as U+00E9.
    return singleByte ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size())) : text;
}

QString MessageText(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

TfrmSpecScriptEditor::TfrmSpecScriptEditor(TSpecScriptManager &manager, QWidget *parent)
    : TformChild(parent), manager_(manager)
{
    setObjectName(QStringLiteral("frmSpecScriptEditor"));
    setWindowTitle(QStringLiteral("Specification Script Editor"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 480);

    editor_ = new QsciScintilla(this);
    // The editor's styles take point sizes: 13 pixels at the screen's
    // resolution.
    const double pointSize = EditorFontPixels * 72.0 / std::max(1, editor_->logicalDpiY());
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    // The fractional setter is needed to keep sizes such as 9.75.
    font.setPointSizeF(pointSize);
    editor_->setObjectName(QStringLiteral("Editor"));
    editor_->setUtf8(true);
    editor_->setFont(font);
    highlighter_ = new TSynDVSLSyn(font, editor_);
    editor_->setLexer(highlighter_);
    QFont gutterFont(QStringLiteral("Terminal"));
    gutterFont.setStyleHint(QFont::Monospace);
    gutterFont.setPointSizeF(pointSize);
    editor_->setMarginsFont(gutterFont);
    editor_->setMarginLineNumbers(0, true);
    // The width is measured from this text in the margin font, so the font has to be set first.
    // Five digits leave room for line numbers up to 99999.
    editor_->setMarginWidth(0, QStringLiteral("00000"));
    // Tab characters go into the text as they are typed.
    editor_->setIndentationsUseTabs(true);
    // This affects only line ends typed from now on; Save writes CR LF for the whole text anyway.
    editor_->setEolMode(QsciScintilla::EolWindows);

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    const int widths[4] = {80, 80, 80, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(statusBar_);
        panels_[i]->setFixedWidth(widths[i]);
        panels_[i]->setAlignment(i < 3 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        statusBar_->addWidget(panels_[i]);
    }

    message_ = new QLabel(statusBar_);
    message_->setObjectName(QStringLiteral("lbMessage"));
    // The stretch factor gives the message all the width that the four fixed panels leave.
    statusBar_->addWidget(message_, 1);

    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbEditor"));
    actnSave_ = tools->addAction(QStringLiteral("&Save"), this, &TfrmSpecScriptEditor::SaveNow);
    actnSave_->setObjectName(QStringLiteral("actnSave"));
    actnSave_->setShortcut(QKeySequence::Save);
    actnApply_ = tools->addAction(QStringLiteral("Compile and &Apply"), this,
                                  [this] { CompileAndApply(); });
    actnApply_->setObjectName(QStringLiteral("actnApply"));
    actnApply_->setShortcut(QKeySequence(Qt::Key_F9));
    actnApply_->setToolTip(QStringLiteral("Save, compile and show the result on the informer's block (F9)"));
    for (QAction *action : {actnSave_, actnApply_})
        action->setShortcutContext(Qt::WindowShortcut);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(editor_, 1);
    layout->addWidget(statusBar_);

    connect(editor_, &QsciScintilla::textChanged, this, &TfrmSpecScriptEditor::updateStatus);
    connect(editor_, &QsciScintilla::cursorPositionChanged, this, &TfrmSpecScriptEditor::updateStatus);
    connect(editor_, &QsciScintilla::modificationChanged, this, &TfrmSpecScriptEditor::updateStatus);
    // Also catches the insert key, which changes no text.
    connect(editor_, &QsciScintillaBase::SCN_UPDATEUI, this, &TfrmSpecScriptEditor::updateStatus);

    // The four handlers below are function objects that their users test before calling. Without
    // AskSaveChanges the window closes unsaved, without RunSearchDialog Find does nothing, and
    // without AskReplace each prompt counts as Yes.
    AskSaveChanges = [this](const QString &question) {
        return QMessageBox::warning(this, QApplication::applicationDisplayName(), question,
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    RunSearchDialog = [this](bool replace, TSearchInfo &info) {
        TSearchTextDialog dialog(this);
        dialog.SearchInfo = info;
        if (!dialog.Execute(replace))
            return false;
        // The settings are copied back only after the dialog was accepted, so a cancelled dialog
        // leaves the caller's info as it was.
        info = dialog.SearchInfo;
        return true;
    };
    ShowMessage = [this](const QString &text) {
        QMessageBox::information(this, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    };
    AskReplace = [this](const QString &question) {
        const auto answer =
            QMessageBox::question(this, QApplication::applicationDisplayName(), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll);
        switch (answer) {
        case QMessageBox::Yes: return TReplaceAnswer::Yes;
        case QMessageBox::No: return TReplaceAnswer::No;
        case QMessageBox::YesToAll: return TReplaceAnswer::All;
        // Closing the box without choosing a button also ends up here, as Cancel.
        default: return TReplaceAnswer::Cancel;
        }
    };
    updateStatus();
}

TfrmSpecScriptEditor::~TfrmSpecScriptEditor()
{
    // After closeEvent the manager may be gone already, so the reference must not be touched. This
    // call serves a window that is deleted without having been closed, for example by its parent.
    if (!detached_)
        manager_.EditorDestroyed(this);
}

bool TfrmSpecScriptEditor::IsModified() const { return editor_->isModified(); }

void TfrmSpecScriptEditor::Save()
{
    // One CR LF after every line, the last one included.
    std::string bytes;
    const QString text = editor_->text();
    // The encoding found by Show decides the bytes: U+00E9 is written as E9 in a single-byte file
    // and as C3 A9 in a UTF-8 one.
    for (const std::string &line : SplitScriptLines(singleByte_ ? text.toLatin1().toStdString() : text.toStdString()))
        bytes += line + "\r\n";
    WriteWholeFile(manager_.ScriptPath(), bytes.data(), bytes.size());
    // Cleared only after the write, so an exception on the way leaves the text marked as modified.
    editor_->setModified(false);
    updateStatus();
}

// Save itself stays silent because closeEvent uses it too; the toolbar command adds the
// confirmation.
void TfrmSpecScriptEditor::SaveNow()
{
    Save();
    message_->setText(QString::fromStdString(Format("Saved %s", {manager_.ScriptPath()})));
}

bool TfrmSpecScriptEditor::CompileAndApply()
{
    const bool compiled = manager_.Apply();
    if (compiled) {
        message_->setText(QStringLiteral("Compiled and applied"));
        return true;
    }
    // Relies on the manager holding an error whenever Apply returns false.
    const TSpecScriptCompileError &error = *manager_.LastCompileError();
    message_->setText(QString::fromStdString(error.Message));
    if (error.Line > 0)
        editor_->setCursorPosition(error.Line - 1, std::max(0, error.Column - 1));
    editor_->setFocus();
    return false;
}

QString TfrmSpecScriptEditor::LastMessage() const { return message_->text(); }

void TfrmSpecScriptEditor::Show()
{
    std::string bytes;
    // If the file is missing or unreadable, the text and singleByte_ keep their values and the
    // window is shown all the same.
    if (ReadScript(manager_.ScriptPath(), bytes)) {
        editor_->setText(DecodeScript(bytes, singleByte_));
        editor_->setCursorPosition(0, 0);
    }
    // Loading is no edit; the flag is cleared after setText so that closing an untouched window
    // asks nothing.
    editor_->setModified(false);
    updateStatus();
    show();
    raise();
    activateWindow();
}

void TfrmSpecScriptEditor::updateStatus()
{
    int line = 0, column = 0;
    editor_->getCursorPosition(&line, &column);
    // The editor counts from 0, the panel from 1: a caret at the very start reads "    1 :     1".
    panels_[0]->setText(MessageText(Format("%5d : %5d", {line + 1, column + 1})));
    panels_[1]->setText(editor_->isModified() ? QStringLiteral("Modified") : QString());
    panels_[2]->setText(editor_->overwriteMode() ? QStringLiteral("Overwrite") : QStringLiteral("Insert"));
    panels_[3]->clear();
}

QString TfrmSpecScriptEditor::StatusText(int panel) const
{
    return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString();
}

bool TfrmSpecScriptEditor::IsActionEnabled(int actionId) const
{
    switch (actionId) {
    case ActionID::EditUndo: return editor_->isUndoAvailable();
    case ActionID::EditRedo: return editor_->isRedoAvailable();
    case ActionID::EditCut:
    case ActionID::EditCopy:
    case ActionID::EditDelete: return editor_->hasSelectedText();
    case ActionID::EditPaste: return editor_->SendScintilla(Sci::SCI_CANPASTE) != 0;
    case ActionID::EditSelectAll:
    case ActionID::SearchFind:
    case ActionID::SearchReplace:
    case ActionID::SearchGoTo: return true;
    case ActionID::SearchAgain: return !searchInfo_.TextToFind.isEmpty();
    default: return false;
    }
}

void TfrmSpecScriptEditor::ExecuteAction(int actionId)
{
    // Checked again here, so a command sent while it is disabled has no effect.
    if (!IsActionEnabled(actionId))
        return;
    switch (actionId) {
    case ActionID::EditUndo: editor_->undo(); break;
    case ActionID::EditRedo: editor_->redo(); break;
    case ActionID::EditCut: editor_->cut(); break;
    case ActionID::EditCopy: editor_->copy(); break;
    case ActionID::EditPaste: editor_->paste(); break;
    case ActionID::EditDelete: editor_->removeSelectedText(); break;
    case ActionID::EditSelectAll: editor_->selectAll(true); break;
    case ActionID::SearchFind: Find(false); break;
    case ActionID::SearchReplace: Find(true); break;
    case ActionID::SearchAgain: SearchAgain(); break;
    default: break;  // Go to: nothing to go to yet
    }
}

void TfrmSpecScriptEditor::Find(bool replace)
{
    // Works on a copy, so cancelling the dialog keeps the previous search for SearchAgain.
    TSearchInfo info = searchInfo_;
    info.SelectedOnly = editor_->hasSelectedText();
    int line = 0, index = 0;
    editor_->getCursorPosition(&line, &index);
    const QString word = editor_->wordAtLineIndex(line, index);
    // The word at the caret replaces the last search text as the dialog's suggestion; with no word
    // there, the last text stays.
    if (!word.isEmpty())
        info.TextToFind = word;
    if (!RunSearchDialog || !RunSearchDialog(replace, info))
        return;
    searchInfo_ = info;
    search(replace);
}

bool TfrmSpecScriptEditor::SearchAgain()
{
    if (searchInfo_.TextToFind.isEmpty())
        return false;
    // Repeats as a plain search even when the last dialog was a replace.
    return search(false);
}

bool TfrmSpecScriptEditor::search(bool replace)
{
    TSearchInfo options = searchInfo_;
    options.RegularExpressions = false;
    if (!replace) {
        options.ReplaceAll = false;
        if (SearchEditor(*editor_, options))
            return true;
        notFound();
        return false;
    }
    // Tells "found but declined" from "not found": if the user refuses every match, the replace
    // count is 0, yet no message may appear. The prompt holds a reference to this local, so it
    // must not outlive this call.
    bool asked = false;
    TReplacePrompt prompt;
    if (options.PromptOnReplace)
        prompt = [this, &asked] {
            asked = true;
            // The question quotes the selection, so the match has to be selected by the time the
            // prompt runs.
            const std::string found = editor_->selectedText().toStdString();
            const QString question = MessageText(Format("Replace this occurence of \"%s\"?", {found}));
            return AskReplace ? AskReplace(question) : TReplaceAnswer::Yes;
        };
    if (ReplaceInEditor(*editor_, options, prompt) > 0 || asked)
        return true;
    notFound();
    return false;
}

void TfrmSpecScriptEditor::notFound()
{
    if (ShowMessage)
        ShowMessage(MessageText(Format("\"%s\" not found", {searchInfo_.TextToFind.toStdString()})));
    CollapseSelection(*editor_, searchInfo_.Backward);
}

void TfrmSpecScriptEditor::closeEvent(QCloseEvent *event)
{
    // Saving comes first because Save needs the manager for the path. Any answer but Yes drops the
    // changes.
    if (IsModified() && AskSaveChanges && AskSaveChanges(QString::fromLatin1(SaveChangesQuestion)))
        Save();
    // The window always closes and goes (it deletes itself on close); the
    // manager forgets it now, so that nothing asks a closed window, and the
    // window no longer needs the manager, which may go first.
    event->accept();
    TformChild::closeEvent(event);
    // Deletion on close is deferred by Qt, so this object is still valid here. Setting detached_
    // afterwards keeps the destructor from reporting a second time.
    manager_.EditorDestroyed(this);
    detached_ = true;
}

void InstallSpecScriptEditor(TSpecScriptManager &manager, QWidget *parent)
{
    // The callbacks may run after the parent is gone; the guarded pointer is then null, and the
    // editor or message box opens without a parent.
    QPointer<QWidget> owner(parent);
    manager.SetEditorFactory([owner](TSpecScriptManager &m) -> TSpecScriptEditorLink * {
        return new TfrmSpecScriptEditor(m, owner.data());
    });
    manager.OnAskRecompile = [owner](const std::string &question) {
        return QMessageBox::information(owner.data(), QApplication::applicationDisplayName(),
                                        QString::fromStdString(question),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

void CloseSpecScriptEditor(TSpecScriptManager &manager)
{
    // The cast gives null when no editor is open or the link is of another class. close() runs
    // closeEvent, which may ask and save, so the manager must still exist at this point.
    if (auto *editor = dynamic_cast<TfrmSpecScriptEditor *>(manager.Editor()))
        editor->close();
}
