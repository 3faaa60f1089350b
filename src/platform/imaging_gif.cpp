// GIF files: our own decoder of the first image, because the loaders need
// the file's palette indexes and its transparent index, which a reader that
// composes frames into true colour does not keep.
#include "platform/imaging_failure.h"
#include "platform/DibHeader.h"
#include "platform/RegularFile.h"
#include "platform/imaging.h"

#include <vector>

namespace vantor::imaging {

using namespace dib;

namespace {

// A forward cursor over the file. byte() and word() give -1 and stay in place when too little is
// left, so callers can read several fields and test afterwards. It holds a reference, so the array
// must outlive it.
class GifInput {
public:
    explicit GifInput(const QByteArray &b) : m_b(b) {}
    bool has(qint64 n) const { return m_pos + n <= m_b.size(); }
    int byte() { return has(1) ? static_cast<unsigned char>(m_b[m_pos++]) : -1; }
    int word()
    {
        if (!has(2))
            return -1;
        const int v = u16(m_b, int(m_pos));
        m_pos += 2;
        return v;
    }
    bool skip(qint64 n)
    {
        if (!has(n))
            return false;
        m_pos += n;
        return true;
    }
    // Does not check the length: the caller asks has(n) first, or the table returned could be
    // short.
    QByteArray take(qint64 n)
    {
        QByteArray r = m_b.mid(m_pos, n);
        m_pos += n;
        return r;
    }
    // Skips data sub-blocks up to the terminator.
    bool skipBlocks()
    {
        for (;;) {
            const int n = byte();
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            if (!skip(n))
                return false;
        }
    }
    // Concatenated data sub-blocks (a truncated stream keeps what came).
    QByteArray blocks()
    {
        // Stops at the zero terminator as well as at the end of the data. mid() cuts a last block
        // that is too short; the position then lies past the end, and the next byte() gives -1.
        QByteArray r;
        for (;;) {
            const int n = byte();
            if (n <= 0)
                return r;
            r += m_b.mid(m_pos, n);
            m_pos += n;
        }
    }

private:
    const QByteArray &m_b;
    qint64 m_pos = 0;
};

// LZW decoding into at most `limit` indexes.
std::vector<unsigned char> decodeLzw(const QByteArray &data, int minCode, qint64 limit)
{
    std::vector<unsigned char> out;
    // The whole limit is reserved at once, so the caller must have checked the frame size before.
    out.reserve(size_t(limit));
    // Codes below `clear` are literal indexes. With minCode 8, clear is 256, eoi 257, the first
    // free entry 258, and codes start at 9 bits.
    const int clear = 1 << minCode, eoi = clear + 1;
    std::vector<quint16> prefix(4096);
    std::vector<unsigned char> suffix(4096), stack;
    stack.reserve(4096);
    int codeSize = minCode + 1, next = eoi + 1, prev = -1;
    unsigned char first = 0;
    // Codes are packed from the lowest bit up and may cross bytes. At most 11 bits are left over
    // when 8 more arrive, so 32 bits are ample.
    quint32 acc = 0;
    int accBits = 0;
    for (qint64 i = 0; i < data.size() && qint64(out.size()) < limit; ++i) {
        acc |= quint32(static_cast<unsigned char>(data[i])) << accBits;
        accBits += 8;
        while (accBits >= codeSize && qint64(out.size()) < limit) {
            int code = int(acc & ((1u << codeSize) - 1));
            acc >>= codeSize;
            accBits -= codeSize;
            // The old entries need not be erased: resetting `next` puts them out of reach. prev =
            // -1 marks that the next code has no predecessor and adds no entry.
            if (code == clear) {
                codeSize = minCode + 1;
                next = eoi + 1;
                prev = -1;
                continue;
            }
            if (code == eoi)
                return out;
            if (prev < 0) {
                if (code >= clear)
                    return out; // damaged: first code must be a literal
                first = static_cast<unsigned char>(code);
                out.push_back(first);
                prev = code;
                continue;
            }
            int cur = code;
            stack.clear();
            // A code equal to `next` names the entry about to be made: the previous string
            // followed by its own first index. With minCode 2, literal 1 followed by code 6 gives
            // 1, then 1, 1. A higher code cannot be resolved.
            if (code >= next) {
                if (code > next)
                    return out; // damaged
                stack.push_back(first);
                cur = prev;
            }
            // The chain runs from the last index of the string to the first, hence the stack,
            // which is emptied in reverse. Each prefix is lower than its entry, so the walk ends
            // at a literal.
            while (cur >= clear) {
                stack.push_back(suffix[size_t(cur)]);
                cur = prefix[size_t(cur)];
            }
            first = static_cast<unsigned char>(cur);
            stack.push_back(first);
            for (auto it = stack.rbegin(); it != stack.rend() && qint64(out.size()) < limit; ++it)
                out.push_back(*it);
            // A full table of 4096 entries stays as it is until a clear code. The width grows as
            // soon as the next entry would not fit: after entry 511 is added, codes have 10 bits.
            if (next < 4096) {
                prefix[size_t(next)] = quint16(prev);
                suffix[size_t(next)] = first;
                ++next;
                if (next == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }
            prev = code;
        }
    }
    return out;
}

} // namespace

// Reads the screen descriptor, passes over the extensions to the first image, decodes its indexes,
// places them on the logical screen and packs that into bottom-up rows. Frames after the first are
// not looked at.
std::optional<GifImage> GIFtoDIB(const QByteArray &file)
{
    GifInput in(file);
    if (!file.startsWith("GIF87a") && !file.startsWith("GIF89a"))
        return std::nullopt;
    in.skip(6);
    const int sw = in.word(), sh = in.word(), packed = in.byte(), bg = in.byte();
    // The last byte of the descriptor is tested for all seven: if it is there, the reads before it
    // succeeded.
    if (in.byte() < 0)
        return std::nullopt;
    QByteArray globalTable;
    if (packed & 0x80) {
        // The low three bits give the size as a power of two: 7 means 256 colours, 768 bytes.
        const qint64 n = qint64(3) << ((packed & 7) + 1);
        if (!in.has(n))
            return std::nullopt;
        globalTable = in.take(n);
    }
    GifImage g;
    for (;;) {
        const int kind = in.byte();
        if (kind == 0x21) {
            const int label = in.byte();
            // Only the graphic control extension is read, for its transparent index; if several
            // precede the image, the last one counts. Its delay is skipped, and skipBlocks then
            // takes the terminator, as it does for the other extensions.
            if (label == 0xF9) {
                const int n = in.byte();
                if (n < 4 || !in.has(n))
                    return std::nullopt;
                const int flags = in.byte();
                in.word();
                const int ti = in.byte();
                in.skip(n - 4);
                g.hasTransparent = (flags & 1) != 0;
                g.transIndex = g.hasTransparent ? ti : 0;
            }
            if (!in.skipBlocks())
                return std::nullopt;
            continue;
        }
        if (kind != 0x2C)
            return std::nullopt; // trailer or damage before any image
        break;
    }
    const int left = in.word(), top = in.word(), iw = in.word(), ih = in.word(), ipacked = in.byte();
    if (ipacked < 0)
        return std::nullopt;
    QByteArray table = globalTable;
    if (ipacked & 0x80) {
        const qint64 n = qint64(3) << ((ipacked & 7) + 1);
        if (!in.has(n))
            return std::nullopt;
        table = in.take(n);
    }
    const int minCode = in.byte();
    // A limit of 11 keeps the first code width at 12 bits, the most the 4096-entry table can
    // serve.
    if (minCode < 1 || minCode > 11)
        return std::nullopt;
    // The logical screen holds the image; a zero screen takes the image's size.
    const qint64 width = sw > 0 ? sw : iw, height = sh > 0 ? sh : ih;
    // The frame's indexes are decoded whole before they are placed on the
    // screen: a frame past the size a screen may have is refused as one.
    if (!sizeAllowed(width, height, 8) || !sizeAllowed(iw, ih, 8))
        return std::nullopt;
    // The sub-blocks are joined first because a code may cross from one to the next. A stream that
    // ends early is still used: the missing pixels keep the fill index.
    const std::vector<unsigned char> idx = decodeLzw(in.blocks(), minCode, qint64(iw) * ih);
    if (idx.empty())
        return std::nullopt;

    const int entries = table.isEmpty() ? 2 : int(table.size() / 3);
    // The smallest DIB depth that holds the table; 8 colours go to 4 bits, as a DIB has no 3-bit
    // form. Without a table two entries are assumed, black and white.
    const int bits = entries <= 2 ? 1 : entries <= 16 ? 4 : 8;
    // The screen outside the frame shows as transparent when the image has such an index, and
    // otherwise takes the background index.
    const unsigned fill = unsigned(g.hasTransparent ? g.transIndex : qMax(bg, 0));
    std::vector<unsigned char> screen(size_t(width * height), static_cast<unsigned char>(fill));
    // Row order of an interlaced image: passes from rows 0, 4, 2, 1 in steps of 8, 8, 4, 2.
    std::vector<int> rows;
    if (ipacked & 0x40) {
        // For a height of 10 the stream holds rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int r = starts[p]; r < ih; r += steps[p])
                rows.push_back(r);
    } else {
        for (int r = 0; r < ih; ++r)
            rows.push_back(r);
    }
    for (size_t k = 0; k < idx.size(); ++k) {
        // k counts pixels in stream order, and `rows` turns the stream row into the row in the
        // frame. A frame reaching beyond the screen is clipped.
        const qint64 y = top + rows[k / size_t(iw)], x = left + qint64(k % size_t(iw));
        if (x < width && y < height)
            screen[size_t(y * width + x)] = idx[k];
    }

    const qint64 rb = rowBytes(bits, width);
    g.dib.bits = QByteArray(rb * height, '\0');
    auto *o = reinterpret_cast<unsigned char *>(g.dib.bits.data());
    const unsigned mask = (1u << bits) - 1;
    for (qint64 y = 0; y < height; ++y) {
        unsigned char *row = o + (height - 1 - y) * rb; // bottom-up
        for (qint64 x = 0; x < width; ++x) {
            // The mask keeps an index too large for the depth from spilling into neighbouring
            // pixels: 3 at 1 bit becomes 1. The |= below relies on the zero-filled buffer.
            const unsigned v = screen[size_t(y * width + x)] & mask;
            if (bits == 8)
                row[x] = static_cast<unsigned char>(v);
            else if (bits == 4)
                row[x / 2] |= static_cast<unsigned char>(x & 1 ? v : v << 4);
            else
                row[x / 8] |= static_cast<unsigned char>(v << (7 - x % 8));
        }
    }
    g.dib.info = header(qint32(width), qint32(height), bits);
    put32(g.dib.info, biClrUsed, quint32(qMin(entries, 1 << bits)));
    // Sized for the full depth, then cut to the entries present so that it agrees with biClrUsed:
    // 8 colours at 4 bits start as 64 bytes and end as 32. The file's red, green, blue order is
    // reversed for the DIB.
    QByteArray pal(4 << bits, '\0');
    for (int i = 0; i < entries && i < (1 << bits); ++i) {
        pal[i * 4] = table.isEmpty() ? char(i ? 255 : 0) : table[i * 3 + 2];
        pal[i * 4 + 1] = table.isEmpty() ? char(i ? 255 : 0) : table[i * 3 + 1];
        pal[i * 4 + 2] = table.isEmpty() ? char(i ? 255 : 0) : table[i * 3];
    }
    pal.truncate(4 * qMin(entries, 1 << bits));
    g.dib.info += pal;
    return g;
}

std::optional<GifImage> GIFtoDIB(const QString &path)
{
    const FileBytes file = readRegularFile(path, kMaxBytes);
    noteDecodeFailure(refusalText(file));
    if (!file.ok())
        return std::nullopt;
    auto image = GIFtoDIB(file.bytes);
    // The parser itself gives no reason, so any refusal of bytes that were read is reported as a
    // format failure.
    if (!image)
        noteFormatFailure("GIF");
    return image;
}

} // namespace vantor::imaging
