// The main window's frame: delegated commands, snapping and maximising of
// child windows, the Window menu, the status line, the start-up texts.
#include "appTestSupport.h"

#include "formAbout.h"
#include "formChild.h"
#include "formLog.h"
#include "formSplash.h"
#include "formTipOfDay.h"
#include "uIniFile32.h"
#include "uVersion.h"
#include "uViewerMan.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

#include <fstream>
#include <iterator>

namespace {
// A child window that takes a few delegated commands.
class TTestChild : public TformChild {
public:
    // The window title doubles as the caption that the Window menu lists and sorts by.
    explicit TTestChild(const QString &caption) { setWindowTitle(caption); resize(200, 100); }
    // Two commands are accepted; another id, such as EditPaste, is refused, which gives the tests
    // a disabled command to compare with.
    bool IsActionEnabled(int id) const override { return id == ActionID::EditCopy || id == ActionID::ViewConversionsSigned; }
    bool IsActionChecked(int id) const override { return id == ActionID::ViewConversionsSigned; }
    // Only notes the id, so a test can see which commands arrived, how often and in which order.
    void ExecuteAction(int id) override { Executed.push_back(id); }
    std::vector<int> Executed;
};

// Binary mode keeps CR LF as it is on disk, which the tests of written ini files compare byte for
// byte. A file that cannot be opened gives an empty string.
std::string ReadAll(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(AppDelegation, WithoutActiveChildEveryDelegatedCommandIsDisabledAndUnchecked)
{
    TMainEnv env;
    env.Main->SetActiveChild(nullptr);
    // Command states come from the active child when this is called; with no child, the answer for
    // a delegated command is no.
    env.Commands().UpdateActions();
    const QList<TDelegatingAction *> actions = env.Commands().DelegatingActions()->Actions();
    // A fixed count: adding or removing a delegated command means changing this number too.
    ASSERT_EQ(actions.size(), 35);
    for (TDelegatingAction *action : actions) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        EXPECT_FALSE(action->isChecked()) << action->objectName().toStdString();
        // Commands without a taker are greyed out, not hidden.
        EXPECT_TRUE(action->isVisible());
    }
}

TEST(AppDelegation, ActiveChildDecidesAndCarriesOutItsCommands)
{
    TMainEnv env;
    TTestChild child(QStringLiteral("Viewer"));
    child.show();
    // Set directly rather than by activating the window, so this test does not depend on the
    // window system.
    env.Main->SetActiveChild(&child);
    env.Commands().UpdateActions();
    TDelegatingAction *copy = env.Commands().Delegated(ActionID::EditCopy);
    TDelegatingAction *signedView = env.Commands().Delegated(ActionID::ViewConversionsSigned);
    TDelegatingAction *paste = env.Commands().Delegated(ActionID::EditPaste);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_TRUE(signedView->isChecked());
    // Triggering passes the command's id to the active child's ExecuteAction. The list below holds
    // it once, so it was not delivered twice.
    copy->trigger();
    EXPECT_EQ(child.Executed, std::vector<int>{ActionID::EditCopy});

    // Hiding the active child leaves no active child behind.
    child.hide();
    EXPECT_EQ(env.Main->ActiveChild(), nullptr);
    // The states are refreshed by this call, which now finds no active child.
    env.Commands().UpdateActions();
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(signedView->isChecked());
}

TEST(AppDelegation, ShortcutPressedInTheActiveChildReachesIt)
{
    TMainEnv env;
    TTestChild child(QStringLiteral("Viewer"));
    // A plain widget takes no keyboard focus by default, and setFocus() below would then have no
    // effect.
    child.setFocusPolicy(Qt::StrongFocus);
    child.show();
    child.activateWindow();
    // The window system reports activation later, through the event loop, so the check is repeated
    // until it holds. Keys sent earlier could miss the child.
    QTRY_COMPARE(env.Main->ActiveChild(), &child);
    child.setFocus();
    // UpdateActions is not called here, so the enabled states must have followed the active child
    // by themselves.
    QTest::keyClick(&child, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&child, Qt::Key_V, Qt::ControlModifier);  // disabled: not carried out
    EXPECT_EQ(child.Executed, std::vector<int>{ActionID::EditCopy});
}

TEST(AppDelegation, ActivatingAChildMakesItTheActiveChild)
{
    TMainEnv env;
    TTestChild child(QStringLiteral("Viewer"));
    child.show();
    child.activateWindow();
    // Waits for the activation event, which has not necessarily arrived when activateWindow()
    // returns.
    QTRY_COMPARE(env.Main->ActiveChild(), &child);
}

TEST(AppChildWindows, WindowSnapsWithin14PixelsOfTheMainWindowsBottomButNot15)
{
    const QRect main(0, 0, 1280, 120);
    const QSize size(640, 380);
    // The gap is measured from the main window's bottom at y = 120. A top at 134 snaps to 120, 135
    // stays, and 106, which overlaps the main window by 14, snaps down to 120.
    for (const auto &[gap, snaps] : {std::pair{14, true}, std::pair{15, false}, std::pair{-14, true}}) {
        // A new state for each gap, so that a snap from one case cannot carry over into the next.
        TSnapState state;
        state.Last = QPoint(300, 400);
        const QPoint result = SnapPosition(state, QPoint(300, 120 + gap), size, QPoint(500, 500), {main});
        EXPECT_EQ(result.y(), snaps ? 120 : 120 + gap) << "gap " << gap;
        EXPECT_EQ(state.Top, snaps) << "gap " << gap;
    }
}

TEST(AppChildWindows, SnappedWindowAlsoAlignsNearEdges)
{
    // QRect::right() and bottom() give 399 and 499 here, the last pixels covered; the edges used
    // for snapping lie one further.
    const QRect other(100, 200, 300, 300);  // right edge 400, bottom 500
    TSnapState state;
    state.Last = QPoint(0, 0);
    // Beside the other window's right edge, tops nearly level.
    QPoint result = SnapPosition(state, QPoint(410, 208), QSize(200, 100), QPoint(0, 0), {other});
    EXPECT_EQ(result, QPoint(400, 200));
    // The left edge was 10 away from 400 and the top 8 away from 200. Both are within the snapping
    // distance, so both sides are marked as snapped.
    EXPECT_TRUE(state.Left && state.Top);
    // Far from it: the proposed position stands.
    TSnapState far;
    result = SnapPosition(far, QPoint(700, 700), QSize(200, 100), QPoint(0, 0), {other});
    EXPECT_EQ(result, QPoint(700, 700));
    EXPECT_FALSE(far.Left || far.Right || far.Top || far.Bottom);
}

TEST(AppChildWindows, DraggingAChildWindowSnapsItToTheMainWindow)
{
    TMainEnv env;
    env.Main->move(0, 0);
    TTestChild child(QStringLiteral("Viewer"));
    child.show();
    child.move(300, 400);
    // bottom() is the last row the frame covers, so the first free row is one below it.
    const int bottom = env.Main->frameGeometry().bottom() + 1;
    // Starts the move with the mouse at a point inside the window. UserMoveTo is then given the
    // wanted position and the mouse position, and returns the place after snapping.
    child.BeginUserMove(QPoint(350, 410));
    // The wanted top is 10 below the main window's bottom, inside the limit of 14, so it is pulled
    // up to the edge.
    const QPoint near = child.UserMoveTo(QPoint(300, bottom + 10), QPoint(350, bottom + 20));
    EXPECT_EQ(near.y(), bottom);
    child.EndUserMove();
    // Ending the move must clear this mark, or the window would still count as being dragged.
    EXPECT_FALSE(child.SnapState().Moving);
}

TEST(AppChildWindows, MaximisedAreaStartsBelowAMainWindowInTheUpperHalf)
{
    const QRect work(0, 0, 1280, 1000);
    // The main window covers rows 0 to 119, so the area starts at 120 and has 1000 - 120 = 880
    // rows left.
    EXPECT_EQ(MaximisedChildArea(work, QRect(0, 0, 1280, 120)), QRect(0, 120, 1280, 880));
    // At y = 800 the main window lies below the middle, 500. The area is then not cut, and a
    // maximised child may cover the main window.
    EXPECT_EQ(MaximisedChildArea(work, QRect(0, 800, 1280, 120)), work);
}

TEST(AppChildWindows, WindowMenuListsVisibleWindowsSortedByCaption)
{
    TMainEnv env;
    TTestChild beta(QStringLiteral("beta viewer")), alpha(QStringLiteral("Alpha viewer")), hidden(QStringLiteral("Hidden"));
    beta.show();
    alpha.show();
    env.Main->LogWindow()->show();
    env.Main->RebuildWindowMenu();
    const QList<QAction *> entries = env.Main->WindowMenu()->actions();
    ASSERT_GE(entries.size(), 1);
    // The first entry stays in the menu but is invisible, so the captions are collected from index
    // 1.
    EXPECT_FALSE(entries[0]->isVisible());
    // The expected order ignores case: "beta viewer" stands before "Informer" and "Log", whereas
    // plain character order would put lower-case names last.
    QStringList captions;
    for (qsizetype i = 1; i < entries.size(); ++i)
        captions << entries[i]->text();
    // The informer shows from the start; the hidden window is left out.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Alpha viewer"), QStringLiteral("beta viewer"),
                                     QStringLiteral("Informer"), QStringLiteral("Log")}));
    // Rebuilding does not pile entries up.
    env.Main->RebuildWindowMenu();
    // The earlier entries were replaced, so the count, the invisible one included, is the same as
    // before.
    EXPECT_EQ(env.Main->WindowMenu()->actions().size(), entries.size());
}

