#include "foundation/clsCSV.h"

#include "foundation/AppFolder.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "foundation/Files.h"
#include "foundation/SystemPages.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/SaveFileWriter.h"
#include "platform/codepage.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vantor {

namespace {

// Whether two runs of n bytes are equal: the runs a table compares are a
// few bytes (a short field, a record of a known form), and a call to
// memcmp cost more than the comparison.
inline bool sameShortBytes(const char *a, const char *b, std::size_t n)
{
    if (n > 16)
        return std::memcmp(a, b, n) == 0;
    if (n >= 8) {
        quint64 a0, a1, b0, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + n - 8, 8);
        std::memcpy(&b1, b + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (n >= 4) {
        quint32 a0, a1, b0, b1;
        std::memcpy(&a0, a, 4);
        std::memcpy(&b0, b, 4);
        std::memcpy(&a1, a + n - 4, 4);
        std::memcpy(&b1, b + n - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A project file larger than this is taken for a damaged or foreign one.
constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;
// Cells of at most this many characters share their text, up to this many
// different ones (past them each cell keeps its own).
constexpr qsizetype kSharedCellLength = 12;
constexpr qsizetype kMaxSharedCells = 1 << 16;

// Never in a text that went through CP932 (it has no such character).
constexpr char16_t kNoChar = 0xFFFF;
// Read fields up to clsCSV::kDecodedBytes bytes share their decoded text
// through a small table of this many entries (a power of two).
constexpr std::size_t kDecodedFields = 4096;
// Rows are encoded for a file this many characters at a time.
constexpr qsizetype kEncodedBlock = 65536;
// A stream's bytes grow by at least this much.
constexpr qsizetype kStreamStep = 1 << 20;
// A stream to a file hands its finished rows over once they are this many
// bytes: few enough to stay in the processor's cache while they are
// written, so that the save costs the bytes' copy into the file and little
// memory beside.
constexpr qsizetype kFileBlock = 256 * 1024;
// The room a cell in turn is written into: its separator and the longest
// integer or word.
constexpr qsizetype kInTurnRoom = 16;
// Memory of rows a reader has taken over goes back in steps of this much.
constexpr std::uintptr_t kReleaseStep = 256 * 1024;
// Field ends of at least this many bytes are pages of their own.
constexpr std::size_t kMappedEndsBytes = 4 * 1024 * 1024;

// Bytes CP932 decodes to the same code as Latin-1: the ASCII ones but
// 0x1A, 0x1C and 0x7F, which it exchanges with each other.
bool isPlainByte(uchar b)
{
    return b < 0x80 && b != 0x1A && b != 0x1C && b != 0x7F;
}

// A quote or separator code the parser may look for among the bytes: no
// double-byte character's second byte (0x40 and up) is one, and it decodes
// to itself.
bool isByteSafeCode(qint32 code)
{
    return code < 0x40 && isPlainByte(uchar(code));
}

// CP932 bytes decoded, the way the whole text decodes them.
QString decodeAnsi(const char *data, qsizetype length)
{
    thread_local QStringDecoder decoder("CP932");
    decoder.resetState();
    QString text = decoder.decode(QByteArrayView(data, length));
    text.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    return text;
}

// Text in CP932 bytes, as codepage::toAnsi gives them: runs of plain
// characters are copied and the rest encoded, unless CP932 lacks one.
QByteArray encodeAnsi(const QString &text, std::optional<char32_t> *firstUnmappable)
{
    firstUnmappable->reset();
    thread_local QStringEncoder encoder("CP932");
    QByteArray out(text.size(), Qt::Uninitialized);
    qsizetype used = 0;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    auto put = [&](const QByteArray &bytes) {
        if (used + bytes.size() > out.size())
            out.resize(std::max(out.size() * 2, used + bytes.size()));
        std::memcpy(out.data() + used, bytes.constData(), std::size_t(bytes.size()));
        used += bytes.size();
    };
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80 && isPlainByte(uchar(p[i]))) {
            if (used == out.size())
                out.resize(out.size() * 2 + 1);
            out.data()[used++] = char(p[i++]);
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && !(p[end] < 0x80 && isPlainByte(uchar(p[end]))))
            ++end;
        const QStringView run(p + i, end - i);
        encoder.resetState();
        const QByteArray bytes = encoder.encode(run);
        if (encoder.hasError()) // the character-by-character road, for the whole text
            return codepage::toAnsi(text, firstUnmappable);
        put(bytes);
        i = end;
    }
    out.truncate(used);
    return out;
}

[[noreturn]] void raiseRange()
{
    raiseError(clsCSV::RangeError, QStringLiteral("clsCSV"), QStringLiteral("範囲外の値が入力されました"));
}

[[noreturn]] void raiseFile(int number, const QString &message, const QString &hostPath)
{
    raiseError(number, QStringLiteral("clsCSV"), QStringLiteral("%1 (%2)").arg(message, hostPath));
}

// The character whose CP932 code is code (0..255).
QChar ansiChar(qint32 code)
{
    if (code < 0x80)
        return QChar(char16_t(code));
    const QString s = codepage::fromAnsi(QByteArray(1, char(code)));
    if (s.size() == 1 && s[0] != QChar::ReplacementCharacter)
        return s[0];
    return QChar(kNoChar); // a lead byte alone is no character
}

// Memory of the first bytes of an array, from released on, given back to
// the system in whole pages once there is enough of it; the array reads as
// zeros there since. The first page stays: the allocator keeps its own
// words before the array and may write into its start when it is freed.
#ifdef __linux__
// The whole pages of an array from released on (its first page kept), or
// nothing while they come to less than kReleaseStep.
struct WholePages {
    std::uintptr_t begin, from, to;
};
std::optional<WholePages> pagesToGiveBack(const void *array, std::size_t bytes, std::size_t released)
{
    const std::size_t page = SystemPageSize();
    const auto begin = reinterpret_cast<std::uintptr_t>(array);
    const std::uintptr_t from = std::max<std::uintptr_t>((begin + page) / page * page, begin + released);
    const std::uintptr_t to = (begin + bytes) / page * page;
    if (to < from + kReleaseStep)
        return std::nullopt;
    return WholePages{begin, from, to};
}
#endif

void releasePages(const void *array, std::size_t bytes, std::size_t &released)
{
#ifdef __linux__
    const std::optional<WholePages> pages = pagesToGiveBack(array, bytes, released);
    if (!pages)
        return;
    madvise(reinterpret_cast<void *>(pages->from), pages->to - pages->from, MADV_DONTNEED);
    released = pages->to - pages->begin;
#else
    (void)array;
    (void)bytes;
    (void)released;
#endif
}

// The pages given up and not yet taken: a few at most wait (a megabyte;
// a reading that makes no slabs meanwhile, a library's, holds no more
// than that beside what it read) unless the table's reader keeps more for
// the slabs it knows will come, the rest go back to the system at once.
constexpr std::size_t kMostGivenUpRuns = 4;
// The places runs are moved to are mapped this many at a time (a mapping
// on a run's alignment takes three calls to the system): those not used
// yet are address space alone, no page of them made.
constexpr std::size_t kPlacesMappedAtOnce = 16;
struct GivenUpPages {
    std::mutex lock;
    std::vector<void *> runs;
    std::size_t most = kMostGivenUpRuns;
    char *places = nullptr;
    std::size_t placesLeft = 0;
};
GivenUpPages &givenUpPages()
{
    static GivenUpPages pages;
    return pages;
}

// releasePages, but whole runs of GivenUpPageBytes from the first page
// given up on are moved into mappings of their own for others to take
// (a system that cannot move them takes them back as releasePages gives
// them); true when some were. The range moved from stays mapped and reads
// as zeros, as a page given back does.
bool giveUpPages(const void *array, std::size_t bytes, std::size_t &released)
{
#ifdef __linux__
    const std::optional<WholePages> range = pagesToGiveBack(array, bytes, released);
    if (!range)
        return false;
    const std::uintptr_t to = range->to;
    constexpr std::size_t run = clsCSV::GivenUpPageBytes;
    std::uintptr_t at = range->from;
    bool gave = false;
    GivenUpPages &pages = givenUpPages();
    while (to - at >= run) {
        {
            const std::lock_guard<std::mutex> hold(pages.lock);
            if (pages.runs.size() >= pages.most)
                break;
        }
        void *target = nullptr;
        {
            const std::lock_guard<std::mutex> hold(pages.lock);
            if (pages.placesLeft == 0) {
                pages.places = static_cast<char *>(MapPages(run * kPlacesMappedAtOnce, run));
                pages.placesLeft = pages.places ? kPlacesMappedAtOnce : 0;
            }
            if (pages.placesLeft > 0) {
                target = pages.places;
                pages.places += run;
                --pages.placesLeft;
            }
        }
        if (!target)
            break;
        // The table's mapping stays whole, its range empty: another mapping
        // could be made in a hole, and go with the table's.
        void *moved = mremap(reinterpret_cast<void *>(at), run, run, MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP,
                             target);
        if (moved == MAP_FAILED) {
            UnmapPages(target, run);
            break;
        }
        {
            const std::lock_guard<std::mutex> hold(pages.lock);
            pages.runs.push_back(moved);
        }
        gave = true;
        at += run;
    }
    if (to > at)
        madvise(reinterpret_cast<void *>(at), to - at, MADV_DONTNEED);
    released = to - range->begin;
    return gave;
#else
    releasePages(array, bytes, released);
    return false;
#endif
}

} // namespace

void *clsCSV::TakeGivenUpPages()
{
    GivenUpPages &pages = givenUpPages();
    const std::lock_guard<std::mutex> hold(pages.lock);
    if (pages.runs.empty())
        return nullptr;
    void *run = pages.runs.back();
    pages.runs.pop_back();
    return run;
}

void clsCSV::KeepGivenUpPagesFor(std::size_t bytes)
{
    GivenUpPages &pages = givenUpPages();
    std::vector<void *> beyond;
    {
        const std::lock_guard<std::mutex> hold(pages.lock);
        pages.most = std::max(kMostGivenUpRuns, bytes / GivenUpPageBytes);
        while (pages.runs.size() > pages.most) {
            beyond.push_back(pages.runs.back());
            pages.runs.pop_back();
        }
    }
    m_keepsGivenUpPages = bytes / GivenUpPageBytes > kMostGivenUpRuns;
    for (void *run : beyond)
        UnmapPages(run, GivenUpPageBytes);
}

void clsCSV::dropGivenUpPages()
{
    if (m_keepsGivenUpPages)
        KeepGivenUpPagesFor(0);
    if (!m_gaveUpPages)
        return;
    m_gaveUpPages = false;
    GivenUpPages &pages = givenUpPages();
    std::vector<void *> runs;
    char *places = nullptr;
    std::size_t placesLeft = 0;
    {
        const std::lock_guard<std::mutex> hold(pages.lock);
        runs.swap(pages.runs);
        std::swap(places, pages.places);
        std::swap(placesLeft, pages.placesLeft);
    }
    for (void *run : runs)
        UnmapPages(run, GivenUpPageBytes);
    if (placesLeft > 0)
        UnmapPages(places, placesLeft * GivenUpPageBytes);
}

clsCSV::clsCSV()
{
    Clear();
}

clsCSV::~clsCSV() { dropGivenUpPages(); }
clsCSV::clsCSV(clsCSV &&) noexcept = default;
clsCSV &clsCSV::operator=(clsCSV &&) noexcept = default;

std::unique_ptr<quint32[], clsCSV::EndsRelease> clsCSV::newEnds(std::size_t count)
{
    const std::size_t page = SystemPageSize();
    const std::size_t bytes = (count * sizeof(quint32) + page - 1) / page * page;
    if (count * sizeof(quint32) >= kMappedEndsBytes)
        if (void *p = MapPages(bytes))
            return std::unique_ptr<quint32[], EndsRelease>(static_cast<quint32 *>(p), EndsRelease{bytes});
    return std::unique_ptr<quint32[], EndsRelease>(new quint32[count], EndsRelease{0});
}

void clsCSV::EndsRelease::operator()(quint32 *ends) const
{
    if (mappedBytes)
        UnmapPages(ends, mappedBytes);
    else
        delete[] ends;
}

void clsCSV::setX(qint32 col)
{
    if (col < 0)
        raiseRange();
    m_x = col;
}

void clsCSV::setY(qint32 row)
{
    if (row < 0)
        raiseRange();
    m_y = row;
}

void clsCSV::setQuoteCode(qint32 code)
{
    if (code < 0 || code > 255)
        raiseRange();
    settleStream(); // the rows so far are written with the code they had
    m_quoteCode = code;
}

void clsCSV::setSeparateCode(qint32 code)
{
    if (code < 0 || code > 255)
        raiseRange();
    settleStream();
    m_separateCode = code;
}

void clsCSV::setDefColSize(qint32 size)
{
    if (size < 1)
        raiseRange();
    m_defColSize = size;
}

QChar clsCSV::quoteChar() const { return ansiChar(m_quoteCode); }
QChar clsCSV::separateChar() const { return ansiChar(m_separateCode); }

bool clsCSV::SetValue(const QString &value, qint32 col, qint32 row)
{
    if (col == -1)
        col = m_x;
    if (row == -1)
        row = m_y;
    if (col < 0 || row < 0)
        return false;
    if (m_streaming && row < m_streamRow)
        settleStream(); // back to a finished row
    if (m_streaming) {
        if (row > m_streamRow)
            advanceStream(row);
        streamSet(col, reinterpret_cast<const char16_t *>(value.constData()), value.size(), &value);
        return true;
    }
    // A released row written again is kept from then on with the rest.
    if (std::size_t(row) < m_releasedRows)
        m_keepRowRecords = true;
    if (std::size_t(row) >= m_rows.size())
        m_rows.resize(std::size_t(row) + 1);
    Row &r = m_rows[std::size_t(row)];
    if (col >= r.size)
        r.size = qint32(std::min<qint64>(qint64(col) + m_defColSize, std::numeric_limits<qint32>::max()));
    if (m_colS < col + 1)
        m_colS = col + 1;
    if (!r.owned() && r.count <= quint32(col) && value.isEmpty())
        return true; // a padding cell stays unstored
    std::vector<quint32> &cells = ownCells(r);
    if (cells.size() <= std::size_t(col)) {
        if (value.isEmpty())
            return true;
        cells.resize(std::size_t(col) + 1);
    }
    quint32 &cell = cells[std::size_t(col)];
    releasePlace(cell);
    cell = placeOf(value);
    return true;
}

std::vector<quint32> &clsCSV::ownCells(Row &row)
{
    if (row.owned())
        return m_ownedRows[row.first];
    std::vector<quint32> cells;
    cells.reserve(row.count);
    for (quint32 i = 0; i < row.count; ++i)
        cells.push_back(placeOf(cellAt(row, qint32(i))));
    while (!cells.empty() && cells.back() == 0)
        cells.pop_back();
    quint32 place;
    if (!m_freeOwnedRows.empty()) {
        place = m_freeOwnedRows.back();
        m_freeOwnedRows.pop_back();
        m_ownedRows[place] = std::move(cells);
    } else {
        place = quint32(m_ownedRows.size());
        m_ownedRows.push_back(std::move(cells));
    }
    row.first = place;
    row.count = Row::kOwned;
    return m_ownedRows[place];
}

void clsCSV::releaseRow(Row &row)
{
    if (!row.owned()) {
        row.count = 0;
        return;
    }
    std::vector<quint32> &cells = m_ownedRows[row.first];
    for (quint32 place : cells)
        releasePlace(place);
    std::vector<quint32>().swap(cells);
    m_freeOwnedRows.push_back(row.first);
    row.first = 0;
    row.count = 0;
}

QString clsCSV::cellAt(const Row &row, qint32 i) const
{
    if (row.owned()) {
        const std::vector<quint32> &cells = m_ownedRows[row.first];
        return std::size_t(i) < cells.size() ? m_texts[cells[std::size_t(i)]] : QString();
    }
    if (i < 0 || quint32(i) >= row.count)
        return QString();
    const quint32 end = m_ends[row.first + quint32(i)];
    const quint32 begin = i == 0 ? row.start : m_ends[row.first + quint32(i) - 1] + 1;
    return fieldText(begin, end);
}

namespace {

// Digits a plain integer cell may have: well inside both qint32 and the
// integers a float holds exactly.
constexpr qsizetype kPlainDigits = 9;

int codeOf(char c) { return uchar(c); }
int codeOf(QChar c) { return c.unicode(); }

template <typename Text>
bool plainIntegerOf(const Text &text, qint32 &out)
{
    const qsizetype n = text.size();
    const bool negative = n > 0 && codeOf(text[0]) == '-';
    const qsizetype digits = n - (negative ? 1 : 0);
    if (digits < 1 || digits > kPlainDigits)
        return false;
    qint32 value = 0;
    for (qsizetype i = negative ? 1 : 0; i < n; ++i) {
        const int c = codeOf(text[i]);
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + qint32(c - '0');
    }
    if (negative && value == 0)
        return false; // its float is negative: the general reading decides
    out = negative ? -value : value;
    return true;
}

template <typename Text>
bool plainBooleanOf(const Text &text, bool &out)
{
    if (text == QLatin1StringView("True"))
        out = true;
    else if (text == QLatin1StringView("False"))
        out = false;
    else
        return false;
    return true;
}

} // namespace

bool clsCSV::plainCellBytes(QByteArrayView &bytes) const
{
    if (m_streaming || std::size_t(m_y) >= m_rows.size())
        return false;
    const Row &row = m_rows[std::size_t(m_y)];
    if (row.owned())
        return false;
    bytes = QByteArrayView();
    if (quint32(m_x) >= row.count)
        return true;
    const quint32 end = m_ends[row.first + quint32(m_x)];
    const quint32 begin = m_x == 0 ? row.start : m_ends[row.first + quint32(m_x) - 1] + 1;
    const char *p = m_source.constData();
    const char quote = char(m_quoteCode);
    for (quint32 i = begin; i < end; ++i)
        if (p[i] == quote)
            return false;
    bytes = QByteArrayView(p + begin, qsizetype(end - begin));
    return true;
}

bool clsCSV::PlainText(QLatin1StringView &text) const
{
    const char *b, *e;
    if (!readFieldBytes(b, e))
        return false;
    const char quote = char(m_quoteCode);
    for (const char *q = b; q < e; ++q)
        if (*q == quote || !isPlainByte(uchar(*q)))
            return false;
    text = QLatin1StringView(b, e - b);
    return true;
}

bool clsCSV::plainIntegerOfCell(qint32 &value) const
{
    QByteArrayView bytes;
    if (plainCellBytes(bytes))
        return plainIntegerOf(bytes, value); // digits and minus are the same bytes in CP932
    const QString text = Value();
    return plainIntegerOf(QStringView(text), value);
}

bool clsCSV::plainBooleanOfCell(bool &value) const
{
    QByteArrayView bytes;
    if (plainCellBytes(bytes))
        return plainBooleanOf(QLatin1StringView(bytes), value);
    const QString text = Value();
    return plainBooleanOf(QStringView(text), value);
}

QString clsCSV::fieldText(quint32 begin, quint32 end) const
{
    if (begin >= end)
        return QString();
    const char *p = m_source.constData();
    const qsizetype length = qsizetype(end - begin);
    const char quoteByte = char(m_quoteCode);
    // A short field is looked over for the quote as its key is made (a
    // call to look for it would cost more than the field).
    bool quoted = false;
    std::size_t h = std::size_t(length);
    if (length <= kDecodedBytes) {
        for (quint32 k = begin; k < end; ++k) {
            quoted = quoted || p[k] == quoteByte;
            h = h * 131 + uchar(p[k]);
        }
    } else {
        quoted = std::memchr(p + begin, quoteByte, std::size_t(length)) != nullptr;
    }
    if (!quoted) {
        if (length > kDecodedBytes)
            return runText(begin, end);
        // Short fields repeat all through a table: one text for each.
        if (m_decoded.empty())
            m_decoded.resize(kDecodedFields);
        DecodedField &slot = m_decoded[(h ^ (h >> 11)) & (kDecodedFields - 1)];
        if (slot.length != length || !sameShortBytes(slot.bytes, p + begin, std::size_t(length))) {
            slot.text = runText(begin, end);
            std::memcpy(slot.bytes, p + begin, std::size_t(length));
            slot.length = qint8(length);
        }
        return slot.text;
    }
    // A quoted field: the same reading the parser made of it, the text
    // between its quotes decoded run by run.
    const char quote = char(m_quoteCode);
    QString text;
    enum { Outside, Inside, QuoteSeen } state = Outside;
    quint32 run = begin;
    for (quint32 i = begin; i < end; ++i) {
        const char c = p[i];
        if (c != quote && c != '\r' && c != '\n') {
            if (state == QuoteSeen) { // a lone quote stays, and quoting goes on
                text += QLatin1Char(quote);
                state = Inside;
            }
            continue;
        }
        text += runText(run, i);
        if (c == quote) {
            if (state == Outside) {
                state = Inside;
            } else if (state == Inside) {
                state = QuoteSeen;
            } else {
                text += QLatin1Char(quote);
                state = Inside;
            }
        } else {
            if (c == '\r' && i + 1 < end && p[i + 1] == '\n')
                ++i;
            text += QLatin1String("\r\n"); // a line break inside quotes
        }
        run = i + 1;
    }
    text += runText(run, end);
    return text;
}

QString clsCSV::runText(quint32 begin, quint32 end) const
{
    const char *p = m_source.constData();
    quint32 i = begin;
    while (i < end && isPlainByte(uchar(p[i])))
        ++i;
    if (i == end)
        return QString::fromLatin1(p + begin, qsizetype(end - begin));
    // The byte after a run (a quote, separator or line break) is decoded
    // with it, as in the whole text: a lone first byte of a double-byte
    // character before it becomes a character of its own.
    if (qsizetype(end) < m_source.size()) {
        QString text = decodeAnsi(p + begin, qsizetype(end - begin) + 1);
        text.chop(1);
        return text;
    }
    return decodeAnsi(p + begin, qsizetype(end - begin));
}

quint32 clsCSV::placeOf(const QString &value)
{
    if (value.isEmpty())
        return 0;
    const bool isShort = value.size() <= kSharedCellLength;
    if (isShort) {
        const auto known = m_shortPlaces.constFind(value);
        if (known != m_shortPlaces.constEnd())
            return *known;
    }
    quint32 place;
    if (!isShort && !m_freePlaces.empty()) {
        place = m_freePlaces.back();
        m_freePlaces.pop_back();
        m_texts[place] = value;
    } else {
        place = quint32(m_texts.size());
        m_texts.push_back(value);
    }
    if (isShort && m_shortPlaces.size() < kMaxSharedCells)
        m_shortPlaces.insert(value, place);
    return place;
}

void clsCSV::releasePlace(quint32 place)
{
    // Shared texts stay for the next equal cell; only a text of its own goes.
    if (place == 0 || place >= m_texts.size() || m_texts[place].size() <= kSharedCellLength)
        return;
    m_texts[place] = QString();
    m_freePlaces.push_back(place);
}

QString clsCSV::GetValue(qint32 col, qint32 row) const
{
    if (col == -1)
        col = m_x;
    if (row == -1)
        row = m_y;
    if (col < 0 || row < 0)
        return QString();
    if (m_streaming) {
        if (row > m_streamRow)
            return QString();
        if (row == m_streamRow)
            return streamRowCell(col);
        settleForReading();
    }
    if (std::size_t(row) >= m_rows.size())
        return QString();
    return cellAt(m_rows[std::size_t(row)], col);
}

qint32 clsCSV::RowCells(qint32 row) const
{
    if (m_streaming && row >= 0 && row <= m_streamRow)
        return row == m_streamRow ? m_streamSize : m_streamSizes.at(std::size_t(row));
    if (m_streaming || row < 0 || std::size_t(row) >= m_rows.size())
        return 0;
    return m_rows[std::size_t(row)].size;
}

void clsCSV::setClip(const QStringList &cells)
{
    for (qsizetype i = cells.size() - 1; i >= 0; --i)
        SetValue(cells[i], qint32(i), -1);
}

void clsCSV::Clear()
{
    dropGivenUpPages();
    m_rows.assign(1, Row());
    m_source = QByteArray();
    m_ends.reset();
    m_releasedSourceBytes = 0;
    m_releasedEndBytes = 0;
    m_releasedRowsBase = nullptr;
    m_releasedRowBytes = 0;
    m_keepRowRecords = false;
    m_ownedRows.clear();
    m_freeOwnedRows.clear();
    m_decoded.clear();
    m_texts.assign(1, QString());
    m_shortPlaces.clear();
    m_freePlaces.clear();
    m_releasedRows = 0;
    m_colS = 1;
    m_x = 0;
    m_y = 0;
    m_streaming = false;
    m_stream = QByteArray();
    m_streamUsed = 0;
    m_streamSizes = RowSizes();
    std::vector<KeptCell>().swap(m_streamKept);
    m_readsBack = QString();
    m_streamRow = 0;
    m_streamSize = 1;
    m_rowStart = 0;
    m_rowCount = 0;
    m_rowAsCells = false;
    m_streamLines = false;
    std::vector<StreamCell>().swap(m_streamCells);
    std::string().swap(m_rowBytes);
    std::vector<QString>().swap(m_rowTexts);
    m_streamMiss.reset();
    m_streamFile.reset(); // a save not put in place leaves no file
    m_streamFilePath.clear();
    m_streamFileError = 0;
    refreshInTurn();
}

void clsCSV::refreshInTurn()
{
    const bool plainCells = m_streaming && !m_rowAsCells && m_inTurnDialect;
    m_inTurnRow = plainCells ? m_streamRow : -1;
    m_streamBytes = plainCells ? m_stream.data() : nullptr;
    m_inTurnLimit = plainCells ? m_stream.size() - kInTurnRoom : 0;
}

QByteArray clsCSV::SourceText(qint32 row, qsizetype &offset) const
{
    offset = 0;
    if (m_streaming || row < 0 || std::size_t(row) >= m_rows.size() || std::size_t(row) < m_releasedRows)
        return QByteArray();
    const Row &read = m_rows[std::size_t(row)];
    if (read.owned() || read.count == 0)
        return QByteArray();
    offset = qsizetype(read.start);
    return m_source;
}

void clsCSV::ReleaseRowsAbove(qint32 row)
{
    settleStream();
    const std::size_t end = std::min<std::size_t>(std::size_t(std::max(row, 0)), m_rows.size());
    // Rows given up before are passed over, so that a reader releasing as
    // it goes costs each row once.
    const std::size_t from = std::min(m_releasedRows, end);
    m_releasedRows = std::max(m_releasedRows, end);
    // The fields up to the last one of the read rows given up now.
    quint32 fieldsDone = 0;
    for (std::size_t r = from; r < end; ++r) {
        if (!m_rows[r].owned() && m_rows[r].count > 0)
            fieldsDone = m_rows[r].first + m_rows[r].count;
        releaseRow(m_rows[r]);
        // All zeros, as a page given back reads.
        m_rows[r] = Row{0, 0, 0, 0};
    }
    // The row records above go back too (a table whose rows were moved, or
    // one of whose released rows was written again, keeps them: such a row
    // may lie among them).
    if (!m_keepRowRecords && end > 0) {
        if (m_rows.data() != m_releasedRowsBase) {
            m_releasedRowsBase = m_rows.data();
            m_releasedRowBytes = 0;
        }
        m_gaveUpPages |= giveUpPages(m_rows.data(), end * sizeof(Row), m_releasedRowBytes);
    }
    // Read rows lie in the text's order: the bytes and field ends up to
    // the last field given up are read no more, and their memory goes back
    // (whatever the rows kept are: empty lines have no field to tell where
    // they begin).
    if (fieldsDone == 0)
        return;
    if (m_source.isDetached())
        m_gaveUpPages |= giveUpPages(m_source.constData(), m_ends[fieldsDone - 1], m_releasedSourceBytes);
    m_gaveUpPages |= giveUpPages(m_ends.get(), std::size_t(fieldsDone) * sizeof(quint32), m_releasedEndBytes);
}

void clsCSV::InsertRows(qint32 row, qint32 count)
{
    settleStream();
    if (row == -1)
        row = m_y;
    if (row < 0 || row >= Rows() || count <= 0)
        return;
    m_keepRowRecords = true;
    m_rows.insert(m_rows.begin() + row, std::size_t(count), Row());
    if (m_y >= row)
        m_y = qint32(std::min<qint64>(qint64(m_y) + count, std::numeric_limits<qint32>::max()));
}

void clsCSV::DeleteRows(qint32 row, qint32 count)
{
    settleStream();
    if (row == -1)
        row = m_y;
    if (row < 0 || row >= Rows() || count <= 0)
        return;
    if (row == 0 && count > Rows() - 1) {
        Clear();
        return;
    }
    const qint64 end = std::min<qint64>(qint64(row) + count, Rows());
    for (qint64 r = row; r < end; ++r)
        releaseRow(m_rows[std::size_t(r)]);
    m_keepRowRecords = true;
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + end);
    if (m_y > Rows() - 1)
        m_y = Rows() - 1;
}

void clsCSV::DeleteColumns(qint32 col, qint32 count)
{
    settleStream();
    if (col == -1)
        col = m_x;
    if (col < 0 || col >= m_colS || count <= 0)
        return;
    if (col == 0 && count >= m_colS) {
        Clear();
        return;
    }
    const qint64 end = qint64(col) + count;
    for (Row &r : m_rows) {
        if (r.size <= col)
            continue;
        if (end >= r.size) {
            r.size = col;
            if (!r.owned()) {
                r.count = std::min(r.count, quint32(col));
            } else {
                std::vector<quint32> &cells = m_ownedRows[r.first];
                for (std::size_t c = std::size_t(col); c < cells.size(); ++c)
                    releasePlace(cells[c]);
                if (cells.size() > std::size_t(col))
                    cells.resize(std::size_t(col));
            }
        } else {
            if (r.owned() || r.count > quint32(col)) {
                std::vector<quint32> &cells = ownCells(r);
                if (cells.size() > std::size_t(col)) {
                    const auto last = std::min<std::size_t>(cells.size(), std::size_t(end));
                    for (std::size_t c = std::size_t(col); c < last; ++c)
                        releasePlace(cells[c]);
                    cells.erase(cells.begin() + col, cells.begin() + qsizetype(last));
                }
            }
            r.size -= count;
        }
        if (r.size == 0)
            r.size = 1; // every row keeps a cell
    }
    m_colS = qint64(m_colS) > end ? m_colS - count : col;
    if (m_x >= m_colS)
        m_x = m_colS - 1;
}

bool clsCSV::NormalizeCsvRange(qint32 &col1, qint32 &row1, qint32 &col2, qint32 &row2) const
{
    settleForReading(); // every caller reads a range of rows
    const qint32 lastRow = Rows() - 1;
    if (col1 < 0)
        col1 = 0;
    if (row1 < 0)
        row1 = 0;
    if (col2 < 0)
        col2 = m_colS - 1;
    if (row2 < 0)
        row2 = lastRow;
    if (col1 > col2)
        std::swap(col1, col2);
    if (row1 > row2)
        std::swap(row1, row2);
    col2 = std::min(col2, m_colS - 1);
    row2 = std::min(row2, lastRow);
    return col1 <= col2 && row1 <= row2;
}

qint32 clsCSV::SeekColumn(const QString &pattern, qint32 col, qint32 row, bool backwards) const
{
    settleForReading();
    if (col == -1)
        col = m_x;
    if (row == -1)
        row = m_y;
    if (col < 0 || col >= m_colS || row < 0 || row >= Rows())
        return -1;
    const qint32 step = backwards ? -1 : 1;
    for (qint32 r = row; r >= 0 && r < Rows(); r += step) {
        const Row &cells = m_rows[std::size_t(r)];
        if (col < cells.size && vb::Like(cellAt(cells, col), pattern))
            return r;
    }
    return -1;
}

clsCSV::NumberTotal clsCSV::numbersIn(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const
{
    NumberTotal total;
    if (!NormalizeCsvRange(col1, row1, col2, row2))
        return total;
    for (qint32 r = row1; r <= row2; ++r) {
        const Row &row = m_rows[std::size_t(r)];
        const qint32 last = std::min(col2, row.size - 1);
        for (qint32 c = col1; c <= last; ++c) {
            const QString cell = cellAt(row, c);
            if (vb::IsNumeric(cell)) {
                total.sum += vb::CDbl(cell);
                ++total.count;
            }
        }
    }
    return total;
}

double clsCSV::Sum(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const
{
    return numbersIn(col1, row1, col2, row2).sum;
}

double clsCSV::Ave(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const
{
    const NumberTotal total = numbersIn(col1, row1, col2, row2);
    return total.count ? total.sum / double(total.count) : 0;
}

qint32 clsCSV::Count(qint32 col1, qint32 row1, qint32 col2, qint32 row2, const QString &pattern) const
{
    if (!NormalizeCsvRange(col1, row1, col2, row2))
        return 0;
    qint64 n = 0;
    for (qint32 r = row1; r <= row2; ++r) {
        const Row &row = m_rows[std::size_t(r)];
        const qint32 last = std::min(col2, row.size - 1);
        for (qint32 c = col1; c <= last; ++c)
            if (vb::Like(cellAt(row, c), pattern))
                ++n;
        if (pattern.isEmpty()) // missing cells count as empty ones
            n += col2 - std::max(col1 - 1, last);
    }
    return qint32(std::min<qint64>(n, std::numeric_limits<qint32>::max()));
}

void clsCSV::appendRow(QString &out, const Row &row, qint32 first, qint32 last) const
{
    const QChar quote = quoteChar();
    const QChar sep = separateChar();
    const qint32 stored = row.owned() ? qint32(m_ownedRows[row.first].size()) : qint32(row.count);
    for (qint32 c = first; c <= last; ++c) {
        if (c > first)
            out += sep;
        if (c >= stored)
            continue; // padding: empty cells to the row's end
        appendCell(out, cellAt(row, c), quote, sep);
    }
}

void clsCSV::appendCell(QString &out, const QString &cell, QChar quote, QChar sep) const
{
    if (cell.isEmpty())
        return;
    if (cell.contains(quote)) {
        // Each quote doubled, in one pass over the cell.
        out += quote;
        qsizetype from = 0;
        for (qsizetype at; (at = cell.indexOf(quote, from)) >= 0; from = at + 1) {
            out += QStringView(cell).sliced(from, at + 1 - from);
            out += quote;
        }
        out += QStringView(cell).sliced(from);
        out += quote;
    } else if (cell.contains(sep) || cell.contains(u'\n') || cell.contains(u'\r')) {
        out += quote + cell + quote;
    } else {
        out += cell;
    }
}

QString clsCSV::GetSelText(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const
{
    if (!NormalizeCsvRange(col1, row1, col2, row2))
        return QString();
    QString out;
    out.reserve(qsizetype(row2 - row1 + 1) * 128);
    for (qint32 r = row1; r <= row2; ++r) {
        const Row &row = m_rows[std::size_t(r)];
        appendRow(out, row, col1, std::min(col2, row.size - 1));
        out += QLatin1String("\r\n");
    }
    return out;
}

void clsCSV::setText(const QString &text)
{
    ParseCsvText(text);
}

void clsCSV::setAnsiText(QByteArray &&bytes)
{
    m_firstUnmappable.reset();
    parseAnsiBytes(std::move(bytes));
}

void clsCSV::ParseCsvText(const QString &input)
{
    // Each character counts by its CP932 code: those CP932 lacks become "?".
    m_firstUnmappable.reset();
    parseAnsiBytes(encodeAnsi(input, &m_firstUnmappable));
}

namespace {

struct MarkCounts {
    qsizetype lineFeeds = 0, returns = 0, separators = 0;
    qsizetype returnFeeds = 0; // CR LF pairs, each one line break
};

// The line feeds, returns, separators and CR LF pairs of the n bytes at p,
// sixteen bytes at a time where the processor has the instructions.
MarkCounts countMarks(const char *p, qsizetype n, char sep)
{
    MarkCounts counts;
    qsizetype i = 0;
#ifdef __SSE2__
    // Each byte lane counts its matches up to 255 times before the lanes
    // are summed.
    constexpr qsizetype kLaneRounds = 255;
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), separator = _mm_set1_epi8(sep);
    const __m128i zero = _mm_setzero_si128();
    auto laneSum = [&](__m128i lanes) {
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        return qsizetype(_mm_cvtsi128_si32(sums)) + qsizetype(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    };
    // (the byte after each one is read too: 17 bytes a round)
    while (i + 17 <= n) {
        __m128i lfs = zero, crs = zero, seps = zero, pairs = zero;
        for (qsizetype round = 0; round < kLaneRounds && i + 17 <= n; ++round, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 1));
            const __m128i returns = _mm_cmpeq_epi8(bytes, cr);
            lfs = _mm_sub_epi8(lfs, _mm_cmpeq_epi8(bytes, lf));
            crs = _mm_sub_epi8(crs, returns);
            seps = _mm_sub_epi8(seps, _mm_cmpeq_epi8(bytes, separator));
            pairs = _mm_sub_epi8(pairs, _mm_and_si128(returns, _mm_cmpeq_epi8(next, lf)));
        }
        counts.lineFeeds += laneSum(lfs);
        counts.returns += laneSum(crs);
        counts.separators += laneSum(seps);
        counts.returnFeeds += laneSum(pairs);
    }
#endif
    for (; i < n; ++i) {
        counts.lineFeeds += p[i] == '\n';
        counts.returns += p[i] == '\r';
        counts.separators += p[i] == sep;
        counts.returnFeeds += p[i] == '\r' && i + 1 < n && p[i + 1] == '\n';
    }
    return counts;
}

// The size of a row of `cells` stored in turn: it grows by defColSize
// past each cell beyond it, as a writer's row does.
qint32 grownRowSize(qint64 cells, qint32 defColSize)
{
    if (cells <= 1)
        return 1;
    const qint64 size = 1 + qint64(defColSize) * ((cells - 2) / defColSize + 1);
    return qint32(std::min<qint64>(size, std::numeric_limits<qint32>::max()));
}

#ifdef __SSE2__
// The marks of the 64 bytes at p, a bit for each byte.
struct BlockMarks {
    quint64 separators = 0, lineBreaks = 0, quotes = 0;
};

BlockMarks blockMarks(const char *p, char quote, char sep)
{
    const __m128i q = _mm_set1_epi8(quote), s = _mm_set1_epi8(sep), lf = _mm_set1_epi8('\n'),
                  cr = _mm_set1_epi8('\r');
    BlockMarks marks;
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
        const int shift = 16 * k;
        marks.separators |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, s)))) << shift;
        marks.lineBreaks |= quint64(quint32(_mm_movemask_epi8(
                                _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)))))
                            << shift;
        marks.quotes |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, q)))) << shift;
    }
    return marks;
}
#endif

} // namespace

