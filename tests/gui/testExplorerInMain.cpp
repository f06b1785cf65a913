// The explorer in the running program: a note that survives a rename of the
// game file and a restart, the context menu with the informer's viewers and
// the note editor, and Find from the Search menu.
#include "appTestSupport.h"
#include "formInformer.h"
#include "formLog.h"
#include "compExplorerFindBar.h"
#include "uDecoderTable.h"
#include "uHandlerTable.h"
#include "uSCUMMFile.h"
#include "uViewerMan.h"
#include "uViewerWindow.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeView>

#include <filesystem>

namespace {

// Runs the whole main window over real game files and checks that the explorer, the informer and
// the viewers act on the same block. A test opens a file through the program's commands and, where
// it needs a certain block, focuses it with GotoBlock; the block menu, the informer's buttons and
// its note editor then refer to that block. The road game is copied into a temporary folder first,
// so that its files can be renamed without touching the shared data. The folder also holds the
// notes, which lets a second program started over it find what the first one left.
constexpr int kDoor = 77513;  // OBCD of object 20 "the door"
constexpr int kScript = 84613;  // SCRP of script 1

// The road game's resource and index files, copied under the given name.
QString copyRoadGame(const QTemporaryDir &dir, const QString &baseName)
{
    const std::filesystem::path data = std::filesystem::path(DELVORIN_SHARED_DATA) / "scumm6-road";
    // Both files get the same base name, because the index is looked for beside the resource file:
    // game.001 goes with game.000. copy_file throws when the target exists, so a base name can be
    // used once per folder.
    for (const char *extension : {".000", ".001"})
        std::filesystem::copy_file(data / (std::string("tentacle") + extension),
                                   dir.filePath(baseName + QLatin1String(extension)).toStdString());
    return dir.filePath(baseName + QStringLiteral(".001"));
}

bool haveRoadGame() { return std::filesystem::exists(std::filesystem::path(DELVORIN_SHARED_DATA) / "scumm6-road"); }

// The caption must match exactly, with its ampersand and dots: "Edit &Note...", not "Edit Note". A
// null menu counts as an empty one, so callers need to check only the result.
QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu ? menu->actions() : QList<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A started program over the folder's settings and notes.
std::unique_ptr<TfrmMain> startProgram(const QTemporaryDir &dir)
{
    // Goes first: Qt needs its application object before any widget is made.
    AppTestApp();
    auto main = std::make_unique<TfrmMain>();
    main->SetStartupTipAllowed(false);
    main->SetAnnotationFolder(dir.filePath(QStringLiteral("Annot")));
    main->StartSystem(TestRegistry(dir));
    main->show();
    return main;
}

// The cast gives null for a window of another type and the result is dereferenced at once, so call
// this only while the main window has its informer.
TfrmInformer &informerOf(const TfrmMain &main) { return *qobject_cast<TfrmInformer *>(main.InformerWindow()); }

// The path known to the first program is gone when the second one starts, so the note has to be
// found again by something other than the file's path.
TEST(ExplorerInMainWindow, NoteSurvivesARenameOfTheGameFileAndARestart)
{
    if (!haveRoadGame())
        GTEST_SKIP() << "shared game data missing: " << DELVORIN_SHARED_DATA;
    QTemporaryDir dir;
    const QString game = copyRoadGame(dir, QStringLiteral("tentacle"));
    {
        // Lives only in this inner block, so the first program is closed and destroyed before the
        // files move and the second starts.
        std::unique_ptr<TfrmMain> main = startProgram(dir);
        ASSERT_TRUE(main->Commands().OpenFile(game));
        ASSERT_TRUE(main->ExplorerFrame()->GotoBlock(game, kDoor, QString()));
        QAction *editNote = menuEntry(main->ExplorerFrame()->BlockMenu(), QStringLiteral("Edit &Note..."));
        ASSERT_NE(editNote, nullptr);
        editNote->trigger();
        QTest::keyClicks(informerOf(*main).NoteEditor(), "opens with the lever");
        main->close();  // typed just before closing the program
    }
    QDir(dir.path()).mkdir(QStringLiteral("moved"));
    const QString moved = dir.filePath(QStringLiteral("moved/door-game.001"));
    ASSERT_TRUE(QFile::rename(game, moved));
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("tentacle.000")), dir.filePath(QStringLiteral("moved/door-game.000"))));

    std::unique_ptr<TfrmMain> main = startProgram(dir);
    ASSERT_TRUE(main->Commands().OpenFile(moved));
    ASSERT_TRUE(main->ExplorerFrame()->GotoBlock(moved, kDoor, QString()));
    EXPECT_EQ(informerOf(*main).NoteEditor()->toPlainText(), "opens with the lever");
    const QModelIndex row = main->ExplorerFrame()->CurrentTree()->currentIndex();
    // Column 1 is the annotation: what the block is to the game, then " - " and the note.
    EXPECT_EQ(row.siblingAtColumn(1).data().toString(), "object 20 the door - opens with the lever");
    main->close();
}

// The started program with the road game open.
class RoadGameInMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveRoadGame())
            GTEST_SKIP() << "shared game data missing: " << DELVORIN_SHARED_DATA;
        // Made before the copy, since it owns the folder the game is copied into.
        env = std::make_unique<TMainEnv>();
        game = copyRoadGame(env->Dir, QStringLiteral("tentacle"));
        ASSERT_TRUE(env->Commands().OpenFile(game));
    }
    std::unique_ptr<TMainEnv> env;
    QString game;
};

