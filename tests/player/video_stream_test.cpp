// Video from a NetStream: an FLV beside the movie played into a Video on
// the stage (attachVideo), its frames shown as the stream's time passes,
// at the video's size; and VP6 with an alpha plane, in an FLV and embedded.
// Pictures are compared with ffmpeg's own decode of the same file.
#include "Avm1Support.h"
#include "MediaFixtures.h"
#include "SwfBuilder.h"

#include "player/SwfPlayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantor {
namespace {

using namespace swfb;
using namespace avm1test;
using test::ffmpeg;

constexpr int Width = 64, Height = 48;
constexpr int PixelTolerance = 2; // the same decoder and conversion: rounding only
constexpr int FrameRate = 12;

QByteArray defineVideo(int id, int width, int height, int codec, int frames = 0)
{
    Bits b;
    b.u16(id);
    b.u16(frames);
    b.u16(width);
    b.u16(height);
    b.u8(0);
    b.u8(codec);
    return tag(60, b.out);
}

// PlaceObject2 of a character under a name, scaled.
QByteArray placeNamed(int id, int depth, const char *name, double scale = 1)
{
    Bits b;
    b.u8(0x02 | 0x04 | 0x20);
    b.u16(depth);
    b.u16(id);
    matrix(b, scale, scale, 0, 0, 0, 0);
    b.bytes(name);
    b.u8(0);
    return tag(26, b.out);
}

QByteArray be(quint32 v, int n)
{
    QByteArray b;
    for (int i = n - 1; i >= 0; --i)
        b += char((v >> (8 * i)) & 0xff);
    return b;
}

// An FLV of video tags: each body (the codec byte and what follows) at its time.
QByteArray flvOf(const QVector<QByteArray> &bodies, int msApart)
{
    QByteArray flv("FLV\x01\x01\0\0\0\x09\0\0\0\0", 13);
    for (int i = 0; i < bodies.size(); ++i) {
        const QByteArray tag = '\x09' + be(quint32(bodies[i].size()), 3) + be(quint32(i * msApart), 3) +
                               QByteArray(4, '\0') + bodies[i];
        flv += tag + be(quint32(tag.size()), 4);
    }
    return flv;
}

// A raw BGRA picture of ffmpeg composited on white as Flash Player shows a
// VP6 picture with alpha: its colours taken as multiplied by the alpha
// already (no channel above it).
QRgb onWhite(const char *bgra)
{
    const int a = uint8_t(bgra[3]);
    auto mix = [a](int c) { return std::min(c, a) + (255 * (255 - a) + 127) / 255; };
    return qRgb(mix(uint8_t(bgra[2])), mix(uint8_t(bgra[1])), mix(uint8_t(bgra[0])));
}

::testing::AssertionResult samePicture(const QImage &got, const QByteArray &bgra, int width, int height)
{
    return test::pictureWithin(got.convertToFormat(QImage::Format_RGB32), bgra, width, height, PixelTolerance,
                               onWhite);
}

// A movie of a video named "vid" on a stage of the video's size (scaled
// by scale) that plays clip.flv into it; a root variable seekTo set by the
// test pauses the stream at that time (seconds) on the next frame.
struct StreamMovie : FolderMovie {
    bool start(int width, int height, int codec, double scale = 1, const QString &more = {})
    {
        const int v = 8;
        const QString script = QStringLiteral(
            "nc = new NetConnection(); nc.connect(null); ns = new NetStream(nc);"
            "ns.onStatus = function (info) { trace(info.code); };"
            "vid.attachVideo(ns); ns.play('clip.flv');"
            "onEnterFrame = function () { if (seekTo != undefined) { ns.pause(true); ns.seek(Number(seekTo));"
            " seekTo = undefined; } };") + more;
        const QByteArray tags = background(Qt::white) + defineVideo(1, width, height, codec) +
                                placeNamed(1, 1, "vid", scale) + doAction(compiled(script, v)) + showFrame();
        return play(movie(tags, int(width * scale * 20), int(height * scale * 20), 1, v));
    }
    QImage shown(int width, int height) { return player.renderImage(QSize(width, height)); }
};

class StreamedVideo : public ::testing::TestWithParam<std::pair<const char *, int>> {
protected:
    void SetUp() override
    {
        if (!test::haveFfmpeg())
            GTEST_SKIP() << "ffmpeg is not installed";
    }
};

// ffmpeg's encoder and the FLV codec number.
INSTANTIATE_TEST_SUITE_P(Codecs, StreamedVideo,
                         ::testing::Values(std::make_pair("flv", 2), std::make_pair("flashsv", 3)),
                         [](const auto &info) { return std::string(info.param.first); });

TEST_P(StreamedVideo, TheFrameOfTheStreamsTimeIsDrawnInTheVideo)
{
    const auto [encoder, codec] = GetParam();
    StreamMovie m;
    constexpr int Frames = 6, MsApart = 100; // 10 frames a second, the last at 0.5 s
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=size=%1x%2:rate=10").arg(Width).arg(Height),
                        "-frames:v", QString::number(Frames), "-c:v", QLatin1String(encoder), "-g", "1",
                        m.path("clip.flv")}));
    ASSERT_TRUE(ffmpeg({"-i", m.path("clip.flv"), "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra",
                        m.path("clip.raw")}));
    const QByteArray pictures = test::readAll(m.path("clip.raw"));
    const qsizetype bytes = qsizetype(Width) * Height * 4;
    ASSERT_EQ(pictures.size(), Frames * bytes);
    ASSERT_TRUE(m.start(Width, Height, codec));
    m.frames(1);
    EXPECT_TRUE(samePicture(m.shown(Width, Height), pictures.first(bytes), Width, Height)) << "at the start";
    // Every frame a key frame: paused at a time, ahead the first at or after
    // it, back the last at or before it, on the frame after the seek.
    const struct {
        const char *seconds;
        int frame;
    } times[] = {{"0.25", 3}, {"0.3", 3}, {"0.5", 5}, {"0.1", 1}, {"0.45", 5}, {"0.42", 4}, {"0", 0}};
    for (const auto &t : times) {
        m.player.setVariable(QStringLiteral("seekTo"), QLatin1String(t.seconds));
        m.frames(2);
        EXPECT_TRUE(samePicture(m.shown(Width, Height), pictures.mid(t.frame * bytes, bytes), Width, Height))
            << "at " << t.seconds << " s";
    }
    m.frames(1);
    // Each pause is told at once, each seek on the frame after it.
    QStringList told{"NetStream.Play.Start", "NetStream.Buffer.Full"};
    for (size_t i = 0; i < std::size(times); ++i)
        told << QStringLiteral("NetStream.Pause.Notify") << QStringLiteral("NetStream.Seek.Notify");
    EXPECT_EQ(m.r.out, told);
}