void clsCSV::parseAnsiBytes(QByteArray &&bytes)
{
    if (!isByteSafeCode(m_quoteCode) || !isByteSafeCode(m_separateCode)) {
        // Decoded text holds only CP932 characters, and the replacement
        // character for bytes that decode to none: those read as "?".
        QString text = codepage::fromAnsi(bytes);
        bytes = QByteArray();
        text.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
        parseAnsiText(text);
        return;
    }
    Clear();
    // Fields end at separators and line breaks: their counts bound the
    // fields and rows, so that the tables are made once at their size.
    qint32 n = qint32(std::min<qsizetype>(bytes.size(), std::numeric_limits<qint32>::max()));
    const char *p = bytes.constData();
    const char quote = char(m_quoteCode);
    const char sep = char(m_separateCode);
    std::size_t endCapacity = 0;
    {
        const MarkCounts counts = countMarks(p, n, sep);
        const qsizetype lfs = counts.lineFeeds, crs = counts.returns, seps = counts.separators;
        // Each field ends at one of these (a CR LF one line break) or at the end.
        endCapacity = std::size_t(seps + lfs + crs - counts.returnFeeds + 1);
        m_ends = newEnds(endCapacity);
        m_rows.reserve(std::size_t(std::max(lfs, crs) + 1));
    }
    m_source = std::move(bytes);
    p = m_source.constData();
    // A byte that ends or quotes a field; every other one is passed over.
    bool special[256] = {};
    special[uchar(quote)] = special[uchar(sep)] = special[uchar('\r')] = special[uchar('\n')] = true;
    // A lone first byte of a double-byte character at the very end decodes
    // to nothing: it is no byte of the table (pairs start again after each
    // special byte, which no pair holds).
    if (n > 0 && uchar(p[n - 1]) >= 0x80) {
        qint32 tail = n - 1;
        while (tail > 0 && !special[uchar(p[tail - 1])])
            --tail;
        QByteArray closed(p + tail, n - tail);
        closed += sep;
        if (decodeAnsi(closed.constData(), closed.size()).chopped(1) != decodeAnsi(p + tail, n - tail)) {
            m_source.chop(1);
            p = m_source.constData();
            --n;
        }
    }

    // What a writer storing each field in turn would leave: a row's size
    // grows by DefColSize past its last cell, and an empty last field of
    // the text is no cell.
    Row *row = &m_rows[0];
    row->first = 0;
    quint32 *ends = m_ends.get();
    quint32 stored = 0;
    auto store = [&](qint32 end) {
        if (stored < endCapacity) // always: a field ends at a counted byte or at the end
            ends[stored++] = quint32(end);
    };
    // A row's fields and size are known once its last field is stored.
    auto finishRow = [&] {
        row->count = stored - row->first;
        row->size = grownRowSize(qint64(row->count), m_defColSize);
        m_colS = std::max(m_colS, qint32(row->count));
    };
    auto newRow = [&](qint32 start) {
        finishRow();
        m_rows.emplace_back();
        row = &m_rows.back();
        row->start = quint32(start);
        row->first = stored;
    };
    // What each byte is to the reader: 0 a byte of the field.
    enum : uchar { Plain, Quote, Separator, LineBreak };
    uchar kind[256] = {};
    kind[uchar('\r')] = kind[uchar('\n')] = LineBreak;
    kind[uchar(sep)] = Separator;
    kind[uchar(quote)] = Quote;
    // The next byte from "from" on that is no Plain one, found sixteen
    // bytes at a time (fields are short: a byte-by-byte search would
    // mispredict at nearly every one).
    qint32 blockBase = -1;
    quint32 blockMask = 0;
    auto nextMark = [&](qint32 from) {
        for (;;) {
            const qint32 base = from & ~15;
            if (base != blockBase) {
                blockBase = base;
                blockMask = 0;
#ifdef __SSE2__
                if (base + 16 <= n) {
                    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + base));
                    const __m128i marks = _mm_or_si128(
                        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(quote)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(sep))),
                        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
                    blockMask = quint32(_mm_movemask_epi8(marks));
                } else
#endif
                {
                    for (qint32 k = base; k < std::min(base + 16, n); ++k)
                        if (kind[uchar(p[k])] != Plain)
                            blockMask |= 1u << (k - base);
                }
            }
            const quint32 m = blockMask & (~0u << (from - base));
            if (m)
                return base + std::countr_zero(m);
            from = base + 16;
            if (from >= n)
                return n;
        }
    };
    qint32 fieldStart = 0;
    bool rowPending = false; // a row begun after a line break, with no field stored yet
    qint32 i = 0;
    // A field's end: after a separator the next field begins; after a line
    // break (CR LF one of them) the next row, once a field of it is stored.
    auto endField = [&](qint32 at) -> qint32 {
        if (rowPending) {
            newRow(fieldStart);
            rowPending = false;
        }
        // An empty line stores no field: it reads as the row of one empty
        // cell all the same, and a text of a million of them (a library's
        // empty frame sequences) costs no end for each.
        if (at != fieldStart || kind[uchar(p[at])] != LineBreak || stored != row->first)
            store(at);
        if (kind[uchar(p[at])] == Separator)
            return fieldStart = at + 1;
        if (p[at] == '\r' && at + 1 < n && p[at + 1] == '\n')
            ++at;
        fieldStart = at + 1;
        rowPending = true;
        if (m_progress)
            m_progress(fieldStart, n);
        return fieldStart;
    };
    while (i < n) {
#ifdef __SSE2__
        // Most of a text is fields without quotes: the ends of 64 bytes of
        // them at once, up to the first quote.
        if (i + 64 <= n) {
            const BlockMarks marks = blockMarks(p + i, quote, sep);
            quint64 fieldEnds = (marks.separators | marks.lineBreaks) & (marks.quotes ? (marks.quotes & (0 - marks.quotes)) - 1 : ~quint64(0));
            // Kept apart from the closure's state while the row's fields go on.
            quint32 *out = ends + stored;
            quint32 *const outEnd = ends + endCapacity;
            qint32 next = i, start = fieldStart;
            while (fieldEnds) {
                const int bit = std::countr_zero(fieldEnds);
                const qint32 at = i + bit;
                fieldEnds &= fieldEnds - 1;
                if (at < next)
                    continue; // the line feed of a CR LF
                if (!rowPending && (marks.separators >> bit & 1) && out < outEnd) {
                    // The next field of the row: most of them.
                    *out++ = quint32(at);
                    next = start = at + 1;
                    continue;
                }
                stored = quint32(out - ends);
                fieldStart = start;
                next = start = endField(at);
                out = ends + stored;
            }
            stored = quint32(out - ends);
            fieldStart = start;
            if (!marks.quotes) {
                i = std::max(i + 64, next);
                continue;
            }
            i = std::max(i + std::countr_zero(marks.quotes), next);
        }
#endif
        i = nextMark(i);
        if (i >= n)
            break;
        if (kind[uchar(p[i])] == Quote) {
            // Quoting goes on up to a quote that a separator, a line break
            // or the end follows; a doubled or a lone quote is text.
            ++i;
            for (;;) {
                const void *q = std::memchr(p + i, quote, std::size_t(n - i));
                if (!q) {
                    i = n;
                    break;
                }
                i = qint32(static_cast<const char *>(q) - p) + 1;
                if (i < n && (p[i] == quote || kind[uchar(p[i])] == Plain)) {
                    ++i;
                    continue;
                }
                break;
            }
            if (i >= n)
                break;
        }
        i = endField(i);
    }
    if (fieldStart < n && !fieldText(quint32(fieldStart), quint32(n)).isEmpty()) {
        if (rowPending)
            newRow(fieldStart);
        store(n);
    }
    finishRow();
    // The rows were made room for by the line breaks counted, which for a
    // text ending in one is a row more than there are: a copy of every row
    // for that one would cost more than the rows' own making. Only room
    // far beyond them (line breaks inside quotes) is given back.
    if (m_rows.capacity() - m_rows.size() > m_rows.size() / 8)
        m_rows.shrink_to_fit();
    if (m_progress)
        m_progress(n, n);
}

