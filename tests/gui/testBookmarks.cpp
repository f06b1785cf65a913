// Bookmarks: the menu built from the bookmark folder, the dialog, the
// bookmark files, and the way back to a bookmarked block.
#include "explorerTestSupport.h"

#include "scratchFolder.h"
#include "uBookmarkFile.h"
#include "uBookmarker.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <fstream>

namespace {

QString qs(const std::string &text) { return QString::fromStdString(text); }

// Creates missing parent folders first, since opening a stream for writing does not. An existing
// file is emptied, and binary mode keeps "\r\n" as the two bytes given.
void touch(const QString &path, const std::string &contents = "")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::ofstream(path.toStdString(), std::ios::binary) << contents;
}

std::string readAll(const QString &path)
{
    // Binary mode again, so that the line ends can be compared byte for byte.
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The captions of a menu's entries, sub-menus marked with a trailing "/".
QStringList captions(const QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text() + (action->menu() ? "/" : ""));
    return texts;
}

// Compares the raw action text, so a caption with an ampersand has to be given in its doubled
// form. The result is null when nothing matches, and only this one menu level is searched.
QAction *entry(const QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// Searches all levels of the tree for the exact label and returns the first match, or null. Labels
// used in a test should therefore be unique within the tree.
QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &label)
{
    const auto found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The answers a test gives to the dialog's questions.
struct TAnswers {
    // Collects the messages in the order they were shown. A test clears the list itself when it
    // wants to look at later messages only.
    QStringList Errors;
    QString Text;
    bool Confirm = true;
    // The callbacks capture this object, not its present values. A test can therefore change Text
    // or Confirm while the dialog is running and the next question gets the new answer, but the
    // object must outlive the callbacks.
    TBookmarkPrompts Prompts()
    {
        TBookmarkPrompts prompts;
        // Returning true means the question was answered; cancelling the input is not simulated.
        prompts.AskText = [this](const QString &, const QString &, QString &text) {
            text = Text;
            return true;
        };
        prompts.Confirm = [this](const QString &) { return Confirm; };
        prompts.ShowError = [this](const QString &message) { Errors << message; };
        return prompts;
    }
};

class BookmarksTest : public ExplorerGuiTest {
protected:
    void SetUp() override
    {
        ExplorerGuiTest::SetUp();
        folder_ = qs(scratch_.File("Bookmarks"));
        QDir().mkpath(folder_);
        menu_ = std::make_unique<QMenu>();
        // The marker works on the menu it is given, so the menu has to exist first.
        owned_ = std::make_unique<TBookMarker>(menu_.get());
        marker_ = owned_.get();
        marker_->SetFolder(folder_);
        // Given in upper case on purpose: the first test checks that it reads back in lower case.
        marker_->SetExtension(".DVM");
        marker_->Dialog().SetPrompts(answers_.Prompts());
    }
    void TearDown() override
    {
        // The marker is destroyed before the menu whose pointer it was given.
        owned_.reset();
        menu_.reset();
    }

    QString inFolder(const QString &relative) const { return QDir(folder_).filePath(relative); }

    // Declared before the menu and the marker, so the folder on disk is there for as long as they
    // are.
    fixtures::ScratchFolder scratch_;
    QString folder_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<TBookMarker> owned_;
    TBookMarker *marker_ = nullptr;
    TAnswers answers_;
};

TEST_F(BookmarksTest, MenuListsFoldersBeforeBookmarksEachSortedIgnoringCase)
{
    EXPECT_EQ(marker_->Extension(), ".dvm");
    QDir(folder_).mkpath("beta");
    QDir(folder_).mkpath("Alpha/inner");
    // This folder and x-ray.txt below must not turn up in the menu: one has a name starting with a
    // dot, the other a different extension.
    QDir(folder_).mkpath(".hidden");
    touch(inFolder("zeta.dvm"));
    // The extension differs in case from ".dvm" but the bookmark still has to be listed.
    touch(inFolder("Yankee.DVM"));
    touch(inFolder("x-ray.txt"));
    touch(inFolder("Alpha/inner/deep.dvm"));
    touch(inFolder("Alpha/b&w.dvm"));
    marker_->RebuildMenu();

    EXPECT_EQ(captions(menu_.get()),
              QStringList({"Add...", "Manage Bookmarks...", "-", "Alpha/", "beta/", "Yankee", "zeta"}));
    EXPECT_EQ(marker_->AddAction()->objectName(), "itemBookmarksAdd");
    EXPECT_EQ(marker_->AddAction()->statusTip(), "Add a new bookmark");
    const QMenu *alpha = entry(menu_.get(), "Alpha")->menu();
    // A single ampersand in a menu caption marks the shortcut letter in Qt, so the name "b&w" has
    // to appear as "b&&w" to be shown as it is.
    EXPECT_EQ(captions(alpha), QStringList({"inner/", "b&&w"}));
    EXPECT_EQ(entry(menu_.get(), "zeta")->statusTip(), "Jump to zeta");

    QStringList jumps;
    // The callback receives the full path of the file, not the caption. That is why ".DVM" keeps
    // its case in the list below and the entry two folders down gives "Alpha/inner/deep.dvm".
    marker_->OnJump = [&](const QString &path) { jumps << path; };
    entry(menu_.get(), "Yankee")->trigger();
    entry(entry(alpha, "inner")->menu(), "deep")->trigger();
    EXPECT_EQ(jumps, QStringList({inFolder("Yankee.DVM"), inFolder("Alpha/inner/deep.dvm")}));
}

TEST_F(BookmarksTest, AddEntryFollowsTheMenuOpeningHandler)
{
    marker_->RebuildMenu();
    bool canAdd = false;
    // The handler reads canAdd by reference each time the menu is about to open, so the second
    // signal sees the changed value without the menu being built again.
    marker_->OnMenuOpening = [&] { marker_->AddAction()->setEnabled(canAdd); };
    emit menu_->aboutToShow();
    EXPECT_FALSE(marker_->AddAction()->isEnabled());
    canAdd = true;
    emit menu_->aboutToShow();
    EXPECT_TRUE(marker_->AddAction()->isEnabled());
}

TEST_F(BookmarksTest, AddingAsksForTitleAndFolder)
{
    QDir(folder_).mkpath("Rooms");
    QStringList added;
    // The callback has to write the file itself, because the menu check at the end relies on
    // finding Road.dvm in the folder. Without touch the path would be recorded but Rooms would
    // stay empty.
    marker_->OnAdd = [&](const QString &path) {
        added << path;
        touch(path, "[DelvorinBookMark]\r\n");
    };
    // Stands in for running the dialog modally: the test works the controls directly and returns
    // the result that Add then acts on.
    marker_->RunDialog = [&](TBookMarkForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Bookmark...");
        EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "no title yet";
        dialog.Tree()->setCurrentItem(findItem(dialog.Tree(), "Rooms"));
        // Any title enables the button, and the name is checked only on the click. The colon
        // therefore gives an enabled button, then an error and a dialog that is still not
        // accepted.
        dialog.TitleEdit()->setText("bad:title");
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        dialog.OkButton()->click();
        EXPECT_EQ(answers_.Errors, QStringList({"\"bad:title\" is not a valid filename"}));
        EXPECT_NE(dialog.result(), int(QDialog::Accepted)) << "the dialog stays";
        dialog.TitleEdit()->setText("Road");
        dialog.OkButton()->click();
        return dialog.result();
    };
    marker_->Add();
    // The path is joined from the chosen folder, the title and the extension. The single element
    // also shows that the refused title never reached OnAdd.
    EXPECT_EQ(added, QStringList({inFolder("Rooms/Road.dvm")}));
    EXPECT_EQ(captions(entry(menu_.get(), "Rooms")->menu()), QStringList({"Road"})) << "menu rebuilt";
}

TEST_F(BookmarksTest, ManagingCreatesRenamesAndDeletes)
{
    touch(inFolder("Old/keep.dvm"));
    touch(inFolder("Old/Sub/locked.dvm"));
    touch(inFolder("road.dvm"));
    touch(inFolder("other.dvm"));
    // The file is made read-only and its folder loses write permission. On POSIX systems entries
    // cannot be removed from such a folder by an ordinary user, so deleting "Old" has to restore
    // the permission before it can empty "Sub".
    QFile::setPermissions(inFolder("Old/Sub/locked.dvm"), QFile::ReadOwner);
    QFile::setPermissions(inFolder("Old/Sub"), QFile::ReadOwner | QFile::ExeOwner);

    marker_->RunDialog = [&](TBookMarkForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Manage Bookmarks...");
        QTreeWidget *tree = dialog.Tree();
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "Bookmarks");
        EXPECT_NE(findItem(tree, "road"), nullptr) << "bookmarks are shown in manage mode";

        // A new folder below the selected one.
        tree->setCurrentItem(tree->topLevelItem(0));
        answers_.Text = "Fresh";
        dialog.NewFolder();
        EXPECT_TRUE(QFileInfo(inFolder("Fresh")).isDir());
        EXPECT_EQ(tree->currentItem()->text(0), "Fresh");
        // Creating a folder selects it, so the root has to be selected again. Otherwise the second
        // "Fresh" would be made inside the first and there would be no clash to report.
        tree->setCurrentItem(tree->topLevelItem(0));
        dialog.NewFolder();
        answers_.Text = "a/b";
        dialog.NewFolder();
        EXPECT_EQ(answers_.Errors,
                  QStringList({"A folder named \"Fresh\" already exists.", "a/b is not a valid folder name"}));
        // From here on the list holds only the messages about renaming.
        answers_.Errors.clear();

        // Renaming a bookmark keeps its extension; a used name is refused.
        QTreeWidgetItem *road = findItem(tree, "road");
        // The new name is given without an extension, as in the tree, and the file on disk still
        // ends up as "highway.dvm".
        EXPECT_TRUE(dialog.RenameItem(road, "highway"));
        EXPECT_TRUE(QFileInfo::exists(inFolder("highway.dvm")));
        // "other.dvm" and the folder "Old" both exist already, so neither a bookmark nor a folder
        // may take over a used name.
        EXPECT_FALSE(dialog.RenameItem(findItem(tree, "highway"), "other"));
        EXPECT_FALSE(dialog.RenameItem(findItem(tree, "Fresh"), "Old"));
        EXPECT_EQ(findItem(tree, "Fresh")->text(0), "Fresh") << "the old label stays";
        EXPECT_EQ(answers_.Errors,
                  QStringList({"Cannot rename \"highway\" to \"other\". Make sure this name is not already used",
                               "Cannot rename \"Fresh\" to \"Old\". Make sure this name is not already used"}));

        // A folder goes with everything inside, read-only items included.
        tree->setCurrentItem(findItem(tree, "Old"));
        // The prompt reads this when it is asked, so the first deletion is declined and the
        // second, with the same item still selected, goes ahead.
        answers_.Confirm = false;
        dialog.DeleteSelected();
        EXPECT_TRUE(QFileInfo(inFolder("Old")).isDir()) << "not confirmed";
        answers_.Confirm = true;
        dialog.DeleteSelected();
        EXPECT_FALSE(QFileInfo::exists(inFolder("Old")));
        EXPECT_EQ(findItem(tree, "Old"), nullptr);
        return int(QDialog::Accepted);
    };
    marker_->Manage();
    // The menu reflects all the changes made in the dialog: "Fresh" is new, "road" has become
    // "highway" and "Old" is gone.
    EXPECT_EQ(captions(menu_.get()), QStringList({"Add...", "Manage Bookmarks...", "-", "Fresh/", "highway", "other"}));
}

