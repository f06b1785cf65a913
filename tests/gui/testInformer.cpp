// The informer object and window: the General rows, the viewer buttons, the
// script rows, following the explorer, and the script file's first copy.
#include "informerTestSupport.h"  // first, see there
#include "fixtureBuilders.h"
#include "uBlockTypes.h"
#include "uDecoder.h"
#include "uDecoderMan.h"
#include "uErrors.h"
#include "uHandlerTable.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

using namespace fixtures;

// LECF holding a room header (offset 8, 14 bytes), a 300-byte TRNS (offset
// 22) and a CYCL (offset 322).
Bytes SmallResourceFile()
{
    // A chunk's size counts its own 8-byte tag and size header: the RMHD takes 8 + 6 = 14 bytes,
    // the TRNS 8 + 292 = 300 and the CYCL 8 + 1 = 9. Changing a payload shifts the offsets and
    // sizes that the tests below expect.
    return Chunk("LECF", Concat({Chunk("RMHD", Concat({U16LE(320), U16LE(200), U16LE(3)})),
                                 Chunk("TRNS", Filled(292, 7)), Chunk("CYCL", Filled(1, 0))}));
}

// OFFSET counts from the start of the block, so OFFSET 8 steps over the header to the payload. In
// TRNS the byte there is 7; OFFSET BlockSize then moves to 300, one past the last byte at 299, so
// the run stops before "Never". CYCL has no entry, and the tests that expect no rows depend on
// that.
constexpr const char *SmallScript = R"(// rows for the small file
RMHD { OFFSET 8; WORD "Width"; WORD "Height"; }
TRNS
{
  OFFSET 8;
  BYTE "First";
  OFFSET BlockSize;
  BYTE "Never";
}
)";

// Opens the small file in a fresh environment for each test. A test moves the explorer with
// focus() and then reads the informer window, which has already followed when the call returns.
class InformerTest : public ExplorerGuiTest {
protected:
    void SetUp() override
    {
        ExplorerGuiTest::SetUp();
        // Built here rather than where the member is declared, so that the base class's set-up has
        // run first.
        env = std::make_unique<TInformerEnv>(std::string(SmallScript));
        file = env->Scratch.File("small.001");
        WriteFile(file, SmallResourceFile());
        // A fatal failure in SetUp keeps the test body from running, so every test can take the
        // file as open.
        ASSERT_TRUE(env->Env.Open(file));
    }
    TfrmInformer &window() { return *env->Window; }
    // The offset is that of the block's header within the file. Callers assert the result, because
    // after a failed move the checks that follow would read some other block.
    bool focus(int offset, const char *tag)
    {
        return env->Env.Explorer.GotoBlock(QString::fromStdString(file), offset, QString::fromLatin1(tag));
    }

    std::unique_ptr<TInformerEnv> env;
    std::string file;
};

TEST_F(InformerTest, NoBlockShowsNotAvailableEverywhere)
{
    // The window is called directly, past the explorer and the informer object. A file name
    // without a block must still count as nothing to show.
    window().DisplayBlock(file, nullptr);
    for (const QString &text : {window().TypeText(), window().OffsetText(), window().SizeText(),
                                window().DescriptionText()})
        EXPECT_EQ(text, "n/a");
    EXPECT_TRUE(window().ButtonCaptions().isEmpty());
    EXPECT_EQ(window().Inspector()->RowCount(), 0);
    const QImage icon = window().Icon()->pixmap().toImage();
    // Fatal, because the pixel read next lies inside the image only if it has the full size.
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // With no block the icon is plain button face; the middle pixel stands for the whole picture.
    EXPECT_EQ(icon.pixelColor(16, 16), window().palette().color(QPalette::Button));
}

