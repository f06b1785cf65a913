/*
 * Builds the program's command actions once and carries out the commands behind them, from opening
 * and closing files to options, help and bookmarks. Names from the command line or a bookmark pass
 * through OpenNamedFile, which checks them, and then join the dialog's choices in OpenFile.
 * Closing runs the other way: the file registry reports to FileClosing, which clears the file out
 * of the viewers and the explorer. The actions keep no state of their own to rely on:
 * UpdateActions works out their states again from the windows, the explorer and the active
 * delegate. The delegating list must exist before the delegated actions, which are constructed
 * with it.
 */
#include "datamodDelvorin.h"

#include "formAbout.h"
#include "uFormatQt.h"
#include "formExplorer.h"
#include "formLog.h"
#include "formMain.h"
#include "formOptions.h"
#include "formTipOfDay.h"
#include "uArtwork.h"
#include "uCommandLine.h"
#include "uDVSys.h"
#include "uDVTypes.h"
#include "uExportEverything.h"
#include "uFileHandler.h"
#include "uFileKinds.h"
#include "uFormat.h"
#include "uBookmarkFile.h"
#include "uLogger.h"
#include "uPreferences.h"
#include "uStatus.h"
#include "uVersion.h"
#include "uViewerMan.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

const char *const CrashConfirmation =
    "This item is intended for testing Delvorin's exception handling, and will obviously be removed at release. It "
    "WILL crash the program (although Delvorin should be able to cope and recover). Do you really wish to crash? :)";

namespace {
// One row for each delegated action; createDelegated turns the rows into actions in table order.
struct TDelegatedEntry {
    const char *Name;
    const char *Caption;
    const char *Shortcut;
    int ID;
    bool Checkable;
};

// Each ID may stand in one row only, since Delegated returns the first match. The rows for zooming
// in, the hex viewer and the file dump must stay, because createDelegated looks them up and uses
// the result without a null test.
const TDelegatedEntry DelegatedEntries[] = {
    {"actnEditUndo", "&Undo", "Ctrl+Z", ActionID::EditUndo, false},
    {"actnEditRedo", "&Redo", "Ctrl+Shift+Z", ActionID::EditRedo, false},
    {"actnEditCut", "Cu&t", "Ctrl+X", ActionID::EditCut, false},
    {"actnEditCopy", "&Copy", "Ctrl+C", ActionID::EditCopy, false},
    {"actnEditPaste", "&Paste", "Ctrl+V", ActionID::EditPaste, false},
    {"actnEditDelete", "&Delete", "Ctrl+Del", ActionID::EditDelete, false},
    {"actnEditSelectAll", "Select &All", "Ctrl+A", ActionID::EditSelectAll, false},
    {"actnSearchFind", "&Find...", "Ctrl+F", ActionID::SearchFind, false},
    {"actnSearchReplace", "&Replace...", "Ctrl+R", ActionID::SearchReplace, false},
    {"actnSearchAgain", "Search &Again", "F3", ActionID::SearchAgain, false},
    {"actnSearchGoTo", "&Go to...", "", ActionID::SearchGoTo, false},
    {"actnViewZoomIn", "Zoom &In", "Ctrl++", ActionID::ViewZoomIn, false},
    {"actnViewZoomOut", "Zoom &Out", "Ctrl+-", ActionID::ViewZoomOut, false},
    {"actnViewZoomActual", "Actual &Size", "Ctrl+0", ActionID::ViewZoomActual, false},
    {"actnViewZoomFit", "&Fit to Window", "", ActionID::ViewZoomFit, false},
    {"actnViewDivisions", "&Divisions", "", ActionID::ViewDivisions, false},
    {"actnViewDivisionsByte", "&Byte", "", ActionID::ViewDivisionsByte, true},
    {"actnViewDivisionsWord", "&Word", "", ActionID::ViewDivisionsWord, true},
    {"actnViewDivisionsDWord", "&DWord", "", ActionID::ViewDivisionsDWord, true},
    {"actnViewDivisionsQWord", "&QWord", "", ActionID::ViewDivisionsQWord, true},
    {"actnViewDivisionsNone", "&None", "", ActionID::ViewDivisionsNone, true},
    {"actnViewOffsetDisplay", "&Offset Display", "", ActionID::ViewOffsetDisplay, false},
    {"actnViewOffsetDisplayHex", "&Hex", "", ActionID::ViewOffsetDisplayHex, true},
    {"actnViewOffsetDisplayDecimal", "&Decimal", "", ActionID::ViewOffsetDisplayDecimal, true},
    {"actnViewOffsetDisplayNone", "&None", "", ActionID::ViewOffsetDisplayNone, true},
    {"actnViewCharset", "&Charset", "", ActionID::ViewCharset, false},
    {"actnViewCharsetASCII7", "Standard &7 bit ASCII", "", ActionID::ViewCharsetASCII7, true},
    {"actnViewCharsetASCII8", "DOS &8 bit ASCII", "", ActionID::ViewCharsetASCII8, true},
    {"actnViewCharsetANSI", "Windows &ANSI", "", ActionID::ViewCharsetANSI, true},
    {"actnViewCharsetMask", "&Mask whitespaces", "Ctrl+M", ActionID::ViewCharsetMask, true},
    {"actnViewConversions", "Con&versions", "", ActionID::ViewConversions, false},
    {"actnViewConversionsSigned", "&Signed", "Ctrl+U", ActionID::ViewConversionsSigned, true},
    {"actnViewConversionsEndian", "Big &Endian", "Ctrl+E", ActionID::ViewConversionsEndian, true},
    {"actnToolsHexViewer", "&Hex Viewer...", "", ActionID::ToolsHexViewer, false},
    {"actnToolsFileDump", "File &Dump...", "", ActionID::ToolsFileDump, false},
};

// Brackets the explorer's updates, also when the work fails.
class TExplorerUpdate {
public:
    // The explorer may be null, when it has not been created; the guard then does nothing at
    // either end.
    explicit TExplorerUpdate(TframeExplorer *explorer) : explorer_(explorer)
    {
        if (explorer_)
            explorer_->BeginUpdate();
    }
    ~TExplorerUpdate()
    {
        if (explorer_)
            explorer_->EndUpdate();
    }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TExplorerUpdate(const TExplorerUpdate &) = delete;
    TExplorerUpdate &operator=(const TExplorerUpdate &) = delete;

private:
    // Not owned; it has to outlive the guard.
    TframeExplorer *explorer_;
};
}  // namespace

