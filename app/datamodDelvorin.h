#pragma once
// The program's commands, shared by the menus and tool bars: the command
// actions, the delegated actions that the active child window carries out,
// the recently-used list, and opening and closing files.
#include "compDelegatingAction.h"
#include "uMRUList.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

class TSCUMMFileHandler;
class TfrmMain;

// The open dialog's filters in the dialogs' "Name (*.a *.b)" form, from the
// "Name|*.a;*.b;|..." form of the file kind table; the patterns are offered
// in upper and lower case since file names here are case-sensitive.
QStringList ToDialogFilters(const std::string &filter);

// Raised by the crash test command: not one of the program's own errors, so
// that it reaches the error report.
class ECrashTest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char *const CrashConfirmation;

class TdmDelvorin : public QObject {
    Q_OBJECT
public:
    explicit TdmDelvorin(TfrmMain &main);

    // Command actions.
    QAction *actnFileOpen, *actnFileClose, *actnFileCloseAll, *actnFileExit;
    QAction *actnViewExplorer, *actnViewInformer, *actnViewLog;
    QAction *actnToolsSpecScriptEditor, *actnToolsExportEverything, *actnToolsOptions, *actnToolsCrashDelvorin;
    QAction *actnHelpDocumentation, *actnHelpTip, *actnHelpAbout;

    // Delegated actions, by their number.
    TDelegatingActionList *DelegatingActions() const { return delegating_; }
    TDelegatingAction *Delegated(int actionId) const;

    TMRUList &RecentFiles() { return recentFiles_; }
    QStringList OpenFilters() const { return openFilters_; }
    QString DefaultOpenFilter() const;

    // Opens a file and shows it in the explorer; a file shown already only
    // gets its page activated. False, after an error box, when it cannot
    // be opened.
    bool OpenFile(const QString &fileName);
    // The names chosen in the open dialog.
    void OpenChosenFiles(const QStringList &fileNames);
    // Opens a file named on the command line or in a bookmark (namedWhere
    // says which, for the log); one that does not exist or cannot be read
    // is logged as an error instead.
    bool OpenNamedFile(const QString &fileName, const char *namedWhere);
    // Opens every parameter as a named file.
    void OpenParameters(const QStringList &parameters);
    // A command line handed over by another copy of the program: its files
    // are opened and the program comes to the front.
    void HandOverCommandLine(const QString &commandLine);

    // The file registry calls this before it closes a file.
    void FileClosing(TSCUMMFileHandler &files, const std::string &fileName);

    // Bookmark files: jump to the block one names, or write the explorer's
    // focused block to one.
    void JumpToBookmark(const QString &bookmarkFile);
    void WriteBookmark(const QString &bookmarkFile);
    // Whether a bookmark can be added now: the explorer is the active child
    // window and has a focused block.
    bool CanAddBookmark() const;

    // Brings the enabled and checked states of every action up to date;
    // ScheduleUpdate does it once the current event is handled.
    void UpdateActions();
    void ScheduleUpdate();

    // Hooks of later parts: the specification script editor.
    std::function<void()> OpenSpecScriptEditor;
    std::function<void()> CloseSpecScriptEditor;

    // The command handlers (what the actions' triggers run).
    void FileOpen();
    void FileClose();
    void FileCloseAll();
    void ToolsOptions();
    void ToolsCrash();
    // Opens the documentation shipped beside the program.
    void HelpDocumentation();
    void HelpTip();
    void HelpAbout();

private:
    QAction *command(const char *name, const QString &caption, const QString &icon = QString());
    void createCommands();
    void createDelegated();

    TfrmMain &main_;
    TMRUList recentFiles_;
    TDelegatingActionList *delegating_;
    QList<TDelegatingAction *> delegatedActions_;
    QStringList openFilters_;
    int defaultFilterIndex_ = 10;
    bool updateScheduled_ = false;
};
