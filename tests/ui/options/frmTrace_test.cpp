#include "foundation/AppFolder.h"
#include "foundation/LoadedForms.h"
#include "foundation/TraceLog.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/ensureApplication.h"
#include "ui/options/frmTrace.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

class TraceTest : public ::testing::Test {
protected:
    TraceTest()
    {
        ensureApplication();
        setProgramFolder(dir.path());
        InitTraceLog();
    }
    ~TraceTest() override
    {
        delete frmTrace::loaded();
        InitTraceLog();
        setProgramFolder(QString());
    }
    QTemporaryDir dir;
};

TEST_F(TraceTest, OpensOnTheLogOldestFirstAndFollowsNewLines)
{
    AppendTraceText(QStringLiteral("one"));
    AppendTraceText(QStringLiteral("two"));
    frmTrace *w = frmTrace::ShowTraceWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("トレース"));
    EXPECT_EQ(w->cmdClear()->Caption(), QStringLiteral("クリア"));
    EXPECT_TRUE(w->txtTrace()->isReadOnly());
    EXPECT_EQ(w->txtTrace()->toPlainText(), QStringLiteral("\none\ntwo"));
    AppendTraceText(QStringLiteral("three"));
    EXPECT_EQ(w->txtTrace()->toPlainText(), QStringLiteral("\none\ntwo\nthree"));
    EXPECT_EQ(w->txtTrace()->textCursor().position(), w->txtTrace()->document()->characterCount() - 1);
    // The box takes the window's size below the button row.
    w->resize(500, 300);
    EXPECT_EQ(w->txtTrace()->geometry(), QRect(0, 23, 500, 277));
}

TEST_F(TraceTest, PastTheBufferSizeTheBoxShowsThatBufferAndGoesOnInTheOther)
{
    frmTrace *w = frmTrace::ShowTraceWindow();
    const QString line(100, QLatin1Char('x'));
    // 20 lines of 102 characters are 2040; the 21st passes 2048.
    for (int i = 0; i < 21; ++i)
        AppendTraceText(line);
    QString full;
    for (int i = 0; i < 21; ++i)
        full += QStringLiteral("\n") + line;
    EXPECT_EQ(w->txtTrace()->toPlainText(), full);
    AppendTraceText(QStringLiteral("next"));
    EXPECT_EQ(w->txtTrace()->toPlainText(), full + QStringLiteral("\nnext"));
    // Reopened, the window shows the older buffer and then the newer.
    delete w;
    w = frmTrace::ShowTraceWindow();
    EXPECT_EQ(w->txtTrace()->toPlainText(), full + QStringLiteral("\nnext"));
}

TEST_F(TraceTest, ClearEmptiesTheWindowAndTheLog)
{
    AppendTraceText(QStringLiteral("gone"));
    frmTrace *w = frmTrace::ShowTraceWindow();
    w->show();
    QTest::mouseClick(w->picCmdClear(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(w->txtTrace()->toPlainText(), QString());
    EXPECT_EQ(GetTraceText(), QString());
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(frmTrace::loaded(), nullptr);
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmTrace")));
    QFile ini(dir.filePath(QStringLiteral("app.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[Trace]"));
    // Lines that come while it is closed are kept, not lost.
    AppendTraceText(QStringLiteral("later"));
    w = frmTrace::ShowTraceWindow();
    EXPECT_EQ(w->txtTrace()->toPlainText(), QStringLiteral("\nlater"));
}

} // namespace
