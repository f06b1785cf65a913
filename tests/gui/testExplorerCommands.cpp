// Jumping to an offset, the file dump, the hex viewer command, the caption
// and the pages of several files.
#include "explorerTestSupport.h"

#include "fixtureBuilders.h"
#include "formExplorer.h"
#include "scratchFolder.h"
#include "uFileNameRules.h"
#include "uFormat.h"

#include <QFile>
#include <QSignalSpy>

#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps line-end translation from changing the bytes. A file that can't be opened
// gives an empty vector.
std::vector<uint8_t> readRawFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a block lies, found by the analyser's own search.
TBlock findBlock(TExplorerEnv &env, const std::string &file, const std::string &tag)
{
    // A failed search marks the test as failed but does not stop it; the caller then goes on with
    // a block that was not filled in.
    TBlock found;
    EXPECT_TRUE(env.Analyzer.FindBlock(tag, file, nullptr, 0, found, true)) << tag;
    return found;
}

// A bundle whose entry holds a SMUSH animation: the entry and the ANIM
// inside start at the same offset.
std::string writeBundleWithAnimation(const fixtures::ScratchFolder &scratch)
{
    const std::string path = scratch.File("movies.lab");
    // The first entry is an animation and the second plain text. The ending .snm is what gives the
    // entry its own tag, .SNM, next to the ANIM it holds.
    fixtures::WriteFile(path, fixtures::LongNameBundle({{"intro.snm", fixtures::SmushAnimation()},
                                                       {"notes.txt", fixtures::Text("hello")}},
                                                      false));
    return path;
}

// Adds nothing to the base; each test builds its own explorer, so no open file or focus carries
// over.
class ExplorerCommandsTest : public ExplorerGuiTest {};

TEST_F(ExplorerCommandsTest, GotoExpandsEveryAncestorAndFocusesTheInnermostBlock)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    const TBlock rmhd = findBlock(env, path, "RMHD");
    // Attached before the jump, or its signals would be missed.
    QSignalSpy focused(&env.Explorer, &TframeExplorer::BlockFocused);

    // An offset inside the room header: LECF, LFLF and ROOM open on the way.
    ASSERT_TRUE(env.Explorer.GotoBlock(QString::fromStdString(path), rmhd.Offset + 3, QString()));
    TBlock *block = env.Explorer.FocusedBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Spec->Tag, "RMHD");
    // The focus is on the block's start, not on the offset that was asked for, which is 3 bytes
    // further on.
    EXPECT_EQ(block->Offset, rmhd.Offset);
    QTreeView *tree = env.Tree();
    // The walk begins at the parent, since the focused block itself need not be open, and ends at
    // the invalid index above the top row.
    for (QModelIndex up = tree->currentIndex().parent(); up.isValid(); up = up.parent())
        EXPECT_TRUE(tree->isExpanded(up)) << up.data().toString().toStdString();
    EXPECT_TRUE(tree->visualRect(tree->currentIndex()).isValid());
    ASSERT_FALSE(focused.isEmpty());
    // Only the last signal counts, so the jump may report other blocks before it settles.
    EXPECT_EQ(focused.last().at(0).toString(), QString::fromStdString(path));
    EXPECT_FALSE(env.Status.Busy);
}

TEST_F(ExplorerCommandsTest, GotoStopsAtTheOutermostBlockWithTheTag)
{
    fixtures::ScratchFolder scratch;
    const std::string path = writeBundleWithAnimation(scratch);
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    const TBlock anim = findBlock(env, path, "ANIM");
    // The entry must not start at 0, where the bundle itself starts, or the offset would fit three
    // blocks instead of two.
    ASSERT_GT(anim.Offset, 0);

    struct TCase {
        const char *Tag;
        const char *Expected;
    };
    // No tag or the entry's own: the entry; the tag of what it holds: that.
    for (const TCase &c : {TCase{"", ".SNM"}, TCase{".SNM", ".SNM"}, TCase{"ANIM", "ANIM"}}) {
        // The offset is the same in every round, so the tag alone decides between the entry and
        // the ANIM inside it.
        ASSERT_TRUE(env.Explorer.GotoBlock(QString(), anim.Offset, c.Tag)) << c.Tag;
        EXPECT_EQ(env.Explorer.FocusedBlock()->Spec->Tag, c.Expected) << c.Tag;
        EXPECT_EQ(env.Explorer.FocusedBlock()->Offset, anim.Offset) << c.Tag;
    }
}