// Takes the filter apart in pairs of name and masks. For example "Sounds|*.a;*.B" splits into
// "Sounds" and "*.a;*.B"; the first mask gives *.a and *.A, the second *.B and *.b, and the result
// is "Sounds (*.a *.A *.B *.b)".
QStringList ToDialogFilters(const std::string &filter)
{
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList result;
    // Stopping at i + 1 drops a last part without a partner, such as the empty one after a closing
    // bar: "A|*.a|" has three parts and gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &mask : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            // As a wildcard *.* demands a dot in the name, while * also takes names without an
            // extension.
            const QString pattern = mask == u"*.*" ? QStringLiteral("*") : mask;
            for (const QString &variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(variant))
                    patterns.append(variant);
        }
        // Both values go in with one arg call, so a percent sign and digit inside the name are not
        // taken for a place marker.
        result.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' ')));
    }
    return result;
}

// The main window is the QObject parent and so deletes this object; main_ therefore stays valid
// for as long as the commands can run.
TdmDelvorin::TdmDelvorin(TfrmMain &main) : QObject(&main), main_(main)
{
    setObjectName(QStringLiteral("dmDelvorin"));
    const TOpenFilter filter = BuildOpenFilter();
    openFilters_ = ToDialogFilters(filter.Filter);
    // Counts from 1, not from 0; DefaultOpenFilter allows for that.
    defaultFilterIndex_ = filter.DefaultIndex;
    delegating_ = new TDelegatingActionList(this);
    createCommands();
    createDelegated();
    // A delegate is not a QWidget by type, so the cast looks for one in the actual object. A
    // target that is no widget is left alone.
    connect(delegating_, &TDelegatingActionList::BringToFront, this, [](IDelegateTarget *target) {
        if (auto *window = dynamic_cast<QWidget *>(target)) {
            window->show();
            window->raise();
            window->activateWindow();
        }
    });
}

// The new action is a child of this object, which deletes it.
QAction *TdmDelvorin::command(const char *name, const QString &caption, const QString &icon)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!icon.isEmpty())
        action->setIcon(ToolIcon(icon));
    return action;
}

