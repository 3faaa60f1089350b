// Embedded video: the frames of FLV files that ffmpeg encodes, placed in a
// movie frame by frame as the movie writer places them, are drawn with the
// pixels ffmpeg decodes from the same data.
#include "MediaFixtures.h"
#include "SwfBuilder.h"
#include "TestSupport.h"

#include "player/SwfPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantor {
namespace {

using namespace swfb;
using test::ffmpeg;

constexpr int Width = 64, Height = 48, Frames = 6;
// The same decoder and colour conversion: only rounding may differ.
constexpr int PixelTolerance = 2;

QByteArray defineVideo(int id, int codec, int frames, int flags = 0)
{
    Bits b;
    b.u16(id);
    b.u16(frames);
    b.u16(Width);
    b.u16(Height);
    b.u8(flags);
    b.u8(codec);
    return tag(60, b.out);
}

QByteArray videoFrame(int id, int number, const QByteArray &data)
{
    Bits b;
    b.u16(id);
    b.u16(number);
    b.bytes(data);
    return tag(61, b.out, true);
}

// PlaceObject2 of the video at depth 1 showing a frame (ratio): placed on the first.
QByteArray showVideo(int id, int frame)
{
    Bits b;
    b.u8(frame == 0 ? (0x02 | 0x04 | 0x10) : (0x01 | 0x10));
    b.u16(1);
    if (frame == 0) {
        b.u16(id);
        matrix(b);
    }
    b.u16(frame);
    return tag(26, b.out);
}

// One video frame per movie frame, the stage the video's size.
QByteArray videoMovie(int codec, const QVector<QByteArray> &packets)
{
    QByteArray tags = background(Qt::white) + defineVideo(1, codec, int(packets.size()));
    for (int i = 0; i < packets.size(); ++i)
        tags += videoFrame(1, i, packets[i]) + showVideo(1, i) + showFrame();
    return movie(tags, Width * 20, Height * 20, int(packets.size()));
}

::testing::AssertionResult samePicture(const QImage &got, const QByteArray &bgra, int width = Width,
                                       int height = Height)
{
    const auto asStored = [](const char *p) { return qRgb(uint8_t(p[2]), uint8_t(p[1]), uint8_t(p[0])); };
    return test::pictureWithin(got.convertToFormat(QImage::Format_ARGB32), bgra, width, height, PixelTolerance,
                               asStored);
}

class VideoFixture : public test::FfmpegTest<::testing::TestWithParam<std::pair<const char *, int>>> {};

// ffmpeg's encoder name and the SWF codec number.
INSTANTIATE_TEST_SUITE_P(Codecs, VideoFixture,
                         ::testing::Values(std::make_pair("flv", 2), std::make_pair("flashsv", 3)),
                         [](const auto &info) { return std::string(info.param.first); });

TEST_P(VideoFixture, FramesMatchFfmpegsDecodeInOrderAndSought)
{
    const auto [encoder, codec] = GetParam();
    // A key frame every third frame, so that some frames lean on those before.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=size=%1x%2:rate=10").arg(Width).arg(Height),
                        "-frames:v", QString::number(Frames), "-c:v", QLatin1String(encoder), "-g", "3",
                        path("clip.flv")}));
    ASSERT_TRUE(ffmpeg({"-i", path("clip.flv"), "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra", path("clip.raw")}));
    const QVector<QByteArray> packets = test::flvPackets(test::readAll(path("clip.flv")), 9);
    const QByteArray pictures = test::readAll(path("clip.raw"));
    ASSERT_EQ(packets.size(), Frames);
    ASSERT_EQ(pictures.size(), Frames * Width * Height * 4);
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(videoMovie(codec, packets))) << p.lastError().toStdString();
    p.stop();
    auto picture = [&](int f) { return pictures.mid(qsizetype(f) * Width * Height * 4, Width * Height * 4); };
    // Played in order, then sought backwards and forwards.
    for (int f : {0, 1, 2, 3, 4, 5, 4, 1, 5, 3}) {
        p.setFrameNum(f);
        EXPECT_TRUE(samePicture(p.renderImage(QSize(Width, Height)), picture(f))) << "frame " << f;
    }
}

TEST_P(VideoFixture, ADamagedFrameIsSkippedAndTheRestPlays)
{
    const auto [encoder, codec] = GetParam();
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=size=%1x%2:rate=10").arg(Width).arg(Height),
                        "-frames:v", "2", "-c:v", QLatin1String(encoder), "-g", "1", path("clip.flv")}));
    ASSERT_TRUE(ffmpeg({"-i", path("clip.flv"), "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra", path("clip.raw")}));
    QVector<QByteArray> packets = test::flvPackets(test::readAll(path("clip.flv")), 9);
    ASSERT_EQ(packets.size(), 2);
    const QByteArray second = test::readAll(path("clip.raw")).mid(Width * Height * 4);
    // Frame 2 of the movie carries garbage, frame 3 the second picture again.
    packets = {packets[0], QByteArray("\x01\x02\x03", 3), packets[1]};
    QByteArray tags = background(Qt::white) + defineVideo(1, codec, 3);
    for (int i = 0; i < packets.size(); ++i)
        tags += videoFrame(1, i, packets[i]) + showVideo(1, i) + showFrame();
    // A VideoFrame too short to name its frame, and one of a stream that is not there.
    tags += tag(61, QByteArray("\x01", 1)) + videoFrame(9, 0, packets[0]);
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(movie(tags, Width * 20, Height * 20, 3))) << p.lastError().toStdString();
    EXPECT_FALSE(p.parsedMovie()->warnings.isEmpty());
    p.stop();
    p.setFrameNum(1);
    EXPECT_FALSE(p.renderImage(QSize(Width, Height)).isNull());
    p.setFrameNum(2);
    EXPECT_TRUE(samePicture(p.renderImage(QSize(Width, Height)), second));
}

