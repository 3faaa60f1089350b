#include "foundation/clsCSV.h"

#include "foundation/AppFolder.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "foundation/Files.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/codepage.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace vantor {

namespace {

// A project file larger than this is taken for a damaged or foreign one.
constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;
// Cells of at most this many characters share their text, up to this many
// different ones (past them each cell keeps its own).
constexpr qsizetype kSharedCellLength = 12;
constexpr qsizetype kMaxSharedCells = 1 << 16;

// Never in a text that went through CP932 (it has no such character).
constexpr char16_t kNoChar = 0xFFFF;

[[noreturn]] void raiseRange()
{
    raiseError(clsCSV::RangeError, QStringLiteral("clsCSV"), QStringLiteral("範囲外の値が入力されました"));
}

[[noreturn]] void raiseFile(int number, const QString &message, const QString &hostPath)
{
    raiseError(number, QStringLiteral("clsCSV"), QStringLiteral("%1 (%2)").arg(message, hostPath));
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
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

} // namespace

void clsCSV::Row::resize(qint32 n)
{
    size = n;
    if (cells.size() > std::size_t(n))
        cells.resize(std::size_t(n));
}

clsCSV::clsCSV()
{
    Clear();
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
    m_quoteCode = code;
}

void clsCSV::setSeparateCode(qint32 code)
{
    if (code < 0 || code > 255)
        raiseRange();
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
    if (std::size_t(row) >= m_rows.size())
        m_rows.resize(std::size_t(row) + 1);
    Row &r = m_rows[std::size_t(row)];
    if (col >= r.size)
        r.size = qint32(std::min<qint64>(qint64(col) + m_defColSize, std::numeric_limits<qint32>::max()));
    if (m_colS < col + 1)
        m_colS = col + 1;
    if (r.cells.size() <= std::size_t(col)) {
        if (value.isEmpty())
            return true; // a padding cell stays unstored
        r.cells.resize(std::size_t(col) + 1);
    }
    quint32 &cell = r.cells[std::size_t(col)];
    releasePlace(cell);
    cell = placeOf(value);
    return true;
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
    if (col < 0 || row < 0 || std::size_t(row) >= m_rows.size())
        return QString();
    return cellAt(m_rows[std::size_t(row)], col);
}

qint32 clsCSV::RowCells(qint32 row) const
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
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
    m_rows.assign(1, Row());
    m_texts.assign(1, QString());
    m_shortPlaces.clear();
    m_freePlaces.clear();
    m_releasedRows = 0;
    m_colS = 1;
    m_x = 0;
    m_y = 0;
}

void clsCSV::ReleaseRowsAbove(qint32 row)
{
    const std::size_t end = std::min<std::size_t>(std::size_t(std::max(row, 0)), m_rows.size());
    // Rows given up before are passed over, so that a reader releasing as
    // it goes costs each row once.
    const std::size_t from = std::min(m_releasedRows, end);
    m_releasedRows = std::max(m_releasedRows, end);
    for (std::size_t r = from; r < end; ++r) {
        std::vector<quint32> &cells = m_rows[r].cells;
        if (cells.empty())
            continue;
        for (quint32 place : cells)
            releasePlace(place);
        std::vector<quint32>().swap(cells);
    }
}

void clsCSV::InsertRows(qint32 row, qint32 count)
{
    if (row == -1)
        row = m_y;
    if (row < 0 || row >= Rows() || count <= 0)
        return;
    m_rows.insert(m_rows.begin() + row, std::size_t(count), Row());
    if (m_y >= row)
        m_y = qint32(std::min<qint64>(qint64(m_y) + count, std::numeric_limits<qint32>::max()));
}

void clsCSV::DeleteRows(qint32 row, qint32 count)
{
    if (row == -1)
        row = m_y;
    if (row < 0 || row >= Rows() || count <= 0)
        return;
    if (row == 0 && count > Rows() - 1) {
        Clear();
        return;
    }
    const qint64 end = std::min<qint64>(qint64(row) + count, Rows());
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + end);
    if (m_y > Rows() - 1)
        m_y = Rows() - 1;
}