void clsCSV::parseAnsiText(const QString &text)
{
    Clear();
    const QChar quote = quoteChar();
    const QChar sep = separateChar();
    enum { Outside, Inside, QuoteSeen } state = Outside;
    QString field;
    qint32 col = 0, row = 0;
    auto store = [&] {
        field.squeeze();
        SetValue(field, col, row);
    };
    const qint32 n = qint32(std::min<qsizetype>(text.size(), std::numeric_limits<qint32>::max()));
    const QChar *p = text.constData();
    // Ordinary characters are taken over in runs, not one at a time.
    qint32 run = 0;
    for (qint32 i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c != quote && c != sep && c != u'\r' && c != u'\n') {
            if (state == QuoteSeen) { // a lone quote stays, and quoting goes on
                field += quote;
                state = Inside;
            }
            continue;
        }
        field.append(p + run, i - run);
        if (c == quote) {
            if (state == Outside) {
                state = Inside;
            } else if (state == Inside) {
                state = QuoteSeen;
            } else {
                field += quote;
                state = Inside;
            }
        } else if (c == sep) {
            if (state == Inside) {
                field += c;
            } else {
                store();
                field.clear();
                ++col;
                state = Outside;
            }
        } else {
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
            if (state == Inside) {
                field += QLatin1String("\r\n");
            } else {
                store();
                field.clear();
                ++row;
                col = 0;
                state = Outside;
                if (m_progress)
                    m_progress(i + 1, n);
            }
        }
        run = i + 1;
    }
    field.append(p + run, n - run);
    if (!field.isEmpty())
        store();
    m_rows.shrink_to_fit();
    if (m_progress)
        m_progress(n, n);
}

