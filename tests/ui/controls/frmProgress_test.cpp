#include "ui/controls/PictureBox.h"
#include "ui/controls/frmProgress.h"
#include "ui/ensureApplication.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

using namespace vantor;

TEST(frmProgress, BarFillsValueOverTotalOfItsWidth)
{
    ensureApplication();
    frmProgress form;
    form.picBar()->resize(300, 20);
    struct Case {
        int value, total, filled;
    } cases[] = {{1, 3, 100}, {0, 10, 0}, {10, 10, 300}, {1, 8, 38}, {5, 0, 0}};
    for (const Case &c : cases) {
        form.Disp(c.value, c.total);
        int filled = 0;
        while (filled < 300 && form.picBar()->image().pixel(filled, 10) == qRgb(0, 0, 255))
            ++filled;
        EXPECT_EQ(filled, c.filled) << c.value << "/" << c.total;
        if (c.filled < 300)
            EXPECT_EQ(form.picBar()->image().pixel(c.filled, 10), qRgb(255, 255, 255));
    }
    form.StatusText(QStringLiteral("読み込み中"));
    form.Clear();
    EXPECT_EQ(form.statusText(), QString());
    EXPECT_EQ(form.picBar()->image().pixel(0, 10), qRgb(255, 255, 255));
}

TEST(frmProgress, ShownAtTheCentreOnlyWhileWorkRuns)
{
    ensureApplication();
    frmProgress form;
    EXPECT_EQ(form.x(), -form.width());
    const int top = form.y();
    // Shown by its owner while idle, it stays hidden.
    form.show();
    EXPECT_FALSE(form.isVisible());
    form.ShowEx();
    EXPECT_TRUE(form.isVisible());
    const int centre = form.x();
    EXPECT_GE(centre, 0);
    form.HideEx();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.x(), -form.width());
    form.ShowEx();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.x(), centre);
    EXPECT_EQ(form.y(), top);
    EXPECT_EQ(form.size(), QSize(490, 66));
    form.HideEx();
}

TEST(frmProgress, XvfbTheBarIsOnTheScreenAtOnceWhileWorkRuns)
{
    ensureApplication();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    frmProgress form;
    form.setBarColor(vbRGB(0, 0, 255));
    form.ShowEx();
    // No event loop between the steps, as in a long load.
    form.Disp(1, 1);
    const QPoint inBar = form.picBar()->mapToGlobal(QPoint(10, form.picBar()->height() / 2));
    const QImage screen = form.screen()->grabWindow(0).toImage();
    EXPECT_EQ(screen.pixel(inBar) | 0xFF000000u, qRgb(0, 0, 255));
    form.HideEx();
    EXPECT_FALSE(form.isVisible());
}
