// Where windows go: wholly inside the screen's available area whatever place
// they were given, tool windows below the main window's strip, further
// windows beside the explorer, one a little below the other.
#include "appTestSupport.h"

#include "formChild.h"
#include "formExplorer.h"
#include "formLog.h"
#include "uScreenPlacement.h"

#include <QScreen>

namespace {

class TPlainChild : public TformChild {
public:
    explicit TPlainChild(QSize size) { resize(size); }
};

QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

} // namespace

TEST(AppPlacement, AFrameIsMovedTheLeastThatPutsItInsideAndShrunkWhenTooLarge)
{
    const QRect area(0, 0, 1600, 1000);
    const struct {
        QRect Frame, Placed;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},  // inside already
        {{200, 655, 480, 360}, {200, 640, 480, 360}},  // below the bottom, as the palette viewer was
        {{1500, 50, 300, 200}, {1300, 50, 300, 200}},  // beyond the right edge
        {{-40, -10, 300, 200}, {0, 0, 300, 200}},      // above and left of it
        {{300, 300, 2000, 1200}, {0, 0, 1600, 1000}},  // larger than the area
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeepInsideArea(c.Frame, area), c.Placed) << c.Frame.x() << "," << c.Frame.y();
}

TEST(AppPlacement, AWindowOpensInsideTheScreenWhateverItsPlace)
{
    AppTestApp();
    const QRect work = workArea();
    TPlainChild low(QSize(300, 200));
    low.move(work.left() + 50, work.bottom() - 20);
    low.show();
    EXPECT_TRUE(work.contains(low.frameGeometry())) << "moved up";
    EXPECT_EQ(low.size(), QSize(300, 200));

    TPlainChild huge(work.size() + QSize(200, 100));
    huge.move(work.topLeft() + QPoint(10, 10));
    huge.show();
    EXPECT_TRUE(work.contains(huge.frameGeometry())) << "made to fit";

    // The screen shrinks (here: the window was pushed off): back inside.
    low.move(work.right() - 10, work.top() + 10);
    EXPECT_TRUE(KeepWindowOnScreen(&low));
    EXPECT_TRUE(work.contains(low.frameGeometry()));
    EXPECT_FALSE(KeepWindowOnScreen(&low)) << "once inside, it stays where it is";
}

TEST(AppPlacement, ToolWindowsStartBelowTheStripAndNewOnesBesideTheExplorer)
{
    TMainEnv env;
    const int stripBottom = env.Main->frameGeometry().bottom() + 1;
    const QRect work = workArea();
    EXPECT_EQ(env.Main->frameGeometry().top(), work.top());
    EXPECT_EQ(env.Main->frameGeometry().width(), work.width());
    QWidget *informer = env.Main->InformerWindow();
    EXPECT_EQ(informer->frameGeometry().topLeft(), QPoint(work.left(), stripBottom));
    EXPECT_EQ(env.Main->ExplorerWindow()->frameGeometry().top(), stripBottom);
    EXPECT_GE(env.Main->ExplorerWindow()->frameGeometry().left(), informer->frameGeometry().right());

    // A window that opens without a place of its own: below the strip, not
    // over the informer; a second one a little lower and to the right.
    TPlainChild first(QSize(200, 150)), second(QSize(200, 150));
    first.show();
    second.show();
    EXPECT_GE(first.frameGeometry().top(), stripBottom);
    EXPECT_GT(first.frameGeometry().left(), informer->frameGeometry().right());
    EXPECT_GT(second.frameGeometry().top(), first.frameGeometry().top());
    EXPECT_GT(second.frameGeometry().left(), first.frameGeometry().left());
    for (const QWidget *w : {static_cast<QWidget *>(&first), static_cast<QWidget *>(&second), informer})
        EXPECT_TRUE(work.contains(w->frameGeometry()));
}