void TdmDelvorin::createCommands()
{
    actnFileOpen = command("actnFileOpen", QStringLiteral("&Open..."), QStringLiteral("open"));
    actnFileOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    actnFileClose = command("actnFileClose", QStringLiteral("&Close"), QStringLiteral("close"));
    actnFileCloseAll = command("actnFileCloseAll", QStringLiteral("Close All"));
    actnFileExit = command("actnFileExit", QStringLiteral("E&xit"), QStringLiteral("exit"));
    actnViewExplorer = command("actnViewExplorer", QStringLiteral("E&xplorer"));
    actnViewInformer = command("actnViewInformer", QStringLiteral("In&former"));
    actnViewLog = command("actnViewLog", QStringLiteral("&Log"));
    for (QAction *toggle : {actnViewExplorer, actnViewInformer, actnViewLog})
        toggle->setCheckable(true);
    actnToolsSpecScriptEditor = command("actnToolsSpecScriptEditor", QStringLiteral("&Specification Script Editor"));
    actnToolsExportEverything = command("actnToolsExportEverything", QStringLiteral("&Export Everything..."));
    actnToolsOptions = command("actnToolsOptions", QStringLiteral("&Options..."), QStringLiteral("options"));
    actnToolsCrashDelvorin = command("actnToolsCrashDelvorin", QStringLiteral("&Crash Delvorin"));
    actnToolsCrashDelvorin->setShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace));
    // With the application context these keys also work while another window than the main one has
    // the focus.
    for (QAction *action : {actnFileOpen, actnToolsCrashDelvorin})
        action->setShortcutContext(Qt::ApplicationShortcut);
    actnHelpDocumentation =
        command("actnHelpDocumentation", QStringLiteral("Delvorin &Documentation"), QStringLiteral("website"));
    actnHelpTip = command("actnHelpTip", QStringLiteral("&Tip of the Day..."), QStringLiteral("tip"));
    actnHelpAbout = command("actnHelpAbout", QStringLiteral("&About Delvorin"), QStringLiteral("about"));

    connect(actnFileOpen, &QAction::triggered, this, &TdmDelvorin::FileOpen);
    connect(actnFileClose, &QAction::triggered, this, &TdmDelvorin::FileClose);
    connect(actnFileCloseAll, &QAction::triggered, this, &TdmDelvorin::FileCloseAll);
    connect(actnFileExit, &QAction::triggered, &main_, &QWidget::close);
    // Takes a member function of the main window and calls it at each click, so a window made or
    // destroyed later is still found. Qt has already flipped the check mark when triggered
    // arrives; UpdateActions sets it back to the real visibility, for instance when there is no
    // window to show.
    auto toggle = [this](QAction *action, auto window) {
        connect(action, &QAction::triggered, this, [this, window] {
            if (QWidget *w = (main_.*window)())
                w->setVisible(!w->isVisible());
            UpdateActions();
        });
    };
    toggle(actnViewExplorer, &TfrmMain::ExplorerWindow);
    toggle(actnViewInformer, &TfrmMain::InformerWindow);
    toggle(actnViewLog, &TfrmMain::LogWindow);
    // The hook is looked at when clicked, so it may be assigned after construction. Calling an
    // empty std::function would throw, hence the test.
    connect(actnToolsSpecScriptEditor, &QAction::triggered, this, [this] {
        if (OpenSpecScriptEditor)
            OpenSpecScriptEditor();
    });
    connect(actnToolsExportEverything, &QAction::triggered, this, [this] { main_.Exporter().ExportFocused(); });
    connect(actnToolsOptions, &QAction::triggered, this, &TdmDelvorin::ToolsOptions);
    connect(actnToolsCrashDelvorin, &QAction::triggered, this, &TdmDelvorin::ToolsCrash);
    connect(actnHelpDocumentation, &QAction::triggered, this, &TdmDelvorin::HelpDocumentation);
    connect(actnHelpTip, &QAction::triggered, this, &TdmDelvorin::HelpTip);
    connect(actnHelpAbout, &QAction::triggered, this, &TdmDelvorin::HelpAbout);
    // Tool bar images of the delegated tools commands come from here as well.
}

void TdmDelvorin::createDelegated()
{
    for (const TDelegatedEntry &e : DelegatedEntries) {
        auto *action = new TDelegatingAction(QString::fromLatin1(e.Caption), e.ID, delegating_, this);
        action->setObjectName(QString::fromLatin1(e.Name));
        if (*e.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(e.Shortcut)));
        // The keys work in every window of the program: they go to the
        // active child window, which is seldom the main window.
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setCheckable(e.Checkable);
        // Stays disabled until UpdateActions has asked the active child window.
        action->setEnabled(false);
        // Must come before the lookups below, as Delegated searches this list.
        delegatedActions_.append(action);
    }
    // Ctrl and the key of "+" without Shift zooms in too.
    Delegated(ActionID::ViewZoomIn)->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")),
                                                   QKeySequence(QStringLiteral("Ctrl+="))});
    Delegated(ActionID::ToolsHexViewer)->setIcon(ToolIcon(QStringLiteral("hex")));
    Delegated(ActionID::ToolsFileDump)->setIcon(ToolIcon(QStringLiteral("dump")));
}

