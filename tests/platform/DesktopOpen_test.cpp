// The opener's answer decides: xdg-open stand-ins on PATH answer as the real
// one does (0 shown, 3 no program, 4 failed) or keep running as a viewer.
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
        programs.write(Opener, c.body);
        EXPECT_EQ(openWithDesktop(QStringLiteral("/tmp/page with blanks.html")), c.shown) << c.body;
        EXPECT_EQ(programs.asked(Opener), QStringList{QStringLiteral("/tmp/page with blanks.html")}) << c.body;
    }
}

TEST_F(DesktopOpen, AViewerRunningUnderTheOpenerCountsAsShown)
{
    programs.write(Opener, "sleep 2");
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(openWithDesktop(QStringLiteral("https://example.com/"), 200));
    EXPECT_LT(clock.elapsed(), 1900);
    EXPECT_EQ(programs.asked(Opener), QStringList{QStringLiteral("https://example.com/")});
}