TEST(AppMainWindow, StartsAsAThinBarWithItsCaptionAndIdleStatus)
{
    TMainEnv env;
    EXPECT_EQ(env.Main->windowTitle(), QStringLiteral("Delvorin v%1 - Tidewater").arg(GetVersionText(true)));
    // The maximised area and snapping tests above use this same height for their main window.
    EXPECT_EQ(env.Main->height(), 120);
    EXPECT_EQ(env.Main->minimumWidth(), 400);
    EXPECT_EQ(env.Main->StatusText(), QStringLiteral("Doing nothing in particular"));
    QStringList menus;
    for (QAction *menu : env.Main->menuBar()->actions())
        menus << menu->text();
    // An ampersand marks the menu's shortcut letter and is part of the text compared here.
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Search", "&View", "&Tools", "&Bookmarks", "&Window", "&Help"}));
    EXPECT_EQ(env.Commands().actnToolsCrashDelvorin->shortcut(), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace));
    // The bookmarker filled its menu.
    ASSERT_FALSE(env.Main->BookmarksMenu()->actions().isEmpty());
    EXPECT_EQ(env.Main->BookmarksMenu()->actions().first()->text(), QStringLiteral("Add..."));
}

TEST(AppMainWindow, WindowTitlesCarryTheProgramsNameOnce)
{
    AppTestApp();
    // Qt gives the application name as the display name as long as none has been set.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Delvorin"));
    // The display name follows the program's name, so none was set on its
    // own: only an explicitly set display name is appended to window titles.
    QCoreApplication::setApplicationName(QStringLiteral("Renamed"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Renamed"));
    // Restores the real name, since the application object is shared with the tests that follow.
    ConfigureApplicationIdentity();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Delvorin"));
}

TEST(AppMainWindow, StatusShowsBusyTextAndGoesIdle)
{
    TMainEnv env;
    env.Main->ShowStatus("Analyzing");
    // The maximum goes before the value, because a QProgressBar ignores a value outside its range.
    env.Main->SetProgressMax(10);
    env.Main->SetProgress(4);
    EXPECT_EQ(env.Main->StatusText(), QStringLiteral("Analyzing"));
    // overrideCursor() is null when no cursor is set. The arrow stands in for that case, so the
    // check fails instead of reading through a null pointer.
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor, Qt::WaitCursor);
    EXPECT_EQ(env.Main->ProgressBar()->value(), 4);
    EXPECT_EQ(env.Main->ProgressBar()->maximum(), 10);
    // Idle has to undo everything the busy state changed: text, wait cursor, value and maximum.
    // Override cursors are stacked, so one that was not taken off would still show up in the null
    // check below.
    env.Main->Idle();
    EXPECT_EQ(env.Main->StatusText(), QStringLiteral("Doing nothing in particular"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(env.Main->ProgressBar()->value(), 0);
    EXPECT_EQ(env.Main->ProgressBar()->maximum(), 100);
}

TEST(AppMainWindow, ClosingSavesSettingsAndTheFilesThatWereOpen)
{
    TMainEnv env;
    env.Commands().OpenChosenFiles({env.FileA, env.FileB});
    // Changed in memory only. Save is not called here, so finding false in the file shows that
    // closing the window stores the settings.
    env.System().Prefs().ShowSplash = false;
    env.Main->close();
    QSettings raw(env.Dir.filePath(QStringLiteral("registry.ini")), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Software/Quill Moor/Delvorin/Settings/ShowSplash")).toBool(), false);
    raw.beginGroup(QStringLiteral("Software/Quill Moor/Delvorin/MRU Items"));
    // Both files were still open when the window closed, and they are stored as recent files as if
    // they had been closed by hand.
    EXPECT_EQ(raw.childKeys().size(), 2);
}

TEST(AppMainWindow, SplashShowsVersionAndStartUpSteps)
{
    AppTestApp();
    // The main window below is not handed this splash. The start-up text still appears in it, so
    // the steps find the splash by themselves.
    auto *splash = new TfrmSplash(QStringLiteral("Version %1").arg(GetVersionText(false)));
    splash->show();
    EXPECT_EQ(splash->size(), QSize(416, 358));
    {
        // Declared before the main window and so destroyed after it: the settings file's folder is
        // still there while the window goes away.
        QTemporaryDir dir;
        TfrmMain main;
        // The settings folder is empty and ShowTip is on by default, so without this the tip could
        // come up on the first activation.
        main.SetStartupTipAllowed(false);
        main.StartSystem(TestRegistry(dir));
        EXPECT_EQ(splash->ProgressText(), QStringLiteral("Delvorin loaded. Have a nice day!"));
        bool closed = false;
        // The callback works on two locals by reference. They stay valid because the wait below
        // does not leave the block before the callback has run, unless it times out.
        splash->CloseLater(0, [&closed, &main] {
            closed = true;
            main.FirstActivation();
        });
        // Runs the event loop until the splash has closed; only then is there no current splash
        // left.
        QTRY_VERIFY(closed);
        EXPECT_EQ(TfrmSplash::Current(), nullptr);
    }
}

TEST(AppMainWindow, TipOfTheDayShowsOneOfTwelveAndKeepsTheCheckBox)
{
    AppTestApp();
    ASSERT_EQ(TipTexts().size(), 12);
    TfrmTipOfDay tip(false);
    EXPECT_EQ(tip.windowTitle(), QStringLiteral("Tip of the Day"));
    EXPECT_TRUE(tip.TipText().startsWith(QStringLiteral("... ")));
    // Which tip is shown is not fixed, so the four characters of "... " are cut off and the rest
    // has to be one of the known texts.
    EXPECT_TRUE(TipTexts().contains(tip.TipText().mid(4)));
    EXPECT_FALSE(tip.ShowTipAtStartup());
    tip.findChild<QCheckBox *>(QStringLiteral("xbShowTip"))->setChecked(true);
    // The answer follows the box as it stands now, not the value given to the constructor.
    EXPECT_TRUE(tip.ShowTipAtStartup());
}

TEST(AppMainWindow, AboutBoxCyclesThroughItsAcknowledgements)
{
    AppTestApp();
    ASSERT_EQ(Acknowledgements().size(), 26);
    // filter() matches part of a text, so a name may stand inside a longer acknowledgement.
    for (const char *name : {"Qt", "QScintilla", "zlib", "FFmpeg", "GoogleTest"})
        EXPECT_FALSE(Acknowledgements().filter(QString::fromLatin1(name)).isEmpty()) << name;
    TfrmAbout about;
    EXPECT_EQ(about.ThanksText(), QStringLiteral("... ") + Acknowledgements().first());
    // 26 steps go from index 0 up to 25 and, with the last one, back to 0.
    for (int i = 0; i < 26; ++i)
        about.NextThanks();
    EXPECT_EQ(about.ThanksIndex(), 0);
    // It names the documentation that comes with the program, no web address.
    const QLabel *documentation = about.findChild<QLabel *>(QStringLiteral("lbDocumentation"));
    ASSERT_NE(documentation, nullptr);
    EXPECT_TRUE(documentation->text().contains(QStringLiteral("README.md")));
    for (const QLabel *label : about.findChildren<QLabel *>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("http"))) << label->text().toStdString();
}

TEST(AppVersion, TextFromTheVersionNumbersAndFlags)
{
    TVersionInfo info;
    // A TVersionInfo that was not filled in gives this text instead of a row of zeros.
    EXPECT_EQ(VersionText(info, true), QStringLiteral("<unknown>"));
    info = {2, 3, 0, 41, VersionFlagPreRelease, true};
    // The short form has the first two numbers and the long one has four; the flag's words follow
    // in both.
    EXPECT_EQ(VersionText(info, true), QStringLiteral("2.3 Pre-release"));
    EXPECT_EQ(VersionText(info, false), QStringLiteral("2.3.0.41 Pre-release"));
    // The assignment drops the pre-release flag. The words come in a fixed order, Debug, Private
    // Build, Special Build, and not in the order the flags are combined here.
    info.Flags = VersionFlagSpecialBuild | VersionFlagDebug | VersionFlagPrivateBuild;
    EXPECT_EQ(VersionText(info, true), QStringLiteral("2.3 Debug Private Build Special Build"));
}

TEST(AppIniFile, ReadsSectionsCaseInsensitivelyAndKeysExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mark.dvm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text is made awkward on purpose: a comment line, another section with its own Type ahead
    // of the wanted one, a section name in lower case, and blanks around names and values.
    file.write("; comment\r\n[Other]\r\nType=XXXX\r\n  [delvorinbookmark]  \r\n FileName = /g/a.001 \r\nType=SOU \r\n"
               "Offset=0x1F\r\nEmpty=\r\nHex=0X1f\r\nBare=0x\r\nNumber=-42\r\n");
    file.close();
    const TIniFile32 ini(path.toStdString());
    EXPECT_EQ(ini.ReadString("DelvorinBookMark", "FileName", "d"), "/g/a.001");
    // The value comes from the wanted section, not XXXX from the one before it, and the blank
    // after SOU is cut off.
    EXPECT_EQ(ini.ReadString("DelvorinBookMark", "Type", "d"), "SOU");
    // Unlike section names, keys must match in case, so "type" is not found and gives the default.
    EXPECT_EQ(ini.ReadString("DelvorinBookMark", "type", "d"), "d");
    // A key with nothing after the equals sign is treated like a missing one.
    EXPECT_EQ(ini.ReadString("DelvorinBookMark", "Empty", "d"), "d");
    EXPECT_EQ(ini.ReadString("Missing", "Type", "d"), "d");
    // Hexadecimal is accepted with a small or capital X and digits in either case: 0x1F is 16 + 15
    // = 31.
    EXPECT_EQ(ini.ReadInteger("DelvorinBookMark", "Offset", -1), 31);
    EXPECT_EQ(ini.ReadInteger("DelvorinBookMark", "Hex", -1), 31);
    // "0x" without digits is not a number, and neither is the path in FileName below; both give
    // the caller's default.
    EXPECT_EQ(ini.ReadInteger("DelvorinBookMark", "Bare", -1), -1);
    EXPECT_EQ(ini.ReadInteger("DelvorinBookMark", "Number", -1), -42);
    EXPECT_EQ(ini.ReadInteger("DelvorinBookMark", "FileName", 5), 5);
}

TEST(AppIniFile, WritesNewFilesAndChangesExistingOnesInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mark.dvm"));
    {
        // The file does not exist yet, so the writes create it, with section and keys in the order
        // of the calls. The block ends the object's life before the file is read.
        TIniFile32 ini(path.toStdString());
        ini.WriteString("DelvorinBookMark", "FileName", "/g/a.001");
        ini.WriteInteger("DelvorinBookMark", "Offset", 1234);
        ini.WriteString("DelvorinBookMark", "Type", "LECF");
    }
    EXPECT_EQ(ReadAll(path), "[DelvorinBookMark]\r\nFileName=/g/a.001\r\nOffset=1234\r\nType=LECF\r\n");
    {
        TIniFile32 ini(path.toStdString());
        // An existing key is changed where it stands, so Offset stays between FileName and Type.
        ini.WriteInteger("DelvorinBookMark", "Offset", 8);
        // A new section goes to the end of the file, with a blank line ahead of it.
        ini.WriteString("Second", "Key", "v");
        // The section is found in spite of the different case, so no second one is made and its
        // line keeps the old spelling. Extra lands after the blank line that separates the
        // sections.
        ini.WriteString("delvorinBOOKMARK", "Extra", "x");
    }
    // A key new to a section goes just before the next section's line.
    EXPECT_EQ(ReadAll(path), "[DelvorinBookMark]\r\nFileName=/g/a.001\r\nOffset=8\r\nType=LECF\r\n\r\nExtra=x\r\n"
                             "[Second]\r\nKey=v\r\n");
}

TEST(AppMainWindow, ViewersMenuHasOneEntryPerRegisteredViewer)
{
    TMainEnv env;
    TViewerMan &viewers = env.System().Viewers();
    const std::vector<int> handlers = viewers.ViewerHandlers();
    ASSERT_FALSE(handlers.empty());
    // Checked before the loop, so that an empty or short list of commands cannot pass unnoticed.
    ASSERT_EQ(env.Main->ViewerCommands().size(), static_cast<qsizetype>(handlers.size()));
    EXPECT_EQ(env.Main->ViewersMenu()->actions().size(), static_cast<qsizetype>(handlers.size()));
    for (QAction *action : env.Main->ViewerCommands()) {
        // The action's data holds the viewer's handler number, which ties the menu entry to its
        // viewer whatever its place in the menu.
        EXPECT_EQ(action->text(), viewers.GetViewerName(action->data().toInt()));
        // No window made yet: nothing to show or hide.
        EXPECT_FALSE(action->isEnabled());
    }
}
