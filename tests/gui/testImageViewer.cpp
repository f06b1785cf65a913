// The image viewer (zoom, the list of a block's pictures, bit depths) and the
// palette viewer (rows of squares).
#include "viewerTestSupport.h"

#include "decoderCommonImage.h"
#include "decoderTestSupport.h"

#include "compPaletteSwatches.h"
#include "compPictureView.h"
#include "formImageViewer.h"
#include "formPaletteViewer.h"
#include "frameImageViewer.h"
#include "framePaletteViewer.h"
#include "uViewerBitmaps.h"
#include "uViewerMan.h"

#include <QLabel>
#include <QMouseEvent>
#include <QListWidget>

using namespace viewertest;

namespace {

class ImageViewer : public TGuiTest {
protected:
    void SetUp() override
    {
        handler = man.RegisterViewer(ViewerClassOf<TfrmImageViewer>());
    }
    TfrmImageViewer *show(TImageDecoder &decoder, TBlock &block)
    {
        man.ShowBlockWith(handler, &decoder, block, "/g/game.001");
        return static_cast<TfrmImageViewer *>(man.GetViewerWindow(handler));
    }
    QSize shownSize(TfrmImageViewer *window) const { return window->ActiveFrame()->Picture()->ShownSize(); }

    TDecoderWorld world;
    TKeptLog log;
    // Built from log, just as decoder is built from world, so the order of these members matters:
    // members are constructed as declared.
    TViewerMan man{Environment(log.Log)};
    int handler = -1;
    TFakeImageDecoder decoder{world.Context()};
    std::unique_ptr<TBlock> block = MakeBlock("RMIM", 100);
};

TEST_F(ImageViewer, ZoomGoesFromAQuarterToFourTimesAndNoFurther)
{
    decoder.Width = 42;  // odd halves: integer division
    decoder.Height = 22;
    TfrmImageViewer *window = show(decoder, *block);
    ASSERT_NE(window->ActiveFrame(), nullptr);
    EXPECT_EQ(shownSize(window), QSize(42, 22));
    EXPECT_TRUE(window->IsActionEnabled(ActionID::ViewZoomIn));
    EXPECT_TRUE(window->IsActionEnabled(ActionID::ViewZoomOut));

    // Zoom is a power of two: each step doubles or halves the size, and level 2 is four times.
    window->ExecuteAction(ActionID::ViewZoomIn);
    EXPECT_EQ(shownSize(window), QSize(84, 44));
    window->ExecuteAction(ActionID::ViewZoomIn);
    EXPECT_EQ(shownSize(window), QSize(168, 88));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomIn));
    // The command is disabled by now, but executing it anyway must leave the level at 2.
    window->ExecuteAction(ActionID::ViewZoomIn);
    EXPECT_EQ(window->ActiveFrame()->Zoom(), 2);

    // Three steps down from level 2 lead to -1, half the size.
    for (int i = 0; i < 3; ++i)
        window->ExecuteAction(ActionID::ViewZoomOut);
    EXPECT_EQ(shownSize(window), QSize(21, 11));
    window->ExecuteAction(ActionID::ViewZoomOut);
    // A quarter of 42 x 22 would be 10.5 x 5.5; the fractions are cut off.
    EXPECT_EQ(shownSize(window), QSize(10, 5));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomOut));
    EXPECT_TRUE(window->IsActionEnabled(ActionID::ViewZoomIn));
    window->ExecuteAction(ActionID::ViewZoomOut);
    EXPECT_EQ(window->ActiveFrame()->Zoom(), -2);
    EXPECT_EQ(window->ActiveFrame()->Bitmap().size(), QSize(42, 22)) << "zoom scales only the display";

    // Other commands are not the image viewer's; without a pane none is.
    EXPECT_FALSE(window->IsActionEnabled(ActionID::EditCopy));
    // Closing the file removes the pane but not the window, which is why the pointer can still be
    // asked.
    man.FileClosed(QString("/g/game.001"));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomIn));
}