// Searches the list in order; a number without an action, such as ActionID::Unassigned, gives
// null.
TDelegatingAction *TdmDelvorin::Delegated(int actionId) const
{
    for (TDelegatingAction *action : delegatedActions_)
        if (action->ActionID() == actionId)
            return action;
    return nullptr;
}

// The index counts from 1, so 10 picks element 9. An index outside the list gives an empty string,
// since value() checks the range.
QString TdmDelvorin::DefaultOpenFilter() const { return openFilters_.value(defaultFilterIndex_ - 1); }

bool TdmDelvorin::OpenFile(const QString &fileName)
{
    TDVSys &sys = DVSys();
    TframeExplorer *explorer = main_.ExplorerFrame();
    bool opened = false;
    {
        // The inner block ends the explorer's update before UpdateActions reads its state.
        TExplorerUpdate update(explorer);
        // With a single file allowed, the open ones go first; FileClosing takes their pages away,
        // so the same file opened again is loaded afresh.
        if (!sys.Prefs().MultiFiles)
            sys.Files().CloseAll();
        if (explorer && explorer->HasFile(fileName)) {
            explorer->ShowFile(fileName);
            opened = true;
        } else if (sys.Files().OpenFile(fileName.toStdString())) {
            if (explorer)
                explorer->AddFile(fileName);
            // The list holds files that are not open: a name leaves it here and returns in
            // FileClosing.
            recentFiles_.Remove(fileName);
            opened = true;
        } else {
            sys.ShowError(FormatText("Unable to open file %s", {Arg(fileName)}));
        }
    }
    UpdateActions();
    return opened;
}

// A name that fails does not stop the rest. With MultiFiles off, each file closes the one before
// it.
void TdmDelvorin::OpenChosenFiles(const QStringList &fileNames)
{
    for (const QString &name : fileNames)
        OpenFile(name);
}

// Tests the file first so that a bad name only leaves a line in the log, without the error box of
// OpenFile.
bool TdmDelvorin::OpenNamedFile(const QString &fileName, const char *namedWhere)
{
    const QString reason = UnreadableFileReason(fileName);
    if (!reason.isEmpty()) {
        DVSys().Log().Error(Format("Cannot open \"%s\" named %s: %s",
                                   {fileName.toStdString(), namedWhere, reason.toStdString()}));
        return false;
    }
    // The explorer recognises open files by name, so a relative name is made absolute to match a
    // page already shown.
    return OpenFile(QFileInfo(fileName).absoluteFilePath());
}

void TdmDelvorin::OpenParameters(const QStringList &parameters)
{
    for (const QString &parameter : parameters)
        OpenNamedFile(parameter, "on the command line");
}

void TdmDelvorin::HandOverCommandLine(const QString &commandLine)
{
    OpenParameters(SplitCommandLine(commandLine));
    // Clears only the minimized bit; a maximized window stays maximized.
    main_.setWindowState(main_.windowState() & ~Qt::WindowMinimized);
    main_.show();
    main_.raise();
    main_.activateWindow();
}

// Runs while the file is still open, which gives the viewers and the explorer the chance to drop
// it in time.
void TdmDelvorin::FileClosing(TSCUMMFileHandler &, const std::string &fileName)
{
    const QString name = QString::fromStdString(fileName);
    recentFiles_.AddToTop(name);
    // The viewers let go of the file's blocks before the file goes.
    if (TDVSys *sys = DVSysPtr(); sys && sys->Started())
        sys->Viewers().FileClosed(name);
    if (TframeExplorer *explorer = main_.ExplorerFrame())
        explorer->RemoveFile(name);
    // Deferred because the file is not closed yet; closing many files at once also costs just one
    // update.
    ScheduleUpdate();
}

