#include "media/sound/VBMP3.h"

#include "foundation/Files.h"
#include "foundation/VantorError.h"
#include "media/sound/mdlSound.h"

#include <algorithm>
#include <limits>

namespace vantor {

QString CutAtNull(const QString &text)
{
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

namespace {

// kbit/s by bit-rate index 0..14 (15 is forbidden).
constexpr qint32 kMpeg1Layer1[15] = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
constexpr qint32 kMpeg1Layer2[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr qint32 kMpeg1Layer3[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr qint32 kMpeg2Layer1[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
constexpr qint32 kMpeg2Layer23[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

constexpr qint32 kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

bool startsWith(const QByteArray &b, qsizetype at, const char *text)
{
    const qsizetype n = qsizetype(qstrlen(text));
    return at >= 0 && at + n <= b.size() && std::equal(text, text + n, b.constData() + at);
}

qint64 synchSafe(const QByteArray &b, qsizetype at)
{
    auto u = [&](qsizetype i) { return qint64(quint8(b[at + i])); };
    return u(0) * 2097152 + u(1) * 16384 + u(2) * 128 + u(3);
}

} // namespace

qint32 GetMpegFrameInfo(const QByteArray &bytes, qint32 offset, qint32 &samples)
{
    samples = 0;
    if (offset < 0 || qint64(offset) + 4 > bytes.size())
        return 0;
    const quint8 h1 = quint8(bytes[offset + 1]);
    const quint8 h2 = quint8(bytes[offset + 2]);
    const int versionBits = (h1 >> 3) & 3;
    const int version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 3;
    const int layer = 4 - ((h1 >> 1) & 3);
    const int rateIndex = (h2 >> 2) & 3;
    const int bitrateIndex = h2 >> 4;
    const int padding = (h2 >> 1) & 1;
    if (rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
        return 0;
    if (version == 1 && layer == 4)
        return 0;

    qint32 kbit;
    if (version == 1)
        kbit = (layer == 1 ? kMpeg1Layer1 : layer == 2 ? kMpeg1Layer2 : kMpeg1Layer3)[bitrateIndex];
    else if (version == 2 && layer == 1)
        kbit = kMpeg2Layer1[bitrateIndex];
    else
        kbit = kMpeg2Layer23[bitrateIndex];
    const qint64 rate = kRates[version - 1][rateIndex];

    qint64 length;
    if (layer == 1) {
        length = (qint64(kbit) * 12000 / rate + padding) * 4;
        samples = 384;
    } else if (version == 1) {
        length = qint64(kbit) * 144000 / rate + padding;
        samples = 1152;
    } else {
        length = qint64(kbit) * 72000 / rate + padding;
        samples = 576;
    }
    return qint32(std::min<qint64>(length, bytes.size() - offset));
}

void LoadMP3Frames(QByteArray &frames, const QString &path, qint32 subFormat)
{
    QByteArray work;
    bool read = false;
    if (subFormat == 3) {
        try {
            read = FileExists(path) && ReadFileBytesUpTo(work, path, kMaxSoundFileBytes);
        } catch (const VantorError &) {
            read = false;
        }
    } else {
        read = IsRiffWaveFile(path, work);
    }
    if (!read) {
        frames.clear();
        return;
    }

    // Tag sizes come from the file: each cut is clamped to what is there.
    qsizetype size = work.size();
    if (size >= 128 && startsWith(work, size - 128, "TAG"))
        size -= 128;
    if (size >= 10 && startsWith(work, size - 10, "3DI")) {
        const qsizetype footer = size - 10;
        const qint64 whole = synchSafe(work, footer + 6) + ((quint8(work[footer + 5]) & 0x10) ? 20 : 10);
        size -= qsizetype(std::min<qint64>(whole, size));
    }
    qint64 start = 0;
    if (size >= 10 && startsWith(work, 0, "ID3"))
        start = synchSafe(work, 6) + ((quint8(work[5]) & 0x10) ? 20 : 10);
    if (start >= size) {
        frames.clear();
        return;
    }
    const qint64 last = size - 1;
    while (start <= last - 1) {
        if (quint8(work[start]) == 0xFF && (quint8(work[start + 1]) & 0xE0) == 0xE0)
            break;
        ++start;
    }
    frames = work.mid(qsizetype(start), qsizetype(size - start));
}

qint32 CeilMulDiv(qint32 a, qint32 b, qint32 c)
{
    if (b == 0)
        raiseError(ErrNo::DivisionByZero, QStringLiteral("CeilMulDiv"), QStringLiteral("0 で除算しました。"));
    const qint64 p = qint64(a) * c;
    qint64 q = p / b;
    if (p % b != 0)
        ++q;
    return qint32(std::clamp<qint64>(q, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

QString FormatTimeText(qint32 value, qint32 unitsPerSecond)
{
    if (unitsPerSecond == 0)
        raiseError(ErrNo::DivisionByZero, QStringLiteral("FormatTimeText"), QStringLiteral("0 で除算しました。"));
    const qint64 seconds = qint64(value) / unitsPerSecond;
    const qint64 remainder = qint64(value) - seconds * unitsPerSecond;
    const qint64 minutes = seconds / 60;
    QString whole = seconds < 60 ? QString::number(seconds)
                                 : QString::number(minutes) + QLatin1Char(':') + QString::number(seconds % 60);
    if (unitsPerSecond < 10)
        return whole;
    const int decimals = unitsPerSecond == 100 ? 2 : unitsPerSecond == 1000 ? 3 : 1;
    const QString padded = QString(decimals - 1, QLatin1Char('0')) + QString::number(remainder);
    return whole + QLatin1Char('.') + padded.right(decimals);
}

} // namespace vantor