TEST_F(BookmarksTest, BookmarkFileHoldsFourLinesAndIsOverwritten)
{
    TBlock block;
    // Tags are four characters long, so the blank belongs to the tag and is needed for the lookup.
    block.Spec = BlockTypes().FindSpec("SOU ");
    block.Offset = 1234;
    const QString path = inFolder("voice.dvm");
    WriteBookmark(path, "/games/monster.sou", block);
    // The blank at the end of the tag is written to the file, right before the line end.
    EXPECT_EQ(readAll(path), "[DelvorinBookMark]\r\nFileName=/games/monster.sou\r\nOffset=1234\r\nType=SOU \r\n");

    const TBookmark read = ReadBookmark(path);
    EXPECT_EQ(read.FileName, "/games/monster.sou");
    EXPECT_EQ(read.Offset, 1234);
    EXPECT_EQ(read.Type, "SOU") << "values are read trimmed";

    // A shorter offset and another tag make leftovers visible: appended or partly replaced text
    // would not match the expected four lines.
    block.Offset = 99;
    block.Spec = BlockTypes().FindSpec("SCRP");
    WriteBookmark(path, "/games/other.001", block);
    EXPECT_EQ(readAll(path), "[DelvorinBookMark]\r\nFileName=/games/other.001\r\nOffset=99\r\nType=SCRP\r\n");
}

