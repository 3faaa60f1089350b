// Drives the built vantor-author as a user would: open a project, save it
// again in either kind, and fail with the reader's message on a broken file.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct AuthorRun {
    int code = -1;
    QString errors;
};

AuthorRun runAuthor(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-author"), args);
    AuthorRun run;
    if (!p.waitForFinished(60000))
        return run;
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    run.errors = QString::fromUtf8(p.readAllStandardError());
    return run;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kFixture = QStringLiteral(VANTOR_TEST_DATA "/project/small.vpj");

} // namespace

TEST(VantorAuthor, SavesTheProjectAgainInBothKinds)
{
    QTemporaryDir dir;
    const QString packed = dir.filePath("p.vpjz");
    const QString plain = dir.filePath("p.vpj");
    ASSERT_EQ(runAuthor({kFixture, "--save", packed}).code, 0);
    EXPECT_EQ(contents(packed).left(4), QByteArray("VPJZ"));
    const AuthorRun back = runAuthor({packed, "--save", plain});
    ASSERT_EQ(back.code, 0) << back.errors.toStdString();
    EXPECT_EQ(contents(plain), contents(kFixture));
}

TEST(VantorAuthor, ABrokenFileFailsWithTheInvalidFileMessage)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.vpj");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("VPJ,0,8,1\r\nwide,high,24,6\r\n");
    f.close();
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
