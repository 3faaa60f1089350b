#pragma once
// Field access to device-independent bitmaps held as bytes: the 40-byte
// BITMAPINFOHEADER (little-endian) followed by RGBQUAD palette entries or
// the three bit-field masks, and rows padded to four bytes.
#include <QByteArray>
#include <QtEndian>
#include <cstdint>

namespace vantor::dib {

// Header field offsets.
constexpr int biSize = 0, biWidth = 4, biHeight = 8, biPlanes = 12, biBitCount = 14, biCompression = 16,
              biSizeImage = 20, biXPelsPerMeter = 24, biYPelsPerMeter = 28, biClrUsed = 32,
              biClrImportant = 36;
constexpr int kHeaderSize = 40;
constexpr int kInfoSize = kHeaderSize + 256 * 4; // header and a full palette

// Compressions.
constexpr quint32 BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

// Images larger than this are refused before anything is allocated for them.
constexpr qint64 kMaxPixels = qint64(16384) * 16384;
constexpr qint64 kMaxBytes = qint64(256) << 20;

inline quint32 u32(const QByteArray &b, int off)
{
    return off + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + off) : 0;
}
inline qint32 i32(const QByteArray &b, int off) { return qint32(u32(b, off)); }
inline quint16 u16(const QByteArray &b, int off)
{
    return off + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + off) : 0;
}
inline void put32(QByteArray &b, int off, quint32 v)
{
    if (off + 4 <= b.size())
        qToLittleEndian<quint32>(v, b.data() + off);
}
inline void put16(QByteArray &b, int off, quint16 v)
{
    if (off + 2 <= b.size())
        qToLittleEndian<quint16>(v, b.data() + off);
}

// Bytes per row: ((bits x width + 31) with the low five bits cleared) / 8.
inline qint64 rowBytes(int bitCount, qint64 width) { return ((qint64(bitCount) * width + 31) & ~qint64(31)) / 8; }

// |height| as a 64-bit value (biHeight may be INT_MIN in a damaged header).
inline qint64 absHeight(qint32 h) { return h < 0 ? -qint64(h) : qint64(h); }

// The bit counts a DIB's rows can have.
inline bool validDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// True when width x |height| at bitCount stays within the limits above.
inline bool sizeAllowed(qint64 width, qint64 height, int bitCount)
{
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return false;
    if (width * height > kMaxPixels)
        return false;
    return rowBytes(bitCount, width) * height <= kMaxBytes;
}

// A fresh 40-byte header.
inline QByteArray header(qint32 width, qint32 height, int bitCount, quint32 compression = BI_RGB)
{
    QByteArray h(kHeaderSize, '\0');
    put32(h, biSize, kHeaderSize);
    put32(h, biWidth, quint32(width));
    put32(h, biHeight, quint32(height));
    put16(h, biPlanes, 1);
    put16(h, biBitCount, quint16(bitCount));
    put32(h, biCompression, compression);
    put32(h, biSizeImage, quint32(rowBytes(bitCount, width) * absHeight(height)));
    return h;
}

// Palette entries an image of bitCount bits uses: biClrUsed, or 2^bits,
// at most 256; 0 above 8 bits.
inline int paletteEntries(const QByteArray &info)
{
    const int bits = u16(info, biBitCount);
    if (bits > 8)
        return 0;
    const quint32 used = u32(info, biClrUsed);
    const int full = 1 << bits;
    return int(used == 0 || used > quint32(full) ? full : used);
}

} // namespace vantor::dib
