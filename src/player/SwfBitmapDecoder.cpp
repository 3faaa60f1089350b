#include "player/SwfBitmapDecoder.h"

#include "player/SwfInflate.h"
#include "swf/format/SWFBitReader.h"

#include <QBuffer>
#include <QImageReader>

namespace vantor {

namespace {

bool sizeAllowed(qint64 w, qint64 h)
{
    return w > 0 && h > 0 && w <= SwfBitmapDecoder::MaxSide && h <= SwfBitmapDecoder::MaxSide
           && w * h <= SwfBitmapDecoder::MaxPixels;
}

// Old writers put an end/start marker pair (FF D9 FF D8) before the data, and
// some split tables and image with one: drop every such pair.
QByteArray stripMarkerPairs(const QByteArray &data)
{
    static const QByteArray pair = QByteArray::fromHex("ffd9ffd8");
    QByteArray d = data;
    qsizetype at;
    while ((at = d.indexOf(pair)) >= 0)
        d.remove(at, 4);
    return d;
}

QImage readImage(const QByteArray &data)
{
    QBuffer buf;
    buf.setData(data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    const QSize s = reader.size();
    if (s.isValid() && !sizeAllowed(s.width(), s.height()))
        return QImage();
    QImage img = reader.read();
    if (img.isNull() || !sizeAllowed(img.width(), img.height()))
        return QImage();
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage SwfBitmapDecoder::decodeJpeg(const QByteArray &tables, const QByteArray &data)
{
    QByteArray t = stripMarkerPairs(tables);
    QByteArray d = stripMarkerPairs(data);
    if (t.endsWith(QByteArray::fromHex("ffd9")))
        t.chop(2);
    if (!t.isEmpty() && d.startsWith(QByteArray::fromHex("ffd8")))
        d.remove(0, 2);
    return readImage(t + d);
}

QImage SwfBitmapDecoder::decodeEmbedded(const QByteArray &data)
{
    if (data.startsWith("\x89PNG") || data.startsWith("GIF8"))
        return readImage(data);
    return readImage(stripMarkerPairs(data));
}

QImage SwfBitmapDecoder::applyAlpha(const QImage &image, const QByteArray &zlibAlpha)
{
    if (image.isNull() || zlibAlpha.isEmpty())
        return image;
    const qsizetype n = qsizetype(image.width()) * image.height();
    const auto alpha = swfInflate(zlibAlpha.constData(), zlibAlpha.size(), n);
    if (!alpha || alpha->size() < n)
        return image; // a short plane: keep the picture opaque
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const uchar *a = reinterpret_cast<const uchar *>(alpha->constData());
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(qRed(c), qGreen(c), qBlue(c), a[qsizetype(y) * out.width() + x]);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage SwfBitmapDecoder::decodeLossless(const QByteArray &body, int version)
{
    SWFBitReader r(body, 6);
    const int format = r.u8();
    const int w = r.u16();
    const int h = r.u16();
    if (!sizeAllowed(w, h))
        return QImage();
    const bool alpha = version >= 2;
    int tableSize = 0;
    if (format == 3)
        tableSize = r.u8() + 1;
    else if (format != 4 && format != 5)
        return QImage();
    if (format == 4 && alpha)
        return QImage();

    const int pixelBytes = format == 3 ? 1 : format == 4 ? 2 : 4;
    const qsizetype stride = ((qsizetype(w) * pixelBytes + 3) / 4) * 4;
    const int entryBytes = alpha ? 4 : 3;
    const qsizetype need = qsizetype(tableSize) * entryBytes + stride * h;
    const QByteArray rest = r.rest();
    const auto raw = swfInflate(rest.constData(), rest.size(), need);
    if (!raw || raw->size() < need)
        return QImage();
    const uchar *p = reinterpret_cast<const uchar *>(raw->constData());

    // Premultiplied colours can never exceed their alpha; clamp what a writer got wrong.
    auto premul = [](int r8, int g8, int b8, int a8) {
        return qRgba(qMin(r8, a8), qMin(g8, a8), qMin(b8, a8), a8);
    };
    QVector<QRgb> table(tableSize);
    for (int i = 0; i < tableSize; ++i) {
        const uchar *e = p + qsizetype(i) * entryBytes;
        table[i] = alpha ? premul(e[0], e[1], e[2], e[3]) : qRgb(e[0], e[1], e[2]);
    }
    const uchar *pix = p + qsizetype(tableSize) * entryBytes;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return QImage();
    for (int y = 0; y < h; ++y) {
        const uchar *row = pix + stride * y;
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (format) {
            case 3: {
                const int i = row[x];
                line[x] = i < tableSize ? table[i] : qRgba(0, 0, 0, 0);
                break;
            }
            case 4: {
                const int v = (row[2 * x] << 8) | row[2 * x + 1];
                const int r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
                line[x] = qRgb((r5 << 3) | (r5 >> 2), (g5 << 3) | (g5 >> 2), (b5 << 3) | (b5 >> 2));
                break;
            }
            default: {
                const uchar *e = row + 4 * x;
                line[x] = alpha ? premul(e[1], e[2], e[3], e[0]) : qRgb(e[1], e[2], e[3]);
            }
            }
        }
    }
    return img;
}

} // namespace vantor
