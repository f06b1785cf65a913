// Opening and closing game files from the main window: the open dialog's
// names, the command line, the recently-used list and a bookmark.
#include "appTestSupport.h"

#include "formLog.h"
#include "uBookmarkFile.h"
#include "uFileKinds.h"
#include "uViewerMan.h"

#include <QDir>
#include <QMenu>

namespace {
// Drives the program's file commands through a main window that TMainEnv builds afresh in a test,
// then compares the explorer, the recent list and the log with what should have happened. Names go
// in through OpenChosenFiles, OpenFile, the command line or a bookmark. Closing a file moves its
// name to the recent list, and opening it again takes the name out. The helper here reads that
// list back from the File menu, where a recent entry is told from an ordinary command by its data,
// which holds the file name. Failures show in two places: OpenFile brings up a box, while the
// command line and bookmarks write to the log.
QStringList RecentMenuEntries(TfrmMain &main)
{
    QStringList names;
    for (QAction *action : main.FileMenu()->actions())
        if (action->data().isValid())
            names << action->data().toString();
    return names;
}
}  // namespace

TEST(AppOpenFiles, ChosenFilesOpenEachInTheExplorer)
{
    TMainEnv env;
    // Files open in the order given, so the last one, B, ends up as the current file.
    env.Commands().OpenChosenFiles({env.FileA, env.FileB});
    EXPECT_TRUE(env.Explorer().HasFile(env.FileA));
    EXPECT_TRUE(env.Explorer().HasFile(env.FileB));
    EXPECT_EQ(env.Explorer().FileCount(), 2);
    EXPECT_EQ(env.Explorer().CurrentFileName(), env.FileB);
    EXPECT_TRUE(env.Main->ExplorerWindow()->isVisible());
    EXPECT_TRUE(env.Commands().actnFileClose->isEnabled());
    EXPECT_TRUE(env.Commands().actnFileCloseAll->isEnabled());
    EXPECT_TRUE(env.Commands().actnViewExplorer->isEnabled());
}

TEST(AppOpenFiles, OpeningAnOpenFileOnlyActivatesItsPage)
{
    TMainEnv env;
    env.Commands().OpenChosenFiles({env.FileA, env.FileB});
    // B is current before this call, so A being current afterwards shows that its page was
    // activated. An already open file counts as success (true), yet both counts stay at 2.
    EXPECT_TRUE(env.Commands().OpenFile(env.FileA));
    EXPECT_EQ(env.Explorer().FileCount(), 2);
    EXPECT_EQ(env.OpenCount(), 2);
    EXPECT_EQ(env.Explorer().CurrentFileName(), env.FileA);
}

TEST(AppOpenFiles, FileThatCannotBeOpenedGivesAnErrorBoxAndChangesNothing)
{
    TMainEnv env;
    env.Commands().OpenFile(env.FileA);
    const QString missing = env.Dir.filePath(QStringLiteral("missing.001"));
    QString message;
    // Set up before the call, since the box appears while OpenFile is still running. The object is
    // kept in a variable so that it lives through that call and stores the box's text in message.
    auto answer = AnswerMessageBox(&message);
    EXPECT_FALSE(env.Commands().OpenFile(missing));
    EXPECT_EQ(message, QStringLiteral("Unable to open file %1").arg(missing));
    EXPECT_EQ(env.Explorer().FileCount(), 1);
    EXPECT_EQ(env.Explorer().CurrentFileName(), env.FileA);
    // A is still open and the missing name was not opened at all, so neither belongs in the recent
    // list.
    EXPECT_TRUE(env.Commands().RecentFiles().Items().isEmpty());
}

TEST(AppOpenFiles, ClosedFileJoinsTheRecentListAndReopensFromIt)
{
    TMainEnv env;
    env.Commands().OpenChosenFiles({env.FileA, env.FileB});
    env.Commands().actnFileClose->trigger();  // closes the active file, B
    EXPECT_FALSE(env.Explorer().HasFile(env.FileB));
    EXPECT_EQ(env.Commands().RecentFiles().Items(), QStringList{env.FileB});
    // Stops the test here if the entry is absent, because the loop below finds it by this same
    // name.
    ASSERT_EQ(RecentMenuEntries(*env.Main), QStringList{env.FileB});

    // For an action without data toString() gives an empty string, so ordinary commands do not
    // match the path.
    for (QAction *action : env.Main->FileMenu()->actions())
        if (action->data().toString() == env.FileB)
            action->trigger();
    EXPECT_TRUE(env.Explorer().HasFile(env.FileB));
    // Reopening removes the name from the list, and the menu must follow without being told to by
    // the test.
    EXPECT_TRUE(env.Commands().RecentFiles().Items().isEmpty());
    EXPECT_TRUE(RecentMenuEntries(*env.Main).isEmpty());
}

