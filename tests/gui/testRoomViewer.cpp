// The room and box viewers on the offscreen platform: layers and their
// switches, the room tree, object and box selection, palettes, the box list
// and inspectors, zoom, and rooms and box blocks that cannot be shown.
#include "viewerTestSupport.h"

#include "compPictureView.h"
#include "compDVInspector.h"
#include "decoderRoom.h"
#include "decoderTestSupport.h"
#include "formBoxViewer.h"
#include "formRoomViewer.h"
#include "frameBoxViewer.h"
#include "frameRoomViewer.h"
#include "roomFixture.h"
#include "uViewerMan.h"

#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

using namespace viewertest;
using namespace dectest::room;
using dectest::TOpenFile;

namespace {

// The colour the fixture's palette gives an index: three bytes per entry in the order red, green,
// blue, so index 5 is read from bytes 15, 16 and 17.
QColor colourOf(uint8_t index)
{
    const Bytes c = colours(256, 3);
    return QColor(c[3 * index], c[3 * index + 1], c[3 * index + 2]);
}

QColor pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// One colour over another at alpha a (0-255), as the layers are blended.
QColor over(QColor below, QColor above, int a)
{
    // The + 127 rounds to the nearest value instead of cutting off: black at alpha 180 over 200 is
    // (200 * 75 + 127) / 255 = 59, where the exact result is 58.8.
    auto mix = [&](int b, int t) { return (t * a + b * (255 - a) + 127) / 255; };
    return QColor(mix(below.red(), above.red()), mix(below.green(), above.green()), mix(below.blue(), above.blue()));
}

// Compares two colours channel by channel and allows a difference of 2, since the painter may
// round a blend differently from over().
void expectNear(QColor actual, QColor expected, const char *what)
{
    EXPECT_LE(std::abs(actual.red() - expected.red()), 2) << what;
    EXPECT_LE(std::abs(actual.green() - expected.green()), 2) << what;
    EXPECT_LE(std::abs(actual.blue() - expected.blue()), 2) << what;
}

QStringList rowNames(const TDVInspector &inspector)
{
    QStringList names;
    for (int i = 0; i < inspector.RowCount(); ++i)
        names << inspector.RowName(i);
    return names;
}

// Registers the room viewer with a viewer manager of its own and shows blocks from a file of two
// rooms. Members are destroyed in reverse order, so the manager goes first, while the log, the
// decoder and the file it may still use exist.
class RoomViewer : public TGuiTest {
protected:
    void SetUp() override { handler = man.RegisterViewer(ViewerClassOf<TfrmRoomViewer>()); }
    // Opens the block through the manager, as the program would, and returns the viewer's window.
    // The window comes back even when the block opened no pane, so tests of failing rooms can
    // count its panes. The cast is unchecked and relies on handler belonging to TfrmRoomViewer.
    TfrmRoomViewer *show(TBlock &block)
    {
        man.ShowBlockWith(handler, &decoder, block, QString::fromStdString(file.Path()));
        return static_cast<TfrmRoomViewer *>(man.GetViewerWindow(handler));
    }
    QTreeWidgetItem *root(TfrmRoomViewer *window, int n) { return window->Tree()->topLevelItem(n); }

    // Room 0 is whole. Room 1 states 90 boxes but holds the data of one, so reading it must fail.
    TOpenFile file{"room.bin", Concat({fullRoom(), fullRoom(2, Concat({U16LE(90), smallBox(0, 0, 1, 1, 0, 0)}))})};
    TSCUMMRoomDecoder decoder{file.Context()};
    TKeptLog log;
    TViewerMan man{Environment(log.Log)};
    int handler = -1;
};

} // namespace

