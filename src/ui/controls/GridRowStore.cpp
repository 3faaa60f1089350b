/*
 * Keeps a grid's rows as encoded UTF-8 end to end in one byte store, beside quint32 offsets: row r
 * runs from start(r) to start(r + 1), so there is one more offset than rows. Writes encode the
 * text, splice it in and shift the later offsets; reads cut out a row or cell and decode it.
 * Repeated non-ASCII cells shrink to two-byte codes that index m_shared, so that table must last
 * as long as the bytes do.
 */
#include "ui/controls/GridRowStore.h"

#include <algorithm>
#include <limits>

namespace vantor {

namespace {
// The offsets are quint32, so the bytes of all rows together must stay within that range.
constexpr std::size_t kMostBytes = std::numeric_limits<quint32>::max();
// A shared cell is this byte, which UTF-8 never holds, and its code's:
// a continuation byte, never the separator.
constexpr char kSharedMark = char(0xFF);
constexpr int kCodeBase = 0x80;
// Codes 0 to 63 are written as bytes 0x80 to 0xBF.
constexpr std::size_t kMostShared = 64;
// Cells seen once are forgotten past this many, so that a grid of unique
// names keeps no more of them than that.
constexpr qsizetype kMostSeenOnce = 256;
// A shared cell is worth its code from this length on.
constexpr qsizetype kLeastSharedBytes = 3;

bool beyondAscii(QByteArrayView cell)
{
    return std::any_of(cell.begin(), cell.end(), [](char c) { return uchar(c) >= 0x80; });
}
} // namespace

// A cell goes out plain at first sight and is only remembered; seen again, it gets a code and goes
// out as two bytes. The copy written earlier stays plain, and decode reads both forms.
void GridRowStore::appendCell(QByteArray &out, QByteArrayView cell)
{
    if (cell.size() < kLeastSharedBytes || !beyondAscii(cell)) {
        out += cell;
        return;
    }
    // Looked up in place; copied only when kept.
    const QByteArray key = QByteArray::fromRawData(cell.data(), cell.size());
    auto code = m_sharedCodes.constFind(key);
    if (code == m_sharedCodes.constEnd()) {
        if (m_shared.size() >= kMostShared) {
            out += cell;
            return;
        }
        if (!m_seenOnce.contains(key)) {
            if (m_seenOnce.size() >= kMostSeenOnce)
                m_seenOnce.clear();
            m_seenOnce.insert(cell.toByteArray());
            out += cell;
            return;
        }
        m_seenOnce.remove(key);
        // The code is the index the cell is about to take in m_shared, hence read before the
        // push_back.
        code = m_sharedCodes.insert(cell.toByteArray(), quint8(m_shared.size()));
        m_shared.push_back(cell.toByteArray());
    }
    out += kSharedMark;
    out += char(kCodeBase + *code);
}

QByteArray GridRowStore::encode(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    if (!beyondAscii(utf8))
        return utf8;
    QByteArray out;
    out.reserve(utf8.size());
    const char *from = utf8.constData();
    const char *end = from + utf8.size();
    for (;;) {
        const char *to = std::find(from, end, Separator);
        appendCell(out, QByteArrayView(from, to - from));
        // Tested after the append, so a text ending in a separator keeps its empty last cell.
        if (to == end)
            break;
        out += Separator;
        from = to + 1;
    }
    return out;
}

QString GridRowStore::decode(const char *begin, const char *end) const
{
    if (std::find(begin, end, kSharedMark) == end)
        return QString::fromUtf8(begin, end - begin);
    QByteArray bytes;
    for (const char *p = begin; p < end; ++p) {
        if (*p == kSharedMark && p + 1 < end) {
            // A byte below 0x80 would wrap round to a huge index, which the bound check drops.
            const std::size_t code = std::size_t(uchar(*++p) - kCodeBase);
            if (code < m_shared.size())
                bytes += m_shared[code];
        } else {
            bytes += *p;
        }
    }
    return QString::fromUtf8(bytes);
}

GridRowStore::GridRowStore() { insertStarts(0, 1, 0); }

QString GridRowStore::row(qint32 r) const
{
    if (r < 0 || r >= count())
        return QString();
    return decode(m_bytes.data() + start(r), m_bytes.data() + start(r + 1));
}

QString GridRowStore::cell(qint32 r, qint32 c) const
{
    if (r < 0 || r >= count() || c < 0)
        return QString();
    const char *begin = m_bytes.data() + start(r);
    const char *end = m_bytes.data() + start(r + 1);
    for (qint32 k = 0; k < c; ++k) {
        begin = std::find(begin, end, Separator);
        // The row has no cell c.
        if (begin == end)
            return QString();
        ++begin;
    }
    return decode(begin, std::find(begin, end, Separator));
}

void GridRowStore::insertStarts(qint32 at, qint32 n, quint32 value)
{
    m_starts.replace(std::size_t(at) * sizeof(quint32), 0, nullptr, std::size_t(n) * sizeof(quint32));
    std::fill_n(starts() + at, n, value);
}

void GridRowStore::splice(qint32 r, quint32 oldLength, const QByteArray &text)
{
    // A text that would take the total past kMostBytes is stored as an empty row, so the offsets
    // cannot wrap.
    const QByteArray &bytes = m_bytes.size() - oldLength + std::size_t(text.size()) > kMostBytes ? QByteArray() : text;
    m_bytes.replace(start(r), oldLength, bytes.constData(), std::size_t(bytes.size()));
    const qint64 delta = qint64(bytes.size()) - qint64(oldLength);
    if (delta != 0) {
        quint32 *s = starts();
        for (qint32 k = r + 1; k <= count(); ++k)
            s[k] = quint32(qint64(s[k]) + delta);
    }
}

void GridRowStore::insert(qint32 r, const QString &text)
{
    r = std::clamp(r, 0, count());
    // The new row starts zero bytes wide and splice widens it: with offsets 0, 4, 9, three bytes
    // inserted at row 1 give 0, 4, 4, 9 and then 0, 4, 7, 12.
    insertStarts(r + 1, 1, start(r));
    splice(r, 0, encode(text));
}

void GridRowStore::replace(qint32 r, const QString &text)
{
    if (r < 0)
        return;
    // A row past the end is reached by adding empty rows up to it.
    growTo(r + 1);
    splice(r, start(r + 1) - start(r), encode(text));
}

void GridRowStore::erase(qint32 r)
{
    if (r < 0 || r >= count())
        return;
    // Cutting the bytes first makes the offsets of r and r + 1 equal, so one can go: erasing row 0
    // of 0, 4, 9 gives 0, 0, 5, then 0, 5.
    splice(r, start(r + 1) - start(r), QByteArray());
    m_starts.replace(std::size_t(r + 1) * sizeof(quint32), sizeof(quint32), nullptr, 0);
}

void GridRowStore::growTo(qint32 n)
{
    if (n > count())
        insertStarts(count() + 1, n - count(), quint32(m_bytes.size()));
}

void GridRowStore::clear()
{
    m_bytes.clear();
    m_starts.clear();
    // Even an empty store needs its one offset, the end of the last row.
    insertStarts(0, 1, 0);
    m_shared.clear();
    m_sharedCodes.clear();
    m_seenOnce.clear();
}

void GridRowStore::settle()
{
    m_bytes.settle();
    m_starts.settle();
}

} // namespace vantor