// Opening a game file the way the program does: the registry opens it and
// the explorer shows it, or activates its page.
TBookmarkJump jumpFor(TExplorerEnv &env, QStringList &errors, QStringList &opened)
{
    // Each request is recorded before the check for an open file, so the list shows what the jump
    // asked for even when nothing new is opened. The callbacks hold references, so the environment
    // and both lists must outlive the returned object.
    return TBookmarkJump{[&env, &opened](const QString &file) {
                             opened << file;
                             if (env.Explorer.HasFile(file)) {
                                 env.Explorer.ShowFile(file);
                                 return true;
                             }
                             return env.Open(file.toStdString());
                         },
                         [&errors](const QString &message) { errors << message; }, env.Explorer, env.Status};
}

TEST_F(BookmarksTest, RoundTripReopensTheFileAndFocusesTheBlock)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    const QString bookmark = inFolder("Room header.dvm");
    int offset = 0;
    {
        TExplorerEnv env;
        ASSERT_TRUE(env.Open(path));
        EXPECT_FALSE(SaveFocusedBlockAsBookmark(bookmark, env.Explorer)) << "nothing focused";
        TBlock rmhd;
        // The offset is looked up in the game file, which keeps a fixed number out of the test.
        ASSERT_TRUE(env.Analyzer.FindBlock("RMHD", path, nullptr, 0, rmhd, true));
        offset = rmhd.Offset;
        ASSERT_TRUE(env.Explorer.GotoBlock(QString(), offset, "RMHD"));
        ASSERT_TRUE(SaveFocusedBlockAsBookmark(bookmark, env.Explorer));
    }
    TExplorerEnv env;  // a new run: nothing open
    QStringList errors, opened;
    EXPECT_TRUE(JumpToBookmark(bookmark, jumpFor(env, errors, opened)));
    EXPECT_EQ(opened, QStringList({qs(path)}));
    ASSERT_NE(env.Explorer.FocusedBlock(), nullptr);
    EXPECT_EQ(env.Explorer.FocusedBlock()->Spec->Tag, "RMHD");
    EXPECT_EQ(env.Explorer.FocusedBlock()->Offset, offset);
    EXPECT_TRUE(errors.isEmpty());
    // One task is announced for the whole jump, and the busy state is over once it returns.
    EXPECT_EQ(env.Status.Count("Finding bookmark"), 1);
    EXPECT_FALSE(env.Status.Busy);
}

