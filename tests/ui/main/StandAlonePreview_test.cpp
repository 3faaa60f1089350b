// The stand-alone preview through the program's own shell, the desktop's
// opener (xdg-open) replaced by a stand-in that records what it was given and
// answers as the real one does: the user is told only when the desktop
// answers that no program could show the movie, or that the one it started
// failed (with why).
#include "MainWindowFixture.h"
#include "ScopedEnvironment.h"
#include "StandInPrograms.h"
#include "TestFiles.h"

#include "foundation/SettingKeys.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/main/MainMenus.h"
#include "ui/shell/WidgetShell.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTest>

using namespace vantor;
using vantor::testing::MainWindowTest;
using vantor::testing::ScopedEnvironment;
using vantor::testing::writeTestFile;

namespace {

const QString FixtureFolder = QStringLiteral(VANTOR_TEST_DATA "/authoring");
const QString Opener = QStringLiteral("xdg-open");

class StandAlonePreview : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(programs.isValid());
        previousShell = setShell(std::make_shared<WidgetShell>());
    }
    void TearDown() override
    {
        setShell(previousShell);
        MainWindowTest::TearDown();
    }
    // The fixture project copied into the test's folder and opened there, so
    // that the preview movie is made beside the copy.
    void openFixture(frmMain &w)
    {
        for (const char *name : {"movie.vpj", "box.svg"})
            ASSERT_TRUE(QFile::copy(FixtureFolder + QLatin1Char('/') + QLatin1String(name),
                                    dir.filePath(QLatin1String(name))));
        ASSERT_TRUE(w.OpenProject(toStoredPath(dir.filePath(QStringLiteral("movie.vpj")))));
    }
    // ウィンドウ → スタンドアロン, as a person picks it.
    void pickStandAlone(frmMain &w)
    {
        QAction *item = w.menus().action(QStringLiteral("mnuPreViewStandAlone"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), QStringLiteral("スタンドアロン(&A)"));
        ASSERT_TRUE(vantor::testing::chooseMenu(w, {"ウィンドウ(W)", "スタンドアロン(A)"}));
    }

    vantor::testing::StandInPrograms programs;
    std::shared_ptr<Shell> previousShell;
};

} // namespace

TEST_F(StandAlonePreview, OnlyTheDesktopsRefusalIsTold)
{
    frmMain &w = start();
    ASSERT_TRUE(started);
    openFixture(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString movie = w.GetWorkFolder() + QStringLiteral("_preview.swf");
    const QString noProgram = QStringLiteral("このファイルを表示できるプログラムがありません。\r\n\r\n") + toHostPath(movie);
    const QString failed =
        QStringLiteral("このファイルを表示するプログラムが起動できませんでした。\r\n\r\n") + toHostPath(movie);
    struct Case {
        const char *opener;
        QString told; // empty: nothing
    } const cases[] = {
        {"exit 0", QString()},                                               // shown
        {"sleep 5", QString()},                                              // a viewer still running under it
        {"echo 'xdg-open: no method available' >&2; exit 3", noProgram},    // no program
        {"exit 4", failed + QStringLiteral("\r\n\r\n終了コード：4")},      // the program failed
        {"echo 'swfplayer: bad movie' >&2; exit 4",
         failed + QStringLiteral("\r\n\r\nswfplayer: bad movie\r\n終了コード：4")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opener);
        sink->entries.clear();
        programs.write(Opener, c.opener);
        pickStandAlone(w);
        EXPECT_EQ(programs.asked(Opener), QStringList{toHostPath(movie)});
        if (!c.told.isEmpty()) {
            ASSERT_EQ(sink->entries.size(), 1u);
            EXPECT_EQ(sink->entries[0].text, c.told);
        } else {
            for (const auto &e : sink->entries)
                ADD_FAILURE() << qPrintable(e.text);
        }
    }
}

TEST_F(StandAlonePreview, XvfbAMoviePlayerTheDesktopNamesShowsItWithoutAWord)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        GTEST_SKIP() << "needs xdg-open";
    // The desktop's own opener, with a movie player registered for SWF files
    // in the user's folders: the desktop opens the movie with it.
    QFile::link(xdgOpen, programs.path(Opener));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("data/applications"));
    QDir(home.path()).mkpath(QStringLiteral("config"));
    const QString player = QStringLiteral("swfplayer");
    programs.write(player);
    writeTestFile(home.filePath(QStringLiteral("data/applications/swfplayer.desktop")),
                  "[Desktop Entry]\nType=Application\nName=SWF Player\nExec=swfplayer %f\n"
                  "MimeType=application/x-shockwave-flash;application/vnd.adobe.flash.movie;\n");
    writeTestFile(home.filePath(QStringLiteral("config/mimeapps.list")),
                  "[Default Applications]\napplication/x-shockwave-flash=swfplayer.desktop\n"
                  "application/vnd.adobe.flash.movie=swfplayer.desktop\n");
    const ScopedEnvironment dataHome("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());

    frmMain &w = start();
    ASSERT_TRUE(started);
    openFixture(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    pickStandAlone(w);
    const QStringList played = programs.asked(player);
    ASSERT_FALSE(played.isEmpty()) << "the desktop did not start the player";
    EXPECT_EQ(played, QStringList{toHostPath(w.GetWorkFolder() + QStringLiteral("_preview.swf"))});
    for (const auto &e : sink->entries)
        ADD_FAILURE() << qPrintable(e.text);
}
