// Tools > Export Everything...: the open file or the focused block's subtree
// into a folder, with the progress bar, Cancel and the summary box.
#include "appTestSupport.h"

#include "uExportEverything.h"

#include "scratchFolder.h"
#include "smushEncoder.h"

#include <QDir>
#include <QDirIterator>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Sorted, because QDirIterator promises no order; a folder that does not exist gives an empty
// list.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Drives the command through a real main window, with callbacks in place of the folder dialog and
// the replace question, so that no modal dialog holds up a test. Without the game data each test
// is skipped in SetUp, after env has already been built as a member.
class AppExportEverything : public ::testing::Test {
protected:
    void SetUp() override
    {
        road = QString::fromStdString(fixtures::SharedDataFolder(DELVORIN_SHARED_DATA));
        if (road.isEmpty())
            GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
        road += QStringLiteral("/scumm6-road/scummc6.001");
        exporter().SetFolderDialog([this] { return out; });
    }

    TExportEverything &exporter() const { return env.Main->Exporter(); }

    // Runs the command and waits for its summary.
    QString exportEverything()
    {
        QSignalSpy finished(&exporter(), &TExportEverything::Finished);
        env.Commands().actnToolsExportEverything->trigger();
        // wait counts only signals that arrive while it runs. This works because the export goes
        // on in the event loop after trigger returns; one that ended inside trigger would time out
        // here after 20 seconds.
        EXPECT_TRUE(finished.wait(20000));
        return exporter().LastSummary();
    }

    TMainEnv env;
    QString road;
    // Its initializer uses env.Dir, so it must stay declared after env.
    QString out = env.Dir.filePath(QStringLiteral("out"));
};

TEST_F(AppExportEverything, ExportsTheOpenFileWithTheProgressBarAndTellsTheSummary)
{
    EXPECT_FALSE(env.Commands().actnToolsExportEverything->isEnabled());
    ASSERT_TRUE(env.Commands().OpenFile(road));
    // Refreshes the enabled states by hand, so the check does not depend on when the window would
    // do it.
    env.Commands().UpdateActions();
    ASSERT_TRUE(env.Commands().actnToolsExportEverything->isEnabled());
    // Keeps the highest value seen, since the bar's value after the end need not tell how far it
    // came.
    int furthest = 0;
    QObject::connect(env.Main->ProgressBar(), &QProgressBar::valueChanged, [&](int value) {
        furthest = std::max(furthest, value);
    });

    QSignalSpy finished(&exporter(), &TExportEverything::Finished);
    env.Commands().actnToolsExportEverything->trigger();
    // The export is still running when trigger returns: Cancel shows, and the disabled action
    // keeps a second run from starting.
    EXPECT_TRUE(exporter().CancelButton()->isVisible());
    env.Commands().UpdateActions();
    EXPECT_FALSE(env.Commands().actnToolsExportEverything->isEnabled());
    ASSERT_TRUE(finished.wait(20000));

    EXPECT_TRUE(exporter().LastSummary().contains(QStringLiteral("122 files written")))
        << exporter().LastSummary().toStdString();
    EXPECT_GT(furthest, 0);
    EXPECT_FALSE(exporter().CancelButton()->isVisible());
    const QStringList files = filesBelow(out + QStringLiteral("/scummc6.001"));
    // One more file lies in the folder than the summary counts: 122 + 1 = 123.
    EXPECT_EQ(123, files.size());
    EXPECT_TRUE(files.contains(QStringLiteral("rooms/002/room.png")));
}

TEST_F(AppExportEverything, ExportsOnlyTheFocusedBlocksSubtree)
{
    ASSERT_TRUE(env.Commands().OpenFile(road));
    // The focused block narrows the export; without this step the whole file would be exported, as
    // in the test before.
    ASSERT_TRUE(env.Explorer().GotoBlock(road, 83024, QStringLiteral("LFLF")));  // room 1
    exportEverything();
    const QStringList files = filesBelow(out + QStringLiteral("/scummc6.001"));
    EXPECT_TRUE(files.contains(QStringLiteral("rooms/001/room.png")));
    EXPECT_TRUE(files.contains(QStringLiteral("scripts/001.txt")));
    for (const QString &file : files)
        EXPECT_FALSE(file.startsWith(QStringLiteral("rooms/002"))) << file.toStdString();
}

TEST_F(AppExportEverything, CancelStopsTheExport)
{
    fixtures::smush::VideoOptions options;
    options.Width = 64;
    options.Height = 48;
    // Many frames, so that there is still work left when Cancel is clicked; the small picture size
    // keeps the file cheap to build.
    options.FrameCount = 1000;
    const QString video = WriteGameFile(env.Dir, QStringLiteral("long.san"), fixtures::smush::Video(options));
    ASSERT_TRUE(env.Commands().OpenFile(video));
    QSignalSpy finished(&exporter(), &TExportEverything::Finished);
    env.Commands().actnToolsExportEverything->trigger();
    // Clicked before the event loop runs again. The click only asks for the end, which still
    // arrives as Finished.
    exporter().CancelButton()->click();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(exporter().LastSummary().startsWith(QStringLiteral("The export was cancelled")))
        << exporter().LastSummary().toStdString();
    EXPECT_EQ(QStringList{QStringLiteral("manifest.json")}, filesBelow(out + QStringLiteral("/long.san")));
}

TEST_F(AppExportEverything, ReplacesFilesAlreadyThereOnlyWhenTheUserAgrees)
{
    ASSERT_TRUE(env.Commands().OpenFile(road));
    // WriteGameFile makes no folders and does not report a failed open, so without this the old
    // manifest would silently be missing.
    QDir().mkpath(out + QStringLiteral("/scummc6.001"));
    const QString old = WriteGameFile(env.Dir, QStringLiteral("out/scummc6.001/manifest.json"), fixtures::Text("old"));
    // The refusal has to come first: it leaves "old" in place for the second round, while an
    // agreed run replaces it. A refused run must also end with Finished, since exportEverything
    // waits for it.
    for (const bool agree : {false, true}) {
        QString asked;
        // Set anew in each round, because it captures that round's asked and agree by reference.
        exporter().SetReplaceQuestion([&](const QString &question) {
            asked = question;
            return agree;
        });
        const QString summary = exportEverything();
        EXPECT_TRUE(asked.contains(QStringLiteral("already holds files"))) << asked.toStdString();
        EXPECT_EQ(agree, summary.contains(QStringLiteral("122 files written"))) << summary.toStdString();
        EXPECT_EQ(agree, fixtures::ReadFile(old.toStdString()) != fixtures::Text("old"));
    }
}

} // namespace