TEST_F(ImageViewer, ABlockWithSeveralPicturesListsThemBesideThePane)
{
    decoder.Count = 3;
    decoder.Name = "ZPlane";
    TfrmImageViewer *window = show(decoder, *block);
    QListWidget *list = window->ImageList();
    ASSERT_FALSE(list->isHidden());
    ASSERT_EQ(list->count(), 3);
    // The entries are numbered from 1, while rows and ImageShown count from 0.
    EXPECT_EQ(list->item(0)->text(), "ZPlane 1");
    EXPECT_EQ(list->item(2)->text(), "ZPlane 3");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->width(), 121);
    EXPECT_EQ(window->ActiveFrame()->Bitmap().width(), 40);

    // Choosing a picture draws it at the current zoom.
    window->ExecuteAction(ActionID::ViewZoomIn);
    list->setCurrentRow(2);
    EXPECT_EQ(window->ActiveFrame()->ImageShown(), 2);
    // The fake decoder makes its pictures differ: picture 0 is 40 wide and picture 2 is 42, and
    // the first pixel of picture 2 has index 3. That shows which picture was really drawn.
    EXPECT_EQ(window->ActiveFrame()->Bitmap().width(), 42);
    // Zoom level 1 was set before the choice and is kept: 42 x 20 doubled.
    EXPECT_EQ(shownSize(window), QSize(84, 40));
    EXPECT_EQ(window->ActiveFrame()->Bitmap().pixelIndex(0, 0), 3);

    // Another pane with one picture hides the list; going back brings it.
    TFakeImageDecoder single(world.Context());
    auto other = MakeBlock("BM  ", 500);
    show(single, *other);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(list->count(), 0);
    window->ActivatePane(0);
    EXPECT_FALSE(list->isHidden());
    // The list was emptied for the other pane and is filled again here; filling it must not reset
    // the pane's choice to the first row.
    EXPECT_EQ(list->currentRow(), 2) << "the picture the pane shows";
}

TEST_F(ImageViewer, NoPicturesLeaveAnEmptyPaneOpen)
{
    decoder.Count = 0;
    TfrmImageViewer *window = show(decoder, *block);
    // Zero pictures is a valid answer and not a failure: the pane stays, without a bitmap, and
    // nothing is logged.
    EXPECT_EQ(window->PaneCount(), 1);
    EXPECT_TRUE(window->ActiveFrame()->Bitmap().isNull());
    EXPECT_TRUE(window->ImageList()->isHidden());
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(ImageViewer, DecoderFailuresCloseThePaneAndAreLogged)
{
    // One case for each stage that can fail: counting the pictures, decoding one, and turning a
    // decoded picture of unsupported depth into a bitmap.
    const struct {
        bool FailCount, FailDecode;
        int Bits;
        const char *Logged;
    } cases[] = {
        {true, false, 8, "[Image Viewer] no pictures today"},
        {false, true, 8, "[Image Viewer] broken picture"},
        {false, false, 12, "[Image Viewer] Images with 12 bits per pixel are not supported!"},
    };
    for (const auto &c : cases) {
        // The errors are compared as a whole list, so the line of the previous case has to go
        // first.
        log.Lines.clear();
        decoder.FailCount = c.FailCount;
        decoder.FailDecode = c.FailDecode;
        decoder.Bits = c.Bits;
        TfrmImageViewer *window = show(decoder, *block);
        // Here the pane is closed again after the failure, unlike in the palette viewer, where it
        // stays.
        EXPECT_EQ(window->PaneCount(), 0) << c.Logged;
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.Logged});
    }
}

