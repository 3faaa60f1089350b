#pragma once
// Sound and video made at test time by the ffmpeg program, and the pieces of
// its files a movie needs: the packets of an FLV, the frames of an MP3, raw
// decoded samples and pictures for comparing with what the player gives.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

namespace vantor::test {

inline bool haveFfmpeg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

// A test that needs the ffmpeg program (skipped where it is not installed),
// with a folder for the files it makes.
template <class Base = ::testing::Test>
class FfmpegTest : public Base {
protected:
    void SetUp() override
    {
        if (!haveFfmpeg())
            GTEST_SKIP() << "ffmpeg is not installed";
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

// Runs ffmpeg quietly; true when it finished well.
inline bool ffmpeg(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + args);
    if (!p.waitForFinished(60000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QVector<qint16> s16(const QByteArray &raw)
{
    QVector<qint16> out(raw.size() / 2);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = qint16(uint8_t(raw[2 * i]) | (uint8_t(raw[2 * i + 1]) << 8));
    return out;
}

// The tags of an FLV file of one kind (8 audio, 9 video), each without its
// first byte (the codec byte), in file order.
inline QVector<QByteArray> flvPackets(const QByteArray &flv, int type)
{
    QVector<QByteArray> out;
    if (flv.size() < 9 || !flv.startsWith("FLV"))
        return out;
    auto be = [&](qsizetype at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | uint8_t(flv[at + i]);
        return v;
    };
    qsizetype at = be(5, 4) + 4; // header, then the first previous-tag size
    while (at + 11 <= flv.size()) {
        const int t = uint8_t(flv[at]) & 0x1f;
        const qsizetype len = be(at + 1, 3);
        if (at + 11 + len > flv.size())
            break;
        if (t == type && len > 1)
            out << flv.mid(at + 12, len - 1);
        at += 11 + len + 4;
    }
    return out;
}

// MPEG-1 layer III frames of a file without tags: (offset, length) each.
inline QVector<std::pair<qsizetype, qsizetype>> mp3Frames(const QByteArray &mp3)
{
    static const int bitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    QVector<std::pair<qsizetype, qsizetype>> out;
    qsizetype at = 0;
    while (at + 4 <= mp3.size()) {
        const uint8_t b1 = uint8_t(mp3[at + 1]), b2 = uint8_t(mp3[at + 2]);
        if (uint8_t(mp3[at]) != 0xff || (b1 & 0xfe) != 0xfa)
            break; // not an MPEG-1 layer III header
        const int kbps = bitrates[b2 >> 4], rate = rates[(b2 >> 2) & 3];
        if (!kbps || !rate)
            break;
        const qsizetype len = 144 * kbps * 1000 / rate + ((b2 >> 1) & 1);
        out.push_back({at, len});
        at += len;
    }
    return out;
}

// SWF ADPCM data from an FLV's packets: each FLV packet is a whole SWF ADPCM
// stream of one packet (its own 2-bit code size); a DefineSound holds one
// code size and the packets after it, bit to bit.
inline QByteArray joinAdpcmPackets(const QVector<QByteArray> &packets, int channels, int samplesPerPacket)
{
    QByteArray out;
    int used = 0; // bits used in out's last byte
    auto put = [&](int bit) {
        if (used == 0)
            out.append('\0');
        if (bit)
            out[out.size() - 1] = char(uint8_t(out[out.size() - 1]) | (0x80 >> used));
        used = (used + 1) % 8;
    };
    auto bitOf = [](const QByteArray &b, qsizetype i) { return (uint8_t(b[i / 8]) >> (7 - i % 8)) & 1; };
    if (packets.isEmpty())
        return out;
    const int codeBits = (uint8_t(packets[0][0]) >> 6) + 2;
    put(bitOf(packets[0], 0));
    put(bitOf(packets[0], 1));
    const qsizetype packetBits = qsizetype(22) * channels + qsizetype(codeBits) * channels * (samplesPerPacket - 1);
    for (const QByteArray &p : packets)
        for (qsizetype i = 0; i < packetBits && 2 + i < p.size() * 8; ++i)
            put(bitOf(p, 2 + i));
    return out;
}

// VP6 (Flash's VP6F): Debian's ffmpeg decodes it but has no encoder, so the
// frames are made here: a key frame or an inter frame whose header is real
// (width × height, whole macroblocks) and whose range-coded bits are
// arbitrary, drawn from seed. ffmpeg decodes them into pictures; the player
// must draw the same ones.
inline QByteArray vp6Frame(bool key, quint32 &seed, int width, int height)
{
    QByteArray f;
    const int quantizer = 20;
    if (key) {
        f += char(quantizer << 1);  // key frame, not separated
        f += char((6 << 3) | 0x06); // version 6, filter header, progressive
        f += char(height / 16) + QByteArray(1, char(width / 16));
        f += char(height / 16) + QByteArray(1, char(width / 16));
    } else {
        f += char(0x80 | (quantizer << 1));
    }
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        f += char(seed >> 16);
    }
    return f;
}

// The picture against width × height pixels of BGRA bytes, the colour wanted
// at each made by want(the pixel's four bytes): no channel of any pixel off
// by more than tolerance; a failure names the worst pixel.
template <typename Want>
::testing::AssertionResult pictureWithin(const QImage &img, const QByteArray &bgra, int width, int height,
                                         int tolerance, Want want)
{
    if (img.size() != QSize(width, height) || bgra.size() != qsizetype(width) * height * 4)
        return ::testing::AssertionFailure() << "sizes differ";
    int worst = 0;
    QPoint at;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb wanted = want(bgra.constData() + (qsizetype(y) * width + x) * 4), px = img.pixel(x, y);
            const int d = std::max({std::abs(qRed(px) - qRed(wanted)), std::abs(qGreen(px) - qGreen(wanted)),
                                    std::abs(qBlue(px) - qBlue(wanted))});
            if (d > worst) {
                worst = d;
                at = QPoint(x, y);
            }
        }
    if (worst > tolerance)
        return ::testing::AssertionFailure() << "pixel (" << at.x() << "," << at.y() << ") is off by " << worst;
    return ::testing::AssertionSuccess();
}

} // namespace vantor::test
