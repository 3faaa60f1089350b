// Drives the built vantor-render as a user would.
#include <QFile>
#include "TestFiles.h"
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives the exit code after a normal end, -2 after a crash, and -1 when the program did not start
// or ran past 30 seconds. The tests expect 0, 1 or 2, so a negative value fails them.
int runRender(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-render"), args);
    if (!p.waitForFinished(30000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

// A two-frame movie of 100 x 50 pixels with a red background.
QByteArray movie()
{
    // The first seven bytes are the stage RECT: a field width of 12 bits, then 0, 2000, 0 and 1000
    // twips, which at 20 twips a pixel is 100 by 50. Then come 12 frames a second and the frame
    // count, 2.
    const QByteArray body = QByteArray::fromHex("60003e80001f40" "000c" "0200" "4302ff0000" "4000" "4000" "0000");
    QByteArray b("FWS\x08", 4);
    // The stored length counts the 8 header bytes too: 8 + 22 = 30, lowest byte first.
    const quint32 len = quint32(8 + body.size());
    for (int i = 0; i < 4; ++i)
        b.append(char((len >> (8 * i)) & 0xff));
    return b + body;
}

// Width and height from a PNG's header, or (0, 0).
std::pair<int, int> pngSize(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {0, 0};
    const QByteArray h = f.read(24);
    // Width and height end at byte 24, after the signature (8), chunk length (4) and chunk type
    // (4).
    if (h.size() < 24 || !h.startsWith("\x89PNG"))
        return {0, 0};
    auto be = [&](int at) {
        return (uchar(h[at]) << 24) | (uchar(h[at + 1]) << 16) | (uchar(h[at + 2]) << 8) | uchar(h[at + 3]);
    };
    return {be(16), be(20)};
}

} // namespace

TEST(VantorRender, WritesTheFrameAtTheStageOrTheGivenSize)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("m.swf");
    vantor::testing::writeTestFile(in, movie());
    const QString out = dir.filePath("o.png");
    struct Case {
        QStringList extra;
        int code;
        std::pair<int, int> size;
    } cases[] = {
        {{}, 0, {100, 50}},
        {{"--frame", "2"}, 0, {100, 50}},
        {{"--width", "300", "--height", "120"}, 0, {300, 120}},
        {{"--width", "40"}, 0, {40, 20}},
        {{"--frame", "3"}, 1, {0, 0}},  // beyond the last frame
        {{"--frame", "x"}, 2, {0, 0}},  // not a number
        {{"--width"}, 2, {0, 0}},
        {{"--quality", "low"}, 0, {100, 50}},
        {{"--quality", "BEST"}, 0, {100, 50}},
        {{"--quality", "sharp"}, 2, {0, 0}}, // no such quality
        {{"--quality"}, 2, {0, 0}},
    };
    for (const auto &c : cases) {
        // A picture left by the case before would hide that a failing run wrote nothing, which
        // pngSize reports as (0, 0).
        QFile::remove(out);
        EXPECT_EQ(runRender(QStringList{in, out} + c.extra), c.code) << c.extra.join(' ').toStdString();
        EXPECT_EQ(pngSize(out), c.size) << c.extra.join(' ').toStdString();
    }
    EXPECT_EQ(runRender({}), 2);
    EXPECT_EQ(runRender({dir.filePath("missing.swf"), out}), 1);
}

// The picture never takes the movie's place, under any spelling of its path.
TEST(VantorRender, NeverWritesOverTheMovie)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("m.swf");
    vantor::testing::writeTestFile(in, movie());
    ASSERT_TRUE(QFile::link(in, dir.filePath("link.swf")));
    for (const QString &out : {in, dir.filePath("./m.swf"), dir.filePath("link.swf")}) {
        EXPECT_EQ(runRender({in, out}), 1) << out.toStdString();
        EXPECT_EQ(vantor::testing::readTestFile(in), movie());
    }
    // A new name in the same folder is accepted, so the refusals above concern the movie file
    // itself.
    EXPECT_EQ(runRender({in, dir.filePath("m.png")}), 0);
}
