// The informer in the running program: made by the system object, shown at
// start-up at the left edge below the main window, following the explorer,
// and the Tools command that opens the script editor.
#include "appTestSupport.h"
#include "compDVInspector.h"
#include "formInformer.h"
#include "formSpecScriptEditor.h"
#include "formTextViewer.h"
#include "uInformer.h"
#include "uResourceIndex.h"
#include "uViewerMan.h"

#include <QFileInfo>
#include <QScreen>
#include <QTabWidget>

namespace {

// The windows are checked against each other and the screen's work area rather than fixed
// coordinates, so the test holds for other screen sizes.
TEST(InformerInMainWindow, ShownAtStartUpAtTheLeftEdgeBelowTheMainWindow)
{
    TMainEnv env;
    auto *informer = qobject_cast<TfrmInformer *>(env.Main->InformerWindow());
    ASSERT_NE(informer, nullptr);
    EXPECT_TRUE(informer->isVisible());
    EXPECT_EQ(informer->windowTitle(), "Informer");
    const QRect work = env.Main->screen()->availableGeometry();
    EXPECT_EQ(informer->pos().x(), work.left());
    // Level with the explorer, which sits to its right.
    EXPECT_EQ(informer->pos().y(), env.Main->ExplorerWindow()->pos().y());
    EXPECT_GT(informer->pos().y(), work.top());
    // QRect::right() is the last column inside the rectangle, hence the + 1: a frame at x 0 that
    // is 200 wide has right() 199, and the explorer starts at 200.
    EXPECT_EQ(env.Main->ExplorerWindow()->pos().x(), informer->frameGeometry().right() + 1);
    EXPECT_EQ(informer->TypeText(), "n/a");

    // The View command hides and shows it.
    env.Commands().actnViewInformer->trigger();
    EXPECT_FALSE(informer->isVisible());
    env.Commands().actnViewInformer->trigger();
    EXPECT_TRUE(informer->isVisible());
}

TEST(InformerInMainWindow, FollowsTheExplorersFocusedBlock)
{
    TMainEnv env;
    ASSERT_TRUE(env.Commands().OpenFile(env.FileA));
    auto *informer = qobject_cast<TfrmInformer *>(env.Main->InformerWindow());
    ASSERT_TRUE(env.Explorer().GotoBlock(env.FileA, 0, QStringLiteral("LECF")));
    EXPECT_EQ(informer->TypeText(), "LECF");
    EXPECT_EQ(informer->OffsetText(), "0 (0x00000000)");
    // Pointers are compared: the informer must hold the very block the explorer has focused, not
    // an equal one.
    EXPECT_EQ(env.System().Informer().Block(), env.Explorer().FocusedBlock());
    env.Commands().FileCloseAll();
    EXPECT_EQ(informer->TypeText(), "n/a");
    // Clearing the text is not enough. The informer must also drop its pointer, since the block's
    // file is closed.
    EXPECT_EQ(env.System().Informer().Block(), nullptr);
}

TEST(InformerInMainWindow, ToolsCommandOpensOneEditorAndClosingTheProgramClosesIt)
{
    TMainEnv env;
    // This reference is read again after the main window has closed, so the script manager has to
    // outlive that window's closing.
    TSpecScriptManager &scripts = env.System().Informer().Scripts();
    env.Commands().actnToolsSpecScriptEditor->trigger();
    auto *editor = dynamic_cast<TfrmSpecScriptEditor *>(scripts.Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    env.Commands().actnToolsSpecScriptEditor->trigger();
    // The second trigger must come back to the same editor. The cast to the link type makes both
    // sides the same kind of pointer as Editor() returns.
    EXPECT_EQ(scripts.Editor(), static_cast<TSpecScriptEditorLink *>(editor));
    env.Main->close();
    EXPECT_EQ(scripts.Editor(), nullptr);
}

TEST(InformerInMainWindow, ViewerTabsNameBlocksAsTheGameNumbersThem)
{
    const std::string path = std::string(DELVORIN_SHARED_DATA) + "/scumm6-road/tentacle.001";
    if (!QFileInfo::exists(QString::fromStdString(path)))
        GTEST_SKIP() << "scumm6-road/tentacle.001 is missing";
    TMainEnv env;
    const QString file = QString::fromStdString(path);
    ASSERT_TRUE(env.Commands().OpenFile(file));
    ASSERT_TRUE(env.Explorer().GotoBlock(file, 84613, QStringLiteral("SCRP")));
    TBlock *script = env.Explorer().FocusedBlock();
    ASSERT_NE(script, nullptr);
    // The expected number comes from the resource index, looked up for the focused block, so the
    // test holds no number of its own.
    const std::string number =
        ResourceNumberText(ResourceIndexOf(env.System().Files(), path, env.System().Log()).Identify(*script));
    ASSERT_FALSE(number.empty());
    // Both of its views in the text viewer: each tab says which.
    auto *informer = qobject_cast<TfrmInformer *>(env.Main->InformerWindow());
    ASSERT_EQ(informer->ButtonCaptions().size(), 2);
    informer->ViewerButtonClick(0);
    informer->ViewerButtonClick(1);
    TViewerMan &viewers = env.System().Viewers();
    auto *text = dynamic_cast<TfrmBaseViewer *>(viewers.GetViewerWindow(viewers.FindViewer<TfrmTextViewer>()));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->Pages()->count(), 2);
    EXPECT_EQ(text->Pages()->tabText(0).toStdString(), "SCRP " + number + " - decompiled");
    EXPECT_EQ(text->Pages()->tabText(1).toStdString(), "SCRP " + number + " - undumped");
    EXPECT_TRUE(text->Pages()->tabToolTip(0).contains(file));
}

}  // namespace