TEST(AppOpenFiles, RecentListKeepsEightNewestFirst)
{
    TMainEnv env;
    QStringList names;
    // Ten files are opened and closed one after another, file0 to file9. With room for eight,
    // file0 and file1 fall off the end, so index 0 holds names[9] and index 7 holds names[2].
    for (int i = 0; i < 10; ++i) {
        names << WriteGameFile(env.Dir, QStringLiteral("file%1.001").arg(i), fixtures::ResourceFile());
        env.Commands().OpenFile(names.last());
        env.Commands().FileClose();
    }
    const QStringList &recent = env.Commands().RecentFiles().Items();
    ASSERT_EQ(recent.size(), 8);
    EXPECT_EQ(recent.first(), names[9]);
    EXPECT_EQ(recent.last(), names[2]);
}

TEST(AppOpenFiles, WithoutMultipleFilesTheFirstIsClosedAndHeadsTheRecentList)
{
    TMainEnv env;
    // With MultiFiles off, opening B first closes A. That closing counts like one by the user, so
    // A goes to the head of the recent list.
    env.System().Prefs().MultiFiles = false;
    env.Commands().OpenFile(env.FileA);
    env.Commands().OpenFile(env.FileB);
    EXPECT_FALSE(env.Explorer().HasFile(env.FileA));
    EXPECT_TRUE(env.Explorer().HasFile(env.FileB));
    EXPECT_EQ(env.OpenCount(), 1);
    // Calling first() on an empty list is not allowed, hence the ASSERT before it.
    ASSERT_FALSE(env.Commands().RecentFiles().Items().isEmpty());
    EXPECT_EQ(env.Commands().RecentFiles().Items().first(), env.FileA);
}

TEST(AppOpenFiles, ClosingTheLastFileDisablesTheFileCommands)
{
    TMainEnv env;
    env.Commands().OpenChosenFiles({env.FileA, env.FileB});
    env.Commands().actnFileCloseAll->trigger();
    EXPECT_EQ(env.OpenCount(), 0);
    EXPECT_EQ(env.Explorer().FileCount(), 0);
    EXPECT_FALSE(env.Commands().actnFileClose->isEnabled());
    EXPECT_FALSE(env.Commands().actnFileCloseAll->isEnabled());
    EXPECT_FALSE(env.Commands().actnViewExplorer->isEnabled());
    EXPECT_FALSE(env.Main->ExplorerWindow()->isVisible());
    EXPECT_EQ(env.Commands().RecentFiles().Items().size(), 2);
}

TEST(AppOpenFiles, CommandLineOpensItsFilesAndLogsThoseThatCannotBeRead)
{
    TMainEnv env;
    const QString previous = QDir::currentPath();
    // The relative name alpha.001 is looked up from the process's current folder, so that has to
    // be the test folder during the call. It is put back straight afterwards because other tests
    // in this process share it.
    QDir::setCurrent(env.Dir.path());
    // One readable file, one name that does not exist and one folder. The last two are refused
    // with a log line, which leaves an open count of 1.
    env.Commands().OpenParameters({QStringLiteral("alpha.001"), QStringLiteral("no-such-file.001"), env.Dir.path()});
    QDir::setCurrent(previous);
    // Relative names are opened by their full path, once.
    EXPECT_EQ(env.OpenCount(), 1);
    EXPECT_TRUE(env.Explorer().HasFile(QFileInfo(env.FileA).absoluteFilePath()));
    // The log repeats a name as it was typed, not its full path, and gives a missing file and a
    // folder different reasons.
    const QString log = env.Main->LogWindow()->Text();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "ERROR   : Cannot open \"no-such-file.001\" named on the command line: no such file")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("ERROR   : Cannot open \"%1\" named on the command line: it is a folder").arg(env.Dir.path())));
}

TEST(AppOpenFiles, BookmarkOfAFileThatIsGoneLogsAnError)
{
    TMainEnv env;
    const QString bookmark = env.Dir.filePath(QStringLiteral("gone.dvm"));
    const QString gone = env.Dir.filePath(QStringLiteral("gone.001"));
    QFile file(bookmark);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bookmark itself is readable; only the file it names was not created. So the failure
    // comes from the FileName entry, and the log names that path rather than the bookmark's.
    file.write(QStringLiteral("[DelvorinBookMark]\r\nFileName=%1\r\nOffset=0\r\nType=LECF\r\n").arg(gone).toUtf8());
    file.close();
    env.Commands().JumpToBookmark(bookmark);
    EXPECT_EQ(env.OpenCount(), 0);
    EXPECT_TRUE(env.Main->LogWindow()->Text().contains(
        QStringLiteral("ERROR   : Cannot open \"%1\" named in a bookmark: no such file").arg(gone)));
}