// The FLV fixtures of the project (tests/data/flv, made by ffmpeg): every
// frame of each, placed in a movie of the video's size.
TEST(VideoFixtures, FlvFixturesMatchFfmpegsDecode)
{
    if (!test::haveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    struct Fixture {
        const char *file;
        int codec, width, height;
    } fixtures[] = {{"h263_mp3.flv", 2, 176, 144}, {"screen.flv", 3, 64, 48}, {"nelly.flv", 2, 48, 32}};
    for (const Fixture &fx : fixtures) {
        const QString flv = QStringLiteral(VANTOR_TEST_DATA "/flv/") + QLatin1String(fx.file);
        const QString raw = dir.filePath(QStringLiteral("clip.raw"));
        ASSERT_TRUE(ffmpeg({"-i", flv, "-an", "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra", raw}))
            << fx.file;
        const QVector<QByteArray> packets = test::flvPackets(test::readAll(flv), 9);
        const QByteArray pictures = test::readAll(raw);
        const qsizetype pictureBytes = qsizetype(fx.width) * fx.height * 4;
        ASSERT_EQ(pictures.size(), packets.size() * pictureBytes) << fx.file;
        Bits stream;
        stream.u16(1);
        stream.u16(int(packets.size()));
        stream.u16(fx.width);
        stream.u16(fx.height);
        stream.u8(0);
        stream.u8(fx.codec);
        QByteArray tags = background(Qt::white) + tag(60, stream.out);
        for (int i = 0; i < packets.size(); ++i)
            tags += videoFrame(1, i, packets[i]) + showVideo(1, i) + showFrame();
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(movie(tags, fx.width * 20, fx.height * 20, int(packets.size()))));
        p.stop();
        for (int f = 0; f < packets.size(); ++f) {
            p.setFrameNum(f);
            EXPECT_TRUE(samePicture(p.renderImage(QSize(fx.width, fx.height)), pictures.mid(f * pictureBytes, pictureBytes),
                                    fx.width, fx.height))
                << fx.file << " frame " << f;
        }
    }
}

// A VP6 frame of the test's size (see vp6Frame in MediaFixtures.h).
QByteArray vp6Frame(bool key, quint32 &seed)
{
    return test::vp6Frame(key, seed, Width, Height);
}

// An FLV of VP6 video tags (codec 4), each with its zero adjustment byte.
QByteArray vp6Flv(const QVector<QByteArray> &frames)
{
    QByteArray flv("FLV\x01\x01\0\0\0\x09\0\0\0\0", 13);
    auto be = [](quint32 v, int n) {
        QByteArray b;
        for (int i = n - 1; i >= 0; --i)
            b += char((v >> (8 * i)) & 0xff);
        return b;
    };
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray body = QByteArray(1, char((i == 0 ? 0x10 : 0x20) | 4)) + '\0' + frames[i];
        const QByteArray tag = '\x09' + be(quint32(body.size()), 3) + be(quint32(i * 100), 3) + QByteArray(4, '\0') + body;
        flv += tag + be(quint32(tag.size()), 4);
    }
    return flv;
}

TEST(VideoVp6, AVp6StreamInAMovieMatchesFfmpegsDecode)
{
    if (!test::haveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    quint32 seed = 7;
    QVector<QByteArray> packets;
    for (int i = 0; i < 4; ++i)
        packets << vp6Frame(i == 0, seed);
    const QString flv = dir.filePath(QStringLiteral("vp6.flv"));
    const QString raw = dir.filePath(QStringLiteral("vp6.raw"));
    QFile f(flv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(vp6Flv(packets));
    f.close();
    ASSERT_TRUE(ffmpeg({"-i", flv, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra", raw}));
    const QByteArray pictures = test::readAll(raw);
    const qsizetype pictureBytes = qsizetype(Width) * Height * 4;
    ASSERT_EQ(pictures.size(), packets.size() * pictureBytes);
    // In the movie the packets carry no adjustment byte.
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(videoMovie(4, packets))) << p.lastError().toStdString();
    p.stop();
    for (int frame : {0, 1, 2, 3, 1}) {
        p.setFrameNum(frame);
        EXPECT_TRUE(samePicture(p.renderImage(QSize(Width, Height)), pictures.mid(frame * pictureBytes, pictureBytes)))
            << "frame " << frame;
    }
}

} // namespace
} // namespace vantor