TEST_F(InformerTest, GeneralRowsAndScriptRowsOfTheFocusedBlock)
{
    ASSERT_TRUE(focus(8, "RMHD"));
    // The window and the informer object are checked separately: the object must hold the
    // explorer's own block pointer, not a copy.
    EXPECT_EQ(env->Informer->Block(), env->Env.Explorer.FocusedBlock());
    EXPECT_EQ(env->Informer->FileName(), file);
    EXPECT_EQ(window().TypeText(), "RMHD");
    EXPECT_EQ(window().OffsetText(), "8 (0x00000008)");
    EXPECT_EQ(window().SizeText(), "14 (0x0000000E)");
    EXPECT_EQ(window().DescriptionText(), "Room Header");
    // The first two little-endian words of the payload. The third word, 3, has no row in the
    // script and so must not appear.
    EXPECT_EQ(InspectorRows(window()), QStringList({"Width=320", "Height=200"}));
    // The inspector is as tall as its rows, at 16 pixels each, so two rows make 32.
    EXPECT_EQ(window().Inspector()->height(), 2 * 16);
    // The type's icon is drawn over the button-face background.
    const QImage icon = window().Icon()->pixmap().toImage();
    const QColor face = window().palette().color(QPalette::Button);
    // One pixel that differs from the background is enough, and both loops stop at the first one
    // found. The picture itself is not compared, so another icon would pass as well.
    bool drawn = false;
    for (int y = 0; y < icon.height() && !drawn; ++y)
        for (int x = 0; x < icon.width() && !drawn; ++x)
            drawn = icon.pixelColor(x, y) != face;
    EXPECT_TRUE(drawn);
}

TEST_F(InformerTest, ValuesStandOnTheLinesOfTheirCaptions)
{
    const QList<QLabel *> labels = window().findChildren<QLabel *>();
    auto byText = [&](const QString &text) -> QLabel * {
        for (QLabel *label : labels)
            if (label->text() == text)
                return label;
        return nullptr;
    };
    auto byName = [&](const QString &name) { return window().findChild<QLabel *>(name); };
    const std::pair<const char *, const char *> rows[] = {
        {"Type:", "lbType"}, {"Offset:", "lbOffset"}, {"Size:", "lbSize"}, {"Description:", "lbDescription"}};
    int expectedTop = 24 - 17;  // the first row, counted from the panel's title
    for (const auto &[caption, name] : rows) {
        QLabel *captionLabel = byText(QString::fromLatin1(caption));
        QLabel *value = byName(QString::fromLatin1(name));
        ASSERT_TRUE(captionLabel && value) << caption;
        // Same top, height and alignment: the texts are drawn at the same height.
        EXPECT_EQ(captionLabel->geometry().top(), expectedTop) << caption;
        EXPECT_EQ(value->geometry().top(), expectedTop) << caption;
        EXPECT_EQ(captionLabel->height(), value->height()) << caption;
        EXPECT_EQ(captionLabel->alignment(), value->alignment()) << caption;
        EXPECT_EQ(captionLabel->x(), 8) << caption;
        // The captions are never cut, nor touch their values.
        const int textWidth = captionLabel->fontMetrics().horizontalAdvance(captionLabel->text());
        EXPECT_GE(captionLabel->width(), textWidth) << caption;
        EXPECT_GE(value->x(), 80) << caption;
        EXPECT_GE(value->x(), captionLabel->x() + textWidth + 4) << caption;
        expectedTop += 16;
    }
    // One column: every value starts at the same place.
    const std::vector<std::pair<QLabel *, QLabel *>> general = window().GeneralRows();
    ASSERT_EQ(general.size(), 4u);
    for (const auto &[caption, value] : general)
        EXPECT_EQ(value->x(), general.front().second->x()) << caption->text().toStdString();
    EXPECT_EQ(byName(QStringLiteral("lbDescription"))->height(), 33);
}

TEST_F(InformerTest, SizesAreWrittenWithUpperCaseHexadecimalDigits)
{
    // 300 is 0x12C, so its last digit is a letter and shows the case. The offset 22 is 0x16, which
    // has no letter and only checks the padding to eight digits.
    ASSERT_TRUE(focus(22, "TRNS"));
    EXPECT_EQ(window().SizeText(), "300 (0x0000012C)");
    EXPECT_EQ(window().OffsetText(), "22 (0x00000016)");
}

