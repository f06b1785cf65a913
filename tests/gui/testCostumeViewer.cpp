// The costume viewer: the tree of animations and cels, drawing cels with
// colour 0 see-through, the inspector, zoom and decoder failures.
#include "viewerTestSupport.h"

#include "compPictureView.h"
#include "compDVInspector.h"
#include "formCostumeViewer.h"
#include "frameCostumeViewer.h"
#include "uFormat.h"
#include "uViewerMan.h"
#include "uViewerTable.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

using namespace viewertest;

namespace {

// Cels: cel n is (4 + n) x 3, its first pixel colour 0, the others colour
// n + 1; colour i is (10 i, 0, 255 - i). Animation 1 has channel 0 of kind 2
// and two steps: cel 0, then cel 1 two pixels to the right.
class TFakeCostumeDecoder : public TCostumeDecoder {
public:
    using TCostumeDecoder::TCostumeDecoder;
    // The handle is the same for every successful open, so a test can compare Closed with a known
    // value. With FailOpen set, the throw comes before the counter, so a refused open is not
    // counted.
    TDecoderHandle Open(const std::string &, TBlock &) override
    {
        if (FailOpen)
            throw EDecoderError("not a costume");
        ++Opened;
        return 7;
    }
    // Nothing is released here; the handles are kept in order so that a test can check that
    // closing a pane gave back what Open returned.
    void Close(TDecoderHandle handle) override { Closed.push_back(handle); }
    // The counts are read from the public fields on each call, so a test that wants other numbers
    // sets them before show(). The last value, 16, equals the number of colours GetPalette fills.
    void GetCostumeInfo(TDecoderHandle, TCostumeInfo &info) override { info = {Animations, Cels, 16}; }
    void GetPalette(TDecoderHandle, TPaletteBuffer &palette) override
    {
        // Only the first and third byte of each colour are written; the middle one keeps what the
        // caller's buffer holds. Colour 1 gets 10 at byte 3 and 254 at byte 5, and the drawing
        // test expects 0 between them.
        for (int i = 0; i < 16; ++i)
            palette[size_t(3 * i)] = uint8_t(10 * i), palette[size_t(3 * i + 2)] = uint8_t(255 - i);
    }
    // Cel 0 gives offset (-2, 5) and size 4 x 3, the four values the inspector rows are checked
    // against. The width grows with n, so a bitmap's size tells which cel was drawn.
    void GetCelInfo(TDecoderHandle, int32_t n, TCelInfo &info) override { info = {-2, 5, 4 + n, 3, 8}; }
    void DecodeCel(TDecoderHandle, int32_t n, TPixelBuffer pixels) override
    {
        // The failure comes at decoding, while GetCelInfo still answers for the same cel: its size
        // is known but its pixels never arrive.
        if (n == FailingCel)
            throw EDecoderError(Format("The data of cel %d ends early", {n}));
        // The fill has to come before the first pixel is reset, or it would overwrite the 0. Cel 2
        // ends up as one 0 followed by 3s.
        for (uint8_t &p : pixels)
            p = uint8_t(n + 1);
        pixels[0] = 0;
    }
    void GetAnimationChannels(TDecoderHandle, int32_t n, TAnimationChannels &channels) override
    {
        // The array is cleared first, so animation 0 reports no channel in use and animation 1
        // reports channel 0 alone. The inspector lists just the channel that isn't 0.
        channels.fill(0);
        if (n == 1)
            channels[0] = 2;
    }
    TAnimationSteps GetAnimationSteps(TDecoderHandle, int32_t n) override
    {
        // An animation without steps is a valid answer, not an error; the viewer then reports that
        // it draws no cel.
        if (n != 1)
            return {};
        // Each inner group places one cel: {0, 1, 2, 0} is cel 1 moved two pixels right. Cel 0
        // covers x 0 to 3 and cel 1 covers x 2 to 6, so a bitmap that holds both steps is 7 wide.
        return TAnimationSteps{{{{0, 0, 0, 0}}, {{0, 1, 2, 0}}}, 0, false};
    }
    int32_t Animations = 2;
    int32_t Cels = 3;
    // No cel has the number -1, so every cel decodes until a test names one.
    int32_t FailingCel = -1;
    bool FailOpen = false;
    int Opened = 0;
    std::vector<TDecoderHandle> Closed;
};

// Shows one block through the real viewer manager with the fake decoder behind it. Tests set the
// decoder's fields first, call show(), then read the window, the decoder's records and the log.
class CostumeViewer : public TGuiTest {
protected:
    void SetUp() override { handler = man.RegisterViewer(ViewerClassOf<TfrmCostumeViewer>()); }
    // The cast relies on SetUp having registered TfrmCostumeViewer under this handler. The path
    // matters later too: ClosingThePaneClosesTheCostume closes the file by the same name.
    TfrmCostumeViewer *show()
    {
        man.ShowBlockWith(handler, &decoder, *block, "/g/game.001");
        return static_cast<TfrmCostumeViewer *>(man.GetViewerWindow(handler));
    }
    // Root 0 holds the animations and root 1 the cels; without a child number the root itself is
    // returned. The root must exist when a child is asked for, since it is dereferenced.
    static QTreeWidgetItem *node(TfrmCostumeViewer *window, int root, int child = -1)
    {
        QTreeWidgetItem *item = window->CostumeTree()->topLevelItem(root);
        return child < 0 ? item : item->child(child);
    }

