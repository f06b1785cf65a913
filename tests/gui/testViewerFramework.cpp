// The viewer registry, the panes of the viewer windows and the binary saver.
#include "viewerTestSupport.h"

#include "formBaseViewer.h"
#include "formPaletteViewer.h"
#include "formTextViewer.h"
#include "frameTextViewer.h"
#include "uBinarySaver.h"
#include "uDecoderMan.h"
#include "uHandlerTable.h"
#include "uStreams.h"
#include "uViewerMan.h"
#include "uViewerTable.h"

#include <Qsci/qsciscintilla.h>

#include <QMenu>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace viewertest;

namespace {

// Drives a viewer registry through fake decoders and made-up blocks, then checks the windows,
// panes, log lines and files that result. This fixture holds what the tests share: the decoder
// context, a log that keeps its lines, and the multiple-blocks setting. Panes builds on it with a
// registry of two viewers, BinarySaver with a saver whose file dialog is answered by the test.
// Blocks enter through ShowBlock, which takes a decoder number, or ShowBlockWith, which takes the
// decoder itself; FileClosed takes a file's panes away again.
class ViewerFramework : public TGuiTest {
protected:

    TDecoderWorld world;
    TKeptLog log;
    // Panes hands the address of this flag to its registry, so a test can change the setting after
    // the registry is made simply by assigning here.
    bool multipleBlocks = true;
};

TEST_F(ViewerFramework, TheProgramsRegistryNumbersItsHandlersAsTheHandlerTable)
{
    TViewerSet set(Environment(log.Log));
    const TViewerMan &man = set.Manager();
    const std::vector<THandlerInfo> &table = HandlerTable();
    // Has to be an ASSERT: the loop below indexes the table with the registry's handler numbers,
    // so a shorter table would be read past its end.
    ASSERT_EQ(man.HandlerCount(), int(table.size()));
    auto block = MakeBlock("SCRP", 0);
    for (int handler = 0; handler < man.HandlerCount(); ++handler) {
        const THandlerInfo &row = table[size_t(handler)];
        EXPECT_EQ(man.GetViewerName(handler).toStdString(), row.ViewerName) << handler;
        EXPECT_EQ(man.GetHandlerKind(handler), row.Kind) << handler;
        EXPECT_EQ(man.IsSaver(handler), row.IsSaver) << handler;
        // The caption comes back as the raw format, with a placeholder such as %s still in it;
        // filling it in is left to the caller.
        EXPECT_EQ(man.GetHandlerCaption(handler, *block).toStdString(), row.CaptionFormat) << handler;
        EXPECT_EQ(man.GetViewerWindow(handler), nullptr) << "windows are made on first use";
    }
    EXPECT_EQ(man.FindViewer<TfrmTextViewer>(), 1);
    EXPECT_EQ(man.FindViewer<TfrmPaletteViewer>(), 7);
    // The lookup goes by the exact registered class. The text viewer derives from TfrmBaseViewer,
    // yet asking for the base finds nothing and gives -1.
    EXPECT_EQ(man.FindViewer<TfrmBaseViewer>(), -1);
    // Viewers and savers share one sequence of numbers, so the list has a gap at 8 and 9, where
    // savers sit.
    EXPECT_EQ(man.ViewerHandlers(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11}))
        << "the font and sound viewers after the savers";
    EXPECT_EQ(man.HandlersOfKind(dkVideo), (std::vector<int>{3, 9})) << "the viewer, then the saver";
    EXPECT_EQ(man.HandlersOfKind(dkSound), (std::vector<int>{11, 12})) << "the sound viewer and saver come last";
    EXPECT_TRUE(man.GetHandlerCaption(99, *block).isEmpty());
    EXPECT_TRUE(man.GetViewerName(99).isEmpty());
    EXPECT_TRUE(man.GetViewerName(8).isEmpty()) << "savers have no viewer name";
    EXPECT_NE(set.FindSaver<TBinarySaver>(), nullptr);
}