TEST(StreamedVideoPlaying, FramesAdvanceWithTheClockAndTheLastStaysAtTheEnd)
{
    if (!test::haveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    StreamMovie m;
    constexpr int Frames = 4; // at 0, 0.25, 0.5 and 0.75 s
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=size=%1x%2:rate=4").arg(Width).arg(Height),
                        "-frames:v", QString::number(Frames), "-c:v", "flv", m.path("clip.flv")}));
    ASSERT_TRUE(ffmpeg({"-i", m.path("clip.flv"), "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra",
                        m.path("clip.raw")}));
    const QByteArray pictures = test::readAll(m.path("clip.raw"));
    const qsizetype bytes = qsizetype(Width) * Height * 4;
    ASSERT_EQ(pictures.size(), Frames * bytes);
    ASSERT_TRUE(m.start(Width, Height, 2, 1, QStringLiteral("ns.time0 = ns.time;")));
    m.frames(1);
    EXPECT_TRUE(samePicture(m.shown(Width, Height), pictures.first(bytes), Width, Height));
    // Each tick of the timer is a twelfth of a second at least: the frames
    // seen never go back, and each shows a picture of the stream.
    int last = 0;
    for (int tick = 0; tick < FrameRate * 2; ++tick) {
        m.frames(1);
        const QImage shown = m.shown(Width, Height);
        int match = -1;
        for (int f = 0; f < Frames && match < 0; ++f)
            if (samePicture(shown, pictures.mid(f * bytes, bytes), Width, Height))
                match = f;
        ASSERT_GE(match, last) << "tick " << tick;
        last = match;
    }
    EXPECT_EQ(last, Frames - 1); // two seconds on: the last frame stays
    EXPECT_EQ(m.r.out, (QStringList{"NetStream.Play.Start", "NetStream.Buffer.Full", "NetStream.Buffer.Flush",
                                    "NetStream.Play.Stop", "NetStream.Buffer.Empty"}));
}

TEST(StreamedVideoPlaying, ThePictureIsDrawnOverTheVideosSizeAsPlaced)
{
    if (!test::haveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    StreamMovie m;
    // A 32 x 24 picture of one colour in a video of 64 x 48 placed at twice its size.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=0x2060C0:size=32x24:rate=10", "-frames:v", "1", "-c:v",
                        "flashsv", m.path("clip.flv")}));
    ASSERT_TRUE(m.start(Width, Height, 3, 2, QStringLiteral("vid.smoothing = true; trace(vid.smoothing);")));
    m.frames(2);
    const QImage shown = m.shown(Width * 2, Height * 2);
    for (QPoint at : {QPoint(1, 1), QPoint(Width, Height), QPoint(Width * 2 - 2, Height * 2 - 2)}) {
        const QColor c = shown.pixelColor(at);
        EXPECT_NEAR(c.red(), 0x20, 4) << at.x() << "," << at.y();
        EXPECT_NEAR(c.green(), 0x60, 4);
        EXPECT_NEAR(c.blue(), 0xC0, 4);
    }
    EXPECT_EQ(m.r.out.value(0), QStringLiteral("true"));
}

