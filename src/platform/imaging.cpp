// PNG and JPEG through Qt's image readers (the pixels), with the PNG chunks
// read here for what the readers do not tell: the colour type and the length
// of the tRNS table. Also the conversion of a DIB to a QImage, the JPEG
// encoder and the file-kind sniffer.
#include "platform/imaging.h"
#include "platform/imaging_failure.h"
#include "platform/SaveFile.h"
#include "platform/DibHeader.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace vantor::imaging {

using namespace dib;

// One string per thread, shared by every function here: the note functions overwrite it and
// LastDecodeFailure reads it. It is returned by reference so that they assign in place, and
// decoding on two threads keeps two separate reasons.
QString &lastFailure()
{
    thread_local QString why;
    return why;
}

void noteDecodeFailure(const QString &why)
{
    lastFailure() = why;
}

void noteFormatFailure(const char *format)
{
    lastFailure() = QString::fromLatin1(format).toUpper() + QStringLiteral(" 形式の画像として読めません。");
}

void noteTooLargeImage()
{
    lastFailure() = QStringLiteral("画像が大きすぎます。");
}

QString LastDecodeFailure()
{
    return lastFailure();
}

namespace {

// The failure text is replaced on each call, so a good read clears the reason left by an earlier
// file. PNGtoDIB and JPGtoDIB rely on this: they test the text straight after the call, not the
// bytes.
QByteArray readFile(const QString &path, qint64 limit)
{
    const FileBytes file = readRegularFile(path, limit);
    noteDecodeFailure(refusalText(file));
    return file.bytes;
}

// Decodes with the named format. A null result leaves a reason behind: the size limit, the
// reader's own words, or the general format message when the reader has none.
QImage readImage(const QByteArray &bytes, const char *format)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf, format);
    // An orientation tag in the file is not applied, so the rows come as they are stored.
    r.setAutoTransform(false);
    // The size is asked for before read() so that a huge image is refused before its pixels are
    // decoded. A reader that cannot tell the size gives an invalid one, and read() then decides.
    // The limit is checked at 32 bits, the widest form made from these images.
    const QSize s = r.size();
    if (s.isValid() && !sizeAllowed(s.width(), s.height(), 32)) {
        noteTooLargeImage();
        return {};
    }
    QImage image = r.read();
    if (image.isNull()) {
        const QString why = r.errorString();
        if (why.isEmpty())
            noteFormatFailure(format);
        else
            noteDecodeFailure(QString::fromLatin1(format).toUpper() + QStringLiteral(": ") + why);
    }
    return image;
}

QByteArray greyRamp()
{
    // Entry i is (i, i, i, 0) in RGBQUAD layout, so an index is also its own brightness; that lets
    // grey and alpha planes be stored as plain 8-bit palette images.
    QByteArray pal(256 * 4, '\0');
    for (int i = 0; i < 256; ++i)
        pal[i * 4] = pal[i * 4 + 1] = pal[i * 4 + 2] = char(i);
    return pal;
}

// Builds a bottom-up DIB of `bits` bits from a QImage, `pixel` writing one
// pixel's bytes from the image's scan line.
template <typename F>
Dib makeDib(const QImage &img, int bits, const QByteArray &palette, F pixel)
{
    Dib d;
    const int w = img.width(), h = img.height();
    const qint64 rb = rowBytes(bits, w);
    d.info = header(w, h, bits) + palette;
    // The count is written because a PNG palette can be shorter than 256 entries: 64 palette bytes
    // give 16 colours.
    if (bits <= 8)
        put32(d.info, biClrUsed, quint32(palette.size() / 4));
    // Zero filling also settles the padding at the end of each row, which `pixel` does not write.
    d.bits = QByteArray(rb * h, '\0');
    for (int y = 0; y < h; ++y) {
        // The top row of the image goes to the end of the buffer: with h = 3, y = 0 lands in row 2
        // and y = 2 in row 0.
        auto *row = reinterpret_cast<unsigned char *>(d.bits.data()) + (h - 1 - y) * rb;
        const uchar *src = img.constScanLine(y);
        // The target is advanced by whole bytes, so `bits` has to be 8, 24 or 32; at 4 or 1 the
        // step would be 0 and the pixels would overwrite one another.
        for (int x = 0; x < w; ++x)
            pixel(row + x * (bits / 8), src, x);
    }
    return d;
}

// The image must hold one byte per pixel (Format_Grayscale8), since the scan line is copied byte
// by byte.
Dib grey8(const QImage &grey)
{
    return makeDib(grey, 8, greyRamp(), [](unsigned char *o, const uchar *s, int x) { *o = s[x]; });
}

