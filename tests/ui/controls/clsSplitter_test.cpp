/*
 * Drives a splitter bar with synthetic mouse events and checks where it ends up. A press shows a
 * ghost rectangle over the bar, moves shift the ghost within the limits, and a left release hides
 * it, moves the bar and emits Change. DragTarget gives the rectangle a pointer position would lead
 * to, which lets the snapping table be tested without a drag.
 */
#include "ui/controls/clsSplitter.h"
#include "ui/ensureApplication.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
struct Fixture {
    // Members are built in this order, and a QWidget needs the application first. The splitter is
    // destroyed before the window, which owns the bar.
    ApplicationFirst app;
    QWidget window;
    QWidget *bar;
    clsSplitter splitter;
    std::vector<int> changes;
    Fixture()
    {
        window.resize(600, 600);
        bar = new QWidget(&window);
        bar->setGeometry(0, 300, 600, 4);
        splitter.setObjImage(bar);
        splitter.setBlHorizontal(true);
        window.show();
        QObject::connect(&splitter, &clsSplitter::Change, [this](qint32 p) { changes.push_back(p); });
    }
    // Drags the bar's top by dy (pointer coordinates of the bar).
    void drag(int dy, Qt::MouseButton release = Qt::LeftButton)
    {
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 2));
        QMouseEvent m(QEvent::MouseMove, QPointF(10, 2 + dy), bar->mapToGlobal(QPointF(10, 2 + dy)), Qt::NoButton,
                      Qt::LeftButton, {});
        QApplication::sendEvent(bar, &m);
        // After a right release the left button is still reported as held.
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(10, 2 + dy), bar->mapToGlobal(QPointF(10, 2 + dy)), release,
                      release == Qt::LeftButton ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(bar, &r);
    }
};
} // namespace

TEST(clsSplitter, SnapsToTheNearerPositionTheGreaterOnATie)
{
    Fixture f;
    f.splitter.setMoveTbl({0, 100, 200});
    f.bar->move(0, 100);
    struct Case {
        int target, result;
    } cases[] = {{149, 100}, {150, 200}, {-50, 0}, {250, 200}, {51, 100}, {0, 0}};
    // The offset is taken from the bar's y of 100: target 149 passes 49, and 149 is nearer to 100
    // than to 200.
    for (const Case &c : cases)
        EXPECT_EQ(f.splitter.DragTarget(10, c.target - f.bar->y()).y(), c.result) << c.target; // no press yet: at 0, 0
    // An empty table snaps nowhere: Min .. Max hold.
    f.splitter.setMoveTbl({});
    f.splitter.setMin(10);
    f.splitter.setMax(400);
    EXPECT_EQ(f.splitter.DragTarget(10, -200).y(), 10);
    EXPECT_EQ(f.splitter.DragTarget(10, 50).y(), 150);
}

TEST(clsSplitter, LimitsGhostAndChange)
{
    Fixture f;
    f.splitter.setMin(100);
    f.splitter.setMax(500);
    QTest::mousePress(f.bar, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_TRUE(f.splitter.ghostShown());
    EXPECT_EQ(f.splitter.ghostRect(), QRect(0, 300, 600, 4));
    QMouseEvent m(QEvent::MouseMove, QPointF(10, 900), f.bar->mapToGlobal(QPointF(10, 900)), Qt::NoButton,
                  Qt::LeftButton, {});
    // 300 + 900 - 2 would put the top at 1198, far past Max.
    QApplication::sendEvent(f.bar, &m);
    EXPECT_EQ(f.splitter.ghostRect().top(), 500); // stops at Max
    QTest::mouseRelease(f.bar, Qt::LeftButton, {}, QPoint(10, 900));
    EXPECT_FALSE(f.splitter.ghostShown());
    EXPECT_EQ(f.changes, std::vector<int>{500});
    EXPECT_EQ(f.bar->y(), 500);

    // Press and release without moving, or a right release: nothing moves.
    f.changes.clear();
    f.drag(0);
    f.drag(-100, Qt::RightButton);
    EXPECT_TRUE(f.changes.empty());
    EXPECT_EQ(f.bar->y(), 500);
    EXPECT_FALSE(f.splitter.ghostShown());

    // Setting the top directly keeps to the limits as well: 20 becomes Min.
    f.splitter.setTop(20);
    EXPECT_EQ(f.splitter.Top(), 100);
}
