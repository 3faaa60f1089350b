// Drives the built vantor-author as a user would: open a project, save it
// again in either kind, and fail with the reader's message on a broken file.
#include "ScratchMount.h"
#include "TestFiles.h"
#include "tools/MovieTags.h"
#include "tools/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vantor::testing::fileContents;
using AuthorRun = vantor::testing::ToolRun;
using vantor::testing::writeTestFile;
using vantor::testing::MovieTag;
using vantor::testing::movieTags;

AuthorRun runAuthor(const QStringList &args)
{
    return vantor::testing::runTool("vantor-author", args);
}

const QString kFixture = QStringLiteral(VANTOR_TEST_DATA "/project/small.vpj");

} // namespace

TEST(VantorAuthor, SavesTheProjectAgainInBothKinds)
{
    QTemporaryDir dir;
    const QString packed = dir.filePath("p.vpjz");
    const QString plain = dir.filePath("p.vpj");
    ASSERT_EQ(runAuthor({kFixture, "--save", packed}).code, 0);
    EXPECT_EQ(fileContents(packed).left(4), QByteArray("VPJZ"));
    const AuthorRun back = runAuthor({packed, "--save", plain});
    ASSERT_EQ(back.code, 0) << back.errors.toStdString();
    EXPECT_EQ(fileContents(plain), fileContents(kFixture));
}

TEST(VantorAuthor, ABrokenFileFailsWithTheInvalidFileMessage)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.vpj");
    writeTestFile(broken, "VPJ,0,8,1\r\nwide,high,24,6\r\n");
    const AuthorRun run = runAuthor({broken, "--save", dir.filePath("out.vpj")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("ファイルは本ソフト用ではない可能性があります。")));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.vpj")));
}

TEST(VantorAuthor, WrongCommandLinesShowTheUsage)
{
    for (const QStringList &args : {QStringList{}, QStringList{kFixture}, QStringList{kFixture, "--save"},
                                    QStringList{kFixture, "--bogus", "x"}}) {
        const AuthorRun run = runAuthor(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.errors.contains("usage"));
    }
}

namespace {

int countOf(const std::vector<MovieTag> &tags, int code)
{
    return int(std::count_if(tags.begin(), tags.end(), [code](const auto &t) { return t.code == code; }));
}

const QString kMovieProject = QStringLiteral(VANTOR_TEST_DATA "/authoring/movie.vpj");

} // namespace

TEST(VantorAuthor, AuthorsTheProjectIntoAMovie)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("movie.swf");
    const AuthorRun run = runAuthor({kMovieProject, out});
    ASSERT_EQ(run.code, 0) << run.errors.toStdString();
    const auto tags = movieTags(fileContents(out));
    EXPECT_EQ(countOf(tags, 1), 10);  // ShowFrame
    EXPECT_EQ(countOf(tags, 43), 1);  // the label
    EXPECT_EQ(countOf(tags, 32), 1);  // the rectangle
    EXPECT_EQ(countOf(tags, 26), 6);  // placed, four in-betweens, the tween's end
    EXPECT_EQ(countOf(tags, 12), 1);  // stop() in frame 10
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags.back().code, 0);
}

// The small project holds a static text in the device font "_sans": the
// player draws its letters, so it goes out as a field beside the font. Its
// frame script does not compile (two string literals side by side): the run
// fails with the message and writes no movie; with the script mended it
// writes the movie.
TEST(VantorAuthor, AuthorsAStaticTextInADeviceFont)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("small.swf");
    const AuthorRun failed = runAuthor({kFixture, out});
    EXPECT_EQ(failed.code, 1) << failed.errors.toStdString();
    EXPECT_TRUE(failed.errors.contains(QStringLiteral("文法に誤りがあります。\nフレームアクション（フレーム 1）")))
        << failed.errors.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    QByteArray text = fileContents(kFixture);
    const QByteArray literals = QByteArray("var s = \"\"\x88\xf8\x97p\"\"\"\"\x95\x84\"\";");
    ASSERT_TRUE(text.contains(literals));
    text.replace(literals, "var s = 1;");
    const QString mended = dir.filePath("small.vpj");
    writeTestFile(mended, text);
    const AuthorRun run = runAuthor({mended, out});
    EXPECT_EQ(run.code, 0) << run.errors.toStdString();
    const auto tags = movieTags(fileContents(out));
    EXPECT_EQ(countOf(tags, 48), 1); // DefineFont2 of "_sans"
    EXPECT_EQ(countOf(tags, 37), 1); // the text as a field
    EXPECT_EQ(countOf(tags, 33), 0);
}

