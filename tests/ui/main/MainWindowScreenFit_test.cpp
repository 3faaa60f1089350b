// The main window at a screen scale of 2 on a 1600 x 1200 screen: its design
// size is larger than the screen's free area, yet it opens inside it with a
// canvas one can work in. The scale applies to a whole program, so the Xvfb
// case runs this program again at QT_SCALE_FACTOR=2 on the same display.
#include "MainWindowFixture.h"
#include "WaitFor.h"

#include "ui/controls/PictureBox.h"
#include "ui/main/MainLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTest>

using namespace vantor;
using vantor::testing::MainWindowTest;

namespace {
constexpr const char *ChildVariable = "VANTOR_SCALE_TWO_CHILD";
constexpr int ChildBoundMs = 120000;
// What the canvas keeps at least: the starting panel height less the
// panel's own band above it, its margin and a scroll bar.
constexpr int UsableCanvasHeight = MainLayout::StartCanvasHeight - MainLayout::BackCanvasTop
                                   - MainLayout::CanvasMargin - MainLayout::ScrollBarThickness - 1;
} // namespace

TEST_F(MainWindowTest, XvfbScaleTwoChildTheWindowOpensInsideTheScreen)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "run by XvfbAtScaleTwoTheMainWindowOpensInsideTheScreen";
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    frmMain &w = start();
    ASSERT_TRUE(started);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.screen()->availableGeometry();
    ASSERT_LE(area.width(), 800);
    ASSERT_EVENTUALLY(area.contains(w.frameGeometry()));
    EXPECT_GE(w.picFraCanvas()->height(), MainLayout::StartCanvasHeight);
    EXPECT_GE(w.picCanvas()->height(), UsableCanvasHeight);
    // The whole canvas panel lies inside the window.
    EXPECT_TRUE(w.rect().contains(QRect(w.picFraCanvas()->mapTo(&w, QPoint()), w.picFraCanvas()->size())));
    QTest::qWait(300); // only for the picture
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    w.screen()->grabWindow(0).save(QStringLiteral("/tmp/shots/main_window_scale2.png"));
}

TEST(MainWindowScreenFit, XvfbAtScaleTwoTheMainWindowOpensInsideTheScreen)
{
    ensureApplication();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    if (qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "the child runs the window";
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    if (screen.width() < 1600 || screen.height() < 1200)
        GTEST_SKIP() << "needs a 1600 x 1200 screen";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MainWindowTest.XvfbScaleTwoChildTheWindowOpensInsideTheScreen")});
    ASSERT_TRUE(child.waitForFinished(ChildBoundMs));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << qPrintable(out);
}
