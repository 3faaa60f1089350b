// Authoring and the previews from the real window: the proposed name, the
// movie that plays in our player, the page beside it, the refusals and the
// requests handed to the desktop.
#include "MainWindowFixture.h"
#include "StatusBarWatch.h"
#include "ui/MenuPath.h"

#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "platform/Shell.h"
#include "player/SwfPlayer.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"

#include <QRegularExpression>
#include <QTest>

using namespace vantor;
using vantor::testing::chooseMenu;
using vantor::testing::RecordingShellWindowTest;

namespace {
// The movie project with the picture it draws.
const std::initializer_list<const char *> MovieFixture = {"authoring/movie.vpj", "authoring/box.svg"};
} // namespace

class AuthoringTest : public RecordingShellWindowTest {
protected:
    void shipTemplate() const
    {
        QFile::copy(QStringLiteral(VANTOR_PROGRAM_DIR "/template.txt"), file("template.txt"));
    }
    // The fixture opened and saved into the test's folder; its frame-10
    // action traces before it stops.
    frmMain &startWithFixture()
    {
        frmMain &w = start();
        EXPECT_TRUE(w.OpenProject(toStoredPath(vantor::testing::copiedFixture(dir.path(), MovieFixture))));
        for (const auto &layer : *w.project().colMainLayer())
            for (const auto &span : layer->Spans())
                if (auto action = span->ObjectAs<clsObjFrameAction>())
                    action->inScript()->setScript(QStringLiteral("trace(\"end\");\r\nstop();"));
        answer(file("movie.vpj"));
        EXPECT_TRUE(chooseMenu(w, {"ファイル(F)", "名前を付けて保存(A)"}));
        recording->requests.clear();
        return w;
    }
};

TEST_F(AuthoringTest, TheMovieIsWrittenWhereTheUserSaysAndPlays)
{
    putIni("[Setting]\r\nflgMakeHTML=1\r\n");
    shipTemplate();
    frmMain &w = startWithFixture();
    answer(file("out.swf"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    vantor::testing::ProgressBarWatch progress(w.picStatus());
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "SWFファイル生成(M)"}));
    // The compiler's progress was drawn in the status bar.
    EXPECT_GT(progress.barPaints(), 0);
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].options.title, QStringLiteral("SWFファイル生成"));
    EXPECT_EQ(recording->requests[0].options.file, file("movie.swf"));
    EXPECT_TRUE(sink->entries.empty()) << qPrintable(sink->entries.empty() ? QString() : sink->entries[0].text);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})* ms$")).match(w.statusText()).hasMatch())
        << qPrintable(w.statusText());

    SwfPlayer player;
    player.setMovie(file("out.swf"));
    ASSERT_TRUE(player.isLoaded()) << qPrintable(player.lastError());
    EXPECT_EQ(player.stageSize(), QSize(200, 150));
    EXPECT_EQ(player.totalFrames(), 10);
    EXPECT_EQ(player.frameOfLabel(QStringLiteral("start")), 0);
    QStringList traces;
    QObject::connect(&player, &SwfPlayer::fsCommand, [&](const QString &c, const QString &a) {
        if (c == QLatin1String("CorvixTrace"))
            traces << a;
    });
    for (int i = 0; i < 20; ++i)
        player.advance();
    EXPECT_EQ(player.frameNum(), 9);
    EXPECT_EQ(traces, QStringList{QStringLiteral("end")});

    // The page beside it, in the ANSI code page.
    QFile page(file("out.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"out.swf\""))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("WIDTH=\"200\" HEIGHT=\"150\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("<<")));
}

TEST_F(AuthoringTest, WithoutTheTemplateTheMovieStillExists)
{
    putIni("[Setting]\r\nflgMakeHTML=1\r\n");
    frmMain &w = startWithFixture();
    answer(file("out.swf"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "SWFファイル生成(M)"}));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("template.txt が開けません。\r\nHTMLファイルが保存できません。"));
    EXPECT_TRUE(QFile::exists(file("out.swf")));
    EXPECT_FALSE(QFile::exists(file("out.html")));
}

TEST_F(AuthoringTest, CancelledOrOntoTheProjectNothingIsWritten)
{
    frmMain &w = startWithFixture();
    QFile f(file("movie.vpj"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray project = f.readAll();
    f.close();
    w.ShowStatusText(QStringLiteral("before"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "SWFファイル生成(M)"}));
    EXPECT_EQ(w.statusText(), QStringLiteral("before"));
    answer(file("movie.vpj"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "SWFファイル生成(M)"}));
    ASSERT_EQ(sink->entries.size(), 1u);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), project);
    EXPECT_EQ(w.statusText(), QStringLiteral("before"));
    // A project never saved proposes no name.
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "新規作成(N)"}));
    recording->requests.clear();
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "SWFファイル生成(M)"}));
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_TRUE(recording->requests[0].options.file.isEmpty());
}