TEST(VantorAuthor, WritesTheCanvasMovieOfOneFrame)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("_edit.swf");
    const AuthorRun run = runAuthor({kMovieProject, out, "--edit-frame", "3"});
    ASSERT_EQ(run.code, 0) << run.errors.toStdString();
    const auto tags = movieTags(fileContents(out));
    ASSERT_EQ(countOf(tags, 26), 1);
    EXPECT_EQ(countOf(tags, 1), 1);
    // Two fifths of the way from (0, 0) to (100, 50) pixels: (800, 400) twips.
    const auto place = std::find_if(tags.begin(), tags.end(), [](const auto &t) { return t.code == 26; });
    const QByteArray body = place->body;
    ASSERT_TRUE(uchar(body[0]) & 0x04); // has a matrix
    // depth, character, then a matrix without scale or rotation: 5 bits of
    // width, then x and y.
    const QByteArray m = body.mid(5);
    auto bit = [&m](int i) { return (uchar(m[i / 8]) >> (7 - i % 8)) & 1; };
    int i = 2, n = 0, x = 0, y = 0;
    for (int k = 0; k < 5; ++k)
        n = n * 2 + bit(i++);
    for (int k = 0; k < n; ++k)
        x = x * 2 + bit(i++);
    for (int k = 0; k < n; ++k)
        y = y * 2 + bit(i++);
    EXPECT_EQ(x, 800);
    EXPECT_EQ(y, 400);
}

TEST(VantorAuthor, AFailedAuthoringExitsWithItsMessage)
{
    QTemporaryDir dir;
    for (const QStringList &args :
         {QStringList{kMovieProject, dir.filePath("no/such/folder/m.swf")},
          QStringList{kMovieProject, dir.filePath("no/such/folder/e.swf"), "--edit-frame", "1"}}) {
        const AuthorRun run = runAuthor(args);
        EXPECT_EQ(run.code, 1) << args.join(' ').toStdString();
        EXPECT_FALSE(run.errors.isEmpty());
    }
    for (const QStringList &args : {QStringList{kMovieProject, "--edit-frame", "2"},
                                    QStringList{kMovieProject, dir.filePath("m.swf"), "--edit-frame", "x"},
                                    QStringList{kMovieProject, dir.filePath("m.swf"), "--save", dir.filePath("p.vpj")}})
        EXPECT_EQ(runAuthor(args).code, 2) << args.join(' ').toStdString();
}

namespace {

// The movie project with one piece of its text replaced, written beside.
QString projectWith(const QTemporaryDir &dir, const QByteArray &from, const QByteArray &to)
{
    QByteArray text = fileContents(kMovieProject);
    EXPECT_TRUE(text.contains(from));
    text.replace(from, to);
    QDir(dir.path()).mkdir("p");
    const QString path = dir.filePath("p/hostile.vpj");
    writeTestFile(path, text);
    QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), dir.filePath("p/box.svg"));
    return path;
}

const QByteArray kLabelSpan = "1,1,False,False,True,start,False";

} // namespace

// A movie holds at most 65535 frames: a longer timeline stops with a clear
// message before one frame is made, however long it claims to be (a run of
// 10^9 frames would otherwise need gigabytes).
TEST(VantorAuthor, ATimelineLongerThanAMovieHoldsIsRefused)
{
    for (const char *length : {"70000", "1000000000", "2147483647"}) {
        QTemporaryDir dir;
        const QString project =
            projectWith(dir, kLabelSpan, QByteArray("1,") + length + ",False,False,True,start,False");
        const QString out = dir.filePath("m.swf");
        const AuthorRun run = runAuthor({project, out});
        EXPECT_EQ(run.code, 1) << length;
        EXPECT_TRUE(run.errors.contains(QStringLiteral("SWFの上限の65535フレームを超えています。")))
            << length << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << length;
    }
    QTemporaryDir dir;
    const QString project = projectWith(dir, kLabelSpan, "1,65535,False,False,True,start,False");
    const AuthorRun run = runAuthor({project, dir.filePath("m.swf")});
    EXPECT_EQ(run.code, 0) << run.errors.toStdString();
    EXPECT_EQ(countOf(movieTags(fileContents(dir.filePath("m.swf"))), 1), 65535);
}