TEST_F(RoadGameInMainWindow, ContextMenuOffersTheInformersViewersAndEnterOpensTheFirst)
{
    TMainEnv &env = *this->env;
    ASSERT_TRUE(env.Explorer().GotoBlock(game, kScript, QString()));
    const QStringList buttons = informerOf(*env.Main).ButtonCaptions();
    ASSERT_FALSE(buttons.isEmpty());
    QMenu *menu = env.Explorer().BlockMenu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << action->text();
    // The viewers come first and in the informer's order; the other entries may stand anywhere in
    // the menu.
    EXPECT_EQ(entries.mid(0, buttons.size()), buttons);
    for (const char *entry : {"&Hex Viewer...", "File &Dump...", "Game &Version...", "Add &Bookmark...",
                              "Edit &Note...", "Copy &Offset", "Copy &Path"})
        EXPECT_TRUE(entries.contains(entry)) << entry;

    // Enter on the script: the viewer of the informer's first button shows it.
    const std::vector<TInformerButton> decoders =
        InformerButtons(env.System().Decoders().Manager(), game.toStdString(), *env.Explorer().FocusedBlock());
    const int handler = decoders.front().HandlerNumber;
    // The lookup below expects a viewer window, so the first handler must not be a saver.
    ASSERT_FALSE(HandlerTable()[size_t(handler)].IsSaver);
    QTest::keyClick(env.Explorer().CurrentTree(), Qt::Key_Return);
    IViewerWindow *viewer = env.System().Viewers().GetViewerWindow(handler);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->PaneCount(), 1);
}

TEST_F(RoadGameInMainWindow, FindFromTheSearchMenuWhileTheExplorerIsActive)
{
    TMainEnv &env = *this->env;
    // The search commands are delegated to the active child, so the explorer has to be active
    // before their state is updated.
    env.Main->SetActiveChild(env.Main->ExplorerWindow());
    env.Commands().UpdateActions();
    TDelegatingAction *find = env.Commands().Delegated(ActionID::SearchFind);
    TDelegatingAction *again = env.Commands().Delegated(ActionID::SearchAgain);
    ASSERT_TRUE(find->isEnabled());
    EXPECT_FALSE(again->isEnabled());
    find->trigger();
    TExplorerFindBar *bar = env.Explorer().FindBar();
    ASSERT_TRUE(bar->isVisible());
    QTest::keyClicks(bar->Edit(), "costume");
    // Typing alone is enough for Search Again, with no Enter: the first trigger then finds the
    // first match, costume 2 at 82532, and the second the next one.
    env.Commands().UpdateActions();
    ASSERT_TRUE(again->isEnabled());
    again->trigger();
    EXPECT_EQ(env.Explorer().FocusedBlock()->Offset, 82532);
    again->trigger();
    EXPECT_EQ(env.Explorer().FocusedBlock()->Offset, 89692);
}

// A script saved on its own: nothing tells its game version until it is given
// in the block menu; then the informer's viewer lists it.
TEST(ExplorerInMainWindow, AGameVersionGivenByHandReadsAScriptSavedOnItsOwn)
{
    const QString script = QString::fromStdString(
        (std::filesystem::path(DELVORIN_SHARED_DATA) / "scumm5-blocks" / "monkey1_g_1.dump").string());
    if (!QFile::exists(script))
        GTEST_SKIP() << "shared game data missing: " << DELVORIN_SHARED_DATA;
    TMainEnv env;
    ASSERT_TRUE(env.Commands().OpenFile(script));
    ASSERT_TRUE(env.Explorer().GotoBlock(script, 0, QStringLiteral("SCRP")));
    TfrmInformer &informer = informerOf(*env.Main);
    const int listing = int(informer.ButtonCaptions().indexOf(QStringLiteral("View Undumped Script")));
    ASSERT_GE(listing, 0);
    informer.ViewerButtonClick(listing);
    EXPECT_TRUE(env.Main->LogWindow()->Text().contains(QStringLiteral("in the window: Game Version...")))
        << env.Main->LogWindow()->Text().toStdString();

    int offered = -1;
    // Stands in for the dialog: it notes the version it was offered and answers 5, so that nothing
    // waits for a user.
    env.Explorer().SetGameVersionDialog([&](int current) {
        offered = current;
        return std::optional<int>(5);
    });
    QAction *choose = menuEntry(env.Explorer().BlockMenu(), QStringLiteral("Game &Version..."));
    ASSERT_NE(choose, nullptr);
    choose->trigger();
    // 0 is offered while the version is not known.
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(env.System().Files().GetFile(script.toStdString())->GameVersion(), 5);
    // The log still holds the lines of the first attempt, so the errors are counted before the
    // second click and must not grow, rather than be none.
    const int errors = int(env.Main->LogWindow()->Text().count(QStringLiteral("ERROR")));
    informer.ViewerButtonClick(listing);
    EXPECT_EQ(env.Main->LogWindow()->Text().count(QStringLiteral("ERROR")), errors)
        << env.Main->LogWindow()->Text().toStdString();
}

}  // namespace