TEST_F(InformerTest, ScriptFaultKeepsTheEarlierRowsAndLogsOneError)
{
    ASSERT_TRUE(focus(22, "TRNS"));
    // The row made before the fault stays in the inspector; a fault ends the run but does not undo
    // it.
    EXPECT_EQ(InspectorRows(window()), QStringList({"First=7"}));
    // Exactly one: focusing the block must run its script a single time, or the same fault would
    // be logged again.
    ASSERT_EQ(env->Env.Errors.size(), 1u);
    EXPECT_EQ(env->Env.Errors[0], "[Specification Script] offset 300 out of range");
}

TEST_F(InformerTest, BlockWithoutDecoderOrScriptShowsOnlyTheGeneralRows)
{
    env->UseProgramDecoders();
    ASSERT_TRUE(focus(322, "CYCL"));
    EXPECT_EQ(window().TypeText(), "CYCL");
    // The header's 8 bytes plus one byte of payload.
    EXPECT_EQ(window().SizeText(), "9 (0x00000009)");
    EXPECT_TRUE(window().ButtonCaptions().isEmpty());
    EXPECT_EQ(window().Inspector()->RowCount(), 0);
    // A block type that the script doesn't mention is an ordinary case, not a fault, so nothing is
    // logged.
    EXPECT_TRUE(env->Env.Errors.empty());
}

TEST_F(InformerTest, EveryBlockRebuildsButtonsAndRows)
{
    ASSERT_TRUE(focus(8, "RMHD"));
    ASSERT_EQ(window().Inspector()->RowCount(), 2);
    ASSERT_TRUE(focus(322, "CYCL"));
    EXPECT_EQ(window().Inspector()->RowCount(), 0);
    // Coming back to the first block must give 2 rows again. Rows left over from the earlier visit
    // would add up to 4.
    ASSERT_TRUE(focus(8, "RMHD"));
    EXPECT_EQ(window().Inspector()->RowCount(), 2);
}

// A text decoder that answers can-decode as it is told.
class TTestTextDecoder : public TTextDecoder {
public:
    TTestTextDecoder(const TDecoderContext &context, bool canDecode, std::string name)
        : TTextDecoder(context), canDecode_(canDecode), name_(std::move(name))
    {
    }
    // The file name and the block are ignored, so a test alone decides whether the window offers
    // this decoder.
    bool CanDecode(const std::string &, TBlock &) override { return canDecode_; }
    // The window puts "View " before this name to make the button's caption.
    std::string GetDisplayName(TBlock &) override { return name_; }

private:
    bool canDecode_;
    std::string name_;
};

TEST_F(InformerTest, ButtonsComeFromDecodersThatCanDecodeAndShowTheirBlock)
{
    const TDecoderContext context{env->Env.Files, env->Env.Analyzer, env->Env.Log};
    // Both decoders are registered for the same block type and differ in their answer, so a
    // missing button can only come from CanDecode.
    TTestTextDecoder refuses(context, false, "Refused"), accepts(context, true, "Header Text");
    TDecoderMan decoders;
    // Decoders are registered under the index of a block type in the specification table, not
    // under its tag.
    const uint8_t type = BlockTypes().FindSpec("RMHD")->Index;
    decoders.RegisterDecoder(refuses, {type});
    // The number returned identifies the decoder from here on; the request made by the button must
    // carry it.
    const int acceptsNumber = decoders.RegisterDecoder(accepts, {type});
    // Set before the block is focused, so the buttons built for that block already come from this
    // manager.
    window().SetDecoders(&decoders);
    ASSERT_TRUE(focus(8, "RMHD"));

    EXPECT_EQ(window().ButtonCaptions(), QStringList({"View Header Text"}));
    QTest::mouseClick(window().ViewerButtons()[0], Qt::LeftButton);
    ASSERT_EQ(env->Shown.size(), 1u);
    EXPECT_EQ(env->Shown[0].Decoder, acceptsNumber);
    // The request names its viewer by an index into the handler table. The entry must be for text
    // and must show the block, not save it.
    EXPECT_EQ(HandlerTable()[size_t(env->Shown[0].Handler)].Kind, dkText);
    EXPECT_FALSE(HandlerTable()[size_t(env->Shown[0].Handler)].IsSaver);
    EXPECT_EQ(env->Shown[0].Block, env->Env.Explorer.FocusedBlock());
    EXPECT_EQ(env->Shown[0].FileName.toStdString(), file);

    // Taking the manager away clears the buttons at once, without a change of block. It also
    // detaches the window, which outlives the decoders and the manager declared in this test.
    window().SetDecoders(nullptr);
    EXPECT_TRUE(window().ButtonCaptions().isEmpty());
}