namespace {

// Whether the composite shows the object's picture over the background,
// its see-through colour letting the background through.
void expectObjectShown(const QImage &composite, bool shown)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The object covers columns 4 to 11 and rows 2 to 5. Its picture is stored row by row,
            // 8 to a row, so (5, 2) is its entry 1 and (4, 3) its entry 8.
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 6;
            const uint8_t own = inside ? objectPicture()[size_t((y - 2) * 8 + x - 4)] : kSeeThrough;
            // The background is expected in three cases: outside the object, under its see-through
            // pixels, and everywhere when it is hidden.
            const uint8_t expected = shown && own != kSeeThrough ? own : background()[size_t(y * kWidth + x)];
            ASSERT_EQ(pixel(composite, x, y), colourOf(expected)) << x << "," << y << (shown ? " shown" : " hidden");
        }
}

} // namespace

TEST_F(RoomViewer, OpensWithTheBackgroundAndItsObjects)
{
    TfrmRoomViewer *window = show(file.At({0}));
    ASSERT_NE(window, nullptr);
    TfrmeRoomViewer *frame = window->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    ASSERT_EQ(frame->Composite().size(), QSize(kWidth, kHeight));
    EXPECT_TRUE(frame->ObjectVisible(0));
    expectObjectShown(frame->Composite(), true);

    QTreeWidget *tree = window->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    const QStringList roots = {"Background", "Palettes", "ZPlanes", "Objects", "Boxes"};
    const Qt::CheckState checks[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Checked, Qt::Unchecked};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(root(window, i)->text(0), roots[i]);
        // The Palettes root is left out of the check-state comparison. Its children carry the
        // choice and are checked below.
        if (i != 1) {
            EXPECT_EQ(root(window, i)->checkState(0), checks[i]) << i;
        }
    }
    EXPECT_EQ(root(window, 1)->child(0)->text(0), "Palette 0");
    EXPECT_EQ(root(window, 1)->child(1)->text(0), "Amiga Palette");
    EXPECT_EQ(root(window, 1)->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(root(window, 2)->child(0)->text(0), "ZPlane 1");
    EXPECT_EQ(root(window, 3)->child(0)->text(0), "Object 77");
    EXPECT_EQ(root(window, 3)->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(root(window, 4)->childCount(), 2);
    EXPECT_EQ(root(window, 4)->child(1)->text(0), "Box 1");
    // The background's values.
    EXPECT_EQ(rowNames(*window->Inspector()), (QStringList{"Width", "Height", "Transp. Color"}));
    EXPECT_EQ(window->Inspector()->RowValue(2), "5");
}

TEST_F(RoomViewer, ObjectsAreSwitchedOneByOneAndAllTogether)
{
    TfrmRoomViewer *window = show(file.At({0}));
    TfrmeRoomViewer *frame = window->ActiveFrame();
    QTreeWidgetItem *object = root(window, 3)->child(0);
    // Changing the check state in the tree is all the test does. The frame has to follow through
    // the tree's own signals.
    object->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(frame->ObjectVisible(0));
    expectObjectShown(frame->Composite(), false);
    object->setCheckState(0, Qt::Checked);
    expectObjectShown(frame->Composite(), true);
    // Its images are listed when it is expanded; the first is chosen.
    object->setExpanded(true);
    // The images are counted after the object is expanded, because expanding it is what lists
    // them.
    ASSERT_EQ(object->childCount(), 1);
    EXPECT_EQ(object->child(0)->text(0), "Image 0");
    EXPECT_EQ(object->child(0)->checkState(0), Qt::Checked);

    // Switching the objects off hides them all.
    root(window, 3)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(frame->ObjectsShown());
    expectObjectShown(frame->Composite(), false);
}

// An object whose image cannot be decoded is reported once, however often
// the objects are drawn again; the others are drawn.
TEST_F(RoomViewer, AnObjectThatFailsLeavesTheOthersDrawn)
{
    // The image block holds a single byte and neither of the two picture blocks the decoder looks
    // for, which gives the error text expected below.
    const Bytes brokenObject = Chunk("OBIM", Concat({objectHeader(1, 0, 0, 2, 2), Chunk("IM01", Bytes{1})}));
    TOpenFile broken("broken.bin", fullRoom(2, U16LE(0), brokenObject));
    TSCUMMRoomDecoder brokenDecoder(broken.Context());
    man.ShowBlockWith(handler, &brokenDecoder, broken.At({0}), QString::fromStdString(broken.Path()));
    auto *window = static_cast<TfrmRoomViewer *>(man.GetViewerWindow(handler));
    TfrmeRoomViewer *frame = window->ActiveFrame();
    // Each of these three calls may draw the objects again, and so could repeat the error. The log
    // is compared as a whole further down, so a second entry would fail the test.
    frame->SetObjectVisible(1, true);
    frame->SetObjectVisible(0, true);
    frame->SetCurrentPalette(1);
    EXPECT_EQ(window->PaneCount(), 1);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"[Room Viewer] Object 1, image 0: Block \"SMAP or BOMP\" not found"});
    // Guards the next check: entry 1 of the object's picture is the pixel at (5, 2). Were it
    // see-through, an alpha of 0 there would say nothing about whether the object was drawn.
    EXPECT_NE(objectPicture()[1], kSeeThrough);
    EXPECT_EQ(frame->Layer(TfrmeRoomViewer::lyObjects).pixelColor(5, 2).alpha(), 255) << "object 0 is drawn";
    man.FileClosed(QString::fromStdString(broken.Path()));  // before its decoder goes
}