// A picture of several that cannot be decoded is reported once, named as
// the list names it; the pane shows the others.
TEST_F(ImageViewer, APictureThatFailsGivesWayToTheOthers)
{
    decoder.Count = 3;
    decoder.FailingImage = 0;
    TfrmImageViewer *window = show(decoder, *block);
    ASSERT_EQ(window->PaneCount(), 1);
    EXPECT_EQ(window->ActiveFrame()->ImageShown(), 1);
    EXPECT_EQ(window->ImageList()->currentRow(), 1);
    window->ImageList()->setCurrentRow(0);
    window->ImageList()->setCurrentRow(2);
    window->ImageList()->setCurrentRow(0);
    EXPECT_EQ(window->ActiveFrame()->ImageShown(), 2) << "the pane keeps what it showed";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Image Viewer] Image 1: broken picture"});
}

TEST_F(ImageViewer, AOneBitPictureShowsItsSetPixelsWhiteOnBlack)
{
    decoder.Bits = 1;
    decoder.Width = 16;
    decoder.Height = 2;
    decoder.Pattern = 0xF0;  // four set pixels, four clear, twice a row
    TfrmImageViewer *window = show(decoder, *block);
    const QImage &bitmap = window->ActiveFrame()->Bitmap();
    ASSERT_EQ(bitmap.size(), QSize(16, 2));
    // The highest bit of a byte is the leftmost pixel, so F0h gives four white pixels and then
    // four black. The second row is read, which also shows that rows start where they should.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(bitmap.pixel(x, 1), (x % 8 < 4) ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x;
}

// A bundle's TGA picture, read by Qt's reader in the module the window
// program loads too, shows with its opacity.
TEST_F(ImageViewer, ABundledPictureOfACommonFormatShowsWithItsOpacity)
{
    dectest::TOpenFile file("pictures.lab", fixtures::LongNameBundle({{"arrow.tga", fixtures::TrueColourTga(3, 2)}}, false));
    TCommonImageDecoder pictures(file.Context());
    man.ShowBlockWith(handler, &pictures, file.At({0, 0}), QString::fromStdString(file.Path()));
    auto *window = static_cast<TfrmImageViewer *>(man.GetViewerWindow(handler));
    ASSERT_NE(window->ActiveFrame(), nullptr);
    const QImage &bitmap = window->ActiveFrame()->Bitmap();
    ASSERT_EQ(bitmap.size(), QSize(3, 2));
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 0);
    // Blue the column, green the row, red 9.
    EXPECT_EQ(bitmap.pixel(2, 1), qRgba(9, 1, 2, 255));
    EXPECT_TRUE(log.Errors().empty());
}

TEST(ViewerBitmaps, EveryDepthBecomesTheColoursItStandsFor)
{
    // This test has no TGuiTest fixture behind it, so it calls App() itself.
    App();
    // The rows show the layouts: with 4 bits the high half of the byte is the left pixel; 16-bit
    // pixels are little-endian with five bits per colour, so 001Fh is blue and 7C00h red, and 31
    // becomes 255. With 24 and 32 bits the order is blue, green, red, and the fourth byte does not
    // affect the colour.
    const struct {
        int Bits;
        std::vector<uint8_t> Row;  // one row of two pixels
        QRgb Left, Right;
    } cases[] = {
        {4, {0x12}, qRgb(1, 1, 1), qRgb(2, 2, 2)},
        {8, {7, 200}, qRgb(7, 7, 7), qRgb(200, 200, 200)},
        {16, {0x1F, 0x00, 0x00, 0x7C}, qRgb(0, 0, 255), qRgb(255, 0, 0)},
        {24, {255, 0, 0, 0, 0, 255}, qRgb(0, 0, 255), qRgb(255, 0, 0)},
        {32, {0, 255, 0, 0, 1, 2, 3, 0}, qRgb(0, 255, 0), qRgb(3, 2, 1)},
    };
    for (const auto &c : cases) {
        TDecodedImage image;
        image.Info = TImageInfo{0, 0, 2, 1, c.Bits};
        image.RowBytes = ImageRowBytes(image.Info);
        image.Pixels = c.Row;
        image.HasPalette = c.Bits <= 8;
        // A grey ramp, where entry i is the colour (i, i, i), so the colour of a pixel tells the
        // index it was looked up with.
        for (int i = 0; i < kPaletteEntries; ++i)
            image.Palette[3 * i] = image.Palette[3 * i + 1] = image.Palette[3 * i + 2] = uint8_t(i);
        const QImage bitmap = ImageBitmap(image);
        ASSERT_EQ(bitmap.size(), QSize(2, 1)) << c.Bits;
        EXPECT_EQ(bitmap.pixel(0, 0), c.Left) << c.Bits;
        EXPECT_EQ(bitmap.pixel(1, 0), c.Right) << c.Bits;
    }
}

