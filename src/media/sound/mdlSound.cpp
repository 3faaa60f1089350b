#include "media/sound/mdlSound.h"

#include "foundation/Files.h"
#include "foundation/VantorError.h"
#include "foundation/clsFileMap.h"
#include "platform/codepage.h"
#include "platform/sound/RiffChunks.h"
#include "platform/sound/WaveFormat.h"

#include <algorithm>

namespace vantor {

namespace {

std::span<const std::uint8_t> spanOf(const QByteArray &b)
{
    return {reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size())};
}

bool readWhole(QByteArray &bytes, const QString &path)
{
    try {
        return FileExists(path) && ReadFileBytesUpTo(bytes, path, kMaxSoundFileBytes);
    } catch (const VantorError &) {
        return false;
    }
}

quint32 be16(const QByteArray &b, qint64 at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return (quint32(quint8(b[at])) << 8) | quint8(b[at + 1]);
}

quint32 be32(const QByteArray &b, qint64 at)
{
    return (be16(b, at) << 16) | be16(b, at + 2);
}

// The bytes from..from+n that the array holds, decoded as ANSI text.
QString ansiAt(const QByteArray &b, qint64 from, qint64 n)
{
    from = std::clamp<qint64>(from, 0, b.size());
    n = std::clamp<qint64>(n, 0, b.size() - from);
    return codepage::fromAnsi(b.constData() + from, qsizetype(n));
}

// "0300" -> "3.0": the number over 100 with one decimal, halves up.
QString versionText(const QString &digits)
{
    bool ok = false;
    const qint64 n = digits.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    const qint64 tenths = n >= 0 ? (n + 5) / 10 : -((-n + 5) / 10);
    const qint64 absTenths = tenths < 0 ? -tenths : tenths;
    return QStringLiteral("%1%2.%3").arg(tenths < 0 ? QStringLiteral("-") : QString()).arg(absTenths / 10).arg(absTenths % 10);
}

} // namespace

MFiInfo ReadMFiInfo(const QString &path)
{
    MFiInfo info;
    QByteArray b;
    if (!readWhole(b, path) || ansiAt(b, 0, 4) != QLatin1String("melo") || b.size() < 4)
        return info;
    const qint64 end = qint64(be16(b, 8)) + 10;
    qint64 p = 13;
    do {
        if (p + 6 > b.size())
            break;
        const QString id = ansiAt(b, p, 4);
        const qint64 n = be16(b, p + 4);
        const QString text = ansiAt(b, p + 6, n);
        if (id == QLatin1String("titl"))
            info.Title = text;
        else if (id == QLatin1String("date"))
            info.Date = text;
        else if (id == QLatin1String("copy"))
            info.Rights = text;
        else if (id == QLatin1String("prot"))
            info.Protection = text;
        else if (id == QLatin1String("sorc") && n > 0 && p + 6 < b.size())
            info.Source = quint8(b[p + 6]);
        else if (id == QLatin1String("vers"))
            info.Version = versionText(text);
        p += n + 6;
    } while (p < end);
    return info;
}

SmafInfo ReadSMAFInfo(const QString &path)
{
    SmafInfo info;
    QByteArray b;
    if (!readWhole(b, path) || b.size() < 4 || ansiAt(b, 0, 4) != QLatin1String("MMMD"))
        return info;
    const qint64 length = b.size();
    qint64 pos = 8;
    while (pos + 8 <= length) {
        const QString id = ansiAt(b, pos, 4);
        const qint64 s = be32(b, pos + 4);
        if (id == QLatin1String("CNTI")) {
            pos += s + 8;
            continue;
        }
        if (id != QLatin1String("OPDA"))
            break;
        const qint64 blocks = pos + 8;
        const qint64 chunkEnd = std::min(blocks + s, length);
        qint64 q = blocks;
        while (q + 8 <= chunkEnd && ansiAt(b, q, 3) == QLatin1String("Dch")) {
            const qint64 blockEnd = std::min(q + 8 + qint64(be32(b, q + 4)), chunkEnd);
            if (quint8(b[q + 3]) == 0) {
                qint64 tag = q + 8;
                while (tag + 4 <= blockEnd) {
                    const QString name = ansiAt(b, tag, 2);
                    const qint64 m = be16(b, tag + 2);
                    if (m > 0) {
                        const QString text = ansiAt(b, tag + 4, std::min(m, blockEnd - tag - 4));
                        if (name == QLatin1String("ST"))
                            info.SongTitle = text;
                        else if (name == QLatin1String("CR"))
                            info.Rights = text;
                        else if (name == QLatin1String("AN"))
                            info.Artist = text;
                        else if (name == QLatin1String("WW"))
                            info.Lyricist = text;
                        else if (name == QLatin1String("SW"))
                            info.Composer = text;
                        else if (name == QLatin1String("AW"))
                            info.Arranger = text;
                        else if (name == QLatin1String("VN"))
                            info.Vendor = text;
                    }
                    tag += m + 4;
                }
            }
            q = blockEnd;
        }
        pos = blocks + s;
    }
    return info;
}