TEST_F(ViewerFramework, AHandlerNumberOutsideTheTableShowsNothing)
{
    TViewerSet set(Environment(log.Log));
    TViewerMan &man = set.Manager();
    TFakeTextDecoder decoder(world.Context());
    auto block = MakeBlock("ANIM", 0);
    // Decoder and block are both usable here, so the handler number alone is what stops the call.
    // It must neither make a window nor write to the log.
    man.ShowBlockWith(99, &decoder, *block, "/g/movie.san");
    EXPECT_EQ(man.GetViewerWindow(99), nullptr);
    man.ToggleViewerWindow(99);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(ViewerFramework, HandlersOfAKindComeInRegistrationOrder)
{
    TViewerMan man(Environment(log.Log));
    TBinarySaver first(Environment(log.Log)), second(Environment(log.Log));
    // Each registration takes the next number, whether viewer or saver: text 0, first saver 1,
    // palette 2, second saver 3. Asking for the binary kind therefore gives 1 and 3.
    man.RegisterViewer(ViewerClassOf<TfrmTextViewer>());
    man.RegisterSaver(first);
    man.RegisterViewer(ViewerClassOf<TfrmPaletteViewer>());
    man.RegisterSaver(second);
    std::vector<std::pair<int, int>> calls;
    // The 7 is a decoder number that EnumHandlers passes through unchanged to each call; no
    // decoder registry is set here that could look it up.
    man.EnumHandlers(dkBinary, 7, [&](int handler, int decoder) { calls.emplace_back(handler, decoder); });
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 7}, {3, 7}}));
    EXPECT_EQ(man.HandlersOfKind(dkText), std::vector<int>{0});
    EXPECT_TRUE(man.HandlersOfKind(dkVideo).empty());
}

// The viewer registry shows a block through the decoder registry's numbers.
TEST_F(ViewerFramework, DecoderNumbersAreTheDecoderRegistrysOnes)
{
    TFakeTextDecoder first(world.Context()), second(world.Context());
    second.Lines = {"the second decoder"};
    TDecoderMan decoders;
    const uint8_t scrp = BlockTypes().FindSpec("SCRP")->Index;
    // Both decoders are registered for the same block type, so their order alone tells them apart:
    // first becomes number 0 and second number 1.
    decoders.RegisterDecoder(first, {scrp});
    decoders.RegisterDecoder(second, {scrp});

    TViewerSet set(Environment(log.Log));
    TViewerMan &man = set.Manager();
    auto script = MakeBlock("SCRP", 100);
    // The first 1 is the handler, which is the text viewer in the program's table, and the second
    // 1 is the decoder number. The window gets made even though no decoder can be found for it.
    man.ShowBlock(1, 1, *script, "/g/game.001");
    ASSERT_NE(man.GetViewerWindow(1), nullptr);
    EXPECT_EQ(man.GetViewerWindow(1)->PaneCount(), 0) << "without the decoder registry no decoder: no pane";

    man.SetDecoders(&decoders);
    man.ShowBlock(1, 1, *script, "/g/game.001");
    // The cast relies on handler 1 being the text viewer, which the registry test above checks
    // with FindViewer.
    auto *window = static_cast<TfrmTextViewer *>(man.GetViewerWindow(1));
    ASSERT_NE(window->ActiveFrame(), nullptr);
    EXPECT_EQ(window->ActiveFrame()->Decoder(), &second);
    EXPECT_EQ(window->ActiveFrame()->Editor()->text(), "the second decoder");
}

// The text viewer pane rules, with the registry as the informer drives it.
class Panes : public ViewerFramework {
protected:
    // The registry is made anew for every test, so each starts without windows. Registration order
    // gives text number 0 and palette number 1. The log it writes to lives in the base fixture and
    // so outlives it.
    void SetUp() override
    {
        ViewerFramework::SetUp();
        man = std::make_unique<TViewerMan>(Environment(log.Log, &multipleBlocks));
        text = man->RegisterViewer(ViewerClassOf<TfrmTextViewer>());
        palette = man->RegisterViewer(ViewerClassOf<TfrmPaletteViewer>());
    }
    // Null until the text viewer has been used for the first time; the cast keeps a null pointer
    // null, so tests can compare the result with nullptr.
    TfrmTextViewer *textWindow() const { return static_cast<TfrmTextViewer *>(man->GetViewerWindow(text)); }
    TfrmPaletteViewer *paletteWindow() const
    {
        return static_cast<TfrmPaletteViewer *>(man->GetViewerWindow(palette));
    }
    std::vector<QString> tabCaptions(TfrmBaseViewer *window) const
    {
        std::vector<QString> captions;
        for (int i = 0; i < window->Pages()->count(); ++i)
            captions.push_back(window->Pages()->tabText(i));
        return captions;
    }