void clsCSV::CreateParentFolders(const QString &hostPath) const
{
    const QString parent = QFileInfo(hostPath).absolutePath();
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        raiseFile(ErrNo::PathNotFound, QStringLiteral("パスが見つかりません。"), parent);
}

QString clsCSV::saveTarget(const QString &path) const
{
    const QString host = toHostPath(path);
    if (host.isEmpty() || isForeignPath(host))
        raiseFile(ErrNo::PathNotFound, QStringLiteral("パスが見つかりません。"), path);
    CreateParentFolders(host);
    if (const int refused = saveRefusal(host))
        raiseFile(SaveErrorNumber(refused), systemErrorText(refused), host);
    return host;
}

bool clsCSV::SaveToFile(const QString &path) { return SaveToFile(path, nullptr); }

bool clsCSV::SaveToFile(const QString &path, const SaveCheck &check)
{
    const QString host = saveTarget(path);
    if (m_streaming && m_streamFile) {
        if (path == m_streamFilePath)
            return finishStreamFile(host, check);
        settleStream(); // another file: the rows are written there as a whole table's
    }

    int err = 0;
    if (m_streaming) {
        // The cursor's row goes after the finished ones for this write alone.
        struct Restore {
            clsCSV &table;
            qsizetype used;
            std::optional<char32_t> miss;
            ~Restore()
            {
                table.m_streamUsed = used;
                table.m_streamMiss = miss;
            }
        } restore{*this, m_streamUsed, m_streamMiss};
        writeStreamRow(nullptr);
        m_firstUnmappable = m_streamMiss;
        if (check && !check(m_firstUnmappable))
            return false;
        err = saveFileBytes(host, QByteArray::fromRawData(m_stream.constData(), m_streamUsed));
    } else {
        const QByteArray bytes = tableBytes();
        if (check && !check(m_firstUnmappable))
            return false;
        err = saveFileBytes(host, bytes);
    }
    if (err)
        raiseFile(SaveErrorNumber(err), systemErrorText(err), host);
    return true;
}