namespace {
// The first "fmt " chunk's data and the first "data" chunk's bytes of a RIFF
// file of the given forms.
struct WaveChunks {
    bool haveFmt = false, haveData = false;
    std::span<const std::uint8_t> fmt, data;
};

WaveChunks findWaveChunks(std::span<const std::uint8_t> bytes, bool acceptRmp3)
{
    WaveChunks found;
    const QByteArray form = sound::riffForm(bytes);
    if (form != "WAVE" && !(acceptRmp3 && form == "RMP3"))
        return found;
    sound::walkRiffChunks(bytes, [&](const sound::RiffChunk &c) {
        const auto inside = bytes.subspan(std::size_t(c.dataOffset()),
                                          std::size_t(c.availableSize(std::int64_t(bytes.size()))));
        if (c.id == "fmt " && !found.haveFmt) {
            found.fmt = inside;
            found.haveFmt = true;
        } else if (c.id == "data" && !found.haveData) {
            found.data = inside;
            found.haveData = true;
        }
        return !(found.haveFmt && found.haveData);
    });
    return found;
}

// Samples of 24 or 32 bits become the 16 bits a movie carries: the two
// high bytes of each, little-endian as before.
QByteArray narrowTo16Bits(std::span<const std::uint8_t> data, int width)
{
    const std::size_t count = data.size() / std::size_t(width);
    QByteArray out(qsizetype(count * 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < count; ++i) {
        out[qsizetype(2 * i)] = char(data[i * std::size_t(width) + std::size_t(width) - 2]);
        out[qsizetype(2 * i + 1)] = char(data[i * std::size_t(width) + std::size_t(width) - 1]);
    }
    return out;
}
} // namespace

bool IsRiffWaveFile(const QString &path, QByteArray &data)
{
    clsFileMap map;
    std::span<const std::uint8_t> bytes;
    if (!map.FileMapOpen(bytes, path))
        return false;
    const WaveChunks chunks = findWaveChunks(bytes, true);
    if (chunks.haveData) {
        sound::WaveFormat format;
        if (chunks.haveFmt && sound::readWaveFormat(chunks.fmt, format) && sound::isCarriedPcm(format)
            && format.bits > 16)
            data = narrowTo16Bits(chunks.data, format.bits / 8);
        else
            data = QByteArray(reinterpret_cast<const char *>(chunks.data.data()), qsizetype(chunks.data.size()));
    }
    map.FileMapClose(bytes);
    return chunks.haveData;
}

qint32 GetWaveFormatTag(const QString &path)
{
    sound::WaveFormat format;
    if (!GetWaveFormat(path, format))
        return -1;
    return format.tag;
}

bool GetWaveFormat(const QString &path, sound::WaveFormat &format)
{
    clsFileMap map;
    std::span<const std::uint8_t> bytes;
    if (!map.FileMapOpen(bytes, path))
        return false;
    const WaveChunks chunks = findWaveChunks(bytes, false);
    bool read = false;
    if (chunks.haveFmt) {
        read = sound::readWaveFormat(chunks.fmt, format);
        if (!read && chunks.fmt.size() >= 2) {
            // A chunk too short for the rest still names its format.
            format = {};
            format.tag = sound::waveFormatTag(chunks.fmt);
            read = true;
        }
    }
    map.FileMapClose(bytes);
    return read;
}

qint32 FindWaveDataChunk(const QByteArray &bytes, qint32 &size)
{
    const auto s = spanOf(bytes);
    if (sound::riffForm(s) != "WAVE")
        return 0;
    qint32 offset = 0;
    sound::walkRiffChunks(s, [&](const sound::RiffChunk &c) {
        if (c.id != "data")
            return true;
        offset = qint32(c.dataOffset());
        size = qint32(c.availableSize(std::int64_t(bytes.size())));
        return false;
    });
    return offset;
}

} // namespace vantor