// The image must be in Format_ARGB32, whose scan lines can be read as QRgb. Alpha 0 becomes index
// 0, black in the ramp, and 255 becomes white.
Dib alpha8(const QImage &argb)
{
    return makeDib(argb, 8, greyRamp(), [](unsigned char *o, const uchar *s, int x) {
        *o = static_cast<unsigned char>(qAlpha(reinterpret_cast<const QRgb *>(s)[x]));
    });
}

// The value -1 means that the chunk was not met: no IHDR for colourType, no tRNS for trnsLength,
// which differs from a tRNS of length 0.
struct PngFacts {
    int width = 0, height = 0, depth = 0, colourType = -1;
    int trnsLength = -1;
};

// Walks the chunks up to the first IDAT; false when the file is not a PNG.
bool pngFacts(const QByteArray &b, PngFacts &f)
{
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    if (!b.startsWith(QByteArray(sig, 8)))
        return false;
    // Chunks start after the 8-byte signature. Each has a big-endian length, a 4-byte type, the
    // data and a 4-byte CRC, hence the 12 bytes added to the length at each step: an IHDR of 13
    // bytes at 8 puts the next chunk at 33.
    qint64 at = 8;
    while (at + 8 <= b.size()) {
        const quint32 len = qFromBigEndian<quint32>(b.constData() + at);
        const QByteArray type = b.mid(at + 4, 4);
        // The comparison is made in 64 bits so that a length near 4 GB cannot wrap. A chunk
        // running past the end stops the walk, but the facts still count if IHDR was seen; a
        // cut-off IDAT is thus left to the image reader to judge.
        if (qint64(len) > b.size() - at - 12)
            return f.colourType >= 0;
        if (type == "IHDR" && len >= 13) {
            // The data starts at +8: width, height, then one byte each for depth and colour type.
            // The mask keeps the sizes from turning negative as int.
            f.width = int(qFromBigEndian<quint32>(b.constData() + at + 8) & 0x7FFFFFFF);
            f.height = int(qFromBigEndian<quint32>(b.constData() + at + 12) & 0x7FFFFFFF);
            f.depth = static_cast<unsigned char>(b[at + 16]);
            f.colourType = static_cast<unsigned char>(b[at + 17]);
        } else if (type == "tRNS") {
            f.trnsLength = int(len);
        } else if (type == "IDAT") {
            // The PNG standard puts tRNS before the pixel data, so nothing wanted here follows.
            break;
        }
        at += 12 + qint64(len);
    }
    return f.colourType >= 0;
}

} // namespace

// No format is given to the reader, so Qt picks it from the content. Reading goes through readFile
// and so replaces this thread's failure text; a refusal for size or content shows only as the null
// image.
QImage ReadImageFile(const QString &hostPath)
{
    const QByteArray bytes = readFile(hostPath, kMaxBytes);
    if (bytes.isEmpty())
        return {};
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf);
    const QSize s = r.size();
    if (s.isValid() && !sizeAllowed(s.width(), s.height(), 32))
        return {};
    return r.read();
}

