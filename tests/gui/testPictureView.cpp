// The picture view of the picture viewers: zoom steps around the pointer by
// wheel and keys, actual size and fit to window, the checkerboard behind
// see-through pixels and the status line.
#include "viewerTestSupport.h"

#include "compPictureView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

using namespace viewertest;

namespace {

// An indexed picture whose pixel (x, y) has colour x % 16, colour 0 see-through.
QImage indexedPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    // Colour i is (i, 255 - i, 40), so each index can be told from its colour: 5 gives (5, 250,
    // 40), which the checkerboard test looks for.
    for (int i = 0; i < 256; ++i)
        colours.append(qRgb(i, 255 - i, 40));
    colours[0] = qRgba(0, 0, 0, 0);
    // The table has to be in place before the pixels are set, because QImage refuses an index that
    // its colour table does not hold.
    picture.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, uint(x % 16));
    return picture;
}

// Shows a picture view of fixed size and sends it input as Qt would. Wheel and mouse events go to
// the viewport, whose coordinates PixelAt takes, while keys go to the scroll area around it.
class PictureView : public TGuiTest {
protected:
    void SetUp() override
    {
        view.resize(300, 240);
        view.show();
        // Lets the pending show and layout events run, so that the viewport has its real size
        // before a test reads it.
        QApplication::processEvents();
    }
    QWidget *area() const { return view.Area()->viewport(); }
    void wheel(QPoint at, int angle, Qt::KeyboardModifiers modifiers)
    {
        // The angle is in eighths of a degree, so 120 is one notch of a common wheel and 60 half a
        // notch. The pixel delta stays empty, as with a plain mouse.
        QWheelEvent event(QPointF(at), QPointF(area()->mapToGlobal(at)), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        // sendEvent delivers at once and does not take the event over, so it may live on the stack
        // and its effect can be checked on the next line.
        QApplication::sendEvent(area(), &event);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(view.Area(), &event);
    }

    TPictureView view;
};

} // namespace

TEST_F(PictureView, WheelWithControlZoomsAroundThePointerAndWithoutItScrolls)
{
    // The picture is larger than the 300 x 240 view, so at actual size it starts at the viewport's
    // corner and pointer position and pixel are the same.
    view.SetPicture(indexedPicture(400, 300));
    const QPoint at(60, 30);
    const QPoint under = view.PixelAt(at);
    ASSERT_EQ(under, QPoint(60, 30));

    wheel(at, 120, Qt::ControlModifier);
    EXPECT_EQ(view.ZoomLevel(), 1);
    EXPECT_EQ(view.ShownSize(), QSize(800, 600));
    // At 200% pixel (60, 30) is drawn from (120, 60), so the view must have scrolled by about (60,
    // 30) to keep it under the pointer.
    EXPECT_EQ(view.PixelAt(at), under) << "the pixel under the pointer stays there";
    wheel(at, 120, Qt::ControlModifier);
    EXPECT_EQ(view.ShownSize(), QSize(1600, 1200));
    EXPECT_EQ(view.PixelAt(at), under);

    // Half a notch waits for the other half; a notch back zooms out.
    wheel(at, -60, Qt::ControlModifier);
    EXPECT_EQ(view.ZoomLevel(), 2);
    wheel(at, -60, Qt::ControlModifier);
    EXPECT_EQ(view.ZoomLevel(), 1);
    EXPECT_EQ(view.PixelAt(at), under);

    wheel(at, -120, Qt::NoModifier);
    EXPECT_EQ(view.ZoomLevel(), 1) << "a plain wheel scrolls";
}

