/*
 * Drives clsLScrollBar on a PictureBox with synthetic mouse and key events and checks layout,
 * value and signals. The fixture appends the name of each Change, Scroll and Cancel to one log, so
 * a test can compare which signals came and in what order. Auto-repeat is stepped by calling
 * repeatTick directly, which keeps the tests free of real waiting. The pixel positions used for
 * presses follow from a box 200 wide with an arrow box of 16 at either end.
 */
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/ensureApplication.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
struct Fixture {
    // Has to stay ahead of the widgets: members are built in declaration order, and a QWidget
    // needs an application object to exist.
    ApplicationFirst app;
    QWidget window;
    PictureBox *box;
    clsLScrollBar bar;
    QStringList log;
    Fixture(int width = 200)
    {
        window.resize(300, 50);
        box = new PictureBox(&window);
        box->setGeometry(0, 0, width, 16);
        window.show();
        // The window in front, as the person using it has it.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        bar.setPictureBox(box);
        QObject::connect(&bar, &clsLScrollBar::Change, [this] { log << "Change"; });
        QObject::connect(&bar, &clsLScrollBar::Scroll, [this] { log << "Scroll"; });
        QObject::connect(&bar, &clsLScrollBar::Cancel, [this] { log << "Cancel"; });
    }
    void move(int x, Qt::MouseButtons held = Qt::LeftButton)
    {
        // The held buttons are passed in the event itself, so a drag does not depend on where the
        // real pointer is.
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 8), box->mapToGlobal(QPointF(x, 8)), Qt::NoButton, held, {});
        QApplication::sendEvent(box, &e);
    }
};
} // namespace

TEST(clsLScrollBar, LayoutAndPixelsOfTheDefaultBar)
{
    Fixture f;
    // Span 200 - 16 - 16 + 2 = 170; the default range makes the thumb 8 wide.
    EXPECT_EQ(f.bar.thumbSize(), 8);
    EXPECT_EQ(f.bar.travel(), 162);
    EXPECT_EQ(f.bar.thumbX(), 15);
    const QImage &img = f.box->image();
    const QRgb grey = qRgb(128, 128, 128), face = qRgb(200, 200, 200), white = qRgb(255, 255, 255);
    // Left arrow box (0,0)-(16,16), track (15,0)-(185,16) over it, right box (184,0)-(200,16).
    EXPECT_EQ(img.pixel(0, 8), grey);
    EXPECT_EQ(img.pixel(1, 1), face);
    EXPECT_EQ(img.pixel(199, 8), grey);
    EXPECT_EQ(img.pixel(198, 14), face);
    EXPECT_EQ(img.pixel(100, 0), grey);
    EXPECT_EQ(img.pixel(100, 15), grey);
    EXPECT_EQ(img.pixel(100, 8), white);
    // Thumb (15,0)-(23,16): border at 15 and 22, face between.
    EXPECT_EQ(img.pixel(22, 8), grey);
    EXPECT_EQ(img.pixel(18, 8), face);
    EXPECT_EQ(img.pixel(23, 8), white);
    // Left arrow: s = 4, tip (5, 7), back corners (9, 3) and (9, 11).
    EXPECT_EQ(img.pixel(5, 7), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(9, 3), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(9, 11), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(4, 7), face);
    // Right arrow: b = (16 + 5) \ 2 = 10, tip (194, 7).
    EXPECT_EQ(img.pixel(194, 7), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(195, 7), face);

    // The largest value puts the thumb at 15 + 162 = 177, and its 8 pixels then end at 185, where
    // the track ends.
    f.bar.setValue(2147483647);
    EXPECT_EQ(f.bar.thumbX(), 15 + 162);
    EXPECT_EQ(f.log, QStringList{"Change"});
}

TEST(clsLScrollBar, RangeSettersAndTheirSafeSums)
{
    Fixture f;
    f.bar.setMax(100);
    f.bar.setValue(50);
    f.log.clear();
    f.bar.setMin(500); // above Max: Max is stored
    EXPECT_EQ(f.bar.Min(), 100);
    EXPECT_EQ(f.bar.Value(), 100);
    // Raising Min above the value drags the value along from 50 to 100, and that is reported by a
    // single Change.
    EXPECT_EQ(f.log, QStringList{"Change"});
    // Max = Min and LargeChange 0: the thumb takes the span, left end.
    f.bar.setLargeChange(0);
    EXPECT_EQ(f.bar.thumbSize(), 170);
    EXPECT_EQ(f.bar.thumbX(), 15);

    // Steps at the very ends of the 32-bit range do not wrap.
    Fixture g;
    g.bar.setMin(-2147483647 - 1);
    g.bar.setSmallChange(2147483647);
    g.bar.setLargeChange(2147483647);
    // Five below the top, a step of 2147483647 would overflow a 32-bit sum; the press on the right
    // arrow has to stop at Max instead.
    g.bar.setValue(2147483647 - 5);
    QTest::mousePress(g.box, Qt::LeftButton, {}, QPoint(195, 8));
    QTest::mouseRelease(g.box, Qt::LeftButton, {}, QPoint(195, 8));
    EXPECT_EQ(g.bar.Value(), 2147483647);
    // The same at the lower end: one above Min, the left arrow's huge step stops at Min.
    g.bar.setValue(-2147483647);
    QTest::mousePress(g.box, Qt::LeftButton, {}, QPoint(3, 8));
    QTest::mouseRelease(g.box, Qt::LeftButton, {}, QPoint(3, 8));
    EXPECT_EQ(g.bar.Value(), -2147483647 - 1);
}