TEST_F(ExplorerCommandsTest, GotoAGapOrAnUnknownOffsetKeepsTheFocus)
{
    fixtures::ScratchFolder scratch;
    const std::string path = writeBundleWithAnimation(scratch);
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    const TBlock anim = findBlock(env, path, "ANIM");
    ASSERT_TRUE(env.Explorer.GotoBlock(QString(), anim.Offset, "ANIM"));
    // The same pointer afterwards shows that the focus never moved, not just that an equal block
    // was found again.
    TBlock *before = env.Explorer.FocusedBlock();

    // The bundle's header lies inside the bundle but in none of its entries.
    EXPECT_FALSE(env.Explorer.GotoBlock(QString(), 4, QString()));
    EXPECT_EQ(env.Explorer.FocusedBlock(), before);
    const auto size = static_cast<int>(std::filesystem::file_size(path));
    // 100 bytes past the end of the file no block can match, not even the bundle.
    EXPECT_FALSE(env.Explorer.GotoBlock(QString(), size + 100, QString()));
    // Offset 0 is valid in the open bundle, so this jump must be refused for the name of the file.
    EXPECT_FALSE(env.Explorer.GotoBlock(QString::fromStdString(scratch.File("not-open.lab")), 0, QString()));
    EXPECT_EQ(env.Explorer.FocusedBlock(), before);
    // Jumps that fail have to take back the busy status as well.
    EXPECT_FALSE(env.Status.Busy);
}

TEST_F(ExplorerCommandsTest, FileDumpWritesTheDecodedBytesOfTheFocusedBlock)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    EXPECT_FALSE(env.Explorer.IsActionEnabled(ActionID::ToolsFileDump)) << "no focused block yet";

    const TBlock rmim = findBlock(env, path, "RMIM");
    ASSERT_TRUE(env.Explorer.GotoBlock(QString(), rmim.Offset, "RMIM"));
    ASSERT_TRUE(env.Explorer.IsActionEnabled(ActionID::ToolsFileDump));

    fixtures::ScratchFolder scratch;
    const std::string destination = scratch.File("room image.dvb");
    QString offered;
    // The hook stands in for the file dialog: it notes the suggested name and answers with a path
    // in the scratch folder.
    env.Explorer.SetDumpFileNameDialog([&](const QString &name) {
        offered = name;
        return QString::fromStdString(destination);
    });
    env.Explorer.ExecuteAction(ActionID::ToolsFileDump);
    // The suggestion is made of the tag, the offset in hexadecimal and the ending: a block at
    // offset 906 would give RMIM_0x38a.dvb.
    EXPECT_EQ(offered, QString::fromStdString("RMIM_" + Format("0x%x", {rmim.Offset}) + ".dvb"));

    // The file on disk is XORed with 0x69; the dump holds the plain bytes,
    // header included, nothing added.
    const std::vector<uint8_t> raw = readRawFile(path);
    // Offset and size count bytes of the file on disk, and the size includes the block's header,
    // so they cut the expected bytes straight out of the raw file.
    std::vector<uint8_t> expected(raw.begin() + rmim.Offset, raw.begin() + rmim.Offset + rmim.Size);
    for (uint8_t &byte : expected)
        byte ^= 0x69;
    const std::vector<uint8_t> dumped = readRawFile(destination);
    EXPECT_EQ(dumped.size(), expected.size());
    EXPECT_TRUE(dumped == expected);
    EXPECT_EQ(std::string(dumped.begin(), dumped.begin() + 4), "RMIM");

    // Cancelling the dialog writes nothing.
    const std::string cancelled = scratch.File("cancelled.dvb");
    // An empty name is how the dialog says that it was cancelled.
    env.Explorer.SetDumpFileNameDialog([](const QString &) { return QString(); });
    env.Explorer.ExecuteAction(ActionID::ToolsFileDump);
    EXPECT_FALSE(std::filesystem::exists(cancelled));
}