TEST_F(RoomViewer, SelectingAnObjectOutlinesItEvenWhenHidden)
{
    TfrmRoomViewer *window = show(file.At({0}));
    TfrmeRoomViewer *frame = window->ActiveFrame();
    // The object is hidden before it is selected, so whatever is found in the objects layer
    // afterwards comes from the outline and not from the picture.
    root(window, 3)->child(0)->setCheckState(0, Qt::Unchecked);
    window->Tree()->setCurrentItem(root(window, 3)->child(0));
    // Selection goes by position in the room's object list, here 0, while the inspector shows the
    // object's own ID, 77.
    EXPECT_EQ(frame->SelectedObject(), 0);
    EXPECT_FALSE(frame->ObjectVisible(0));
    const QImage &objects = frame->Layer(TfrmeRoomViewer::lyObjects);
    // Row 2 is the object's first row, so (8, 2) lies on the outline. Two rows further down, (8,
    // 4) is well inside it.
    EXPECT_GT(qAlpha(objects.pixel(8, 2)), 0) << "the top edge";
    EXPECT_GT(qRed(objects.pixel(8, 2)), 200);
    EXPECT_EQ(qAlpha(objects.pixel(8, 4)), 0) << "inside, nothing drawn";
    EXPECT_EQ(rowNames(*window->Inspector()),
              (QStringList{"ID", "No. of Images", "X Position", "Y Position", "Width", "Height"}));
    EXPECT_EQ(window->Inspector()->RowValue(0), "77");
}

TEST_F(RoomViewer, ZPlaneLayerDarkensItsSetPixels)
{
    TfrmRoomViewer *window = show(file.At({0}));
    TfrmeRoomViewer *frame = window->ActiveFrame();
    root(window, 3)->setCheckState(0, Qt::Unchecked);  // the object stands where a set pixel is looked at
    EXPECT_FALSE(frame->HasZPlaneLayer());
    root(window, 2)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(frame->HasZPlaneLayer());
    // Column bytes 0xF0 and 0x0F: pixels 0-3 and 12-15 of each row are set.
    expectNear(pixel(frame->Composite(), 0, 3), over(colourOf(background()[size_t(3 * kWidth)]), Qt::black, 180),
               "a set pixel");
    // Column 5 lies between the two set runs, 0-3 and 12-15, so the background must come through
    // exactly and no tolerance is given.
    EXPECT_EQ(pixel(frame->Composite(), 5, 3), colourOf(background()[size_t(3 * kWidth + 5)]));
    // A z-plane beyond the room's has no layer.
    frame->SetCurrentZPlane(3);
    EXPECT_FALSE(frame->HasZPlaneLayer());
    // Going back to the first z-plane must bring the layer back, so a number out of range may not
    // switch the layer off for good.
    frame->SetCurrentZPlane(0);
    EXPECT_TRUE(frame->HasZPlaneLayer());
}