    std::unique_ptr<TViewerMan> man;
    int text = -1;
    int palette = -1;
    TFakeTextDecoder textDecoder{world.Context()};
    TFakePaletteDecoder paletteDecoder{world.Context()};
    // The arguments are tag, offset, size and name. Only the second block has a name, which titles
    // and tabs then show in place of its tag. Tests recognise a pane's block by its address, so
    // these objects have to stay in place while panes show them.
    std::unique_ptr<TBlock> first = MakeBlock("SCRP", 1234);
    std::unique_ptr<TBlock> second = MakeBlock(".TXT", 50, 10, "notes.txt");
    std::unique_ptr<TBlock> third = MakeBlock("LSCR", 300);
};

TEST_F(Panes, TheWindowIsMadeOnFirstUseAndCaptionedAfterTheActivePane)
{
    EXPECT_EQ(textWindow(), nullptr);
    man->ShowBlockWith(text, &textDecoder, *first, "/any/where/game.001");
    ASSERT_NE(textWindow(), nullptr);
    EXPECT_TRUE(textWindow()->isVisible());
    // The title drops the folder and gives the offset in decimal, while the tab gives it in
    // hexadecimal: 1234 = 4*256 + 13*16 + 2, hence 0x4D2.
    EXPECT_EQ(textWindow()->windowTitle().toStdString(), "Text Viewer - SCRP in game.001 at 1234");
    EXPECT_EQ(tabCaptions(textWindow()), std::vector<QString>{"SCRP at 0x4D2"});

    man->ShowBlockWith(text, &textDecoder, *second, "/any/where/data.lab");
    EXPECT_EQ(textWindow()->windowTitle().toStdString(), "Text Viewer - notes.txt in data.lab at 50");
    EXPECT_EQ(tabCaptions(textWindow()), (std::vector<QString>{"SCRP at 0x4D2", "notes.txt"}));
}

TEST_F(Panes, TheSameBlockAndDecoderTwiceShowsOnePaneActivatedAgain)
{
    TFakeTextDecoder otherDecoder(world.Context());
    man->ShowBlockWith(text, &textDecoder, *first, "/g/game.001");
    man->ShowBlockWith(text, &textDecoder, *second, "/g/game.001");
    ASSERT_EQ(textWindow()->PaneCount(), 2);
    EXPECT_EQ(textWindow()->ActivePaneNumber(), 1);

    // A pane is identified by its block together with its decoder. This pair matches pane 0, so
    // that pane comes to the front and the count stays at 2.
    man->ShowBlockWith(text, &textDecoder, *first, "/g/game.001");
    EXPECT_EQ(textWindow()->PaneCount(), 2);
    EXPECT_EQ(textWindow()->ActivePaneNumber(), 0);

    // The same block through another decoder is another pane.
    man->ShowBlockWith(text, &otherDecoder, *first, "/g/game.001");
    EXPECT_EQ(textWindow()->PaneCount(), 3);
}

TEST_F(Panes, TabsNameTheDecoderOfABlockShownTwiceAndGiveFileAndOffset)
{
    TFakeTextDecoder decompiler(world.Context());
    decompiler.Name = "Decompiled Script (SCUMM)";
    man->ShowBlockWith(text, &textDecoder, *first, "/g/game.001");
    man->ShowBlockWith(text, &textDecoder, *third, "/g/game.001");
    man->ShowBlockWith(text, &decompiler, *first, "/g/game.001");
    // Opening the second view of a block also renames the tab of its first view, which read plain
    // "SCRP at 0x4D2" until then. LSCR is shown once and gets no suffix.
    EXPECT_EQ(tabCaptions(textWindow()), (std::vector<QString>{"SCRP at 0x4D2 - text", "LSCR at 0x12C",
                                                                "SCRP at 0x4D2 - decompiled"}));
    EXPECT_EQ(textWindow()->Pages()->tabToolTip(1), "File: /g/game.001\nOffset: 300 (0x12C)\nSize: 16 (0x10)");
    // With one view left, the block goes by itself again.
    textWindow()->ClosePane(2);
    EXPECT_EQ(tabCaptions(textWindow()), (std::vector<QString>{"SCRP at 0x4D2", "LSCR at 0x12C"}));
}

