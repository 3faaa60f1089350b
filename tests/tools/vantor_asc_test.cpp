// Drives the built vantor-asc as a user would.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built vantor-asc as a child process and checks its exit code and standard output. Each
// test writes its scripts into a temporary folder of its own, passes their paths to the tool and
// compares the printed hex or error text with fixed strings. A missing program skips the test,
// since a run that never starts would only show up as exit code -1.
struct AscRun {
    int exitCode = -1;
    QString out;
};

AscRun runAsc(const QStringList &args)
{
    const QString exe = QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-asc");
    QProcess p;
    p.start(exe, args);
    AscRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

QString writeScript(const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    // The file closes as f leaves scope, so its bytes are on disk before the tool is started on
    // the path.
    return path;
}

} // namespace

TEST(VantorAsc, PrintsHexOrTheErrorText)
{
    if (!QFile::exists(QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-asc")))
        GTEST_SKIP() << "vantor-asc not built";
    QTemporaryDir dir;
    const QString good = writeScript(dir, "good.as", "stop();\r\ngotoAndPlay(2);\r\n");
    AscRun r = runAsc({good});
    EXPECT_EQ(r.exitCode, 0);
    // 07 stops, 81 with the two-byte length 2 goes to frame 1, and 06 plays: gotoAndPlay counts
    // frames from 1, the bytecode from 0.
    EXPECT_EQ(r.out, QStringLiteral("0781020001000" "6\n"));

    const QString text = writeScript(dir, "text.as", "trace(\"a\");");
    r = runAsc({QStringLiteral("--swf-version"), QStringLiteral("4"), text});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("960300006100" "26\n"));

    const QString bad = writeScript(dir, "bad.as", "stop();\nplay(;\n");
    r = runAsc({bad});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error:")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nLine 2: 'play(;'\nWarning:")));

    r = runAsc({});
    EXPECT_EQ(r.exitCode, 2);
}

// Every kind of line end compiles alike: the same bytes, and an error on the
// same line with the same line text.
TEST(VantorAsc, EveryLineEndCompilesAlike)
{
    if (!QFile::exists(QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-asc")))
        GTEST_SKIP() << "vantor-asc not built";
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray end;
        int badLine;
    } ends[] = {{"lf.as", "\n", 2}, {"crlf.as", "\r\n", 2}, {"cr.as", "\r", 2}, {"mixed.as", "\r\n\n\r", 4}};
    for (const auto &e : ends) {
        SCOPED_TRACE(e.name);
        const QByteArray good = "stop();" + e.end + "gotoAndPlay(2);" + e.end;
        AscRun r = runAsc({writeScript(dir, e.name, good)});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, QStringLiteral("0781020001000" "6\n"));
        const QByteArray bad = "stop();" + e.end + "play(;" + e.end;
        r = runAsc({writeScript(dir, e.name, bad)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.contains(QStringLiteral("\nLine %1: 'play(;'\nWarning:").arg(e.badLine)))
            << r.out.toStdString();
    }
}