// The colour type from the file, not the format of the decoded QImage, chooses the form of the
// result, because Qt may deliver the same kind of picture in several formats. The pixels are then
// converted to the one layout that each branch's lambda reads.
std::optional<PngImage> PNGtoDIB(const QString &path)
{
    const QByteArray bytes = readFile(path, kMaxBytes);
    if (!LastDecodeFailure().isEmpty())
        return std::nullopt;
    PngFacts facts;
    if (!pngFacts(bytes, facts)) {
        noteFormatFailure("PNG");
        return std::nullopt;
    }
    if (!sizeAllowed(facts.width, facts.height, 32)) {
        noteTooLargeImage();
        return std::nullopt;
    }
    const QImage img = readImage(bytes, "png");
    if (img.isNull())
        return std::nullopt;
    PngImage p;
    p.palTrans = QByteArray(256, char(255));
    // Outside palette images tRNS names a single transparent colour, which Qt turns into alpha; in
    // a palette image it is a list of alpha values by index, handled apart.
    const bool keyed = facts.trnsLength > 0 && facts.colourType != 3;

    if (facts.colourType == 3) {
        // The copy below takes one byte per pixel as the index, so any other format must be
        // converted first.
        const QImage ix = img.format() == QImage::Format_Indexed8 ? img : img.convertToFormat(QImage::Format_Indexed8);
        if (ix.format() != QImage::Format_Indexed8) {
            noteFormatFailure("PNG");
            return std::nullopt;
        }
        const QList<QRgb> table = ix.colorTable();
        // Four bytes per entry in the order blue, green, red, 0. The cap of 256 also keeps the
        // writes to palTrans inside its 256 bytes.
        QByteArray pal(int(qMin<qsizetype>(table.size(), 256)) * 4, '\0');
        for (int i = 0; i < pal.size() / 4; ++i) {
            pal[i * 4] = char(qBlue(table[i]));
            pal[i * 4 + 1] = char(qGreen(table[i]));
            pal[i * 4 + 2] = char(qRed(table[i]));
            p.palTrans[i] = char(qAlpha(table[i]));
        }
        // A missing tRNS (-1) gives 0, and one longer than the palette is cut to it. With 3 values
        // for 16 colours the count is 3, and entries 3 to 255 are set opaque below.
        p.palTransCount = qBound(0, facts.trnsLength, int(pal.size() / 4));
        for (int i = p.palTransCount; i < 256; ++i)
            p.palTrans[i] = char(255);
        p.colour = makeDib(ix, 8, pal, [](unsigned char *o, const uchar *s, int x) { *o = s[x]; });
    } else if (facts.colourType == 0 || facts.colourType == 4) {
        if (facts.colourType == 4 || keyed) {
            // ARGB32 is not premultiplied, so the grey under a nearly transparent pixel keeps its
            // value. Red, green and blue are equal in a grey image, which is why red alone gives
            // the index.
            const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
            p.colour = makeDib(argb, 8, greyRamp(), [](unsigned char *o, const uchar *s, int x) {
                *o = static_cast<unsigned char>(qRed(reinterpret_cast<const QRgb *>(s)[x]));
            });
            p.alpha = alpha8(argb);
        } else {
            p.colour = grey8(img.convertToFormat(QImage::Format_Grayscale8));
        }
    } else if (facts.colourType == 6 || keyed) {
        // RGBA, or RGB with a transparent colour. The alpha is given twice: as the fourth byte of
        // each pixel and as the separate 8-bit plane.
        const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
        p.colour = makeDib(argb, 32, {}, [](unsigned char *o, const uchar *s, int x) {
            const QRgb c = reinterpret_cast<const QRgb *>(s)[x];
            o[0] = uchar(qBlue(c)), o[1] = uchar(qGreen(c)), o[2] = uchar(qRed(c)), o[3] = uchar(qAlpha(c));
        });
        p.alpha = alpha8(argb);
    } else {
        // What remains, such as RGB without a transparent colour, needs no alpha plane, so p.alpha
        // stays unset.
        const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
        p.colour = makeDib(rgb, 24, {}, [](unsigned char *o, const uchar *s, int x) {
            const QRgb c = reinterpret_cast<const QRgb *>(s)[x];
            o[0] = uchar(qBlue(c)), o[1] = uchar(qGreen(c)), o[2] = uchar(qRed(c));
        });
    }
    return p;
}

std::optional<Dib> JPGtoDIB(const QString &path)
{
    const QByteArray bytes = readFile(path, kMaxBytes);
    if (!LastDecodeFailure().isEmpty())
        return std::nullopt;
    const QImage img = readImage(bytes, "jpeg");
    if (img.isNull())
        return std::nullopt;
    // The format the reader chose decides the depth: one byte per pixel is kept with a grey ramp,
    // and anything else becomes 24 bits.
    if (img.format() == QImage::Format_Grayscale8)
        return grey8(img);
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    return makeDib(rgb, 24, {}, [](unsigned char *o, const uchar *s, int x) {
        const QRgb c = reinterpret_cast<const QRgb *>(s)[x];
        o[0] = uchar(qBlue(c)), o[1] = uchar(qGreen(c)), o[2] = uchar(qRed(c));
    });
}