TEST_F(Panes, WithoutMultipleBlocksANewBlockReplacesThePanesOfThatViewerOnly)
{
    multipleBlocks = true;
    man->ShowBlockWith(palette, &paletteDecoder, *first, "/g/game.001");
    man->ShowBlockWith(palette, &paletteDecoder, *second, "/g/game.001");
    // Takes effect at once, through the address given to the registry in SetUp. The two palette
    // panes opened before stay, because the rule is applied when a block is shown and only in the
    // window showing it.
    multipleBlocks = false;
    man->ShowBlockWith(text, &textDecoder, *first, "/g/game.001");
    man->ShowBlockWith(text, &textDecoder, *second, "/g/game.001");
    EXPECT_EQ(textWindow()->PaneCount(), 1);
    EXPECT_EQ(textWindow()->GetActivePane()->Block, second.get());
    EXPECT_EQ(paletteWindow()->PaneCount(), 2);
}

TEST_F(Panes, ClosingAFileClosesExactlyItsPanesInEveryViewer)
{
    // Differs from "/games/game.001" only in the case of one letter. File names are compared
    // exactly, so closing this file must leave the pane of the other one open, also on systems
    // whose file names ignore case.
    const QString file = "/games/Game.001";
    man->ShowBlockWith(text, &textDecoder, *first, file);
    man->ShowBlockWith(text, &textDecoder, *second, "/games/game.001");
    man->ShowBlockWith(text, &textDecoder, *third, file);
    man->ShowBlockWith(palette, &paletteDecoder, *first, file);
    man->ShowBlockWith(palette, &paletteDecoder, *second, "/games/other.001");

    // FileClosed accepts both a std::string and a QString; this call and the one further down
    // cover one form each.
    man->FileClosed(file.toStdString());
    ASSERT_EQ(textWindow()->PaneCount(), 1);
    EXPECT_EQ(textWindow()->GetActivePane()->Block, second.get());
    EXPECT_EQ(textWindow()->GetActivePane()->FileName, "/games/game.001");
    EXPECT_EQ(paletteWindow()->PaneCount(), 1);
    EXPECT_EQ(paletteWindow()->GetActivePane()->FileName, "/games/other.001");

    man->FileClosed(QString("/games/other.001"));
    EXPECT_EQ(paletteWindow()->PaneCount(), 0);
    EXPECT_FALSE(paletteWindow()->isVisible()) << "a window without panes hides";
    EXPECT_TRUE(textWindow()->isVisible());
}

TEST_F(Panes, AFrameThatCannotLoadLeavesNoPaneAndLogsWithTheViewerName)
{
    TFakeTextDecoder broken(world.Context());
    broken.Fail = true;
    man->ShowBlockWith(text, &broken, *first, "/g/game.001");
    // The window is made before its frame tries to load, so it exists after the failure, but
    // hidden and without a tab.
    ASSERT_NE(textWindow(), nullptr);
    EXPECT_EQ(textWindow()->PaneCount(), 0);
    EXPECT_EQ(textWindow()->Pages()->count(), 0);
    EXPECT_FALSE(textWindow()->isVisible());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Text Viewer] cannot decode this text"});

    // A decoder of another kind fails to load too, silently.
    man->ShowBlockWith(text, &paletteDecoder, *first, "/g/game.001");
    EXPECT_EQ(textWindow()->PaneCount(), 0);
    // Still just the line from the broken decoder: a decoder of the wrong kind adds none of its
    // own.
    EXPECT_EQ(log.Errors().size(), 1u);

    // With another pane open the window stays, showing that pane.
    man->ShowBlockWith(text, &textDecoder, *second, "/g/game.001");
    man->ShowBlockWith(text, &broken, *first, "/g/game.001");
    EXPECT_EQ(textWindow()->PaneCount(), 1);
    EXPECT_TRUE(textWindow()->isVisible());
    EXPECT_EQ(textWindow()->GetActivePane()->Block, second.get());
}