TEST_F(ExplorerCommandsTest, DumpFileNamesFollowTheBlock)
{
    const TBlockTypeRegistry &types = BlockTypes();
    struct TCase {
        const char *Tag;
        std::string Name;
        std::string Expected;
    };
    // Without a name the tag is used, less its leading dot or trailing space, followed by the
    // offset. With a name that name is used alone, without offset or .dvb, and each character a
    // file name can't hold, control characters included, becomes one "_".
    const TCase cases[] = {
        {"LFLF", "", "LFLF_0x0.dvb"},
        {".BM", "", "BM_0x0.dvb"},
        {"SOU ", "", "SOU_0x0.dvb"},
        {".LUA", "c:intro.lua", "c_intro.lua"},
        {".???", "a*b?c<d>e|f\"g/h\\i", "a_b_c_d_e_f_g_h_i"},
        {".???", std::string("tab\there\x01"), "tab_here_"},
    };
    for (const TCase &c : cases) {
        // A new block for every case, whose offset stays 0; hence the 0x0 in the expected names.
        TBlock block;
        block.Spec = types.FindSpec(c.Tag);
        block.Name = c.Name;
        EXPECT_EQ(DumpFileName(block), c.Expected) << c.Tag << " " << c.Name;
    }
    EXPECT_EQ(TframeExplorer::DumpFileFilter(), "Delvorin Dumped File (*.dvb);;All Files (*.*)");
}

TEST_F(ExplorerCommandsTest, HexViewerCommandWaitsForItsViewer)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    ASSERT_TRUE(env.Explorer.GotoBlock(QString(), 0, "LECF"));
    // A block is focused already, so the missing hook is the one thing that keeps the command
    // disabled.
    EXPECT_FALSE(env.Explorer.IsActionEnabled(ActionID::ToolsHexViewer)) << "no hex viewer yet";

    QString shownFile;
    TBlock *shownBlock = nullptr;
    env.Explorer.SetHexViewerHook([&](const QString &file, TBlock *block) {
        shownFile = file;
        shownBlock = block;
    });
    ASSERT_TRUE(env.Explorer.IsActionEnabled(ActionID::ToolsHexViewer));
    env.Explorer.ExecuteAction(ActionID::ToolsHexViewer);
    EXPECT_EQ(shownFile, QString::fromStdString(path));
    // The hook gets the focused block itself, not a copy of it.
    EXPECT_EQ(shownBlock, env.Explorer.FocusedBlock());
    EXPECT_FALSE(env.Explorer.BringToFrontAfterAction(ActionID::ToolsHexViewer)) << "the viewer comes to the front";
    EXPECT_FALSE(env.Explorer.IsActionEnabled(ActionID::EditCopy));
}

TEST_F(ExplorerCommandsTest, WindowCaptionAndVisibilityFollowTheFiles)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    // The window is built by hand because its caption and visibility are tested, not just the
    // frame inside it. It uses the objects declared above it, so they must come first and be
    // destroyed last.
    TSCUMMFileHandler files;
    TLogger log;
    TRecordingStatus status;
    TAnalyzer analyzer(files, log);
    TformExplorer window(analyzer, files, status, log);
    TframeExplorer &explorer = *window.Explorer();
    EXPECT_EQ(window.windowTitle(), "Explorer");

    // The file handler has to have the file open before the explorer is told to show it.
    ASSERT_TRUE(files.OpenFile(path));
    explorer.AddFile(QString::fromStdString(path));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QString::fromStdString("Explorer - " + path));
    // The caption changes at once, without waiting for another file to be shown.
    explorer.SetFullPathInCaption(false);
    EXPECT_EQ(window.windowTitle(), "Explorer - tentacle.001");

    ASSERT_TRUE(explorer.GotoBlock(QString(), 0, "LECF"));
    EXPECT_TRUE(window.IsActionEnabled(ActionID::ToolsFileDump));
    // With the last file gone the window hides, and the focus goes with the file, which disables
    // the dump.
    explorer.RemoveFile(QString::fromStdString(path));
    EXPECT_EQ(window.windowTitle(), "Explorer");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.IsActionEnabled(ActionID::ToolsFileDump));
}