void clsCSV::DeleteColumns(qint32 col, qint32 count)
{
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
            r.resize(col);
        } else {
            if (r.cells.size() > std::size_t(col)) {
                const auto last = std::min<std::size_t>(r.cells.size(), std::size_t(end));
                r.cells.erase(r.cells.begin() + col, r.cells.begin() + qsizetype(last));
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

double clsCSV::Sum(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const
{
    if (!NormalizeCsvRange(col1, row1, col2, row2))
        return 0;
    double sum = 0;
    for (qint32 r = row1; r <= row2; ++r) {
        const Row &row = m_rows[std::size_t(r)];
        const qint32 last = std::min(col2, row.size - 1);
        for (qint32 c = col1; c <= last; ++c) {
            const QString &cell = cellAt(row, c);
            if (vb::IsNumeric(cell))
                sum += vb::CDbl(cell);
        }
    }
    return sum;
}

double clsCSV::Ave(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const
{
    if (!NormalizeCsvRange(col1, row1, col2, row2))
        return 0;
    double sum = 0;
    qint64 n = 0;
    for (qint32 r = row1; r <= row2; ++r) {
        const Row &row = m_rows[std::size_t(r)];
        const qint32 last = std::min(col2, row.size - 1);
        for (qint32 c = col1; c <= last; ++c) {
            const QString &cell = cellAt(row, c);
            if (vb::IsNumeric(cell)) {
                sum += vb::CDbl(cell);
                ++n;
            }
        }
    }
    return n ? sum / double(n) : 0;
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
    const QString doubled(2, quote);
    for (qint32 c = first; c <= last; ++c) {
        if (c > first)
            out += sep;
        if (std::size_t(c) >= row.cells.size())
            continue; // padding: empty cells to the row's end
        const QString &cell = m_texts[row.cells[std::size_t(c)]];
        if (cell.isEmpty())
            continue;
        if (cell.contains(quote)) {
            QString q = cell;
            q.replace(quote, doubled);
            out += quote + q + quote;
        } else if (cell.contains(sep) || cell.contains(u'\n') || cell.contains(u'\r')) {
            out += quote + cell + quote;
        } else {
            out += cell;
        }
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
    // Decoded text holds only CP932 characters, and the replacement
    // character for bytes that decode to none: those read as "?".
    QString text = codepage::fromAnsi(bytes);
    bytes = QByteArray();
    text.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    m_firstUnmappable.reset();
    parseAnsiText(text);
}

void clsCSV::ParseCsvText(const QString &input)
{
    // Each character counts by its CP932 code: those CP932 lacks become "?".
    m_firstUnmappable.reset();
    parseAnsiText(isAscii(input) ? input : codepage::fromAnsi(codepage::toAnsi(input, &m_firstUnmappable)));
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
    auto endRow = [&] {
        if (std::size_t(row) < m_rows.size())
            m_rows[std::size_t(row)].cells.shrink_to_fit();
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
                endRow();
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
    endRow();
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

bool clsCSV::SaveToFile(const QString &path)
{
    const QString host = toHostPath(path);
    if (host.isEmpty() || isForeignPath(host))
        raiseFile(ErrNo::PathNotFound, QStringLiteral("パスが見つかりません。"), path);
    CreateParentFolders(host);
    if (const int refused = saveRefusal(host))
        raiseFile(SaveErrorNumber(refused), systemErrorText(refused), host);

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
        if (block.size() >= 65536)
            flush();
    }
    flush();

    if (const int err = saveFileBytes(host, bytes))
        raiseFile(SaveErrorNumber(err), systemErrorText(err), host);
    return true;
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

void clsCSV::Right()
{
    if (m_x < std::numeric_limits<qint32>::max())
        ++m_x;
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