QByteArray clsCSV::tableBytes()
{
    // Every cell of every row, padding included; encoded a block of rows at a time.
    m_firstUnmappable.reset();
    QByteArray bytes;
    QString block;
    auto flush = [&] {
        std::optional<char32_t> miss;
        bytes += codepage::toAnsi(block, &miss);
        if (miss && !m_firstUnmappable)
            m_firstUnmappable = miss;
        block.clear();
    };
    for (const Row &row : m_rows) {
        appendRow(block, row, 0, row.size - 1);
        block += QLatin1String("\r\n");
        if (block.size() >= kEncodedBlock)
            flush();
    }
    flush();
    return bytes;
}

bool clsCSV::finishStreamFile(const QString &host, const SaveCheck &check)
{
    writeStreamRow(nullptr);
    int err = m_streamFileError;
    if (!err)
        err = m_streamFile->write(m_stream.constData(), m_streamUsed);
    const std::optional<char32_t> unmappable = m_streamMiss;
    // Asked while the whole file waits beside the target; given up, it goes.
    const bool wanted = err || !check || check(unmappable);
    if (!err && wanted)
        err = m_streamFile->commit();
    Clear();
    m_firstUnmappable = unmappable;
    if (err)
        raiseFile(SaveErrorNumber(err), systemErrorText(err), host);
    return wanted;
}

