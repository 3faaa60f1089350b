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