TEST_F(ExplorerCommandsTest, PagesOfSeveralFiles)
{
    REQUIRE_SHARED_FILE(first, "scumm6-road/tentacle.001");
    REQUIRE_SHARED_FILE(second, "scumm6-road/scummc6.001");
    REQUIRE_SHARED_FILE(third, "grim/grim-patch.lab");
    TExplorerEnv env;
    for (const std::string &path : {first, second, third})
        ASSERT_TRUE(env.Open(path));
    // Adding a file shown already only activates its page.
    env.Explorer.AddFile(QString::fromStdString(second));
    EXPECT_EQ(env.Explorer.FileCount(), 3);
    EXPECT_EQ(env.Explorer.CurrentFileName(), QString::fromStdString(second));
    ASSERT_TRUE(env.Explorer.GotoBlock(QString(), 0, "LECF"));
    // Only the second file has a focused block; the third was never given one, so switching to it
    // has to report null.
    TBlock *secondFocus = env.Explorer.FocusedBlock();

    // Switching pages reports that page's focused block, or none.
    QSignalSpy focused(&env.Explorer, &TframeExplorer::BlockFocused);
    env.Explorer.ShowFile(QString::fromStdString(third));
    ASSERT_FALSE(focused.isEmpty());
    EXPECT_EQ(focused.last().at(0).toString(), QString::fromStdString(third));
    EXPECT_EQ(focused.last().at(1).value<TBlock *>(), nullptr);
    env.Explorer.ShowFile(QString::fromStdString(second));
    EXPECT_EQ(focused.last().at(1).value<TBlock *>(), secondFocus);
    // Switching pages moves the analyser along, so that later searches go to the file on show.
    EXPECT_EQ(env.Analyzer.CurrentFileName(), second) << "the visible file is the analyser's current one";

    // A middle page goes: its left neighbour becomes active.
    env.Explorer.RemoveFile(QString::fromStdString(second));
    EXPECT_EQ(env.Explorer.CurrentFileName(), QString::fromStdString(first));
    // The first page goes: its right neighbour becomes active.
    env.Explorer.RemoveFile(QString::fromStdString(first));
    EXPECT_EQ(env.Explorer.CurrentFileName(), QString::fromStdString(third));
    EXPECT_FALSE(env.Explorer.HasFile(QString::fromStdString(first)));
    // The file is gone already; the one remaining page must stay.
    env.Explorer.RemoveFile(QString::fromStdString(first));  // ignored
    EXPECT_EQ(env.Explorer.FileCount(), 1);
}

TEST_F(ExplorerCommandsTest, UpdateBracketReportsOnceAtTheEnd)
{
    REQUIRE_SHARED_FILE(first, "scumm6-road/tentacle.001");
    REQUIRE_SHARED_FILE(second, "grim/grim-patch.lab");
    TExplorerEnv env;
    QSignalSpy updated(&env.Explorer, &TframeExplorer::WindowUpdated);
    // The bracket opens before any file does, so neither of the two may be reported alone.
    env.Explorer.BeginUpdate();
    ASSERT_TRUE(env.Open(first));
    ASSERT_TRUE(env.Open(second));
    EXPECT_EQ(updated.count(), 0);
    env.Explorer.EndUpdate();
    EXPECT_EQ(updated.count(), 1);
    // The signal is held back, not the work: the file opened last is current as usual.
    EXPECT_EQ(env.Explorer.CurrentFileName(), QString::fromStdString(second));
}

TEST_F(ExplorerCommandsTest, DamagedFileStaysUsable)
{
    // A chunk whose contents claim children that run past the file's end.
    fixtures::ScratchFolder scratch;
    const std::string path = scratch.File("damaged.001");
    fixtures::Bytes bytes = fixtures::Chunk("LECF", fixtures::Chunk("LFLF", fixtures::Chunk("ROOM", {})));
    // The sizes were written for the whole chunks, so after the cut the outer ones claim three
    // bytes more than the file holds.
    bytes.resize(bytes.size() - 3);
    fixtures::WriteFile(path, bytes);
    TExplorerEnv env;
    ASSERT_TRUE(env.Open(path));
    const QModelIndex room = ExpandPath(env.Tree(), {"LECF", "LFLF"});
    ASSERT_TRUE(room.isValid());
    // Reading the damaged part must not leave the explorer busy.
    EXPECT_FALSE(env.Status.Busy);
    EXPECT_TRUE(env.Explorer.GotoBlock(QString(), 0, "LECF"));
}

}  // namespace