TEST_F(Panes, PaneNumbersAndFrameNamesAreNeverReused)
{
    man->ShowBlockWith(text, &textDecoder, *first, "/g/game.001");
    man->ShowBlockWith(text, &textDecoder, *second, "/g/game.001");
    // The pointer stays good after the last pane closes, since a window without panes is hidden
    // and not destroyed.
    TfrmTextViewer *window = textWindow();
    EXPECT_EQ(window->Pane(0)->Frame->objectName(), "TfrmeTextViewer0");
    window->ClosePane(0);
    window->ClosePane(1);
    man->ShowBlockWith(text, &textDecoder, *first, "/g/game.001");
    // Panes 0 and 1 are gone, yet the next one is number 2, because the counter never goes back.
    // Pane numbers and tab positions thus drift apart: pane 2 now sits at tab position 0, which is
    // why the page is fetched with widget(0) below.
    EXPECT_EQ(window->PaneNumbers(), std::vector<int>{2});
    EXPECT_EQ(window->Pane(2)->Frame->objectName(), "TfrmeTextViewer2");
    EXPECT_EQ(window->Pages()->widget(0)->findChildren<TfrmeTextViewer *>().size(), 1);
}

TEST_F(Panes, ClosingAPaneActivatesItsRightNeighbourWhenFirstElseItsLeft)
{
    std::unique_ptr<TBlock> fourth = MakeBlock("ENCD", 400);
    for (TBlock *block : {first.get(), second.get(), third.get(), fourth.get()})
        man->ShowBlockWith(text, &textDecoder, *block, "/g/game.001");
    TfrmTextViewer *window = textWindow();

    // Needed because the block shown last, pane 3, is the active one, and the rule is about
    // closing the active pane. Of 0, 1, 2 and 3, closing 2 leaves 0, 1 and 3 with 1 active.
    window->ActivatePane(2);
    window->ClosePane(2);
    EXPECT_EQ(window->ActivePaneNumber(), 1) << "the one to the left";

    // Pane 0 has no left neighbour, so activation moves right to 1. Panes 1 and 3 remain, and the
    // menu's "Close" further down then takes 1 and leaves 3.
    window->ActivatePane(0);
    window->ClosePane(0);
    EXPECT_EQ(window->ActivePaneNumber(), 1) << "the first tab goes: the one to its right";

    window->ClosePane(42);  // unknown: ignored
    EXPECT_EQ(window->PaneCount(), 2);

    // The pop-up menu's "Close" closes the active pane.
    QList<QAction *> items = window->PagesMenu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), "Close");
    items[0]->trigger();
    EXPECT_EQ(window->PaneNumbers(), std::vector<int>{3});
}

TEST_F(Panes, UnknownHandlersDoNothing)
{
    // Two handlers are registered, 0 and 1, so 17 lies above the range and the -1 of the next call
    // below it. As the decoder number, -1 stands for no decoder.
    man->ShowBlock(17, -1, *first, "/g/game.001");
    man->ShowBlock(-1, -1, *first, "/g/game.001");
    EXPECT_EQ(textWindow(), nullptr);
    EXPECT_TRUE(log.Lines.empty());
}

// A window of its own making (the hex viewer's way in): it implements the
// window interface and describes itself to the registry.
class TOwnWindow : public IViewerWindow {
public:
    explicit TOwnWindow(const TViewerEnvironment &) {}
    QWidget *Window() override { return &widget; }
    // The check comes before the entry is added, so a view that fails leaves no pane behind. The
    // exception is meant to leave the window, so that the registry has to deal with it.
    void View(const QString &fileName, TBlock &block, TDecoder *decoder) override
    {
        if (block.Offset < 0)
            throw EViewerError("no such place");
        viewed.push_back({fileName, &block, decoder});
    }
    int PaneCount() const override { return int(viewed.size()); }
    // Drops the entries whose file name is exactly the one given. The registry calls this through
    // the interface when a file is closed.
    void CloseFilePanes(const QString &fileName) override
    {
        std::erase_if(viewed, [&](const TViewed &v) { return v.FileName == fileName; });
    }
    void CloseAllPanes() override { viewed.clear(); }

