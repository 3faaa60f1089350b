// What depends on a real window system: activation. These tests run under
// Xvfb (the xvfb_ui_main entry of ctest) and skip on the offscreen platform.
#include "MainWindowFixture.h"
#include "WaitFor.h"

#include <QGuiApplication>
#include <QTest>

using namespace vantor;
using vantor::testing::MainWindowTest;

namespace {
bool realDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}
} // namespace

TEST_F(MainWindowTest, XvfbTheFirstActivationOpensTheCommandLinesProject)
{
    if (!realDisplay())
        GTEST_SKIP() << "needs an X server";
    window = std::make_unique<frmMain>();
    QStringList opened;
    window->OpenProject = [&](const QString &path) {
        opened << path;
        return true;
    };
    ASSERT_TRUE(window->Form_Load(QStringLiteral("-x \"/tmp/a b.vpj\"")));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EVENTUALLY_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QStringLiteral("\\tmp\\a b.vpj"));
    EXPECT_EQ(window->lastActivatedForm(), window.get());
    // Activated again: the command line was used up.
    window->hide();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::qWait(50);
    EXPECT_EQ(opened.size(), 1);
}
