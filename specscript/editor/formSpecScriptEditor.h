#pragma once
// The specification script editor: edits the script file of the informer's
// script manager. It compiles only when told to ("Compile and Apply"); the
// manager asks it whether its text is modified and has it save before
// recompiling. Save (Ctrl+S) writes the file at once. Closing asks whether
// to save and destroys the window; the manager then forgets it.
#include "uLogger.h"
#include "formChild.h"
#include "uEditorSearch.h"
#include "uSearchInfo.h"
#include "uSpecScript.h"

#include <QString>

#include <functional>

class QAction;
class QLabel;
class QStatusBar;
class QsciScintilla;
class TSynDVSLSyn;

class TfrmSpecScriptEditor : public TformChild, public TSpecScriptEditorLink {
    Q_OBJECT
public:
    static constexpr const char *SaveChangesQuestion = "Specification script has been modified. Save changes?";

    explicit TfrmSpecScriptEditor(TSpecScriptManager &manager, QWidget *parent = nullptr);
    ~TfrmSpecScriptEditor() override;

    // TSpecScriptEditorLink.
    bool IsModified() const override;
    void Save() override;
    void Show() override;

    // Writes the text to the script file now (Ctrl+S).
    void SaveNow();
    // Saves, compiles and shows the result on the informer's block (F9); a
    // compilation error puts the caret on its line. True when it compiled.
    bool CompileAndApply();
    QAction *SaveAction() const { return actnSave_; }
    QAction *ApplyAction() const { return actnApply_; }
    // What the last save or compilation said, beside the status panels.
    QString LastMessage() const;

    // Delegated commands: edit and search.
    bool IsActionEnabled(int actionId) const override;
    void ExecuteAction(int actionId) override;

    // The find (replace false) or replace dialog, then the search.
    void Find(bool replace);
    // Searches again with the last options, without replacing.
    bool SearchAgain();

    QsciScintilla *Editor() const { return editor_; }
    TSynDVSLSyn *Highlighter() const { return highlighter_; }
    const TSearchInfo &SearchInfo() const { return searchInfo_; }
    QString StatusText(int panel) const;

    // What the window asks the user; the defaults are message boxes, tests
    // answer in code.
    // "Save changes?" on closing a modified text: true saves.
    std::function<bool(const QString &question)> AskSaveChanges;
    // Runs the find or replace dialog over the options; true when confirmed.
    std::function<bool(bool replace, TSearchInfo &info)> RunSearchDialog;
    // The "not found" message.
    std::function<void(const QString &text)> ShowMessage;
    // "Replace this occurence of ...?" with Yes, No, Cancel and All.
    std::function<TReplaceAnswer(const QString &question)> AskReplace;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void updateStatus();
    bool search(bool replace);
    void notFound();

    TSpecScriptManager &manager_;
    QsciScintilla *editor_;
    TSynDVSLSyn *highlighter_;
    QStatusBar *statusBar_;
    QLabel *panels_[4];
    QLabel *message_;
    QAction *actnSave_;
    QAction *actnApply_;
    TSearchInfo searchInfo_;
    bool singleByte_ = false;  // the file was not UTF-8: it is saved as it came
    bool detached_ = false;    // closed: the manager has forgotten the window
};

// Lets the manager make the editor window (with that parent) on demand, and
// asks its recompile question in a message box.
void InstallSpecScriptEditor(TSpecScriptManager &manager, QWidget *parent = nullptr);
// Closes the editor window if there is one (asking to save changes).
void CloseSpecScriptEditor(TSpecScriptManager &manager);