void TdmDelvorin::FileOpen()
{
    QFileDialog dialog(&main_, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(openFilters_);
    // Has to follow setNameFilters, since it selects among the filters already set.
    dialog.selectNameFilter(DefaultOpenFilter());
    if (dialog.exec() == QDialog::Accepted)
        OpenChosenFiles(dialog.selectedFiles());
}

void TdmDelvorin::FileClose()
{
    TframeExplorer *explorer = main_.ExplorerFrame();
    // toStdString makes a copy that lasts for the whole call, although FileClosing removes the
    // explorer's page meanwhile.
    if (explorer && !explorer->CurrentFileName().isEmpty())
        DVSys().Files().CloseFile(explorer->CurrentFileName().toStdString());
    UpdateActions();
}

void TdmDelvorin::FileCloseAll()
{
    {
        // Removes all pages within one explorer update, which ends with this block, before the
        // actions are refreshed.
        TExplorerUpdate update(main_.ExplorerFrame());
        DVSys().Files().CloseAll();
    }
    UpdateActions();
}

void TdmDelvorin::ToolsOptions()
{
    TPreferences &prefs = DVSys().Prefs();
    if (TfrmOptions::Execute(prefs, &main_))
        main_.PreferencesChanged();
}

void TdmDelvorin::ToolsCrash()
{
    // No is the default button, so pressing Enter does not set off the crash.
    const auto answer = QMessageBox::warning(&main_, QApplication::applicationDisplayName(),
                                             QString::fromLatin1(CrashConfirmation),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        throw ECrashTest("Delvorin was asked to crash, and so it did");
}

void TdmDelvorin::HelpDocumentation() { QDesktopServices::openUrl(QUrl::fromLocalFile(DocumentationPath())); }

void TdmDelvorin::HelpTip()
{
    TPreferences &prefs = DVSys().Prefs();
    TfrmTipOfDay::Execute(prefs.ShowTip, &main_);
}

void TdmDelvorin::HelpAbout() { TfrmAbout::Execute(&main_); }

void TdmDelvorin::JumpToBookmark(const QString &bookmarkFile)
{
    TframeExplorer *explorer = main_.ExplorerFrame();
    // The jump below takes the explorer by reference, so there must be one.
    if (!explorer)
        return;
    TDVSys &sys = DVSys();
    // Files are opened through OpenNamedFile, so a missing one is logged and reported to the jump
    // as false. The leading :: in the call picks the free function; the plain name would find this
    // method instead.
    const TBookmarkJump jump{[this](const QString &name) { return OpenNamedFile(name, "in a bookmark"); },
                             [&sys](const QString &message) { sys.ShowError(message); }, *explorer, sys.Status()};
    ::JumpToBookmark(bookmarkFile, jump);
    UpdateActions();
}

void TdmDelvorin::WriteBookmark(const QString &bookmarkFile)
{
    if (TframeExplorer *explorer = main_.ExplorerFrame())
        SaveFocusedBlockAsBookmark(bookmarkFile, *explorer);
}

bool TdmDelvorin::CanAddBookmark() const
{
    TformExplorer *window = main_.ExplorerWindow();
    // The window is tested first, as the later terms use it. The focused block counts only while
    // the explorer is the active child.
    return window && main_.ActiveChild() == window && window->Explorer()->FocusedBlock();
}

// Gathers requests: if three files close during one event, the first call starts the timer, the
// other two return at once, and UpdateActions runs a single time. The zero timer fires when
// control is back in the event loop.
void TdmDelvorin::ScheduleUpdate()
{
    if (updateScheduled_)
        return;
    updateScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so that a request made during it starts a new timer and is
        // not lost.
        updateScheduled_ = false;
        UpdateActions();
    });
}

// Safe to call repeatedly and with windows absent: each pointer is tested before use. Setting a
// check mark here does not emit triggered, so no window is toggled by it.
void TdmDelvorin::UpdateActions()
{
    TframeExplorer *explorer = main_.ExplorerFrame();
    const bool hasFile = explorer && !explorer->CurrentFileName().isEmpty();
    actnFileClose->setEnabled(hasFile);
    actnFileCloseAll->setEnabled(hasFile);
    actnViewExplorer->setEnabled(explorer && explorer->FileCount() > 0);
    actnViewExplorer->setChecked(main_.ExplorerWindow() && main_.ExplorerWindow()->isVisible());
    actnViewInformer->setEnabled(main_.InformerWindow() != nullptr);
    actnViewInformer->setChecked(main_.InformerWindow() && main_.InformerWindow()->isVisible());
    actnViewLog->setChecked(main_.LogWindow() && main_.LogWindow()->isVisible());
    actnToolsSpecScriptEditor->setEnabled(static_cast<bool>(OpenSpecScriptEditor));
    // Also disabled while an export is running, so a second one cannot be started from the menu.
    actnToolsExportEverything->setEnabled(hasFile && !main_.Exporter().Running());
    delegating_->UpdateActions();
    main_.UpdateViewerCommands();
}
