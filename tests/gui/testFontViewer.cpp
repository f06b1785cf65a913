// The font viewer: sample text drawn with the font as typed, the font's
// rows and glyph list beside it, choosing a glyph to type it, zoom, and
// decoder failures.
#include "viewerTestSupport.h"

#include "compDVInspector.h"
#include "compPictureView.h"
#include "formFontViewer.h"
#include "formImageViewer.h"
#include "frameImageViewer.h"
#include "frameFontViewer.h"
#include "uFontText.h"
#include "uViewerMan.h"
#include "uViewerTable.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace viewertest;

namespace {

// 'A' 3 x 4 of colour 1 with a see-through corner, 'B' 2 x 5 of colour 2
// one row down; line height 6; 128 codes.
class TFakeFontDecoder : public TFontDecoder {
public:
    using TFontDecoder::TFontDecoder;
    // The block passed in is ignored, so any block yields the same font. `Fail` is read at each
    // call, which means a test has to set it before the viewer opens the block.
    TFont ReadFont(const std::string &, TBlock &) override
    {
        if (Fail)
            throw EDecoderError("not a font");
        TFont font;
        font.BitsPerPixel = 2;
        font.LineHeight = 6;
        font.Glyphs.resize(128);
        // The twelve pixels run row by row, three to a row. The leading 0 is the top left corner,
        // and colour 0 is what the viewer leaves unpainted.
        font.Glyphs['A'] = {true, 3, 4, 0, 0, 0, 10, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
        // The pair 1, 1 shifts the glyph right and down. After an 'A' 3 wide, 'B' covers x 4 to 5
        // and y 1 to 5, so "AB" needs 6 x 6 pixels.
        font.Glyphs['B'] = {true, 2, 5, 1, 1, 0, 30, std::vector<uint8_t>(10, 2)};
        return font;
    }
    bool Fail = false;
};

class FontViewer : public TGuiTest {
protected:
    void SetUp() override { handler = man.RegisterViewer(ViewerClassOf<TfrmFontViewer>()); }
    // Opens the block and then fetches the window by the same handler number. The static_cast
    // holds because `handler` was registered for `TfrmFontViewer`. The window is returned even
    // when the font could not be read, so a failing test has to check the panes.
    TfrmFontViewer *show()
    {
        man.ShowBlockWith(handler, &decoder, *block, "/g/game.001");
        return static_cast<TfrmFontViewer *>(man.GetViewerWindow(handler));
    }

    // Declaration order matters: `man` is built from `log`, and `decoder` from `world`, so both
    // sources have to come first.
    TDecoderWorld world;
    TKeptLog log;
    TViewerMan man{Environment(log.Log)};
    int handler = -1;
    TFakeFontDecoder decoder{world.Context()};
    std::unique_ptr<TBlock> block = MakeBlock("CHAR", 500);
};

} // namespace

TEST_F(FontViewer, ANewPaneDrawsTheSampleTextTwiceAsLarge)
{
    TfrmFontViewer *window = show();
    ASSERT_NE(window, nullptr);
    TfrmeFontViewer *frame = window->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->SampleText().toStdString(), std::string(kFontSampleText));
    // The expected size comes from the same drawing function the pane relies on, so a change of
    // the sample text does not break the test.
    const TDecodedImage expected = DrawFontText(frame->Font(), kFontSampleText);
    EXPECT_EQ(frame->Bitmap().size(), QSize(expected.Info.Width, expected.Info.Height));
    EXPECT_EQ(frame->Picture()->ShownSize(), 2 * frame->Bitmap().size());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FontViewer, TypingRedrawsTheTextInTheFontsColours)
{
    TfrmeFontViewer *frame = show()->ActiveFrame();
    frame->SampleEdit()->setPlainText(QStringLiteral("AB\nA"));
    // "AB" is 3 + 1 + 2 = 6 pixels wide, and two lines of height 6 make 12.
    const QImage &bitmap = frame->Bitmap();
    // A at 0, B one right of A's end and one down; the second line 6 down.
    ASSERT_EQ(bitmap.size(), QSize(6, 12));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 0)) << "see-through corner";
    EXPECT_EQ(bitmap.pixel(1, 0), qRgb(255, 255, 255)) << "colour 1, the text colour";
    EXPECT_EQ(bitmap.pixel(4, 1), qRgb(136, 136, 136)) << "colour 2, the lighter grey of two bits";
    // The second line starts at y 6, so this is column 2, row 3 of 'A': its last pixel.
    EXPECT_EQ(bitmap.pixel(2, 9), qRgb(255, 255, 255));
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(12, 24));
}