TEST_F(RoomViewer, PalettesAreChosenOneAtATime)
{
    TfrmRoomViewer *window = show(file.At({0}));
    TfrmeRoomViewer *frame = window->ActiveFrame();
    QTreeWidgetItem *amiga = root(window, 1)->child(1);
    // Checking one palette must uncheck the other, so the tree's check boxes act like radio
    // buttons.
    amiga->setCheckState(0, Qt::Checked);
    EXPECT_EQ(frame->CurrentPalette(), 1);
    EXPECT_EQ(root(window, 1)->child(0)->checkState(0), Qt::Unchecked);
    // Unchecking the chosen palette keeps it chosen.
    amiga->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(frame->CurrentPalette(), 1);
    // The click has already cleared the box, so the viewer has to set it again to keep the tree in
    // step with the frame.
    EXPECT_EQ(amiga->checkState(0), Qt::Checked);
    EXPECT_NE(pixel(frame->Composite(), 0, 0), colourOf(background()[0])) << "drawn in the other palette";
}

TEST_F(RoomViewer, BoxesLayerAndBoxSelection)
{
    TfrmRoomViewer *window = show(file.At({0}));
    TfrmeRoomViewer *frame = window->ActiveFrame();
    // Taken before the boxes are switched on, as the colour that both blends below start from.
    // Column 3 is left of the object, so this is plain background.
    const QColor before = pixel(frame->Composite(), 3, 3);
    root(window, 4)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(frame->BoxesShown());
    // Box 0 (1,1)-(6,5) is selected: red at alpha 127 over the background.
    expectNear(pixel(frame->Composite(), 3, 3), over(before, Qt::red, 127), "inside the selected box");
    // Selecting box 1 must also redraw box 0, which turns from red to blue at the same alpha.
    window->Tree()->setCurrentItem(root(window, 4)->child(1));
    EXPECT_EQ(frame->SelectedBox(), 1);
    expectNear(pixel(frame->Composite(), 3, 3), over(before, Qt::blue, 127), "no longer selected");
    EXPECT_EQ(rowNames(*window->Inspector()), (QStringList{"P1", "P2", "P3", "P4", "ZPlane", "Flags", "Scale"}));
    EXPECT_EQ(window->Inspector()->RowValue(0), "x: 8 , y: 0");
}

TEST_F(RoomViewer, ZoomAndClosingThePaneClosesTheRoom)
{
    TfrmRoomViewer *window = show(file.At({0}));
    TfrmeRoomViewer *frame = window->ActiveFrame();
    EXPECT_TRUE(window->IsActionEnabled(ActionID::ViewZoomOut));
    // Two steps out reach a quarter, the lower end, where the command is disabled. Four steps in
    // then pass 1/2, 1 and 2 and end at 4, the upper end.
    window->ExecuteAction(ActionID::ViewZoomOut);
    window->ExecuteAction(ActionID::ViewZoomOut);
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(kWidth / 4, kHeight / 4));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomOut));
    for (int i = 0; i < 4; ++i)
        window->ExecuteAction(ActionID::ViewZoomIn);
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(kWidth * 4, kHeight * 4));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomIn));

    man.FileClosed(QString::fromStdString(file.Path()));
    EXPECT_EQ(window->PaneCount(), 0);
    TRoomInfo info;
    // The room was the first one this decoder opened, so its handle is 0. That the call throws
    // shows that closing the file closed the room in the decoder too, not just its pane.
    EXPECT_THROW(decoder.GetRoomInfo(0, info), EDecoderError) << "the pane's handle is closed";
}