// A VP6 frame of the test's size (see vp6Frame in MediaFixtures.h).
QByteArray vp6Frame(bool key, quint32 &seed)
{
    return test::vp6Frame(key, seed, Width, Height);
}

// A VP6 packet with its alpha plane: the colour frame's length, the colour
// frame, then the alpha frame.
QByteArray vp6AlphaPacket(bool key, quint32 &seed)
{
    const QByteArray colour = vp6Frame(key, seed), alpha = vp6Frame(key, seed);
    return be(quint32(colour.size()), 3) + colour + alpha;
}

struct AlphaClip {
    QVector<QByteArray> packets; // as a movie's VideoFrame tags hold them
    QByteArray pictures;         // ffmpeg's decode of the FLV, BGRA with alpha
};

// Four VP6A frames in clip.flv (each tag with the adjustment byte cut), and their pictures.
AlphaClip alphaClip(StreamMovie &m, int cutRight)
{
    AlphaClip c;
    quint32 seed = 11;
    QVector<QByteArray> bodies;
    for (int i = 0; i < 4; ++i) {
        c.packets << vp6AlphaPacket(i == 0, seed);
        bodies << QByteArray(1, char((i == 0 ? 0x10 : 0x20) | 5)) + char(cutRight << 4) + c.packets.last();
    }
    m.add(QStringLiteral("clip.flv"), flvOf(bodies, 100));
    EXPECT_TRUE(ffmpeg({"-i", m.path("clip.flv"), "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra",
                        m.path("clip.raw")}));
    c.pictures = test::readAll(m.path("clip.raw"));
    return c;
}

// Whether a picture has see-through pixels brighter than their alpha,
// where taking the colours as multiplied by it shows.
bool hasSeeThrough(const QByteArray &bgra)
{
    for (qsizetype i = 3; i < bgra.size(); i += 4) {
        const int a = uint8_t(bgra[i]);
        if (a < 0xF0 && std::max({uint8_t(bgra[i - 3]), uint8_t(bgra[i - 2]), uint8_t(bgra[i - 1])}) > a + 8)
            return true;
    }
    return false;
}

TEST(StreamedVideoAlpha, AVp6AlphaStreamIsDrawnWithItsAlphaAndCutToItsSize)
{
    if (!test::haveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    StreamMovie m;
    constexpr int Cut = 2, Shown = Width - Cut; // the adjustment byte cuts 2 columns off
    const AlphaClip c = alphaClip(m, Cut);
    const qsizetype bytes = qsizetype(Shown) * Height * 4;
    ASSERT_EQ(c.pictures.size(), 4 * bytes);
    ASSERT_TRUE(hasSeeThrough(c.pictures)) << "the fixture must hold see-through pixels brighter than their alpha";
    ASSERT_TRUE(m.start(Shown, Height, 5));
    // The first frame at the start; played on past the end, the last stays.
    m.frames(1);
    EXPECT_TRUE(samePicture(m.shown(Shown, Height), c.pictures.first(bytes), Shown, Height)) << "the first frame";
    m.frames(FrameRate);
    EXPECT_TRUE(samePicture(m.shown(Shown, Height), c.pictures.mid(3 * bytes, bytes), Shown, Height))
        << "the last frame";
}

TEST(StreamedVideoAlpha, EmbeddedVp6AlphaFramesAreDrawnWithTheirAlpha)
{
    if (!test::haveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    StreamMovie m;
    const AlphaClip c = alphaClip(m, 0);
    const qsizetype bytes = qsizetype(Width) * Height * 4;
    ASSERT_EQ(c.pictures.size(), 4 * bytes);
    ASSERT_TRUE(hasSeeThrough(c.pictures)) << "the fixture must hold see-through pixels brighter than their alpha";
    // In the movie a packet carries no adjustment byte.
    QByteArray tags = background(Qt::white) + defineVideo(1, Width, Height, 5, int(c.packets.size()));
    for (int i = 0; i < c.packets.size(); ++i) {
        Bits f;
        f.u16(1);
        f.u16(i);
        f.bytes(c.packets[i]);
        Bits p;
        p.u8(i == 0 ? (0x02 | 0x04 | 0x10) : (0x01 | 0x10));
        p.u16(1);
        if (i == 0) {
            p.u16(1);
            matrix(p);
        }
        p.u16(i);
        tags += tag(61, f.out, true) + tag(26, p.out) + showFrame();
    }
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(movie(tags, Width * 20, Height * 20, int(c.packets.size())))) << p.lastError().toStdString();
    p.stop();
    for (int frame : {0, 1, 2, 3, 1}) {
        p.setFrameNum(frame);
        EXPECT_TRUE(samePicture(p.renderImage(QSize(Width, Height)), c.pictures.mid(frame * bytes, bytes), Width, Height))
            << "frame " << frame;
    }
}

} // namespace
} // namespace vantor