    // This and the next two functions are static, so the registry can give name, kind and caption
    // before any window of this class has been made.
    static QString ViewerName() { return "Hex Viewer"; }
    static int KindNumber() { return dkHex; }
    static QString ButtonCaptionFormat() { return "View %s as hex"; }

    struct TViewed {
        QString FileName;
        TBlock *Block;
        TDecoder *Decoder;
    };
    // Doubles as the list of panes: its size is the pane count, and closing panes means erasing
    // entries. Block and decoder are borrowed pointers that the window never deletes.
    std::vector<TViewed> viewed;
    // Held by value, so the pointer returned by Window() is good for as long as this object lives
    // and must not be deleted by whoever receives it.
    QWidget widget;
};

TEST_F(ViewerFramework, AWindowNotDerivedFromTheBaseJoinsThroughTheInterface)
{
    TViewerMan man(Environment(log.Log));
    const int hex = man.RegisterViewer(ViewerClassOf<TOwnWindow>());
    EXPECT_EQ(man.FindViewer<TOwnWindow>(), hex);
    EXPECT_EQ(man.GetViewerName(hex), "Hex Viewer");
    auto block = MakeBlock("LECF", 8);
    EXPECT_EQ(man.GetHandlerCaption(hex, *block), "View %s as hex");

    man.ShowBlock(hex, -1, *block, "/g/game.001");
    auto *window = dynamic_cast<TOwnWindow *>(man.GetViewerWindow(hex));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->PaneCount(), 1);
    EXPECT_EQ(window->viewed[0].Decoder, nullptr);

    man.FileClosed(QString("/g/game.001"));
    EXPECT_EQ(window->PaneCount(), 0);

    // A failure that escapes a window is logged by the registry.
    block->Offset = -1;
    // View throws for the negative offset. ShowBlock must catch this itself, otherwise the
    // exception would end the test here; the logged text is the exception's message followed by
    // the registry's own remark.
    man.ShowBlock(hex, -1, *block, "/g/game.001");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"no such place (THIS SHOULD REALLY NOT BE HANDLED BY ME "
                                                     "(I'M VIEWERMAN) Tell Orvin about it!)"});
}

// ---- binary saver -----------------------------------------------------------

class TFakeBinaryDecoder : public TBinaryDecoder {
public:
    using TBinaryDecoder::TBinaryDecoder;
    std::string GetDisplayName(TBlock &) override { return "Decompressed ZLib file"; }
    // Writes all the bytes before it fails, so a failing run has already produced output. That is
    // what lets a test see whether partial data reaches the target file.
    void Decode(const std::string &, TBlock &, TStream &target) override
    {
        target.Write(Bytes.data(), int32_t(Bytes.size()));
        if (FailAfterWriting)
            throw EDecoderError("the data ends early");
    }
    std::string GetFileExtension(const std::string &, TBlock &) override { return Extension; }
    // Includes a 0 and a 255, so output handled as a zero-terminated string would come out short:
    // three bytes instead of five.
    std::vector<uint8_t> Bytes{1, 2, 3, 0, 255};
    std::string Extension;
    bool FailAfterWriting = false;
};

// Binary mode keeps line endings from being translated on platforms that do so. A file that cannot
// be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> readAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BinarySaver : public ViewerFramework {
protected:
    // The scratch folder is the same for every test and run, so a target left by an earlier one is
    // removed first; otherwise the checks that no file exists would fail. Removing a file that is
    // not there is no error.
    void SetUp() override
    {
        ViewerFramework::SetUp();
        std::filesystem::create_directories(folder);
        std::filesystem::remove(target);
        // Stands in for the file dialog: it records what was asked and returns the answer. It
        // captures this and reads answer at the time of the call, so a test may change the answer
        // after SetUp.
        saver.SetFileNameDialog([this](const QString &title, const QString &offered, const QString &filter) {
            asked.push_back({title, offered, filter});
            return answer;
        });
        handler = man.RegisterSaver(saver);
    }

    struct TAsked {
        QString Title, Offered, Filter;
    };
    // The order of these members matters, as they are initialised from top to bottom: target is
    // built from folder, and answer from target.
    std::filesystem::path folder = std::filesystem::path(DELVORIN_TEST_SCRATCH) / "saver";
    std::filesystem::path target = folder / "out.bin";
    QString answer = QString::fromStdString(target.string());
    std::vector<TAsked> asked;
    std::vector<QString> reports;
    // Declared before the registry it is registered with, so it is destroyed after it. The reports
    // list is given to the saver's environment and not to the registry's.
    TBinarySaver saver{Environment(log.Log, nullptr, &reports)};
    TViewerMan man{Environment(log.Log)};
    int handler = -1;
    TFakeBinaryDecoder decoder{world.Context()};
};