void clsCSV::BeginStreamToFile(const QString &path)
{
    const QString host = saveTarget(path);
    BeginStream();
    auto file = std::make_unique<SaveFileWriter>();
    if (const int err = file->open(host))
        raiseFile(SaveErrorNumber(err), systemErrorText(err), host);
    m_streamFile = std::move(file);
    m_streamFilePath = path;
}

void clsCSV::flushStreamBlock()
{
    if (m_streamFileError)
        return; // the save fails anyway: the rows stay here, to be read back
    if (const int err = m_streamFile->write(m_stream.constData(), m_streamUsed)) {
        m_streamFileError = err;
        return;
    }
    m_streamUsed = 0;
}

QByteArray clsCSV::takeStreamBytes()
{
    QByteArray bytes;
    if (m_streamFile) {
        bytes.reserve(qsizetype(m_streamFile->written()) + m_streamUsed);
        if (!m_streamFile->readBack(bytes))
            raiseFile(ErrNo::FileIO, QStringLiteral("ファイルを読み込めませんでした。"), toHostPath(m_streamFilePath));
        bytes.append(m_stream.constData(), m_streamUsed);
        m_streamFile.reset();
        m_stream = QByteArray();
    } else {
        bytes = std::move(m_stream);
        bytes.truncate(m_streamUsed);
    }
    m_streamUsed = 0;
    return bytes;
}