    // Declared before the decoder, whose constructor takes its context from it.
    TDecoderWorld world;
    // Declared before the manager, which is built on this log, and so destroyed after it.
    TKeptLog log;
    // Before the viewers: closing them at the end closes the decoder's handles.
    TFakeCostumeDecoder decoder{world.Context()};
    TViewerMan man{Environment(log.Log)};
    int handler = -1;
    std::unique_ptr<TBlock> block = MakeBlock("AKOS", 300);
};

} // namespace

TEST_F(CostumeViewer, ListsAnimationsAndCelsAndDrawsTheFirstCel)
{
    TfrmCostumeViewer *window = show();
    ASSERT_NE(window->ActiveFrame(), nullptr);
    QTreeWidget *tree = window->CostumeTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(node(window, 0)->text(0), "Animations");
    EXPECT_EQ(node(window, 1)->text(0), "Cels");
    ASSERT_EQ(node(window, 0)->childCount(), 2);
    EXPECT_EQ(node(window, 0, 1)->text(0), "Animation 1");
    ASSERT_EQ(node(window, 1)->childCount(), 3);
    EXPECT_EQ(node(window, 1, 2)->text(0), "Cel 2");
    EXPECT_EQ(tree->parentWidget()->maximumWidth(), TfrmCostumeViewer::PanelWidth);

    TfrmeCostumeViewer *frame = window->ActiveFrame();
    // No node has been chosen yet, so the pane picks cel 0 by itself on opening.
    EXPECT_EQ(frame->CelShown(), 0);
    const QImage &bitmap = frame->Bitmap();
    // The pixel reads below need this size, so a wrong one ends the test here.
    ASSERT_EQ(bitmap.size(), QSize(4, 3));
    EXPECT_EQ(bitmap.format(), QImage::Format_Indexed8);
    EXPECT_EQ(bitmap.pixelIndex(1, 0), 1);
    // Colour 1 from GetPalette: 10 * 1, the untouched 0, and 255 - 1 = 254.
    EXPECT_EQ(bitmap.pixel(1, 0), qRgb(10, 0, 254));
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 0) << "colour 0 is see-through";
    EXPECT_EQ(window->Inspector()->Rows(),
              (QStringList{"Width=4", "Height=3", "X Offset=-2", "Y Offset=5"}));
    EXPECT_FALSE(frame->PaletteControl()->pixmap().isNull());
    // Listing the nodes, drawing and filling the inspector share one open costume.
    EXPECT_EQ(decoder.Opened, 1);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(CostumeViewer, ChoosingNodesDrawsCelsAndFillsTheInspector)
{
    TfrmCostumeViewer *window = show();
    QTreeWidget *tree = window->CostumeTree();
    // Cel 2 is 4 + 2 = 6 wide, which both the bitmap and the inspector's first row must show.
    tree->setCurrentItem(node(window, 1, 2));
    EXPECT_EQ(window->ActiveFrame()->CelShown(), 2);
    EXPECT_EQ(window->ActiveFrame()->Bitmap().size(), QSize(6, 3));
    EXPECT_EQ(window->Inspector()->RowValue(0), "6");

    tree->setCurrentItem(node(window, 0, 1));
    EXPECT_EQ(window->Inspector()->Rows(), (QStringList{"Channel 0=2", "Steps=2"}));
    EXPECT_EQ(window->ActiveFrame()->AnimationShown(), 1);
    // Animation 0 draws nothing: reported, and the animation before plays on.
    tree->setCurrentItem(node(window, 0, 0));
    EXPECT_EQ(window->Inspector()->RowCount(), 0);
    EXPECT_EQ(window->ActiveFrame()->AnimationShown(), 1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Costume Viewer] Animation 0 draws no cel"});
    // The root nodes stand for no cel or animation, so the inspector has nothing to list.
    tree->setCurrentItem(node(window, 1));
    EXPECT_EQ(window->Inspector()->RowCount(), 0);
}

