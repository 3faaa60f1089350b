// The stand-alone preview through the program's own shell, the desktop's
// opener (xdg-open) replaced by a stand-in that records what it was given and
// answers as the real one does: the user is told only when the desktop
// answers that no program could show the movie.
#include "MainWindowFixture.h"
#include "ScopedEnvironment.h"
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

#include <optional>

using namespace vantor;
using vantor::testing::MainWindowTest;
using vantor::testing::writeTestFile;
using vantor::testing::writeTestProgram;

namespace {

const QString FixtureFolder = QStringLiteral(VANTOR_TEST_DATA "/authoring");

class StandAlonePreview : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(bin.isValid());
        searchPath.emplace("PATH", bin.path().toUtf8() + ':' + qgetenv("PATH"));
        previousShell = setShell(std::make_shared<WidgetShell>());
    }
    void TearDown() override
    {
        setShell(previousShell);
        searchPath.reset();
        MainWindowTest::TearDown();
    }
    // The desktop's opener: records its argument, then runs body.
    void opener(const QByteArray &body)
    {
        writeTestProgram(bin.filePath(QStringLiteral("xdg-open")),
                         "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + bin.filePath(QStringLiteral("asked")).toUtf8() + "'\n"
                             + body + "\n");
    }
    QStringList asked() const
    {
        QFile f(bin.filePath(QStringLiteral("asked")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
        QMenuBar *bar = w.menuBar();
        QMenu *menu = w.menus().menu(QStringLiteral("mnuWindow"));
        ASSERT_TRUE(menu);
        QAction *item = w.menus().action(QStringLiteral("mnuPreViewStandAlone"));
        ASSERT_TRUE(item && item->isEnabled());
        EXPECT_EQ(item->text(), QStringLiteral("スタンドアロン(&A)"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    QTemporaryDir bin;
    std::optional<vantor::testing::ScopedEnvironment> searchPath;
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
    struct Case {
        const char *opener;
        bool told;
    } const cases[] = {
        {"exit 0", false},                                        // shown
        {"sleep 5", false},                                       // a viewer still running under it
        {"echo 'xdg-open: no method available' >&2; exit 3", true}, // no program
        {"exit 4", true},                                         // the program failed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opener);
        sink->entries.clear();
        QFile::remove(bin.filePath(QStringLiteral("asked")));
        opener(c.opener);
        pickStandAlone(w);
        EXPECT_EQ(asked(), QStringList{toHostPath(movie)});
        if (c.told) {
            ASSERT_EQ(sink->entries.size(), 1u);
            EXPECT_EQ(sink->entries[0].text,
                      QStringLiteral("このファイルを表示できるプログラムがありません。\r\n\r\n") + toHostPath(movie));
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
    QFile::link(xdgOpen, bin.filePath(QStringLiteral("xdg-open")));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("data/applications"));
    QDir(home.path()).mkpath(QStringLiteral("config"));
    const QString played = home.filePath(QStringLiteral("played"));
    writeTestProgram(bin.filePath(QStringLiteral("swfplayer")),
                     "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + played.toUtf8() + "'\n");
    writeTestFile(home.filePath(QStringLiteral("data/applications/swfplayer.desktop")),
                  "[Desktop Entry]\nType=Application\nName=SWF Player\nExec=swfplayer %f\n"
                  "MimeType=application/x-shockwave-flash;application/vnd.adobe.flash.movie;\n");
    writeTestFile(home.filePath(QStringLiteral("config/mimeapps.list")),
                  "[Default Applications]\napplication/x-shockwave-flash=swfplayer.desktop\n"
                  "application/vnd.adobe.flash.movie=swfplayer.desktop\n");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    struct Restore {
        QByteArray data, config;
        ~Restore()
        {
            data.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", data);
            config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
        }
    } restore{savedData, savedConfig};

    frmMain &w = start();
    ASSERT_TRUE(started);
    openFixture(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    pickStandAlone(w);
    QFile f(played);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the desktop did not start the player";
    EXPECT_EQ(QString::fromUtf8(f.readAll()), toHostPath(w.GetWorkFolder() + QStringLiteral("_preview.swf")) + QLatin1Char('\n'));
    for (const auto &e : sink->entries)
        ADD_FAILURE() << qPrintable(e.text);
}