TEST_F(RoomViewer, ARoomThatCannotBeReadOpensNoPane)
{
    TfrmRoomViewer *window = show(file.At({1}));
    EXPECT_EQ(window->PaneCount(), 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    // The 30 bytes are an 8-byte block header, the 2-byte count and one box of 20 bytes, far short
    // of 90 boxes.
    EXPECT_EQ(log.Errors()[0], "[Room Viewer] Box count 90 does not fit in a block of 30 bytes");
}

// ---- the box viewer ----------------------------------------------------------------------

namespace {

// Shows box blocks from a file of five small rooms, each made for one case. As in the room tests,
// the manager is declared after the decoder and the log, so it is destroyed before them.
class BoxViewer : public TGuiTest {
protected:
    void SetUp() override { handler = man.RegisterViewer(ViewerClassOf<TfrmBoxViewer>()); }
    TfrmBoxViewer *show(TBlock &block)
    {
        man.ShowBlockWith(handler, &decoder, block, QString::fromStdString(file.Path()));
        return static_cast<TfrmBoxViewer *>(man.GetViewerWindow(handler));
    }

    // Builds a box record of the large layout: thirteen 32-bit values, 52 bytes in all. The four
    // corners come first, clockwise from the upper left, then 3, the flags and 21, 22 and 23. The
    // last three differ so that the inspector test can tell which field a row was read from.
    static Bytes largeBox(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t flags)
    {
        Bytes record;
        for (int32_t v : {left, top, right, top, right, bottom, left, bottom, 3, flags, 21, 22, 23})
            record = Concat({record, U32LE(uint32_t(v))});
        return record;
    }
    // A room of 40 x 30 with just a header and a box block. The box block is the second child,
    // which is why the tests address it as {room, 1}.
    static Bytes room(const Bytes &boxes)
    {
        return Chunk("ROOM", Concat({Chunk("RMHD", Concat({U16LE(40), U16LE(30), U16LE(0)})), Chunk("BOXD", boxes)}));
    }

    // In order: three small boxes with different flags; two large boxes behind a 32-bit count; an
    // empty list; a count of 9 with data for one box; and a single box with coordinates far
    // outside the picture.
    TOpenFile file{"boxes.bin",
                   Concat({room(Concat({U16LE(3), smallBox(0, 0, 9, 9, 1, 0), smallBox(20, 10, 39, 29, 2, 0x80),
                                        smallBox(10, 0, 19, 9, 0, 0x40)})),
                           room(Concat({U32LE(2), largeBox(0, 0, 9, 9, 0), largeBox(20, 20, 30, 29, 0x20)})),
                           room(U16LE(0)), room(Concat({U16LE(9), Filled(20, 0)})),
                           room(Concat({U16LE(1), smallBox(-32000, -32000, -32000, -32000, 0, 0)}))})};
    TNewBoxDecoder decoder{file.Context()};
    TKeptLog log;
    TViewerMan man{Environment(log.Log)};
    int handler = -1;
};

} // namespace

TEST_F(BoxViewer, ListsTheBoxesAndDrawsTheSelectedOneRed)
{
    TfrmBoxViewer *window = show(file.At({0, 1}));
    ASSERT_EQ(window->PaneCount(), 1);
    TfrmeBoxViewer *frame = window->ActiveFrame();
    QListWidget *list = window->BoxList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), "Box 2");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(frame->Bitmap().size(), QSize(40, 30));
    EXPECT_EQ(rowNames(*window->Inspector()), (QStringList{"P1", "P2", "P3", "P4", "ZPlane", "Flags", "Scale"}));
    // Row 2 is P3, the corner opposite P1, so box 0 from (0, 0) to (9, 9) gives 9 and 9.
    EXPECT_EQ(window->Inspector()->RowValue(2), "x: 9 , y: 9");

    const QColor white(255, 255, 255);
    // The three samples lie in one box each. Box 0 is red because it is selected, the flag 0x80
    // lowers the alpha of box 1 from 50 to 15, and 0x40 makes box 2 black.
    expectNear(pixel(frame->Bitmap(), 5, 5), over(white, Qt::red, 50), "box 0 selected");
    expectNear(pixel(frame->Bitmap(), 30, 20), over(white, Qt::blue, 15), "box 1, almost see-through");
    expectNear(pixel(frame->Bitmap(), 15, 5), over(white, Qt::black, 50), "box 2, black by its flag");

    list->setCurrentRow(1);
    EXPECT_EQ(frame->SelectedBox(), 1);
    // Selection replaces the colour but keeps the alpha that the flags gave: box 1 turns red and
    // stays at 15.
    expectNear(pixel(frame->Bitmap(), 30, 20), over(white, Qt::red, 15), "selected, still faint");
    expectNear(pixel(frame->Bitmap(), 5, 5), over(white, Qt::blue, 50), "box 0 no longer selected");
    EXPECT_EQ(window->Inspector()->RowValue(4), "2");
}