TEST_F(BinarySaver, WritesWhatTheDecoderMakesToTheChosenFile)
{
    auto block = MakeBlock(".TGA", 64, 100, "face.tga");
    man.ShowBlockWith(handler, &decoder, *block, "/g/data.lab");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Title, "Save Decompressed ZLib file as...");
    EXPECT_EQ(asked[0].Offered, "face.tga");
    EXPECT_EQ(readAll(target), decoder.Bytes);
    EXPECT_FALSE(saver.HasError());
    // The size reported is the number of bytes the decoder wrote, 5, and not the block's size of
    // 100.
    EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("Saved %1: 5 bytes").arg(QString::fromStdString(target.string()))});
}

// A block without a name is offered as its tag and hexadecimal offset, 64 becoming 0x40, with
// ".bin" when the decoder gives no extension. A block's own name has backslash, slash and colon
// replaced by underscores, so it cannot point into another folder. An extension the name already
// has is not added twice.
TEST_F(BinarySaver, OffersTheBlocksNameWithTheExtensionOfWhatIsWritten)
{
    const struct {
        std::string Tag, Name, Extension, Offered;
    } cases[] = {
        {"BOXD", "", "", "BOXD_0x40.bin"},
        {"ANIM", "", ".png", "ANIM_0x40.png"},
        {".TGA", "dir\\sub/a:b.tga", "", "dir_sub_a_b.tga"},
        {".TGA", "face.tga", ".tga", "face.tga"},
    };
    for (const auto &c : cases) {
        // Without this the requests would pile up over the cases, and both the count and asked[0]
        // would be about an earlier one.
        asked.clear();
        decoder.Extension = c.Extension;
        auto block = MakeBlock(c.Tag, 64, 8, c.Name);
        man.ShowBlockWith(handler, &decoder, *block, "/g/data.lab");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Offered.toStdString(), c.Offered) << c.Name;
    }
}

TEST_F(BinarySaver, CancellingWritesNothing)
{
    // An empty file name is how the dialog tells that it was cancelled.
    answer.clear();
    auto block = MakeBlock(".TGA", 64);
    man.ShowBlockWith(handler, &decoder, *block, "/g/data.lab");
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(BinarySaver, ADecoderFailureIsLoggedAndLeavesTheTargetAsItWas)
{
    auto block = MakeBlock(".TGA", 64);
    decoder.FailAfterWriting = true;
    man.ShowBlockWith(handler, &decoder, *block, "/g/data.lab");
    EXPECT_FALSE(std::filesystem::exists(target)) << "no partly written file";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"the data ends early"});
    EXPECT_TRUE(saver.HasError());

    {
        // The temporary stream is closed at the end of this statement, so "old" is in the file
        // before the saver runs again. The second run then shows that a failure also keeps
        // existing content.
        std::ofstream(target, std::ios::binary) << "old";
    }
    man.ShowBlockWith(handler, &decoder, *block, "/g/data.lab");
    EXPECT_EQ(readAll(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // Nothing but the old file is left in the folder (no temporary files).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(BinarySaver, ADecoderOfAnotherKindIsLoggedAsTheCallersError)
{
    TFakeTextDecoder text(world.Context());
    auto block = MakeBlock(".TGA", 64);
    man.ShowBlockWith(handler, &text, *block, "/g/data.lab");
    // The decoder's kind is checked before a file name is asked for, so the user sees no dialog
    // for a save that cannot work.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