TEST(AppOpenFiles, HandedOverCommandLineWithQuotedBlankOpensItsFiles)
{
    TMainEnv env;
    // The subfolder has to exist before a file can be written into it.
    QDir(env.Dir.path()).mkdir(QStringLiteral("with blank"));
    const QString spaced = WriteGameFile(env.Dir, QStringLiteral("with blank/delta.001"), fixtures::ResourceFile());
    // Quotes hold a name with a blank together, and the tab and blank between the names separate
    // them. The two-argument arg() fills both places in one pass, so a "%2" inside the first path
    // would stay as it is.
    env.Commands().HandOverCommandLine(QStringLiteral("\"%1\"\t %2").arg(spaced, env.FileB));
    EXPECT_TRUE(env.Explorer().HasFile(spaced));
    EXPECT_TRUE(env.Explorer().HasFile(env.FileB));
    EXPECT_TRUE(env.Main->isVisible());
}

TEST(AppOpenFiles, OpenDialogOffersTheFileKindsWithAllSupportedFilesSelected)
{
    TMainEnv env;
    const QStringList filters = env.Commands().OpenFilters();
    // The list is two longer than the file-kind groups; the checks below look for "All Supported
    // Files" and "All Files" in it.
    ASSERT_EQ(filters.size(), static_cast<qsizetype>(FileKindGroups().size() + 2));
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("Main Resource Files (")));
    // A file dialog selects a filter by its text, so the default must equal an entry of the list
    // exactly.
    EXPECT_EQ(env.Commands().DefaultOpenFilter(), filters[9]);
    EXPECT_TRUE(filters[9].startsWith(QStringLiteral("All Supported Files (")));
    // Names on disk may be in either case.
    EXPECT_TRUE(filters[9].contains(QStringLiteral("*.la0")));
    EXPECT_TRUE(filters[9].contains(QStringLiteral("*.LA0")));
    EXPECT_EQ(filters.last(), QStringLiteral("All Files (*)"));
}

TEST(AppOpenFiles, DialogFiltersKeepEveryPatternOfAGroup)
{
    // Titles and pattern lists alternate between bars, and a trailing semicolon adds no empty
    // pattern. A pattern with letters is repeated in upper case (*.s1* gives *.s1* *.S1*), while
    // *.0* has none and stays single. *.* turns into *, which also matches names without a dot.
    const QStringList filters = ToDialogFilters("Savegames|*.0*;*.s1*;|Fonts|*.laf;|All Files|*.*");
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Savegames (*.0* *.s1* *.S1*)"),
                                    QStringLiteral("Fonts (*.laf *.LAF)"), QStringLiteral("All Files (*)")}));
}

TEST(AppOpenFiles, BookmarkOpensItsFileAndFocusesItsBlock)
{
    TMainEnv env;
    const QString bookmark = env.Dir.filePath(QStringLiteral("lecf.dvm"));
    QFile file(bookmark);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[DelvorinBookMark]\r\nFileName=%1\r\nOffset=0\r\nType=LECF\r\n").arg(env.FileA).toUtf8());
    // Closing writes out the buffered text; without it the jump could read an incomplete bookmark.
    file.close();
    env.Commands().JumpToBookmark(bookmark);
    EXPECT_TRUE(env.Explorer().HasFile(env.FileA));
    TBlock *block = env.Explorer().FocusedBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Offset, 0);
    // The status line must be back at its idle text once the jump is done.
    EXPECT_EQ(env.Main->StatusText(), QStringLiteral("Doing nothing in particular"));
}

TEST(AppOpenFiles, HexViewerCommandShowsTheFocusedBlock)
{
    TMainEnv env;
    env.Commands().OpenFile(env.FileA);
    ASSERT_TRUE(env.Explorer().GotoBlock(env.FileA, 0, QStringLiteral("LECF")));
    // The hex command is delegated: the active child decides whether it is enabled and carries it
    // out. So the explorer is made active first, and UpdateActions then refreshes the state that
    // is checked before the trigger.
    env.Main->SetActiveChild(env.Main->ExplorerWindow());
    env.Commands().UpdateActions();
    TDelegatingAction *hex = env.Commands().Delegated(ActionID::ToolsHexViewer);
    ASSERT_TRUE(hex->isEnabled());
    hex->trigger();
    TViewerMan &viewers = env.System().Viewers();
    const std::vector<int> handlers = viewers.HandlersOfKind(0);
    // front() on an empty vector is undefined, so the test stops here if there is no handler.
    ASSERT_FALSE(handlers.empty());
    IViewerWindow *window = viewers.GetViewerWindow(handlers.front());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PaneCount(), 1);
    // Closing the file closes its pane.
    env.Commands().FileCloseAll();
    EXPECT_EQ(window->PaneCount(), 0);
}
