// Window titles under X: WM_NAME, which many window managers and tools read,
// carries the caption as _NET_WM_NAME does, Japanese included, for the
// program's dialogs and the shell's own, also after the caption changes.
#include "platform/X11WindowNames.h"
#include "ui/WhenModalOpens.h"
#include "ui/XServer.h"
#include "ui/controls/frmInputXY.h"
#include "ui/ensureApplication.h"
#include "ui/shell/WidgetShell.h"
#include "WaitFor.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;
namespace x11 = vantor::testing::x11;

namespace {

bool needsX()
{
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

// Both names as xprop shows them.
std::string expectedNames(const QString &caption, const char *wmNameType)
{
    return QStringLiteral("WM_NAME(%1) = \"%2\"\n_NET_WM_NAME(UTF8_STRING) = \"%2\"\n")
        .arg(QLatin1String(wmNameType), caption)
        .toStdString();
}

std::string names(const QWidget *w)
{
    return x11::properties(w, {QStringLiteral("WM_NAME"), QStringLiteral("_NET_WM_NAME")}).toStdString();
}

} // namespace

TEST(X11WindowNames, XvfbEveryWindowsWmNameReadsItsCaption)
{
    ensureApplication();
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    X11WindowNames::install();

    // A dialog of the program, shown as it is first made.
    frmInputXY dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EVENTUALLY_EQ(names(&dialog), expectedNames(QStringLiteral("座標値入力"), "UTF8_STRING"));
    // A new caption, a Latin one (the standard type), then Japanese again.
    dialog.setWindowTitle(QStringLiteral("Vantor Ver.0.8.1.0 for Linux - café"));
    ASSERT_EVENTUALLY_EQ(names(&dialog), expectedNames(QStringLiteral("Vantor Ver.0.8.1.0 for Linux - café"), "STRING"));
    dialog.setWindowTitle(QStringLiteral("プロジェクトのプロパティ"));
    ASSERT_EVENTUALLY_EQ(names(&dialog), expectedNames(QStringLiteral("プロジェクトのプロパティ"), "UTF8_STRING"));
    // A window shown again after its native window was made anew.
    dialog.hide();
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EVENTUALLY_EQ(names(&dialog), expectedNames(QStringLiteral("プロジェクトのプロパティ"), "UTF8_STRING"));
    dialog.close();

    // The shell's file dialog.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogOptions options;
    options.title = QStringLiteral("ファイルを開く");
    options.folder = folder.path();
    std::string seen;
    WhenModalOpens<QFileDialog> open(
        QStringLiteral("the open dialog's names"),
        [&](QFileDialog *d) {
            seen = names(d);
            return seen == expectedNames(QStringLiteral("ファイルを開く"), "UTF8_STRING");
        },
        [](QFileDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    WidgetShell shell;
    EXPECT_TRUE(shell.openFiles(nullptr, options).isEmpty());
    EXPECT_TRUE(open.failure().isEmpty()) << qPrintable(open.failure()) << seen;
}