TEST_F(BoxViewer, LargeLayoutShowsScaleSlotAndUnknown)
{
    TfrmBoxViewer *window = show(file.At({1, 1}));
    ASSERT_EQ(window->PaneCount(), 1);
    EXPECT_EQ(rowNames(*window->Inspector()),
              (QStringList{"P1", "P2", "P3", "P4", "ZPlane", "Flags", "ScaleSlot", "Scale", "Unknown"}));
    EXPECT_EQ(window->Inspector()->RowValue(6), "21");
    EXPECT_EQ(window->Inspector()->RowValue(7), "22");
    window->BoxList()->setCurrentRow(1);
    const QColor white(255, 255, 255);
    expectNear(pixel(window->ActiveFrame()->Bitmap(), 25, 25), over(white, Qt::red, 50), "box 1 selected");
    // Box 1 has the flag 0x20. Its green shows once another box is selected, since the red of the
    // selection goes before the flag's colour.
    window->BoxList()->setCurrentRow(0);
    expectNear(pixel(window->ActiveFrame()->Bitmap(), 25, 25), over(white, QColor(0, 127, 0), 50), "green box");
}

TEST_F(BoxViewer, LongValuesWidenThePanelRatherThanBeingCut)
{
    TfrmBoxViewer *window = show(file.At({4, 1}));
    ASSERT_EQ(window->PaneCount(), 1);
    EXPECT_EQ(window->Inspector()->RowValue(0), "x: -32000 , y: -32000");
    // The panel gets its new width when the layout events run, so they are processed before the
    // width is read.
    QApplication::processEvents();
    EXPECT_GE(window->Inspector()->width(), window->Inspector()->IdealWidth());
}

TEST_F(BoxViewer, NoBoxesOrADamagedBlockOpenNoPane)
{
    TfrmBoxViewer *window = show(file.At({2, 1}));
    EXPECT_EQ(window->PaneCount(), 0);
    // A count of 0 is valid data with nothing to show, so it must open no pane and leave the log
    // empty. The damaged block after it opens none either, but is reported.
    EXPECT_TRUE(log.Errors().empty()) << "an empty box list is no error";
    // The returned window is not needed: the handler is the same, and the pane count is read from
    // the window of the first call.
    show(file.At({3, 1}));
    EXPECT_EQ(window->PaneCount(), 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "[Box Viewer] Box count 9 does not fit in a block of 30 bytes");
}

TEST_F(BoxViewer, ZoomFromAQuarterToFourTimes)
{
    TfrmBoxViewer *window = show(file.At({0, 1}));
    TfrmeBoxViewer *frame = window->ActiveFrame();
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(40, 30));
    window->ExecuteAction(ActionID::ViewZoomOut);
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(20, 15));
    window->ExecuteAction(ActionID::ViewZoomOut);
    // A quarter of 30 is 7.5, and the shown height is rounded down to 7.
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(10, 7));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomOut));
    // Three steps in from a quarter pass 1/2 and 1 and arrive at twice the size, 80 x 60. The
    // rounded 7 leaves no trace, so sizes are worked out from the picture and not from the size
    // last shown.
    window->ExecuteAction(ActionID::ViewZoomIn);
    window->ExecuteAction(ActionID::ViewZoomIn);
    window->ExecuteAction(ActionID::ViewZoomIn);
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(80, 60));
}