TEST(ViewerBitmaps, PicturesWithOpacityKeepItAndSeeThroughColoursLoseTheirs)
{
    App();
    TDecodedImage picture;
    picture.Info = TImageInfo{0, 0, 2, 1, 32, true};
    picture.RowBytes = 8;
    picture.Pixels = {1, 2, 3, 0, 4, 5, 6, 200};
    const QImage withAlpha = ImageBitmap(picture);
    EXPECT_EQ(qAlpha(withAlpha.pixel(0, 0)), 0);
    EXPECT_EQ(withAlpha.pixel(1, 0), qRgba(6, 5, 4, 200));

    TDecodedImage indexed;
    indexed.Info = TImageInfo{0, 0, 2, 1, 8};
    indexed.RowBytes = 2;
    indexed.Pixels = {5, 6};
    indexed.HasPalette = true;
    indexed.Palette[15] = 255;  // colour 5: red, the games' own see-through colour
    indexed.TransparentIndex = 5;
    const QImage shown = SeeThroughBitmap(indexed);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "see-through, not its colour";
    EXPECT_EQ(qAlpha(shown.pixel(1, 0)), 255);
}

// ---- palette viewer -------------------------------------------------------

class PaletteViewer : public TGuiTest {
protected:
    void SetUp() override
    {
        handler = man.RegisterViewer(ViewerClassOf<TfrmPaletteViewer>());
    }
    TfrmPaletteViewer *show()
    {
        man.ShowBlockWith(handler, &decoder, *block, "/g/game.001");
        return static_cast<TfrmPaletteViewer *>(man.GetViewerWindow(handler));
    }
    // Whether colour i's 18-pixel square sits in its 20-pixel cell on black.
    static void expectSquare(const QImage &bitmap, int i)
    {
        // Sixteen cells make a row: colour 17 is in column 1 of row 1, so its cell starts at (20,
        // 20).
        const int left = 20 * (i % 16), top = 20 * (i / 16);
        // The colours the fake decoder supplies. They differ for each i, so a square drawn in the
        // wrong cell is noticed.
        const QRgb colour = qRgb(i, 255 - i, 7);
        // The two opposite corners of the square, at 1 and 18, must be coloured, and the cell
        // corners just outside, at 0 and 19, must be black. Together they fix both size and
        // position.
        EXPECT_EQ(bitmap.pixel(left + 1, top + 1), colour) << i;
        EXPECT_EQ(bitmap.pixel(left + 18, top + 18), colour) << i;
        EXPECT_EQ(bitmap.pixel(left, top), qRgb(0, 0, 0)) << i;
        EXPECT_EQ(bitmap.pixel(left + 19, top + 19), qRgb(0, 0, 0)) << i;
    }

    TDecoderWorld world;
    TKeptLog log;
    TViewerMan man{Environment(log.Log)};
    int handler = -1;
    TFakePaletteDecoder decoder{world.Context()};
    std::unique_ptr<TBlock> block = MakeBlock("CLUT", 40, 776);
};

