// vantor-render --trace plays a movie's frames as the player's timer would
// and prints what its scripts trace: scripts of the compiler's own tests,
// compiled by vantor-asc, one per frame of a movie.
#include "ToolRun.h"
#include "TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using vantor::testing::fileContents;

// The action bytes vantor-asc compiles from a script, or empty.
QByteArray compiled(QTemporaryDir &dir, const QString &script)
{
    const QString path = dir.filePath(QStringLiteral("script.as"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(script.toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-asc"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QByteArray::fromHex(p.readAllStandardOutput().trimmed());
}

QByteArray u16(int v)
{
    return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff);
}

QByteArray tag(int code, const QByteArray &body)
{
    const quint32 len = quint32(body.size());
    QByteArray t = u16((code << 6) | 0x3f);
    for (int i = 0; i < 4; ++i)
        t += char((len >> (8 * i)) & 0xff);
    return t + body;
}

// A movie of 20 x 20 pixels at 12 frames a second: each frame's actions (none where empty).
QByteArray movie(const QList<QByteArray> &frames)
{
    QByteArray body;
    {
        // The stage RECT: 10-bit fields, 0 to 400 twips each way.
        quint64 bits = 0;
        int n = 0;
        auto put = [&](quint32 v, int count) {
            for (int i = count - 1; i >= 0; --i) {
                bits = (bits << 1) | ((v >> i) & 1);
                ++n;
            }
        };
        put(10, 5);
        put(0, 10);
        put(400, 10);
        put(0, 10);
        put(400, 10);
        while (n % 8)
            put(0, 1);
        for (int i = n / 8 - 1; i >= 0; --i)
            body += char((bits >> (8 * i)) & 0xff);
    }
    body += u16(12 << 8) + u16(int(frames.size()));
    for (const QByteArray &actions : frames) {
        if (!actions.isEmpty())
            body += tag(12, actions + '\0');
        body += u16(1 << 6); // ShowFrame
    }
    body += u16(0);
    QByteArray head("FWS\x08", 4);
    const quint32 len = quint32(8 + body.size());
    for (int i = 0; i < 4; ++i)
        head += char((len >> (8 * i)) & 0xff);
    return head + body;
}

struct Traced {
    int code = -1;
    QStringList lines;
};

Traced runTrace(const QString &swf, const QString &png, int frame)
{
    QProcess p;
    p.start(QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-render"),
            {QStringLiteral("--trace"), swf, png, QStringLiteral("--frame"), QString::number(frame)});
    Traced t;
    if (!p.waitForFinished(30000))
        return t;
    t.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    t.lines = out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    return t;
}

} // namespace

TEST(VantorRenderTrace, PrintsTheTracesOfTheCompilersScriptsFrameByFrame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QList<QString> frames; // one script per frame
        int play;              // frames to play
        QStringList want;
    } cases[] = {
        {{"trace(\"hi\");"}, 1, {"hi"}},
        {{"try { throw \"x\"; } catch (e) { trace(e); } finally { trace(\"f\"); }"}, 1, {"x", "f"}},
        {{"function t() { try { throw new Error(\"e\"); } catch (err) { trace(err); } } t();"}, 1, {"e"}},
        {{"trace(f()); function f() { return 3; }"}, 1, {"3"}},
        {{"o = {a: 1}; for (k in o) trace(k);"}, 1, {"a"}},
        {{"trace(\"あ\");"}, 1, {"あ"}},
        // Frames play in order: a later frame sees the variables of earlier ones,
        // and a movie that ends starts again from its first frame.
        {{"n = (n == undefined) ? 1 : n + 1; trace(\"one \" + n);", "trace(\"two \" + n);", ""}, 5,
         {"one 1", "two 1", "one 2", "two 2"}},
        {{"", "trace(\"stopped\"); stop();", "trace(\"never\");"}, 4, {"stopped"}},
        {{"i = 0; onEnterFrame = function () { trace(\"tick \" + (++i)); };", "", ""}, 3, {"tick 1", "tick 2"}},
    };
    for (const Case &c : cases) {
        QList<QByteArray> frames;
        for (const QString &script : c.frames) {
            frames << (script.isEmpty() ? QByteArray() : compiled(dir, script));
            ASSERT_TRUE(script.isEmpty() || !frames.last().isEmpty()) << script.toStdString();
        }
        const QString swf = dir.filePath(QStringLiteral("m.swf"));
        const QString png = dir.filePath(QStringLiteral("m.png"));
        vantor::testing::writeTestFile(swf, movie(frames));
        QFile::remove(png);
        const Traced t = runTrace(swf, png, c.play);
        EXPECT_EQ(t.code, 0) << c.frames.join(" | ").toStdString();
        EXPECT_EQ(t.lines, c.want) << c.frames.join(" | ").toStdString() << " traced "
                                   << t.lines.join(" | ").toStdString();
        EXPECT_TRUE(fileContents(png).startsWith("\x89PNG")) << c.frames.join(" | ").toStdString();
    }
}