TEST_F(BookmarksTest, BlankEndingTagFindsItsBlock)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/monster.sou");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    ASSERT_TRUE(env.Explorer.GotoBlock(QString(), 0, "SOU "));
    const QString bookmark = inFolder("voice.dvm");
    ASSERT_TRUE(SaveFocusedBlockAsBookmark(bookmark, env.Explorer));
    // Moves the focus away from the bookmarked block; without this the last check would pass even
    // if the jump did nothing.
    ASSERT_TRUE(env.Explorer.GotoBlock(QString(), 8, "VCTL"));

    QStringList errors, opened;
    EXPECT_TRUE(JumpToBookmark(bookmark, jumpFor(env, errors, opened)));
    EXPECT_EQ(env.Explorer.FileCount(), 1) << "an open file is only activated";
    // The bookmark reads back as "SOU" without its blank, yet the jump has to find the block
    // tagged "SOU ".
    EXPECT_EQ(env.Explorer.FocusedBlock()->Spec->Tag, "SOU ");
}

TEST_F(BookmarksTest, BrokenBookmarksAreReported)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TExplorerEnv env;
    QStringList errors, opened;
    const QString noHeader = inFolder("empty.dvm");
    // The offset line is in order but the section name is not, so the jump must give up before it
    // opens a file.
    touch(noHeader, "[Something]\r\nOffset=8\r\n");
    EXPECT_FALSE(JumpToBookmark(noHeader, jumpFor(env, errors, opened)));
    EXPECT_TRUE(opened.isEmpty());

    const QString noOffset = inFolder("nooffset.dvm");
    touch(noOffset, "[DelvorinBookMark]\r\nFileName=" + path + "\r\n");
    EXPECT_FALSE(JumpToBookmark(noOffset, jumpFor(env, errors, opened)));
    // The one entry comes from this second bookmark: its header and file name are accepted, the
    // file is opened, and only then is the missing offset noticed.
    EXPECT_EQ(opened.size(), 1) << "the file is opened before the offset is read";
    EXPECT_EQ(errors, QStringList({"File " + noHeader + " is not a valid Delvorin bookmark file (No header found).",
                                   "File " + noOffset + " is not a valid Delvorin bookmark file (No offset found)."}));

    // A file that cannot be opened stops silently (opening reports it).
    const QString gone = inFolder("gone.dvm");
    // All four lines are present, so opening the file is the only step that can fail.
    touch(gone, "[DelvorinBookMark]\r\nFileName=" + scratch_.File("missing.001") + "\r\nOffset=0\r\nType=LECF\r\n");
    errors.clear();
    EXPECT_FALSE(JumpToBookmark(gone, jumpFor(env, errors, opened)));
    EXPECT_TRUE(errors.isEmpty());
    // The busy state has to end on the failing path as well.
    EXPECT_FALSE(env.Status.Busy);
}

}  // namespace