TEST_F(PaletteViewer, SixteenColoursAStartedRowOfTwentyPixelsEach)
{
    const struct {
        int Colours, Height, LastRowSquares;
    } cases[] = {{16, 20, 16}, {17, 40, 1}, {256, 320, 16}, {1, 20, 1}};
    for (const auto &c : cases) {
        decoder.Colours = c.Colours;
        TfrmPaletteViewer *window = show();
        ASSERT_NE(window->ActiveFrame(), nullptr) << c.Colours;
        const QImage &bitmap = window->ActiveFrame()->Bitmap();
        EXPECT_EQ(bitmap.size(), QSize(320, c.Height)) << c.Colours;
        for (int i = 0; i < c.Colours; ++i)
            expectSquare(bitmap, i);
        // The cells after the last colour stay black.
        const int lastRowTop = c.Height - 20;
        for (int column = c.LastRowSquares; column < 16; ++column)
            EXPECT_EQ(bitmap.pixel(20 * column + 5, lastRowTop + 5), qRgb(0, 0, 0)) << c.Colours << " " << column;
        EXPECT_EQ(window->ActiveFrame()->Swatches()->SquaresArea()->size(), QSize(320, 320));
        man.FileClosed(QString("/g/game.001"));
    }
}

TEST_F(PaletteViewer, PointingAtOrClickingAColourNamesItInDecimalAndHex)
{
    decoder.Colours = 40;
    TfrmPaletteViewer *window = show();
    TPaletteSwatches *swatches = window->ActiveFrame()->Swatches();
    QWidget *squares = swatches->SquaresArea();
    auto mouse = [squares](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(squares->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(squares, &event);
    };
    EXPECT_EQ(swatches->ReadoutText(), "40 colours; point at one to see it");
    // Colour 17: second row, second square.
    mouse(QEvent::MouseMove, QPoint(25, 30));
    EXPECT_EQ(swatches->ReadoutText(), "Colour 17 (0x11): 17, 238, 7 (0x11, 0xEE, 0x07)");
    mouse(QEvent::MouseButtonPress, QPoint(25, 30));
    EXPECT_EQ(swatches->Chosen(), 17);
    // Pointing at another shows that one; past the last colour, or off
    // the squares, the chosen one comes back.
    mouse(QEvent::MouseMove, QPoint(319, 25));
    EXPECT_EQ(swatches->ReadoutText(), "Colour 31 (0x1F): 31, 224, 7 (0x1F, 0xE0, 0x07)");
    mouse(QEvent::MouseMove, QPoint(200, 50));
    EXPECT_EQ(swatches->ReadoutText(), "Colour 17 (0x11): 17, 238, 7 (0x11, 0xEE, 0x07)");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(squares, &leave);
    EXPECT_EQ(swatches->Chosen(), 17);
    EXPECT_TRUE(swatches->ReadoutText().startsWith("Colour 17 "));
}

TEST_F(PaletteViewer, ABlockWithoutPalettesOrADecoderOfAnotherKindShowsNoPane)
{
    decoder.Count = 0;
    TfrmPaletteViewer *window = show();
    // Unlike the image viewer, which keeps an empty pane, no pane is left when there is nothing to
    // show.
    EXPECT_EQ(window->PaneCount(), 0);

    TFakeImageDecoder image(world.Context());
    // An image decoder is handed to the palette viewer on purpose: it must be turned down quietly,
    // without a pane or a log line.
    man.ShowBlockWith(handler, &image, *block, "/g/game.001");
    EXPECT_EQ(window->PaneCount(), 0);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(PaletteViewer, ADecoderFailureIsLoggedAndThePaneStays)
{
    decoder.Fail = true;
    TfrmPaletteViewer *window = show();
    EXPECT_EQ(window->PaneCount(), 1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Palette Viewer] bad palette"});
    // This point belongs to the square of colour 0, so black means that no square was drawn,
    // though the pane does have a bitmap.
    EXPECT_EQ(window->ActiveFrame()->Bitmap().pixel(1, 1), qRgb(0, 0, 0));
}

} // namespace
