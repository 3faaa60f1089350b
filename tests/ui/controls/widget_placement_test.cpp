#include "foundation/AppFolder.h"
#include "foundation/SettingsStore.h"
#include "platform/profile.h"
#include "ui/controls/WidgetPlacement.h"
#include "ui/ensureApplication.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vantor;

TEST(WidgetPlacement, AWindowComesBackWhereItWasAndMaximised)
{
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setProgramFolder(dir.path());

    QWidget closing;
    closing.setGeometry(30, 40, 300, 200);
    SaveWindowPlacement(&closing, QStringLiteral("Trace"), true);
    const QString ini = AppIniPath();
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("Trace"), QStringLiteral("right"), 0, ini), 330);
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("Trace"), QStringLiteral("zoomed"), -1, ini), 0);

    QWidget opening;
    opening.setGeometry(5, 5, 100, 100);
    RestoreWindowPlacement(&opening, QStringLiteral("Trace"));
    EXPECT_EQ(opening.geometry(), QRect(30, 40, 300, 200));
    EXPECT_FALSE(opening.windowState() & Qt::WindowMaximized);

    WritePrivateProfileString(QStringLiteral("Trace"), QStringLiteral("zoomed"), QStringLiteral("1"), ini);
    QWidget zoomed;
    RestoreWindowPlacement(&zoomed, QStringLiteral("Trace"));
    EXPECT_TRUE(zoomed.windowState() & Qt::WindowMaximized);
    setProgramFolder(QString());
}

TEST(WidgetPlacement, AWindowWithoutAStoredPlaceOpensByTheMainWindowInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        QRect main;
        int menuBottom;
        QSize size;
        QRect expected;
    } cases[] = {
        // Room on the right: beside it, a title bar below the menu bar's level.
        {QRect(0, 0, 800, 600), 20, QSize(300, 400), QRect(800, 53, 300, 400)},
        // No room: centred on it.
        {QRect(0, 0, 1024, 768), 20, QSize(300, 400), QRect(362, 184, 300, 400)},
        // Taller than the main window: kept below its menu bar, inside the screen.
        {QRect(0, 0, 1024, 300), 20, QSize(400, 500), QRect(312, 53, 400, 500)},
        // Larger than the screen: as large as the screen allows, inside it.
        {QRect(0, 0, 1280, 1024), 20, QSize(2000, 2000), QRect(0, 53, 1280, 971)},
        // A main window partly off the screen: the window stays inside.
        {QRect(900, 700, 800, 600), 720, QSize(300, 200), QRect(980, 824, 300, 200)},
    };
    for (const Case &c : cases) {
        const QRect r = FirstPlacement(c.main, c.menuBottom, c.size, screen);
        EXPECT_EQ(r, c.expected) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_TRUE(screen.contains(r));
        EXPECT_GT(r.top(), c.menuBottom);
    }
}

TEST(WidgetPlacement, AWindowLargerThanTheFreeAreaIsFittedInsideIt)
{
    const QRect area(0, 0, 800, 576); // a 1600 x 1200 screen at scale 2, less a panel
    struct Case {
        QRect geometry;
        bool moved;
        QRect fitted;
    } const cases[] = {
        // Too large: smaller, title bar and frame inside; a window never
        // moved keeps its place for the window manager to choose.
        {{0, 0, 1024, 744}, false, {0, 0, 784, 536}},
        // Moved by the program: moved back inside as well.
        {{300, 200, 1024, 744}, true, {8, 32, 784, 536}},
        {{500, 400, 300, 200}, true, {492, 368, 300, 200}},
        // Fitting already: unchanged.
        {{100, 100, 640, 400}, true, {100, 100, 640, 400}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitToArea(c.geometry, area, c.moved), c.fitted) << c.geometry.x() << "," << c.geometry.y();
}