void clsCSV::BeginStream()
{
    Clear();
    m_streaming = true;
    for (int c = 0; c < 256; ++c)
        m_streamPlain[c] = c < 0x80 && isPlainByte(uchar(c)) && c != m_quoteCode && c != m_separateCode && c != '\r'
                           && c != '\n';
    // A quote or separator that is no byte of its own takes each row the
    // way SaveToFile does.
    m_streamLines = !isPlainByte(uchar(m_quoteCode)) || !isPlainByte(uchar(m_separateCode));
    m_rowAsCells = m_streamLines;
    // The integers and words go in as they are: the dialect must keep
    // every character they are made of.
    m_inTurnDialect = true;
    for (const char c : std::string_view("0123456789-TrueFals"))
        m_inTurnDialect = m_inTurnDialect && m_streamPlain[uchar(c)];
    refreshInTurn();
}

QByteArray clsCSV::EndStream()
{
    if (!m_streaming) {
        QByteArray bytes = tableBytes();
        Clear();
        return bytes;
    }
    writeStreamRow(nullptr);
    m_firstUnmappable = m_streamMiss;
    QByteArray bytes = takeStreamBytes();
    Clear();
    return bytes;
}

void clsCSV::setLatin1ValueOutOfTurn(QLatin1StringView value)
{
    if (!m_streaming || m_y < m_streamRow) {
        SetValue(QString(value), m_x, m_y);
        return;
    }
    if (m_y > m_streamRow)
        advanceStream(m_y);
    streamSet(m_x, value.data(), value.size(), nullptr);
}

void clsCSV::endInTurnCells(char *at, qint32 cells)
{
    m_streamUsed = at - m_streamBytes;
    if (cells <= 0)
        return;
    const qint64 first = m_x, last = first + cells - 1;
    // The row grows as SetValue grows it, cell by cell: past its size, a
    // cell makes it DefColSize more than its column.
    if (last >= m_streamSize) {
        const qint64 grows = std::max<qint64>(first, m_streamSize);
        const qint64 size = grows + qint64(m_defColSize) * ((last - grows) / m_defColSize + 1);
        m_streamSize = qint32(std::min<qint64>(size, std::numeric_limits<qint32>::max()));
    }
    m_colS = qint32(std::max<qint64>(m_colS, last + 1));
    m_rowCount = qint32(last + 1);
    m_x = qint32(std::min<qint64>(last + 1, std::numeric_limits<qint32>::max()));
}

char *clsCSV::streamRoom(qsizetype n)
{
    if (m_streamUsed + n > m_stream.size()) [[unlikely]] {
        m_stream.resize(std::max(m_stream.size() * 2, m_streamUsed + n + kStreamStep));
        refreshInTurn();
    }
    return m_stream.data() + m_streamUsed;
}

template <typename Char>
void clsCSV::streamSet(qint32 col, const Char *chars, qsizetype n, const QString *text)
{
    using Code = std::make_unsigned_t<Char>;
    auto plain = [this](Code ch) {
        if constexpr (sizeof(Char) == 1)
            return m_streamPlain[ch];
        else
            return m_streamPlain[ch & 0x7F] & (ch < 0x80);
    };
    growStreamRow(col);
    if (!m_rowAsCells && col >= m_rowCount) {
        // The next cells in turn: plain ones go straight into the bytes,
        // after the separators of the empty cells passed over.
        if (n == 0)
            return; // padding
        const qsizetype seps = qsizetype(col - m_rowCount) + (m_rowCount > 0 ? 1 : 0);
        char *cell = streamRoom(seps + n);
        for (qsizetype k = 0; k < seps; ++k) // mostly one
            *cell++ = char(m_separateCode);
        // Copied first and looked at once: cells are a few characters.
        bool allPlain = true;
        for (qsizetype i = 0; i < n; ++i) {
            cell[i] = char(chars[i]);
            allPlain &= plain(Code(chars[i]));
        }
        if (allPlain) {
            m_streamUsed += seps + n;
            m_rowCount = col + 1;
            return;
        }
    }
    if (!m_rowAsCells)
        streamRowAsCells();
    if (m_streamCells.size() <= std::size_t(col)) {
        if (n == 0)
            return;
        m_streamCells.resize(std::size_t(col) + 1);
    }
    StreamCell &cell = m_streamCells[std::size_t(col)];
    qsizetype i = 0;
    while (i < n && plain(Code(chars[i])))
        ++i;
    if (i == n) {
        const std::size_t at = m_rowBytes.size();
        for (qsizetype k = 0; k < n; ++k)
            m_rowBytes += char(chars[k]);
        cell = StreamCell{quint32(at), quint32(m_rowBytes.size()), -1};
        return;
    }
    cell = StreamCell{0, 0, qint32(m_rowTexts.size())};
    if constexpr (std::is_same_v<Char, char>)
        m_rowTexts.push_back(QString::fromLatin1(chars, n));
    else
        m_rowTexts.push_back(*text);
}

void clsCSV::streamRowAsCells()
{
    // The cells written so far are plain, no separator among their bytes.
    const char sep = char(m_separateCode);
    m_rowBytes.assign(m_stream.constData() + m_rowStart, std::size_t(m_streamUsed - m_rowStart));
    m_streamCells.clear();
    if (m_rowCount > 0) {
        quint32 begin = 0;
        for (std::size_t i = 0; i <= m_rowBytes.size(); ++i)
            if (i == m_rowBytes.size() || m_rowBytes[i] == sep) {
                m_streamCells.push_back({begin, quint32(i), -1});
                begin = quint32(i + 1);
            }
    }
    m_streamUsed = m_rowStart;
    m_rowAsCells = true;
    refreshInTurn();
}

QString clsCSV::streamCellText(const StreamCell &cell) const
{
    if (cell.text >= 0)
        return m_rowTexts[std::size_t(cell.text)];
    return QString::fromLatin1(m_rowBytes.data() + cell.begin, qsizetype(cell.end - cell.begin));
}

QString clsCSV::streamRowCell(qint32 col) const
{
    if (m_rowAsCells)
        return std::size_t(col) < m_streamCells.size() ? streamCellText(m_streamCells[std::size_t(col)]) : QString();
    if (col >= m_rowCount)
        return QString();
    const char *p = m_stream.constData() + m_rowStart;
    const char *end = m_stream.constData() + m_streamUsed;
    for (qint32 c = 0; c < col; ++c)
        p = static_cast<const char *>(std::memchr(p, m_separateCode, std::size_t(end - p))) + 1;
    const void *next = std::memchr(p, m_separateCode, std::size_t(end - p));
    return QString::fromLatin1(p, (next ? static_cast<const char *>(next) : end) - p);
}