namespace {
// An include that exists but lies outside the folders a script may read.
const QString kOutside = QStringLiteral("読み込めるフォルダ（スクリプト、プロジェクト、プログラムのフォルダ）の外にあるファイルです。");
} // namespace

// A script that does not compile leaves the movie without its actions: the
// run fails with the compiler's message, and an include that leaves the
// project's folders is such a failure, told with the file it names. A failed
// run writes no movie, and the movie that was there stays as it was.
TEST(VantorAuthor, AScriptErrorFailsTheRun)
{
    QTemporaryDir outside;
    const QString outsideScript = outside.filePath("outside.as");
    writeTestFile(outsideScript, "stop();");
    const QByteArray climbing = "../../../../../../../../.." + outsideScript.toUtf8();
    const struct {
        QByteArray text;
        QString reason;
    } scripts[] = {
        {"stop(;", QStringLiteral("文法に誤りがあります。")},
        {"#include '" + outsideScript.toUtf8() + "'", kOutside + QStringLiteral("\n（行番号：1）\n\n[") + outsideScript + QLatin1Char(']')},
        {"#include '" + climbing + "'",
         kOutside + QStringLiteral("\n（行番号：1）\n\n[") + QString::fromUtf8(climbing) + QLatin1Char(']')},
        {"#include '/etc/passwd'", kOutside + QStringLiteral("\n（行番号：1）\n\n[/etc/passwd]")},
    };
    for (const auto &s : scripts) {
        for (const bool hadMovie : {false, true}) {
            SCOPED_TRACE(s.text.toStdString() + (hadMovie ? " over an old movie" : ""));
            QTemporaryDir dir;
            const QString project = projectWith(dir, ",stop();,", "," + s.text + ",");
            const QString out = dir.filePath("m.swf");
            if (hadMovie)
                writeTestFile(out, "old movie");
            const AuthorRun run = runAuthor({project, out});
            EXPECT_EQ(run.code, 1);
            // Files are named as the host names them.
            EXPECT_TRUE(run.errors.contains(s.reason)) << run.errors.toStdString();
            if (hadMovie)
                EXPECT_EQ(fileContents(out), QByteArray("old movie"));
            else
                EXPECT_FALSE(QFile::exists(out));
            // Nothing of the run is left beside the movie either.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                      hadMovie ? QStringList{QStringLiteral("m.swf")} : QStringList{});
        }
    }
    // An error inside an included file names that file and its line, with the
    // compiler's message, below the frame that included it.
    {
        QTemporaryDir dir;
        const QString project = projectWith(dir, ",stop();,", ",#include 'broken.as',");
        const QString brokenScript = dir.filePath("p/broken.as");
        writeTestFile(brokenScript, "ok();\r\n\r\nbad(;\r\n");
        const QString file = QFileInfo(brokenScript).canonicalFilePath();
        const AuthorRun run = runAuthor({project, dir.filePath("m.swf")});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("文法に誤りがあります。\nフレームアクション（フレーム 10）\n\n") + file
                                        + QStringLiteral("（行番号：3）\n\n[")))
            << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString(37, QLatin1Char('-')))) << run.errors.toStdString();
    }

    // The same file inside the project's folder compiles.
    QTemporaryDir dir;
    const QString project = projectWith(dir, ",stop();,", ",#include 'inside.as',");
    QFile::copy(outsideScript, dir.filePath("p/inside.as"));
    const AuthorRun run = runAuthor({project, dir.filePath("m.swf")});
    EXPECT_EQ(run.code, 0) << run.errors.toStdString();
    EXPECT_EQ(countOf(movieTags(fileContents(dir.filePath("m.swf"))), 12), 1);
}