// Neither the movie nor its page may overwrite what the movie is made
// from: the project (under any spelling of its path) or one of its media.
// Each is refused before any work, naming the file, which stays as it was.
TEST_F(AuthoringTest, NoOutputOverwritesTheProjectOrItsMedia)
{
    putIni("[Setting]\r\nflgMakeHTML=1\r\n");
    shipTemplate();
    QDir().mkpath(file("m"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/movie.vpj"), file("m/page.html")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), file("m/box.svg")));
    ASSERT_TRUE(QFile::link(file("m"), file("link")));
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray project = bytesOf(file("m/page.html"));
    const QByteArray medium = bytesOf(file("m/box.svg"));
    frmMain &w = start();
    ASSERT_TRUE(w.OpenProject(toStoredPath(file("m/page.html"))));
    const struct {
        QString output;
        QString named;
    } cases[] = {
        {file("m/page.html"), QStringLiteral("プロジェクトファイルには出力できません。\r\n\r\n") + file("m/page.html")},
        {file("link/page.html"), QStringLiteral("プロジェクトファイルには出力できません。\r\n\r\n") + file("m/page.html")},
        // The movie's page would be the project.
        {file("m/page.swf"), QStringLiteral("プロジェクトファイルには出力できません。\r\n\r\n") + file("m/page.html")},
        {file("m/box.svg"),
         QStringLiteral("プロジェクトで使っているファイルには出力できません。\r\n\r\n") + file("m/box.svg")},
        {file("link/box.svg"),
         QStringLiteral("プロジェクトで使っているファイルには出力できません。\r\n\r\n") + file("m/box.svg")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        sink->entries.clear();
        answer(c.output);
        ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "SWFファイル生成(M)"}));
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text, c.named);
        EXPECT_EQ(bytesOf(file("m/page.html")), project);
        EXPECT_EQ(bytesOf(file("m/box.svg")), medium);
        EXPECT_FALSE(QFile::exists(file("m/page.swf")));
    }
    // Another name beside them is written, page and all.
    sink->entries.clear();
    answer(file("m/out.swf"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "SWFファイル生成(M)"}));
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_TRUE(QFile::exists(file("m/out.swf")));
    EXPECT_TRUE(QFile::exists(file("m/out.html")));
}

// A script that does not compile is told, and no movie is written (nor its
// page): a movie without its actions would pass for the project's. The one
// that was there stays.
TEST_F(AuthoringTest, AScriptErrorWritesNoMovie)
{
    putIni("[Setting]\r\nflgMakeHTML=1\r\n");
    shipTemplate();
    frmMain &w = startWithFixture();
    for (const auto &layer : *w.project().colMainLayer())
        for (const auto &span : layer->Spans())
            if (auto action = span->ObjectAs<clsObjFrameAction>())
                action->inScript()->setScript(QStringLiteral("stop(;"));
    vantor::testing::writeTestFile(file("out.swf"), "old movie");
    answer(file("out.swf"));
    w.ShowStatusText(QStringLiteral("before"));
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "SWFファイル生成(M)"}));
    ASSERT_EQ(sink->entries.size(), 2u);
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("スクリプトエラー"));
    EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("文法に誤りがあります。\r\nフレームアクション（フレーム 10）")))
        << qPrintable(sink->entries[0].text);
    EXPECT_EQ(sink->entries[1].text,
              QStringLiteral("スクリプトエラーがあるため、SWFファイルを生成しませんでした。\r\n\r\n") + file("out.swf"));
    QFile old(file("out.swf"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old movie"));
    EXPECT_FALSE(QFile::exists(file("out.html")));
    // No time is shown for a movie that was not made.
    EXPECT_TRUE(w.statusText().isEmpty()) << qPrintable(w.statusText());
}

TEST_F(AuthoringTest, PreviewsGoToTheWorkFolderAndTheDesktop)
{
    shipTemplate();
    frmMain &w = startWithFixture();
    ASSERT_TRUE(chooseMenu(w, {"ウィンドウ(W)", "ブラウザ(B)"}));
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_TRUE(QFile::exists(file("_preview.swf")));
    EXPECT_TRUE(QFile::exists(file("_preview.html")));
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].kind, QStringLiteral("url"));
    EXPECT_EQ(recording->requests[0].url.toLocalFile(), file("_preview.html"));

    // The named player gets the movie as one argument, blanks and all.
    const QString player = file("my player");
    vantor::testing::writeTestProgram(player, QByteArray());
    SetFlgSpecifiedStandAlone(true);
    SetStandAlonePath(toStoredPath(player));
    SetDefaultPreview(2);
    recording->requests.clear();
    QTest::mouseMove(w.toolBar().box(MainToolBar::Preview), QPoint(10, 10));
    QTest::mouseClick(w.toolBar().box(MainToolBar::Preview), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(recording->requests.size(), 1u);
    EXPECT_EQ(recording->requests[0].kind, QStringLiteral("program"));
    EXPECT_EQ(recording->requests[0].arguments, QStringList{file("_preview.swf")});
    // Closing removes the preview files.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(QFile::exists(file("_preview.swf")));
    EXPECT_FALSE(QFile::exists(file("_preview.html")));
}

TEST_F(AuthoringTest, APreviewNoProgramCanShowIsToldWithItsPath)
{
    shipTemplate();
    frmMain &w = startWithFixture();
    recording->accept = false; // the desktop has no program for the file
    ASSERT_TRUE(chooseMenu(w, {"ウィンドウ(W)", "ブラウザ(B)"}));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text,
              QStringLiteral("このファイルを表示できるプログラムがありません。\r\n\r\n") + file("_preview.html"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);

    // The stand-alone preview without a named player goes to the desktop too.
    SetDefaultPreview(2);
    QTest::mouseMove(w.toolBar().box(MainToolBar::Preview), QPoint(10, 10));
    QTest::mouseClick(w.toolBar().box(MainToolBar::Preview), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(sink->entries.size(), 2u);
    EXPECT_EQ(sink->entries[1].text,
              QStringLiteral("このファイルを表示できるプログラムがありません。\r\n\r\n") + file("_preview.swf"));
    // A desktop that shows it says nothing.
    recording->accept = true;
    ASSERT_TRUE(chooseMenu(w, {"ウィンドウ(W)", "ブラウザ(B)"}));
    EXPECT_EQ(sink->entries.size(), 2u);
}