TEST_F(CostumeViewer, ZoomGoesFromHalfToEightTimes)
{
    TfrmCostumeViewer *window = show();
    TfrmeCostumeViewer *frame = window->ActiveFrame();
    // More steps than the range allows: the zoom has to stop at 3 rather than count on. Zoom is a
    // power of two, so 3 gives 4 * 8 = 32 by 3 * 8 = 24.
    for (int i = 0; i < 5; ++i)
        window->ExecuteAction(ActionID::ViewZoomIn);
    EXPECT_EQ(frame->Zoom(), 3);
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(32, 24));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomIn));
    // From 3 down to -1 takes four steps; the fifth must change nothing.
    for (int i = 0; i < 5; ++i)
        window->ExecuteAction(ActionID::ViewZoomOut);
    EXPECT_EQ(frame->Zoom(), -1);
    // Half of 4 x 3 is 2 x 1.5, and the height is rounded down to 1.
    EXPECT_EQ(frame->Picture()->ShownSize(), QSize(2, 1));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::ViewZoomOut));
    EXPECT_FALSE(window->IsActionEnabled(ActionID::EditCopy));
}

TEST_F(CostumeViewer, CelsStandInTheMiddleZoomedToFit)
{
    TfrmCostumeViewer *window = show();
    TfrmeCostumeViewer *frame = window->ActiveFrame();
    TPictureView *picture = frame->Picture();
    EXPECT_TRUE(picture->Fitting());
    // A 4 x 3 cel fits many times over: it gets the largest zoom, 8 times.
    EXPECT_EQ(picture->ShownSize(), QSize(32, 24));
    const QPoint middle = picture->Area()->viewport()->rect().center();
    // PixelAt answers (-1, -1) for a point outside the picture, so any other value means that the
    // cel lies there.
    EXPECT_NE(picture->PixelAt(middle), QPoint(-1, -1)) << "the cel covers the middle of the pane";
    EXPECT_EQ(picture->PixelAt(QPoint(0, 0)), QPoint(-1, -1)) << "not the corner";
}

TEST_F(CostumeViewer, MirrorShowsCelsTheOtherWayRound)
{
    TfrmCostumeViewer *window = show();
    TfrmeCostumeViewer *frame = window->ActiveFrame();
    EXPECT_EQ(frame->Bitmap().pixelIndex(0, 0), 0);
    window->MirrorBox()->setChecked(true);
    EXPECT_TRUE(frame->Mirrored());
    // In a row of 4 pixels x becomes 3 - x, so the single 0 moves from x 0 to x 3.
    EXPECT_EQ(frame->Bitmap().pixelIndex(3, 0), 0) << "the see-through pixel is now on the right";
    EXPECT_EQ(frame->Bitmap().pixelIndex(0, 0), 1);
    window->CostumeTree()->setCurrentItem(node(window, 1, 1));
    // The setting belongs to the pane and not to one cel. Cel 1 is 5 wide, so its 0 lands at x 4.
    EXPECT_EQ(frame->Bitmap().pixelIndex(4, 0), 0) << "the next cel too";
    window->MirrorBox()->setChecked(false);
    EXPECT_EQ(frame->Bitmap().pixelIndex(0, 0), 0);
}

TEST_F(CostumeViewer, AFailingCelIsReportedOnceAndKeepsThePicture)
{
    decoder.FailingCel = 2;
    TfrmCostumeViewer *window = show();
    window->CostumeTree()->setCurrentItem(node(window, 1, 2));
    EXPECT_EQ(window->PaneCount(), 1);
    EXPECT_EQ(window->ActiveFrame()->CelShown(), 0);
    EXPECT_EQ(window->ActiveFrame()->Bitmap().size(), QSize(4, 3));
    // Another cel has to be chosen in between: making the current item current again is no change
    // in a QTreeWidget, and the second try at cel 2 would not happen.
    window->CostumeTree()->setCurrentItem(node(window, 1, 1));
    window->CostumeTree()->setCurrentItem(node(window, 1, 2));
    EXPECT_EQ(window->ActiveFrame()->CelShown(), 1);
    // Cel 2 was tried twice but is logged once.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Costume Viewer] Cel 2: The data of cel 2 ends early"});
}

TEST_F(CostumeViewer, ANewPaneShowsTheFirstCelThatCanBeDecoded)
{
    decoder.FailingCel = 0;
    TfrmCostumeViewer *window = show();
    ASSERT_EQ(window->PaneCount(), 1);
    EXPECT_EQ(window->ActiveFrame()->CelShown(), 1);
    // The tree's selection follows the cel that was really drawn, not the first one tried.
    EXPECT_EQ(window->CostumeTree()->currentItem(), node(window, 1, 1));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Costume Viewer] Cel 0: The data of cel 0 ends early"});
}

