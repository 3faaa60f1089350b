// BMP files: our own reader, because the DIB forms the loaders rely on (the
// file's depth, palette indexes, the OS/2 header, bit-field masks) are lost
// by a reader that hands back a converted image; and a small writer.
#include "platform/imaging_failure.h"
#include "platform/DibHeader.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/imaging.h"


namespace vantor::imaging {

using namespace dib;

namespace {

// Expands RLE8 or RLE4 data into bottom-up rows; pixels outside the image are
// dropped, and the data ending early leaves the rest 0.
QByteArray expandRle(const char *src, qint64 n, int bits, qint64 width, qint64 height)
{
    const qint64 rb = rowBytes(bits, width);
    QByteArray out(rb * height, '\0');
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    const auto *s = reinterpret_cast<const unsigned char *>(src);
    qint64 x = 0, y = 0, i = 0;
    // x advances even when nothing is written, so a run past the right edge is cut off there and
    // does not wrap into the next row. At 4 bits only the pixel's own half of the byte changes.
    auto put = [&](unsigned v) {
        if (x < width && y < height) {
            if (bits == 8) {
                o[y * rb + x] = static_cast<unsigned char>(v);
            } else {
                unsigned char &b = o[y * rb + x / 2];
                b = (x & 1) ? static_cast<unsigned char>((b & 0xF0) | (v & 0x0F))
                            : static_cast<unsigned char>((b & 0x0F) | ((v & 0x0F) << 4));
            }
        }
        ++x;
    };
    while (i + 1 < n && y < height) {
        const unsigned c = s[i], v = s[i + 1];
        i += 2;
        if (c > 0) {
            // A run repeats one byte, which at 4 bits holds two alternating pixels: count 5 with
            // 0x12 gives 1, 2, 1, 2, 1.
            for (unsigned k = 0; k < c; ++k)
                put(bits == 8 ? v : ((k & 1) ? (v & 0x0F) : (v >> 4)));
        } else if (v == 0) {
            // End of line. Row 0 is the bottom row both in the stream and in the output, so y only
            // counts up.
            x = 0;
            ++y;
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            // A jump to the right and up; the pixels passed over keep the 0 they were filled with.
            if (i + 1 >= n)
                break;
            x += s[i];
            y += s[i + 1];
            i += 2;
        } else {
            // Literal pixels, padded to an even number of bytes: 5 pixels at 4 bits take 3 bytes
            // and one of padding. A run that is not wholly present ends the decoding.
            const qint64 bytes = bits == 8 ? v : (v + 1) / 2;
            if (i + bytes > n)
                break;
            for (unsigned k = 0; k < v; ++k)
                put(bits == 8 ? s[i + k] : ((k & 1) ? (s[i + k / 2] & 0x0F) : (s[i + k / 2] >> 4)));
            i += bytes + (bytes & 1);
        }
    }
    return out;
}

} // namespace

// Works on bytes alone and leaves the failure text as it is; the overload with a path records the
// reason. Offsets count from the file start, so the info header begins at 14.
std::optional<Dib> BMPtoDIB(const QByteArray &file)
{
    const qint64 size = file.size();
    if (size < 14 + 12 || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const quint32 offBits = u32(file, 10);
    const quint32 hs = u32(file, 14);
    const char *base = file.constData();
    Dib d;

    if (hs == 12) {
        // OS/2 form: handed on as it stands, with its RGB triples.
        const qint32 w = qint16(u16(file, 18)), h = qint16(u16(file, 20));
        const int bits = u16(file, 24);
        if (!validDepth(bits) || !sizeAllowed(w, absHeight(h), bits))
            return std::nullopt;
        // The 12-byte header has no colour count, so the full palette is expected: 256 triples, or
        // 768 bytes, at 8 bits.
        const int entries = bits <= 8 ? (1 << bits) : 0;
        qint64 palBytes = qint64(entries) * 3;
        if (14 + 12 + palBytes > size)
            return std::nullopt;
        d.info = file.mid(14, 12 + palBytes);
        const qint64 n = rowBytes(bits, w) * absHeight(h);
        // An offset of 0 is taken to mean that the pixels follow the palette directly, at 794 for
        // an 8-bit image.
        const qint64 at = offBits ? qint64(offBits) : 14 + 12 + palBytes;
        if (at < 0 || at + n > size)
            return std::nullopt;
        d.bits = file.mid(at, n);
        return d;
    }

    if (!(hs == 40 || hs == 52 || hs == 56 || hs == 108 || hs == 124) || 14 + qint64(hs) > size)
        return std::nullopt;
    // The accepted longer headers begin with the same 40 bytes. Only those are kept, which is why
    // biSize is rewritten below.
    QByteArray h = file.mid(14, kHeaderSize);
    const qint32 w = i32(h, biWidth), ht = i32(h, biHeight);
    const int bits = u16(h, biBitCount);
    const quint32 comp = u32(h, biCompression);
    if (!validDepth(bits) || !sizeAllowed(w, absHeight(ht), bits))
        return std::nullopt;
    const bool rle = (comp == BI_RLE8 && bits == 8) || (comp == BI_RLE4 && bits == 4);
    if (!(comp == BI_RGB || rle || (comp == BI_BITFIELDS && (bits == 16 || bits == 32))))
        return std::nullopt;
    // expandRle makes bottom-up rows; a negative height kept in the header would show them upside
    // down.
    if (rle && ht < 0)
        return std::nullopt;
    put32(h, biSize, kHeaderSize);

    // Masks: after a 40-byte header, inside the longer headers.
    qint64 tableAt = 14 + qint64(hs);
    QByteArray masks;
    if (comp == BI_BITFIELDS) {
        // Both cases come to offset 54. The difference is in the table: after a 40-byte header the
        // masks push it to 66, while in longer headers they lie inside the header.
        const qint64 at = hs == 40 ? tableAt : 14 + 40;
        if (at + 12 > size)
            return std::nullopt;
        masks = file.mid(at, 12);
        if (hs == 40)
            tableAt += 12;
    }
    QByteArray palette;
    if (bits <= 8) {
        const qint64 want = qint64(paletteEntries(h)) * 4;
        // The palette ends where the pixels begin, so a short one does not take pixel bytes for
        // colours. If 256 entries are wanted at 54 and the pixels start at 118, 16 are read and
        // the other 240 become black.
        const qint64 limit = offBits > tableAt ? qMin<qint64>(offBits, size) : size;
        palette = file.mid(tableAt, qMax<qint64>(0, qMin(want, limit - tableAt)));
        palette.resize(want, '\0');
    }
    const qint64 at = offBits ? qint64(offBits) : tableAt + palette.size();
    const qint64 height = absHeight(ht);
    if (at >= size)
        return std::nullopt;
    // The packed length is not known beforehand, so the decoder gets the rest of the file. The
    // rows are plain afterwards, and the compression field has to say so.
    if (rle) {
        d.bits = expandRle(base + at, size - at, bits, w, height);
        put32(h, biCompression, BI_RGB);
    } else {
        const qint64 n = rowBytes(bits, w) * height;
        if (at + n > size)
            return std::nullopt;
        d.bits = file.mid(at, n);
    }
    put32(h, biSizeImage, quint32(d.bits.size()));
    // dibToImage and SaveToBITMAPFile look for masks or palette straight after the header, so this
    // order must stay.
    d.info = h + masks + palette;
    return d;
}

std::optional<Dib> BMPtoDIB(const QString &path)
{
    const FileBytes file = readRegularFile(path, kMaxBytes + (1 << 20));
    // Clears the old reason when the file was read; the format message is added only if the bytes
    // are then refused.
    noteDecodeFailure(refusalText(file));
    if (!file.ok())
        return std::nullopt;
    auto image = BMPtoDIB(file.bytes);
    if (!image)
        noteFormatFailure("BMP");
    return image;
}

bool SaveToBITMAPFile(const QByteArray &info, const QByteArray &bits, const QString &path)
{
    const qint64 hs = u32(info, biSize);
    if (hs < kHeaderSize || hs > info.size())
        return false;
    const qint32 w = i32(info, biWidth), h = i32(info, biHeight);
    const int depth = u16(info, biBitCount);
    const quint32 comp = u32(info, biCompression);
    if (!validDepth(depth) || !sizeAllowed(w, absHeight(h), depth))
        return false;
    if (!(comp == BI_RGB || (comp == BI_BITFIELDS && (depth == 16 || depth == 32))))
        return false;
    const qint64 table = comp == BI_BITFIELDS ? 12 : qint64(paletteEntries(info)) * 4;
    const qint64 n = rowBytes(depth, w) * absHeight(h);
    if (hs + table > info.size() || bits.size() < n)
        return false;

    // The written header is 40 bytes whatever the length of the given one, and the table is moved
    // up to follow it. biClrUsed is set to the number of entries really written.
    QByteArray head = info.left(kHeaderSize);
    put32(head, biSize, kHeaderSize);
    put32(head, biSizeImage, quint32(n));
    if (depth <= 8)
        put32(head, biClrUsed, quint32(table / 4));
    QByteArray out(14, '\0');
    // With 256 colours the pixels start at 14 + 40 + 1024 = 1078. Rows beyond the n bytes the
    // header calls for are left out, so the size field matches the file.
    const quint32 off = quint32(14 + kHeaderSize + table);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, quint32(off + n));
    put32(out, 10, off);
    out += head;
    out += info.mid(hs, table);
    out += bits.left(n);

    return saveFileBytes(path, out) == 0;
}

} // namespace vantor::imaging