TEST(clsLScrollBar, HeldArrowRepeatsAfter400ThenEvery60)
{
    Fixture f;
    f.bar.setMax(100);
    QTest::mousePress(f.box, Qt::LeftButton, {}, QPoint(195, 8));
    EXPECT_EQ(f.bar.Value(), 1);
    EXPECT_TRUE(f.bar.repeatTimer()->isActive());
    EXPECT_EQ(f.bar.repeatTimer()->interval(), 400);
    // The first tick both steps the value and shortens the interval from 400 to 60.
    f.bar.repeatTick();
    EXPECT_EQ(f.bar.Value(), 2);
    EXPECT_EQ(f.bar.repeatTimer()->interval(), 60);
    f.bar.repeatTick();
    EXPECT_EQ(f.bar.Value(), 3);
    f.move(100); // off the arrow: repeating acts on nothing
    f.bar.repeatTick();
    EXPECT_EQ(f.bar.Value(), 3);
    f.move(195);
    f.bar.repeatTick();
    EXPECT_EQ(f.bar.Value(), 4);
    QTest::mouseRelease(f.box, Qt::LeftButton, {}, QPoint(195, 8));
    EXPECT_FALSE(f.bar.repeatTimer()->isActive());
    // One entry for the press and one for each of the three ticks that moved the value; the tick
    // off the arrow logged nothing.
    EXPECT_EQ(f.log.size(), 4);
    // At Max the right arrow changes nothing.
    f.bar.setValue(100);
    f.log.clear();
    QTest::mousePress(f.box, Qt::LeftButton, {}, QPoint(195, 8));
    QTest::mouseRelease(f.box, Qt::LeftButton, {}, QPoint(195, 8));
    EXPECT_TRUE(f.log.isEmpty());
}

TEST(clsLScrollBar, TrackPagingStopsUnderThePointerAndEndsAtMax)
{
    Fixture f;
    f.bar.setMax(100);
    f.bar.setLargeChange(30);
    QTest::mousePress(f.box, Qt::LeftButton, {}, QPoint(180, 8));
    // More ticks than the track needs: the press already gives 30, then 60, 90 and a last page cut
    // to 100. The ticks left over must add no Change.
    for (int i = 0; i < 10; ++i)
        f.bar.repeatTick();
    QTest::mouseRelease(f.box, Qt::LeftButton, {}, QPoint(180, 8));
    EXPECT_EQ(f.bar.Value(), 100);
    EXPECT_EQ(f.log.size(), 4); // 30, 60, 90, 100

    f.bar.setValue(0);
    QTest::mousePress(f.box, Qt::LeftButton, {}, QPoint(60, 8));
    for (int i = 0; i < 10; ++i)
        f.bar.repeatTick();
    QTest::mouseRelease(f.box, Qt::LeftButton, {}, QPoint(60, 8));
    // Paging has stopped once the thumb covers x 60, that is thumbX <= 60 < thumbX + thumbSize.
    EXPECT_LE(f.bar.thumbX(), 60);
    EXPECT_GT(f.bar.thumbX() + f.bar.thumbSize(), 60);
}

TEST(clsLScrollBar, ThumbDragScrollsCancelsAndEscRestores)
{
    Fixture f;
    f.bar.setMax(162); // one value per pixel of travel
    f.bar.setLargeChange(0);
    const int travel = f.bar.travel();
    ASSERT_EQ(travel, 162);
    QTest::mousePress(f.box, Qt::LeftButton, {}, QPoint(17, 8));
    // Pressed at 17 and moved to 57, the thumb travels 40 pixels, which is a value of 40 here.
    f.move(57);
    EXPECT_EQ(f.bar.Value(), 40);
    EXPECT_EQ(f.log, QStringList{"Scroll"});
    f.move(17);
    // The pointer is back where the drag began, so the release reports Cancel and no Change.
    QTest::mouseRelease(f.box, Qt::LeftButton, {}, QPoint(17, 8));
    EXPECT_EQ(f.log, (QStringList{"Scroll", "Scroll", "Cancel"}));

    f.log.clear();
    QTest::mousePress(f.box, Qt::LeftButton, {}, QPoint(17, 8));
    f.move(500); // clamped to the travel's end
    EXPECT_EQ(f.bar.Value(), 162);
    ASSERT_TRUE(f.box->hasFocus()) << "the press on the thumb gives the bar the keys";
    QTest::keyClick(f.box, Qt::Key_Escape);
    // Esc during the drag brings back the value from the time of the press. The listener has
    // already seen a Scroll to 162, so the way back to 0 is reported by a Change.
    EXPECT_EQ(f.bar.Value(), 0);
    EXPECT_EQ(f.bar.state(), 0);
    EXPECT_EQ(f.log, (QStringList{"Scroll", "Change"}));

    // Without events the bar moves silently.
    f.log.clear();
    f.bar.setBlEvents(false);
    f.bar.setValue(10);
    EXPECT_TRUE(f.log.isEmpty());
}