TEST_F(PictureView, KeysStepTheZoomWithinItsRangeAndControlZeroShowsActualSize)
{
    view.SetPicture(indexedPicture(40, 30));
    // Level n scales by 2 to the power n, so -1 to 3 runs from 20 x 15 to 320 x 240 for this
    // picture. The repeated steps in the table press on at either end, where the level must stay.
    view.SetZoomLevels(-1, 3);
    const struct {
        int Key;
        int Level;
        QSize Shown;
    } steps[] = {
        {Qt::Key_Plus, 1, {80, 60}},   {Qt::Key_Equal, 2, {160, 120}}, {Qt::Key_Plus, 3, {320, 240}},
        {Qt::Key_Plus, 3, {320, 240}}, {Qt::Key_0, 0, {40, 30}},       {Qt::Key_Minus, -1, {20, 15}},
        {Qt::Key_Minus, -1, {20, 15}},
    };
    for (const auto &step : steps) {
        key(step.Key);
        EXPECT_EQ(view.ZoomLevel(), step.Level) << step.Key;
        EXPECT_EQ(view.ShownSize(), step.Shown) << step.Key;
    }
    EXPECT_FALSE(view.CanZoomOut());
    EXPECT_TRUE(view.CanZoomIn());
    // The level is -1 here and could still rise, so an unchanged level shows that the missing Ctrl
    // stopped the key, not the end of the range.
    key(Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(view.ZoomLevel(), -1) << "without Ctrl the key is not a zoom";
}

TEST_F(PictureView, FitToWindowFillsTheAreaAndFollowsItUntilTheUserZooms)
{
    // The local name hides the fixture's method, hence this-> here and below.
    const QSize area = this->area()->size();
    view.SetPicture(indexedPicture(1000, 100));
    view.FitToWindow();
    EXPECT_TRUE(view.Fitting());
    EXPECT_EQ(view.ShownSize().width(), area.width()) << "as wide as the area, which is the narrower side";
    EXPECT_LE(view.ShownSize().height(), area.height());
    // About 300 / 1000 is a factor near 0.3, between 1/4 (level -2) and 1/2 (level -1), and the
    // lower level is reported.
    EXPECT_EQ(view.ZoomLevel(), -2) << "a fitted zoom counts as the step below it";

    view.resize(view.width() + 100, view.height());
    QApplication::processEvents();
    EXPECT_EQ(view.ShownSize().width(), this->area()->width());

    // A tiny picture is enlarged only as far as the zoom range goes.
    view.SetPicture(indexedPicture(10, 10));
    // Filling the area would take a factor above 20, but the size stops at 4. The new picture was
    // fitted without another call, so the mode outlasts a change of picture.
    EXPECT_EQ(view.ShownSize(), QSize(40, 40));

    // From a fitted zoom, a step goes to the next power of two.
    view.SetPicture(indexedPicture(1000, 100));
    view.ZoomIn();
    EXPECT_FALSE(view.Fitting());
    EXPECT_EQ(view.ZoomFactor(), 0.5);
}

TEST_F(PictureView, SeeThroughPixelsShowACheckerboardAndOpaqueOnesTheirColour)
{
    // The left half see-through (colour 0), the right half colour 5.
    QImage picture = indexedPicture(32, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(x, y, x < 16 ? 0 : 5);
    view.SetPicture(picture);
    view.SetZoomLevel(2);  // 128 x 32 on the screen; checker cells of 8
    const QImage shot = area()->grab().toImage();
    // With cells of 8, x 1 lies in the first cell and x 9 in the second. Both are over the
    // see-through half, which covers the first 64 columns.
    const QColor first = shot.pixelColor(1, 1), second = shot.pixelColor(9, 1);
    EXPECT_NE(first, second) << "two shades of the checkerboard";
    EXPECT_EQ(first.red(), first.green());
    EXPECT_EQ(second.red(), second.blue());
    EXPECT_EQ(shot.pixelColor(1, 9), second) << "the next row of cells starts with the other shade";
    EXPECT_EQ(shot.pixelColor(9, 9), first);
    // Picture column 20 starts at 4 * 20 = 80 on the screen. The + 1 samples inside the enlarged
    // pixel rather than on its edge.
    EXPECT_EQ(shot.pixelColor(4 * 20 + 1, 1), QColor(5, 250, 40)) << "colour 5, opaque";
}

TEST_F(PictureView, StatusLineGivesSizeZoomAndThePixelUnderThePointer)
{
    EXPECT_EQ(view.StatusText(), "No picture");
    view.SetPicture(indexedPicture(100, 80));
    view.SetZoomLevel(1);
    EXPECT_EQ(view.StatusText(), "100 x 80 pixels, zoom 200%");
    // At 200% the pointer at (21, 9) is over pixel (10, 4), both halves rounded down, and column
    // 10 has colour 10.
    QMouseEvent move(QEvent::MouseMove, QPointF(21, 9), QPointF(area()->mapToGlobal(QPoint(21, 9))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area(), &move);
    EXPECT_EQ(view.StatusText(), "100 x 80 pixels, zoom 200%; at 10, 4: colour 10");
    view.FitToWindow();
    EXPECT_TRUE(view.StatusText().contains("(fit to window)"));
}
