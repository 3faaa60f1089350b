// The opener's answer decides: xdg-open stand-ins on PATH answer as the real
// one does (0 shown, 3 no program, 4 failed) or keep running as a viewer.
#include "TestFiles.h"
#include "platform/DesktopOpen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

class DesktopOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        savedPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + savedPath);
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    // An opener that records its argument and then runs the script body.
    void opener(const QByteArray &body)
    {
        vantor::testing::writeTestProgram(bin.filePath(QStringLiteral("xdg-open")),
                                          "#!/bin/sh\nprintf '%s' \"$1\" > '"
                                              + bin.filePath(QStringLiteral("asked")).toUtf8() + "'\n" + body + "\n");
    }
    QString asked() const
    {
        QFile f(bin.filePath(QStringLiteral("asked")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir bin;
    QByteArray savedPath;
};

} // namespace

TEST_F(DesktopOpen, TheOpenersAnswerIsTheResult)
{
    const struct {
        const char *body;
        bool shown;
    } cases[] = {
        {"exit 0", true},
        {"echo 'xdg-open: no method available' >&2; exit 3", false},
        {"exit 4", false},
        {"exit 1", false},
    };
    for (const auto &c : cases) {
        opener(c.body);
        EXPECT_EQ(openWithDesktop(QStringLiteral("/tmp/page with blanks.html")), c.shown) << c.body;
        EXPECT_EQ(asked(), QStringLiteral("/tmp/page with blanks.html")) << c.body;
    }
}

TEST_F(DesktopOpen, AViewerRunningUnderTheOpenerCountsAsShown)
{
    opener("sleep 2");
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(openWithDesktop(QStringLiteral("https://example.com/"), 200));
    EXPECT_LT(clock.elapsed(), 1900);
    EXPECT_EQ(asked(), QStringLiteral("https://example.com/"));
}