// A full disk is named as such, for either kind of project file, and the
// file that was there stays.
TEST(VantorAuthor, ASaveToAFullDiskSaysWhy)
{
    vantor::test::ScratchMount disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small disk";
    for (const char *name : {"p.vpj", "p.vpjz"})
        writeTestFile(disk.filePath(name), "old");
    QFile filler(disk.filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    for (const char *name : {"p.vpj", "p.vpjz"}) {
        const AuthorRun run = runAuthor({kMovieProject, "--save", disk.filePath(name)});
        EXPECT_EQ(run.code, 1) << name;
        EXPECT_TRUE(run.errors.contains(QStringLiteral("ディスクの空き容量が足りません。"))) << run.errors.toStdString();
        EXPECT_EQ(fileContents(disk.filePath(name)), "old");
    }
}

// A project that is not there is called missing, not invalid, and names
// the file.
TEST(VantorAuthor, AMissingProjectIsSaidToBeMissing)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone.vpj");
    for (const QStringList &args : {QStringList{missing, "--save", dir.filePath("out.vpj")},
                                    QStringList{missing, dir.filePath("m.swf")}}) {
        const AuthorRun run = runAuthor(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("ファイルが見つかりません。"))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(missing)) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains(QStringLiteral("ファイルは本ソフト用ではない可能性があります。")));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A read-only movie is refused as a read-only project file is, with the
// same reason, and stays as it was; in either kind of movie.
TEST(VantorAuthor, AReadOnlyMovieIsRefusedAsAReadOnlyProjectIs)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.vpj"), movie = dir.filePath("m.swf");
    for (const QString &name : {project, movie}) {
        writeTestFile(name, "old");
        ASSERT_TRUE(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const AuthorRun save = runAuthor({kMovieProject, "--save", project});
    EXPECT_EQ(save.code, 1);
    const QString reason = QStringLiteral("書き込む権限がありません。");
    ASSERT_TRUE(save.errors.contains(reason)) << save.errors.toStdString();
    for (const QStringList &args : {QStringList{kMovieProject, movie}, QStringList{kMovieProject, movie, "--edit-frame", "1"}}) {
        const AuthorRun run = runAuthor(args);
        EXPECT_EQ(run.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(reason)) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(movie)) << run.errors.toStdString();
        EXPECT_EQ(fileContents(movie), QByteArray("old"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"m.swf", "p.vpj"}));
}

// A movie that does not fit on the disk names the movie, not a temporary
// file of the save, and the movie that was there stays.
TEST(VantorAuthor, AMovieOnAFullDiskNamesTheMovie)
{
    vantor::test::ScratchMount disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small disk";
    const QString movie = disk.filePath("m.swf");
    writeTestFile(movie, "old");
    QFile filler(disk.filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    for (const QStringList &args : {QStringList{kMovieProject, movie}, QStringList{kMovieProject, movie, "--edit-frame", "1"}}) {
        const AuthorRun run = runAuthor(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("ディスクの空き容量が足りません。"))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(movie)) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains(QStringLiteral(".vantor-"))) << run.errors.toStdString();
        EXPECT_EQ(fileContents(movie), "old");
    }
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "m.swf"}));
}

// Runs killed at any moment of their work leave nothing beside the movie:
// its temporary is made only when the bytes are ready, and the next run's
// save clears what a kill in that moment left.
TEST(VantorAuthor, KilledRunsLeaveNoTemporariesBesideTheMovie)
{
    QTemporaryDir dir;
    const QString movie = dir.filePath("m.swf");
    constexpr int Runs = 12;
    for (int i = 0; i < Runs; ++i) {
        QProcess p;
        p.start(QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-author"), {kMovieProject, movie});
        ASSERT_TRUE(p.waitForStarted(10000));
        // Killed at moments spread over the start, the reading and the work.
        p.waitForFinished(10 + i * 15);
        p.kill();
        p.waitForFinished(10000);
    }
    ASSERT_EQ(runAuthor({kMovieProject, movie}).code, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"m.swf"});
}

// A movie written again keeps the rights the old file had, in either kind;
// a new one gets those of a new file.
TEST(VantorAuthor, AMovieWrittenAgainKeepsItsRights)
{
    QTemporaryDir dir;
    const QString movie = dir.filePath("m.swf");
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    for (const QStringList &args : {QStringList{kMovieProject, movie}, QStringList{kMovieProject, movie, "--edit-frame", "1"}}) {
        QFile::remove(movie);
        ASSERT_EQ(runAuthor(args).code, 0);
        EXPECT_TRUE(QFile::permissions(movie) & QFile::ReadOther) << args.join(' ').toStdString();
        ASSERT_TRUE(QFile::setPermissions(movie, kept));
        ASSERT_EQ(runAuthor(args).code, 0);
        EXPECT_EQ(QFile::permissions(movie) & 0x7077, kept) << args.join(' ').toStdString();
    }
}