// Choosing an animation plays its steps, composed from their cels in one
// size; choosing a cel stops it.
TEST_F(CostumeViewer, AnimationsPlayStepByStep)
{
    TfrmCostumeViewer *window = show();
    TfrmeCostumeViewer *frame = window->ActiveFrame();
    window->CostumeTree()->setCurrentItem(node(window, 0, 1));
    EXPECT_EQ(frame->AnimationShown(), 1);
    EXPECT_EQ(frame->AnimationStepCount(), 2);
    EXPECT_TRUE(frame->IsPlaying());
    // Cel 0 (4 wide) at 0 and cel 1 (5 wide) at 2: 7 x 3.
    ASSERT_EQ(frame->Bitmap().size(), QSize(7, 3));
    // Step 0 draws cel 0 over x 0 to 3 with index 1, so x 5 lies in the bitmap but outside the
    // cel.
    EXPECT_EQ(frame->Bitmap().pixelIndex(1, 0), 1);
    EXPECT_EQ(frame->Bitmap().pixelIndex(5, 0), 0);
    EXPECT_EQ(qAlpha(frame->Bitmap().pixel(5, 0)), 0) << "outside the cel: see-through";
    // The steps are taken by hand, so the checks don't depend on time passing.
    frame->StepAnimation();
    EXPECT_EQ(frame->AnimationStep(), 1);
    // Step 1 draws cel 1 over x 2 to 6: x 1 is empty again, which shows that cel 0 was wiped, and
    // x 5 holds index 1 + 1 = 2.
    EXPECT_EQ(frame->Bitmap().pixelIndex(1, 0), 0);
    EXPECT_EQ(frame->Bitmap().pixelIndex(5, 0), 2);
    frame->StepAnimation();
    EXPECT_EQ(frame->AnimationStep(), 0) << "back to where the animation loops";

    // Another pane and back: the tree shows the animation the pane plays.
    auto other = MakeBlock("AKOS", 900);
    // The second block gets a pane of its own and takes over the tree, so going back to pane 0 has
    // to restore the selection.
    man.ShowBlockWith(handler, &decoder, *other, "/g/game.001");
    window->ActivatePane(0);
    EXPECT_EQ(window->CostumeTree()->currentItem(), node(window, 0, 1));

    window->CostumeTree()->setCurrentItem(node(window, 1, 2));
    EXPECT_FALSE(frame->IsPlaying());
    // -1 means that no animation is shown.
    EXPECT_EQ(frame->AnimationShown(), -1);
    EXPECT_EQ(frame->CelShown(), 2);
    EXPECT_TRUE(log.Lines.empty());
}

// A cel the animation draws that cannot be decoded is reported once and
// left out of the steps.
TEST_F(CostumeViewer, AnAnimationPlaysWithoutACelThatFails)
{
    decoder.FailingCel = 1;
    TfrmCostumeViewer *window = show();
    TfrmeCostumeViewer *frame = window->ActiveFrame();
    window->CostumeTree()->setCurrentItem(node(window, 0, 1));
    // The step of the failing cel is kept as an empty one, so the animation keeps its length.
    ASSERT_EQ(frame->AnimationStepCount(), 2);
    // Only cel 0 is left to measure, so the size is 4 x 3 instead of the 7 x 3 of both cels.
    EXPECT_EQ(frame->Bitmap().size(), QSize(4, 3));
    frame->StepAnimation();
    EXPECT_EQ(frame->Bitmap().pixelIndex(1, 0), 0) << "step 1 draws nothing";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Costume Viewer] Cel 1: The data of cel 1 ends early"});
}

TEST_F(CostumeViewer, ACostumeThatCannotBeOpenedShowsNoPane)
{
    decoder.FailOpen = true;
    TfrmCostumeViewer *window = show();
    EXPECT_EQ(window->PaneCount(), 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Costume Viewer] not a costume"});
}

TEST_F(CostumeViewer, ACostumeWithoutCelsHasAnEmptyCelsNode)
{
    decoder.Cels = 0;
    TfrmCostumeViewer *window = show();
    EXPECT_EQ(node(window, 1)->childCount(), 0);
    // A pane still opens for a costume without cels; -1 means that it shows none.
    EXPECT_EQ(window->ActiveFrame()->CelShown(), -1);
}

TEST_F(CostumeViewer, ClosingThePaneClosesTheCostume)
{
    TfrmCostumeViewer *window = show();
    man.FileClosed(QString("/g/game.001"));
    EXPECT_EQ(window->PaneCount(), 0);
    EXPECT_EQ(decoder.Closed, std::vector<TDecoderHandle>{7});
}

TEST_F(CostumeViewer, TheProgramRegistersItForCostumes)
{
    // This set has a manager of its own, so the number 6 comes from the program's registrations
    // and not from the one made in SetUp.
    TViewerSet set(Environment(log.Log));
    EXPECT_EQ(set.Manager().FindViewer<TfrmCostumeViewer>(), 6);
    EXPECT_EQ(set.Manager().HandlersOfKind(dkCostume), std::vector<int>{6});
}