TEST_F(FontViewer, TheSidePanelListsTheFontAndChoosingAGlyphTypesIt)
{
    TfrmFontViewer *window = show();
    const QStringList rows = window->Inspector()->Rows();
    // "Codes" is the length of the glyph table, while "Glyphs" counts the two entries that were
    // filled in.
    EXPECT_EQ(rows, (QStringList{"Format=Charset", "Bits per pixel=2", "Line height=6", "Codes=128", "Glyphs=2"}));
    QListWidget *list = window->GlyphList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("065 A  3 x 4 at 0, 0"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("066 B  2 x 5 at 1, 1"));

    TfrmeFontViewer *frame = window->ActiveFrame();
    frame->SetSampleText(QStringLiteral("A"));
    // The chosen glyph goes in at the text cursor. With the cursor moved behind the "A", the
    // result has to be "AB".
    QTextCursor end = frame->SampleEdit()->textCursor();
    end.movePosition(QTextCursor::End);
    frame->SampleEdit()->setTextCursor(end);
    emit list->itemActivated(list->item(1));
    EXPECT_EQ(frame->SampleText(), QStringLiteral("AB"));
    EXPECT_EQ(frame->Bitmap().size(), QSize(6, 6));
}

TEST_F(FontViewer, ZoomGoesFromOnceToEightTimes)
{
    TfrmFontViewer *window = show();
    TfrmeFontViewer *frame = window->ActiveFrame();
    frame->SetSampleText(QStringLiteral("A"));
    // Zoom doubles per step from the initial 2: two steps in give 8, so the 3 x 6 picture shows as
    // 24 x 48. The three steps out below go 4, 2, 1.
    window->ExecuteAction(ActionID::ViewZoomIn);
    window->ExecuteAction(ActionID::ViewZoomIn);
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(24, 48));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomIn));
    for (int i = 0; i < 3; ++i)
        window->ExecuteAction(ActionID::ViewZoomOut);
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(3, 6));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomOut));
    EXPECT_TRUE(window->IsActionEnabled(ActionID::ViewZoomIn));
}

TEST_F(FontViewer, AFontThatCannotBeReadIsLoggedAndLeavesNoPane)
{
    decoder.Fail = true;
    TfrmFontViewer *window = show();
    ASSERT_NE(window, nullptr);
    // The window itself exists after the failure; what is missing is a pane, and the decoder's
    // message reaches the log with the viewer's name in front.
    EXPECT_EQ(window->PaneCount(), 0);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[Font Viewer] not a font"}));
}

TEST_F(FontViewer, TheProgramsRegistryOffersTheFontViewerForFonts)
{
    // A separate set with its own manager, so the handler registered in `SetUp` plays no part in
    // the numbers below.
    TViewerSet set(Environment(log.Log));
    EXPECT_EQ(set.Manager().HandlersOfKind(dkFont), std::vector<int>{10});
    EXPECT_EQ(set.Manager().GetViewerName(10), QStringLiteral("Font Viewer"));
}

// A code without a glyph (or a blank one) is a picture without pixels: the
// image viewer shows nothing for it and keeps its pane.
TEST_F(FontViewer, TheImageViewerShowsAGlyphWithoutPixelsAsNothing)
{
    TFakeImageDecoder glyphs(world.Context());
    glyphs.Width = 0;
    glyphs.Count = 3;
    const int images = man.RegisterViewer(ViewerClassOf<TfrmImageViewer>());
    man.ShowBlockWith(images, &glyphs, *block, "/g/game.001");
    auto *window = static_cast<TfrmImageViewer *>(man.GetViewerWindow(images));
    ASSERT_EQ(window->PaneCount(), 1);
    EXPECT_TRUE(window->ActiveFrame()->Bitmap().isNull());
    // `front()` is evaluated only when the expectation fails, that is when the list has an entry.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // Index 2 does have pixels, which shows that the pane kept after an empty picture can still
    // draw the next one.
    EXPECT_TRUE(window->ActiveFrame()->DrawImage(2));
    EXPECT_EQ(window->ActiveFrame()->Bitmap().size(), QSize(2, 20));
}
