#pragma once
// Small image files made byte by byte, so that every colour type, depth and
// header form the decoders meet has a fixture whose pixels the test knows.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <vector>
#include <zlib.h>

namespace vantor::testing {

inline void le16(QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
inline void le32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
inline void be32(QByteArray &b, quint32 v)
{
    for (int i = 3; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// PNG: rows are the raw scan lines without filter bytes.
inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray c;
    be32(c, quint32(data.size()));
    QByteArray body = QByteArray(type, 4) + data;
    c += body;
    be32(c, quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
    return c;
}
inline QByteArray makePng(int w, int h, int depth, int colourType, const std::vector<QByteArray> &rows,
                          const QByteArray &plte = {}, const QByteArray &trns = {})
{
    QByteArray ihdr;
    be32(ihdr, quint32(w));
    be32(ihdr, quint32(h));
    ihdr.append(char(depth)).append(char(colourType)).append('\0').append('\0').append('\0');
    QByteArray raw;
    for (const QByteArray &r : rows)
        raw += '\0' + r;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += pngChunk("IHDR", ihdr);
    if (!plte.isEmpty())
        png += pngChunk("PLTE", plte);
    if (!trns.isEmpty())
        png += pngChunk("tRNS", trns);
    png += pngChunk("IDAT", qCompress(raw).mid(4));
    png += pngChunk("IEND", {});
    return png;
}

// BMP: a file header, the given info block (header and table) and rows.
inline QByteArray makeBmp(const QByteArray &info, const QByteArray &bits)
{
    QByteArray b("BM");
    le32(b, quint32(14 + info.size() + bits.size()));
    le32(b, 0);
    le32(b, quint32(14 + info.size()));
    return b + info + bits;
}
inline QByteArray bmpHeader(int size, qint32 w, qint32 h, int bits, quint32 comp = 0, quint32 clrUsed = 0)
{
    QByteArray b;
    le32(b, quint32(size));
    le32(b, quint32(w));
    le32(b, quint32(h));
    le16(b, 1);
    le16(b, quint16(bits));
    le32(b, comp);
    le32(b, 0);
    le32(b, 0);
    le32(b, 0);
    le32(b, clrUsed);
    le32(b, 0);
    b.resize(size, '\0');
    return b;
}

// GIF with literal-only LZW codes (a clear code often enough that the code
// size never grows). `indexes` row by row, top first.
inline QByteArray makeGif(int w, int h, const QByteArray &rgbTable, const std::vector<int> &indexes,
                          int transIndex = -1, bool interlaced = false)
{
    int sizeBits = 0;
    while ((3 << (sizeBits + 1)) < rgbTable.size())
        ++sizeBits;
    const int minCode = qMax(2, sizeBits + 1);
    QByteArray g("GIF89a");
    le16(g, quint16(w));
    le16(g, quint16(h));
    g.append(char(0x80 | sizeBits)).append('\0').append('\0');
    QByteArray table = rgbTable;
    table.resize(3 << (sizeBits + 1), '\0');
    g += table;
    if (transIndex >= 0) {
        g.append("\x21\xF9\x04\x01", 4);
        le16(g, 0);
        g.append(char(transIndex)).append('\0');
    }
    g.append(',');
    le16(g, 0);
    le16(g, 0);
    le16(g, quint16(w));
    le16(g, quint16(h));
    g.append(char(interlaced ? 0x40 : 0));
    g.append(char(minCode));
    const int clear = 1 << minCode, codeSize = minCode + 1;
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    auto emit = [&](int code) {
        acc |= quint32(code) << bits;
        bits += codeSize;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    std::vector<int> order;
    if (interlaced) {
        const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int r = starts[p]; r < h; r += steps[p])
                order.push_back(r);
    } else {
        for (int r = 0; r < h; ++r)
            order.push_back(r);
    }
    int sinceClear = 0;
    emit(clear);
    for (int r : order)
        for (int x = 0; x < w; ++x) {
            if (sinceClear == clear - 2) {
                emit(clear);
                sinceClear = 0;
            }
            emit(indexes[size_t(r * w + x)]);
            ++sinceClear;
        }
    emit(clear + 1);
    if (bits > 0)
        data.append(char(acc & 0xFF));
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray part = data.mid(i, 255);
        g.append(char(part.size()));
        g += part;
    }
    g.append('\0');
    g.append(';');
    return g;
}

// Premultiplied ARGB bytes of a picture, top row first, as the lossless
// bitmap tag stores its pixels.
inline QByteArray premultipliedArgb(const QImage &img)
{
    QByteArray out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int a = qAlpha(p);
            if (a == 0) {
                out.append(4, '\0');
                continue;
            }
            out.append(char(a)).append(char(qRed(p) * a / 255)).append(char(qGreen(p) * a / 255));
            out.append(char(qBlue(p) * a / 255));
        }
    return out;
}

} // namespace vantor::testing