// No output may overwrite what the run is made from: a movie named as the
// project, or any output named as one of its media (under any spelling of
// the path), is refused with the file named, which stays as it was. The
// project saved over itself is the save it asks for.
TEST(VantorAuthor, NoOutputOverwritesTheProjectOrItsMedia)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("m"));
    const QString project = dir.filePath("m/P.vpj");
    const QString medium = dir.filePath("m/box.svg");
    ASSERT_TRUE(QFile::copy(kMovieProject, project));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), medium));
    ASSERT_TRUE(QFile::link(dir.filePath("m"), dir.filePath("link")));
    const QByteArray projectBytes = fileContents(project);
    const QByteArray mediumBytes = fileContents(medium);
    const QString projectRefused = QStringLiteral("プロジェクトファイルには出力できません。\n\n") + project;
    const QString mediumRefused = QStringLiteral("プロジェクトで使っているファイルには出力できません。\n\n") + medium;
    const struct {
        QStringList args;
        QString reason;
    } cases[] = {
        {{project, project}, projectRefused},
        {{project, dir.filePath("link/P.vpj")}, projectRefused},
        {{project, dir.filePath("m/../m/P.vpj"), "--edit-frame", "1"}, projectRefused},
        {{project, medium}, mediumRefused},
        {{project, dir.filePath("link/box.svg")}, mediumRefused},
        {{project, "--save", medium}, mediumRefused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const AuthorRun run = runAuthor(c.args);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.errors.contains(c.reason)) << run.errors.toStdString();
        EXPECT_EQ(fileContents(project), projectBytes);
        EXPECT_EQ(fileContents(medium), mediumBytes);
    }
    const AuthorRun again = runAuthor({project, "--save", project});
    EXPECT_EQ(again.code, 0) << again.errors.toStdString();
    const AuthorRun movie = runAuthor({project, dir.filePath("m/P.swf")});
    EXPECT_EQ(movie.code, 0) << movie.errors.toStdString();
    EXPECT_EQ(fileContents(medium), mediumBytes);
}

// An include that cannot be taken is told with its true reason, the line of
// the directive and the name as written: missing, a folder or a pipe, a link
// that leads back to itself, a cycle of includes, or nesting past the limit.
TEST(VantorAuthor, AnIncludeThatCannotBeTakenSaysWhy)
{
    const struct {
        const char *name;
        QString why;
    } cases[] = {
        {"none.as", QStringLiteral("ファイルが見つかりません。\n（行番号：1）\n\n[none.as]")},
        {"folder.as", QStringLiteral("通常のファイルではありません。\n（行番号：1）\n\n[folder.as]")},
        {"loop.as", QStringLiteral("リンクが循環しています。\n（行番号：1）\n\n[loop.as]")},
        {"self.as", QStringLiteral("循環参照です。（行番号：1）\n\n")},
        {"deep0.as", QStringLiteral("インクルードの入れ子が深すぎます（32段まで）。（行番号：1）\n\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString project = projectWith(dir, ",stop();,", ",#include '" + QByteArray(c.name) + "',");
        QDir(dir.path()).mkpath("p/folder.as");
        ASSERT_TRUE(QFile::link(dir.filePath("p/loop2.as"), dir.filePath("p/loop.as")));
        ASSERT_TRUE(QFile::link(dir.filePath("p/loop.as"), dir.filePath("p/loop2.as")));
        writeTestFile(dir.filePath("p/self.as"), "#include 'self.as'\r\n");
        for (int i = 0; i < 40; ++i)
            writeTestFile(dir.filePath(QStringLiteral("p/deep%1.as").arg(i)),
                          QStringLiteral("#include 'deep%1.as'\r\n").arg(i + 1).toUtf8());
        writeTestFile(dir.filePath("p/deep40.as"), "stop();");
        const AuthorRun run = runAuthor({project, dir.filePath("m.swf")});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.errors.contains(c.why)) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("m.swf")));
    }
}