// Reads rows of either direction and turns every depth into RGB32. The palette or the masks are
// looked for right after the header, at the offset its own biSize gives.
QImage dibToImage(const QByteArray &info, const QByteArray &bits)
{
    const qint64 hs = u32(info, biSize);
    const qint32 w = i32(info, biWidth), ht = i32(info, biHeight);
    const int depth = u16(info, biBitCount);
    const quint32 comp = u32(info, biCompression);
    const qint64 h = absHeight(ht);
    // Another bit count has no rows to read (0 would make every row empty).
    if (hs < kHeaderSize || !validDepth(depth) || !sizeAllowed(w, h, depth))
        return {};
    const qint64 rb = rowBytes(depth, w);
    // Longer pixel data is accepted; shorter data would let the row loop read past the end.
    if (bits.size() < rb * h)
        return {};
    const auto *px = reinterpret_cast<const unsigned char *>(bits.constData());
    const auto *tab = reinterpret_cast<const unsigned char *>(info.constData()) + hs;
    const qint64 tabBytes = info.size() - hs;
    // A 16-bit image without masks is 5-5-5, and a 32-bit one has blue in its lowest byte. Masks
    // in the info block replace these only when all 12 bytes are there.
    quint32 masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (depth == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (comp == BI_BITFIELDS && tabBytes >= 12)
        for (int i = 0; i < 3; ++i)
            masks[i] = qFromLittleEndian<quint32>(tab + 4 * i);
    // Divides by the mask where it stands, so no shift has to be worked out: 0x4000 under mask
    // 0x7C00 is 16 of 31 and gives 132. An empty mask gives 0 instead of a division by zero.
    auto scale = [](quint32 v, quint32 m) -> int {
        if (m == 0)
            return 0;
        return int(double(v & m) * (255.0 / double(m)) + 0.5);
    };

    QImage img(w, int(h), QImage::Format_RGB32);
    for (qint64 y = 0; y < h; ++y) {
        const unsigned char *row = px + (ht > 0 ? h - 1 - y : y) * rb;
        auto *out = reinterpret_cast<QRgb *>(img.scanLine(int(y)));
        for (qint64 x = 0; x < w; ++x) {
            if (depth <= 8) {
                // In packed rows the leftmost pixel is in the highest bits: the byte 0xA3 holds 10
                // then 3 at 4 bits, and starts with 1, 0, 1, 0 at 1 bit.
                unsigned v;
                if (depth == 8)
                    v = row[x];
                else if (depth == 4)
                    v = (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
                else
                    v = (row[x / 8] >> (7 - x % 8)) & 1;
                // An index past the palette is drawn black. Only the three colour bytes of an
                // entry must be present: index 5 needs 23 table bytes.
                out[x] = qint64(v) * 4 + 3 <= tabBytes ? qRgb(tab[v * 4 + 2], tab[v * 4 + 1], tab[v * 4]) : qRgb(0, 0, 0);
            } else if (depth == 24) {
                const unsigned char *p = row + x * 3;
                out[x] = qRgb(p[2], p[1], p[0]);
            } else {
                const quint32 v = depth == 16 ? qFromLittleEndian<quint16>(row + x * 2)
                                              : qFromLittleEndian<quint32>(row + x * 4);
                out[x] = qRgb(scale(v, masks[0]), scale(v, masks[1]), scale(v, masks[2]));
            }
        }
    }
    return img;
}

// The JPEG is encoded in memory first, so when encoding fails the path is not touched.
bool DIBtoJPG(const QString &path, const Dib &dib, int quality)
{
    const std::optional<QByteArray> bytes = DIBtoJPGBytes(dib, quality);
    return bytes && saveFileBytes(path, *bytes) == 0;
}

std::optional<QByteArray> DIBtoJPGBytes(const Dib &dib, int quality)
{
    const QImage img = dibToImage(dib.info, dib.bits);
    if (img.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter w(&buffer, "jpeg");
    // Qt takes -1 as its default quality; the clamp makes a negative value mean 0 instead.
    w.setQuality(qBound(0, quality, 100));
    if (!w.write(img) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

// Sixteen bytes are enough, as the last one looked at is byte 9. A shorter file simply fails the
// comparisons, and the size test in the LZH line guards the direct access to b[6].
int GetFileInformation(const QString &path)
{
    const FileBytes head = readRegularFileHead(path, 16);
    if (!head.ok())
        return -1;
    const QByteArray &b = head.bytes;
    if (b.startsWith("BM"))
        return 0;
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return 1;
    // In a JFIF file the identifier follows the start marker, the APP0 marker and a two-byte
    // length, hence offset 6. A JPEG whose first segment is Exif gives -1.
    if (b.startsWith("\xFF\xD8") && b.mid(6, 4) == "JFIF")
        return 2;
    if (b.startsWith("GIF8"))
        return 3;
    // An LZH header has its method at offset 2, such as "-lh5-", so the closing dash falls on byte
    // 6.
    if (b.size() >= 7 && (b.mid(2, 3) == "-lh" || b.mid(2, 3) == "-lz") && b[6] == '-')
        return 16;
    if (b.startsWith("PK\x03\x04"))
        return 17;
    return -1;
}

} // namespace vantor::imaging
