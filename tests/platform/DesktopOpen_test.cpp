// The opener's answer decides: xdg-open stand-ins on PATH answer as the real
// one does (0 shown, 3 no program, 4 failed, with their words on the error
// output) or keep running as a viewer.
#include "StandInPrograms.h"
#include "platform/DesktopOpen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

const QString Opener = QStringLiteral("xdg-open");

class DesktopOpen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(programs.isValid()); }

    vantor::testing::StandInPrograms programs;
};

} // namespace

TEST_F(DesktopOpen, TheOpenersAnswerIsTheResult)
{
    using Outcome = DesktopOpenAnswer::Outcome;
    const struct {
        const char *body;
        Outcome outcome;
        const char *failure;
    } cases[] = {
        {"exit 0", Outcome::Shown, ""},
        {"echo 'xdg-open: no method available' >&2; exit 3", Outcome::NoProgram, ""},
        // A program was there and failed: its last words and the status.
        {"echo 'starting the browser' >&2; echo 'firefox: cannot open display' >&2; exit 4", Outcome::Failed,
         "firefox: cannot open display\r\n終了コード：4"},
        {"exit 4", Outcome::Failed, "終了コード：4"},
        {"exit 1", Outcome::Failed, "終了コード：1"},
        {"kill -9 $$", Outcome::Failed, "xdg-open が異常終了しました。"},
    };
    for (const auto &c : cases) {
        programs.write(Opener, c.body);
        const DesktopOpenAnswer answer = openWithDesktop(QStringLiteral("/tmp/page with blanks.html"));
        EXPECT_EQ(answer.outcome, c.outcome) << c.body;
        EXPECT_EQ(answer.shown(), c.outcome == Outcome::Shown) << c.body;
        EXPECT_EQ(answer.failure, QString::fromUtf8(c.failure)) << c.body;
        EXPECT_EQ(programs.asked(Opener), QStringList{QStringLiteral("/tmp/page with blanks.html")}) << c.body;
    }
}

TEST_F(DesktopOpen, AViewerRunningUnderTheOpenerCountsAsShown)
{
    programs.write(Opener, "sleep 2");
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(openWithDesktop(QStringLiteral("https://example.com/"), 200).shown());
    EXPECT_LT(clock.elapsed(), 1900);
    EXPECT_EQ(programs.asked(Opener), QStringList{QStringLiteral("https://example.com/")});
}