TEST_F(InformerTest, ClosingTheFileLeavesNoBlockOfIt)
{
    ASSERT_TRUE(focus(8, "RMHD"));
    env->Env.Explorer.RemoveFile(QString::fromStdString(file));
    // The informer holds a plain pointer, so it has to let go of the block when the explorer drops
    // the file.
    EXPECT_EQ(env->Informer->Block(), nullptr);
    EXPECT_EQ(window().TypeText(), "n/a");
}

TEST(InformerObject, SetBlockReachesTheHandlerAndForgetsTheFileOfNoBlock)
{
    fixtures::ScratchFolder scratch;
    TSCUMMFileHandler files;
    TLogger log;
    TInformer informer(files, log, scratch.File(kScriptFileName));
    informer.SetBlock("a.001", nullptr);  // no handler yet: nothing to call
    std::vector<std::pair<std::string, TBlock *>> seen;
    informer.OnBlockChanged = [&seen](const std::string &fileName, TBlock *block) {
        seen.emplace_back(fileName, block);
    };
    TBlock block;
    informer.SetBlock("a.001", &block);
    informer.SetBlock("a.001", nullptr);
    // The call made before the handler was set is not delivered later, so only the two after it
    // count.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("a.001"), &block));
    // The name "a.001" was passed along with the null block, yet the handler gets an empty one.
    // The cast gives the pair the type TBlock *, which a bare nullptr would not.
    EXPECT_EQ(seen[1], std::make_pair(std::string(), static_cast<TBlock *>(nullptr)));
    EXPECT_EQ(informer.Block(), nullptr);
}

TEST(InformerObject, OtherErrorsOfARunPassOn)
{
    fixtures::ScratchFolder scratch;
    TSCUMMFileHandler files;
    TLogger log;
    TInformer informer(files, log, scratch.File(kScriptFileName));
    // Only Spec is filled in.
    TBlock block;
    block.Spec = BlockTypes().FindSpec("RMHD");
    // The file was never opened in this handler. Such an error leaves RunScript as an exception,
    // unlike a script fault, which becomes a line in the log.
    EXPECT_THROW(informer.RunScript("not-open.001", block, nullptr), EDelvorinError);
}

TEST(InformerScriptFile, ShippedScriptIsCopiedOnceIntoTheDataFolder)
{
    fixtures::ScratchFolder scratch;
    // Only the program folder is created; the data folder is left for PrepareScriptFile to make.
    const std::filesystem::path program = scratch.Path() / "program", data = scratch.Path() / "data";
    std::filesystem::create_directories(program);
    WriteTextFile((program / kScriptFileName).string(), "RMHD { }\r\n");
    TLogger log;
    std::vector<std::string> warnings;
    // The sink keeps messages of every level, so an empty list at the end means that nothing at
    // all was logged.
    log.SetSink([&warnings](TLogLevel, const std::string &text) { warnings.push_back(text); });

    // Not there yet: copied (the data folder is made on the way).
    const std::string path = PrepareScriptFile(data.string(), program.string(), log);
    EXPECT_EQ(path, (data / kScriptFileName).string());
    EXPECT_EQ(ReadWholeFile(path), "RMHD { }\r\n");
    // There already: the user's own stays.
    WriteTextFile(path, "// mine\r\n");
    PrepareScriptFile(data.string(), program.string(), log);
    // The second call must find the file and leave it alone, even though its text differs from the
    // shipped one.
    EXPECT_EQ(ReadWholeFile(path), "// mine\r\n");
    // The program's own folder: nothing to copy.
    EXPECT_EQ(PrepareScriptFile(program.string(), program.string(), log), (program / kScriptFileName).string());
    // Source and target are the same file here, so the text must come through unchanged.
    EXPECT_EQ(ReadWholeFile((program / kScriptFileName).string()), "RMHD { }\r\n");
    EXPECT_TRUE(warnings.empty());
}