void clsCSV::writeStreamRow(std::vector<KeptCell> *kept)
{
    const char sep = char(m_separateCode);
    auto putBytes = [this](const QByteArray &bytes) {
        std::memcpy(streamRoom(bytes.size()), bytes.constData(), std::size_t(bytes.size()));
        m_streamUsed += bytes.size();
    };
    auto encode = [this](const QString &text) {
        std::optional<char32_t> miss;
        QByteArray bytes = encodeAnsi(text, &miss);
        if (miss && !m_streamMiss)
            m_streamMiss = miss;
        return bytes;
    };
    qint32 stored = m_rowCount;
    if (m_streamLines) {
        QString line;
        const QChar quote = quoteChar(), separator = separateChar();
        stored = qint32(m_streamCells.size());
        for (qint32 c = 0; c < m_streamSize; ++c) {
            if (c > 0)
                line += separator;
            if (c >= stored)
                continue;
            const QString text = streamCellText(m_streamCells[std::size_t(c)]);
            appendCell(line, text, quote, separator);
            if (kept && !text.isEmpty())
                kept->push_back({m_streamRow, c, text});
        }
        line += QLatin1String("\r\n");
        putBytes(encode(line));
        return;
    }
    if (m_rowAsCells) {
        stored = qint32(m_streamCells.size());
        for (qint32 c = 0; c < stored; ++c) {
            if (c > 0) {
                *streamRoom(1) = sep;
                ++m_streamUsed;
            }
            const StreamCell &cell = m_streamCells[std::size_t(c)];
            if (cell.text < 0) {
                const qsizetype n = qsizetype(cell.end - cell.begin);
                std::memcpy(streamRoom(n), m_rowBytes.data() + cell.begin, std::size_t(n));
                m_streamUsed += n;
                continue;
            }
            // Anything but plain ASCII is quoted and encoded as SaveToFile does it.
            const QString &text = m_rowTexts[std::size_t(cell.text)];
            QString piece;
            appendCell(piece, text, quoteChar(), separateChar());
            const QByteArray bytes = encode(piece);
            putBytes(bytes);
            if (kept && !readsBackAsSet(text, bytes))
                kept->push_back({m_streamRow, c, text});
        }
    }
    // Padding: empty cells to the row's end.
    const qint64 padding = qint64(m_streamSize) - std::max(stored, 1);
    char *end = streamRoom(qsizetype(std::max<qint64>(padding, 0)) + 2);
    if (padding > 0) {
        std::memset(end, sep, std::size_t(padding));
        end += padding;
        m_streamUsed += qsizetype(padding);
    }
    end[0] = '\r';
    end[1] = '\n';
    m_streamUsed += 2;
}

bool clsCSV::readsBackAsSet(const QString &text, const QByteArray &bytes)
{
    // The same text as the last one checked (a shared literal, such as a
    // type's name on every row) reads back as it did then.
    if (text.size() == m_readsBack.size() && text.constData() == m_readsBack.constData())
        return true;
    const QChar quote = quoteChar(), separator = separateChar();
    for (const QChar ch : text)
        if (ch == quote || ch == separator || ch == u'\r' || ch == u'\n')
            return false; // quoted: kept, as it always was
    if (decodeAnsi(bytes.constData(), bytes.size()) != text)
        return false;
    m_readsBack = text;
    return true;
}

void clsCSV::advanceStream(qint32 row)
{
    writeStreamRow(&m_streamKept);
    m_streamSizes.push(m_streamSize);
    m_streamCells.clear();
    m_rowBytes.clear();
    m_rowTexts.clear();
    m_streamSize = 1;
    // The rows passed over hold nothing: an empty cell each (a million of
    // them where a library's symbols have no link rows).
    for (qint32 r = m_streamRow + 1; r < row; ++r) {
        if (m_streamFile && m_streamUsed >= kFileBlock)
            flushStreamBlock();
        char *end = streamRoom(2);
        end[0] = '\r';
        end[1] = '\n';
        m_streamUsed += 2;
        m_streamSizes.push(1);
    }
    if (m_streamFile && m_streamUsed >= kFileBlock)
        flushStreamBlock();
    m_streamRow = row;
    m_rowStart = m_streamUsed;
    m_rowCount = 0;
    m_rowAsCells = m_streamLines;
    refreshInTurn();
}

void clsCSV::settleStream()
{
    if (!m_streaming)
        return;
    // The finished rows read back from their bytes, their sizes and the
    // cells the bytes changed put back, and the cursor's row set again.
    if (!m_rowAsCells)
        streamRowAsCells();
    QByteArray bytes = takeStreamBytes();
    const RowSizes sizes = std::move(m_streamSizes);
    m_streamSizes = RowSizes();
    const std::vector<KeptCell> kept = std::move(m_streamKept);
    std::vector<QString> cells;
    for (const StreamCell &cell : m_streamCells)
        cells.push_back(streamCellText(cell));
    const qint32 row = m_streamRow, size = m_streamSize, colS = m_colS, x = m_x, y = m_y;
    const std::optional<char32_t> unmappable = m_firstUnmappable;
    auto progress = std::move(m_progress);
    m_progress = nullptr;
    if (bytes.isEmpty())
        Clear();
    else
        parseAnsiBytes(std::move(bytes)); // ends the stream with its Clear
    m_progress = std::move(progress);
    m_firstUnmappable = unmappable;
    if (m_rows.size() < std::size_t(row) + 1)
        m_rows.resize(std::size_t(row) + 1);
    for (std::size_t r = 0; r < sizes.rows && r < m_rows.size(); ++r)
        m_rows[r].size = sizes.at(r);
    m_rows[std::size_t(row)].size = size;
    for (const KeptCell &cell : kept)
        SetValue(cell.text, cell.col, cell.row);
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].isEmpty())
            SetValue(cells[c], qint32(c), row);
    m_colS = colS;
    m_x = x;
    m_y = y;
}

bool clsCSV::LoadFromFile(const QString &path)
{
    const QString host = toHostPath(path);
    if (host.isEmpty() || isForeignPath(host))
        return false;
    FileBytes file = readRegularFile(host, kMaxFileBytes);
    switch (file.refusal) {
    case FileRefusal::None:
        break;
    case FileRefusal::Missing:
    case FileRefusal::NotRegular:
        return false;
    case FileRefusal::TooLarge:
        raiseFile(ErrNo::BadFileFormat, refusalText(file), host);
    case FileRefusal::Unreadable:
        raiseFile(ReadErrorNumber(file.systemError),
                  QStringLiteral("ファイルを読み込めませんでした。") + refusalText(file), host);
    }
    QByteArray bytes = std::move(file.bytes);
    if (bytes.isEmpty())
        raiseFile(ErrNo::InputPastEnd, QStringLiteral("ファイルにこれ以上データがありません。"), host);
    setAnsiText(std::move(bytes));
    return true;
}

void clsCSV::Up()
{
    if (m_y > 0)
        --m_y;
}

void clsCSV::Down()
{
    if (m_y < std::numeric_limits<qint32>::max())
        ++m_y;
}

void clsCSV::Left()
{
    if (m_x > 0)
        --m_x;
}

void clsCSV::CrLf()
{
    m_x = 0;
    Down();
}

void clsCSV::SetPosition(qint32 col, qint32 row)
{
    setX(col);
    setY(row);
}

bool clsCSV::TakeCellsOfBytes(QByteArrayView bytes, qint32 cells)
{
    if (cells < 1 || m_streaming || std::size_t(m_y) >= m_rows.size())
        return false;
    const Row &row = m_rows[std::size_t(m_y)];
    if (row.owned() || qint64(m_x) + cells > qint64(row.count))
        return false;
    // The fields are those of the bytes: the last one ends where they do,
    // and without a quote among them every separator ends one.
    const quint32 *ends = m_ends.get() + row.first + quint32(m_x);
    const quint32 begin = m_x == 0 ? row.start : ends[-1] + 1;
    const quint32 end = ends[cells - 1];
    if (qsizetype(end - begin) != bytes.size()
        || !sameShortBytes(m_source.constData() + begin, bytes.data(), std::size_t(bytes.size())))
        return false;
    m_x += cells;
    return true;
}

void clsCSV::MovePosition(qint32 dCol, qint32 dRow)
{
    auto move = [](qint32 v, qint32 d) {
        const qint64 s = qint64(v) + d;
        return qint32(std::clamp<qint64>(s, 0, std::numeric_limits<qint32>::max()));
    };
    m_x = move(m_x, dCol);
    m_y = move(m_y, dRow);
}

} // namespace vantor
