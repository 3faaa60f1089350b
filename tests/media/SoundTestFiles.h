#pragma once
// Small sound files built in memory for the header and work-file tests.
#include "TestFiles.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>
#include <initializer_list>

namespace vantor::test {

inline QByteArray le16(quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; }
inline QByteArray le32(quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; }
inline QByteArray be16(quint16 v) { QByteArray b(2, 0); qToBigEndian(v, b.data()); return b; }
inline QByteArray be32(quint32 v) { QByteArray b(4, 0); qToBigEndian(v, b.data()); return b; }

inline QByteArray riffChunk(const char *id, const QByteArray &data)
{
    QByteArray c = QByteArray(id, 4) + le32(quint32(data.size())) + data;
    if (data.size() & 1)
        c += '\0';
    return c;
}

inline QByteArray riffFile(const char *form, std::initializer_list<QByteArray> chunks)
{
    QByteArray body(form, 4);
    for (const QByteArray &c : chunks)
        body += c;
    return "RIFF" + le32(quint32(body.size())) + body;
}

inline QByteArray fmtChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    const quint16 align = quint16(channels * ((bits + 7) / 8));
    return riffChunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits));
}

inline QByteArray pcmWave(quint16 channels, quint32 rate, quint16 bits, const QByteArray &samples)
{
    return riffFile("WAVE", {fmtChunk(1, channels, rate, bits), riffChunk("data", samples)});
}

inline QByteArray samples16(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += le16(quint16(qint16(v)));
    return b;
}

// Writes bytes to name inside the folder and returns the path.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    vantor::testing::writeTestFile(path, bytes);
    return path;
}

inline QString fixture(const char *name)
{
    return QStringLiteral(VANTOR_TEST_DATA "/media/") + QLatin1String(name);
}

} // namespace vantor::test