TEST(InformerScriptFile, NoShippedScriptMeansNoScriptAndAFailedCopyIsAWarning)
{
    fixtures::ScratchFolder scratch;
    TLogger log;
    std::vector<std::string> warnings;
    log.SetSink([&warnings](TLogLevel, const std::string &text) { warnings.push_back(text); });
    const std::string data = (scratch.Path() / "data").string();
    const std::string path = PrepareScriptFile(data, (scratch.Path() / "nowhere").string(), log);
    // The path is returned even though no file stands there, so a caller can't take a returned
    // path as proof of a script.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(warnings.empty());

    // A data folder that is a file cannot take the copy.
    const std::string program = (scratch.Path() / "program").string();
    std::filesystem::create_directories(program);
    WriteTextFile(program + "/" + kScriptFileName, "x");
    // A plain file stands where the folder should be, so no folder can be made there and nothing
    // can be written below it.
    WriteTextFile(scratch.File("blocked"), "");
    PrepareScriptFile(scratch.File("blocked"), program, log);
    // The first call logged nothing, so this one warning comes from the second.
    ASSERT_EQ(warnings.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix. The rest of the message is left open.
    EXPECT_EQ(warnings[0].rfind("Cannot copy the specification script to \"", 0), 0u) << warnings[0];
}

// Real game files.

class InformerRealDataTest : public ExplorerGuiTest {};

TEST_F(InformerRealDataTest, RoadRoomHeaderShowsItsSize)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/scummc6.001");
    TInformerEnv env;
    ASSERT_TRUE(env.ShowProgramBlock(path, 43, QStringLiteral("RMHD")));
    const TfrmInformer &window = *env.Window;
    EXPECT_EQ(window.TypeText(), "RMHD");
    EXPECT_EQ(window.OffsetText(), "43 (0x0000002B)");
    EXPECT_EQ(window.SizeText(), "14 (0x0000000E)");
    EXPECT_EQ(window.DescriptionText(), "Room Header");
    const QStringList rows = InspectorRows(window);
    EXPECT_TRUE(rows.contains("Width=488")) << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains("Height=144")) << rows.join(", ").toStdString();
    EXPECT_TRUE(env.Env.Errors.empty());
}

TEST_F(InformerRealDataTest, RoomContainerOffersItsTextsAndShowsWhatItIsToTheGame)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/scummc6.001");
    TInformerEnv env;
    ASSERT_TRUE(env.ShowProgramBlock(path, 27, QStringLiteral("LFLF")));
    EXPECT_EQ(env.Window->TypeText(), "LFLF");
    EXPECT_EQ(env.Window->SizeText(), "82997 (0x00014435)");
    EXPECT_EQ(env.Window->ButtonCaptions(), QStringList({"View Texts"}));
    EXPECT_EQ(InspectorRows(*env.Window), QStringList({"Resource=room", "Number=2"}));
}

TEST_F(InformerRealDataTest, SwitchingFilesShowsTheFocusedBlockOfTheNewPage)
{
    REQUIRE_SHARED_FILE(rooms, "scumm6-road/scummc6.001");
    REQUIRE_SHARED_FILE(index, "scumm6-road/scummc6.000");
    TInformerEnv env;
    ASSERT_TRUE(env.Env.Open(rooms));
    ASSERT_TRUE(env.Env.Explorer.GotoBlock(QString::fromStdString(rooms), 43, QStringLiteral("RMHD")));
    // Opening a second file brings its page to the front, and the informer must follow without a
    // block being chosen.
    ASSERT_TRUE(env.Env.Open(index));
    ASSERT_EQ(env.Env.Explorer.CurrentFileName().toStdString(), index);

    // Whatever the new page has focused, or nothing at all.
    TBlock *focused = env.Env.Explorer.FocusedBlock();
    EXPECT_EQ(env.Informer->Block(), focused);
    if (focused) {
        EXPECT_EQ(env.Informer->FileName(), index);
        EXPECT_EQ(env.Window->TypeText().toStdString(), focused->Spec->Tag);
    } else {
        for (const QString &text : {env.Window->TypeText(), env.Window->OffsetText(), env.Window->SizeText(),
                                    env.Window->DescriptionText()})
            EXPECT_EQ(text, "n/a");
    }

    // Going back to the first page restores its own focused block, the RMHD at 43, with no new
    // GotoBlock.
    env.Env.Explorer.ShowFile(QString::fromStdString(rooms));
    EXPECT_EQ(env.Window->TypeText(), "RMHD");
    EXPECT_EQ(env.Informer->FileName(), rooms);
    EXPECT_TRUE(InspectorRows(*env.Window).contains("Width=488"));

    // The target lies in the file that is not in front, so this one call has to change both the
    // page and the block.
    ASSERT_TRUE(env.Env.Explorer.GotoBlock(QString::fromStdString(index), 0, QStringLiteral("RNAM")));
    EXPECT_EQ(env.Window->TypeText(), "RNAM");
    EXPECT_EQ(env.Informer->FileName(), index);
}

TEST_F(InformerRealDataTest, BundledTextEntryOffersTheTextViewer)
{
    REQUIRE_SHARED_FILE(path, "grim/scripts.lab");
    TInformerEnv env;
    ASSERT_TRUE(env.ShowProgramBlock(path, 594, QString()));
    EXPECT_EQ(env.Window->TypeText(), ".TXT");
    EXPECT_EQ(env.Window->ButtonCaptions(), QStringList({"View Text", "Save Text File"}));
    QTest::mouseClick(env.Window->ViewerButtons()[0], Qt::LeftButton);
    ASSERT_EQ(env.Shown.size(), 1u);
    EXPECT_EQ(HandlerTable()[size_t(env.Shown[0].Handler)].ViewerName, "Text Viewer");
    EXPECT_EQ(env.Decoders->Manager().GetDecoderKind(env.Shown[0].Decoder), dkText);
    EXPECT_EQ(env.Shown[0].FileName.toStdString(), path);
}

TEST_F(InformerRealDataTest, BundledPictureOffersTheImageViewerAndSavingAsItself)
{
    REQUIRE_SHARED_FILE(path, "grim/mouse.lab");
    TInformerEnv env;
    ASSERT_TRUE(env.ShowProgramBlock(path, 13176, QStringLiteral(".TGA")));
    EXPECT_EQ(env.Window->ButtonCaptions(), QStringList({"Save TGA File", "View TGA Image"}));
    QTest::mouseClick(env.Window->ViewerButtons()[1], Qt::LeftButton);
    ASSERT_EQ(env.Shown.size(), 1u);
    EXPECT_EQ(HandlerTable()[size_t(env.Shown[0].Handler)].ViewerName, "Image Viewer");
}

TEST_F(InformerRealDataTest, WhatTheBlockIsToTheGameComesBeforeTheScriptRows)
{
    REQUIRE_SHARED_FILE(path, "scumm6-road/tentacle.001");
    TInformerEnv env;
    ASSERT_TRUE(env.Env.Open(path));
    struct Case {
        int Offset;
        const char *Tag;
        QStringList Rows;
    } cases[] = {
        {35, "ROOM", {"Resource=room", "Number=2"}},
        {77802, "OBCD", {"Resource=object", "Number=21", "Name=the window", "Room=2"}},
        {80516, "LSCR", {"Resource=local script", "Number=200", "Room=2"}},
        {80091, "ENCD", {"Resource=entry script", "Room=2"}},
        {109104, "CHAR", {"Resource=charset", "Number=3", "Room=1"}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(env.Env.Explorer.GotoBlock(QString::fromStdString(path), c.Offset, QString::fromLatin1(c.Tag)));
        EXPECT_EQ(InspectorRows(*env.Window).mid(0, int(c.Rows.size())), c.Rows) << c.Tag;
    }
    // A room header is no resource: its rows are its script's only.
    ASSERT_TRUE(env.Env.Explorer.GotoBlock(QString::fromStdString(path), 43, QStringLiteral("RMHD")));
    EXPECT_FALSE(InspectorRows(*env.Window).join(",").contains("Resource="));
}

}  // namespace
