#pragma once
// Reads a record's cells in turn from the cursor of a table, each followed
// by one step right, with the conversions of the stored text forms (a cell
// that does not convert raises the conversion error). While the cursor is
// on fields of a row as read from a text, the plain integers and words are
// read straight from the text's bytes and the reader alone keeps where it
// is (the table learns of the cells taken in one step when the reader is
// flushed or goes); every other cell goes through the table's general
// reading. Nothing else may move the table's cursor while a reader has
// cells not flushed.
#include "foundation/clsCSV.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vantor {

class CsvCellReader {
public:
    explicit CsvCellReader(clsCSV &csv) : m_csv(csv) { begin(); }
    ~CsvCellReader() { flush(); }
    CsvCellReader(const CsvCellReader &) = delete;
    CsvCellReader &operator=(const CsvCellReader &) = delete;

    // (the cells' reading is always inlined: a call would keep the reader's
    // place in memory)
    Q_ALWAYS_INLINE qint32 integer()
    {
        if (qint32 v; plainInteger(v))
            return v;
        return general(anyInteger);
    }

    // A fraction rounds as CSng does.
    Q_ALWAYS_INLINE float single()
    {
        if (qint32 v; plainInteger(v))
            return float(v);
        return general(anySingle);
    }

    // 0 to 255, else the overflow error.
    Q_ALWAYS_INLINE quint8 byte()
    {
        const char *end;
        if (qint32 v; plainInteger(v, end) && v >= 0 && v <= 255) {
            take(end);
            return quint8(v);
        }
        return general(anyByte);
    }

    // "True", "False" or a number.
    Q_ALWAYS_INLINE bool boolean()
    {
        if (m_field < m_fields) {
            const char *b = m_begin, *e = m_source + m_ends[m_field];
            if (e - b == 4 && std::memcmp(b, "True", 4) == 0) {
                take(e);
                return true;
            }
            if (e - b == 5 && std::memcmp(b, "False", 5) == 0) {
                take(e);
                return false;
            }
        }
        if (qint32 v; plainInteger(v))
            return v != 0;
        return general(anyBoolean);
    }

    // The cell's text, as the table's Value gives it: a field of the text
    // decoded at once (an empty one, most of a record's texts, costs
    // nothing), any other cell through the table.
    Q_ALWAYS_INLINE QString text()
    {
        if (m_field < m_fields) {
            const quint32 end = m_ends[m_field];
            const quint32 begin = quint32(m_begin - m_source);
            take(m_source + end);
            return begin < end ? m_csv.fieldText(begin, end) : QString();
        }
        return general(anyText);
    }

    // Steps over the cell unread.
    Q_ALWAYS_INLINE void skip()
    {
        if (m_field < m_fields) {
            take(m_source + m_ends[m_field]);
            return;
        }
        flush();
        m_csv.Right();
        begin();
    }

    // The cursor's cell is empty ("" past the end of the row); nothing is taken.
    bool atEmpty()
    {
        // A field that begins with plain ASCII other than the quote holds text.
        if (m_field < m_fields) {
            const char *e = m_source + m_ends[m_field];
            if (m_begin < e && uchar(*m_begin) < 0x80 && *m_begin != m_quote)
                return false;
        }
        flush();
        const bool empty = m_csv.Value().isEmpty();
        begin();
        return empty;
    }

    // Tells the table of the cells taken so far.
    void flush()
    {
        if (m_taken > 0) {
            // (as MovePosition(m_taken, 0) moves it, without the call)
            m_csv.m_x = qint32(std::min<qint64>(qint64(m_csv.m_x) + m_taken, std::numeric_limits<qint32>::max()));
            m_taken = 0;
        }
    }

private:
    void begin()
    {
        m_field = m_fields = 0;
        m_quote = char(m_csv.QuoteCode());
        m_csv.beginReadCells(m_source, m_ends, m_field, m_fields, m_begin);
    }

    // The general reading of a cell at the table's cursor, which steps
    // over it once it converted (kept out of the cells' inlined code, and given the table
    // alone: a call that took the reader would keep its place in memory).
    Q_NEVER_INLINE static qint32 anyInteger(clsCSV &csv);
    Q_NEVER_INLINE static float anySingle(clsCSV &csv);
    Q_NEVER_INLINE static quint8 anyByte(clsCSV &csv);
    Q_NEVER_INLINE static bool anyBoolean(clsCSV &csv);
    Q_NEVER_INLINE static QString anyText(clsCSV &csv);

    template <typename Value> Q_ALWAYS_INLINE Value general(Value (*read)(clsCSV &))
    {
        flush();
        const Value v = read(m_csv);
        begin();
        return v;
    }

    // The field's end reached: the next one begins after its separator.
    Q_ALWAYS_INLINE void take(const char *end)
    {
        m_begin = end + 1;
        ++m_field;
        ++m_taken;
    }

    // The cursor's field when it is a plain integer, taken.
    Q_ALWAYS_INLINE bool plainInteger(qint32 &value)
    {
        const char *end;
        if (!plainInteger(value, end))
            return false;
        take(end);
        return true;
    }

    // The plain form: an optional minus, one to nine digits, not "-0"; end
    // is the field's.
    Q_ALWAYS_INLINE bool plainInteger(qint32 &value, const char *&end) const
    {
        if (m_field >= m_fields)
            return false;
        const char *b = m_begin, *e = m_source + m_ends[m_field];
        const bool negative = b < e && *b == '-';
        const char *d = b + (negative ? 1 : 0);
        if (e - d < 1 || e - d > 9)
            return false;
        qint32 v = 0;
        for (const char *q = d; q < e; ++q) {
            if (uchar(*q - '0') >= 10)
                return false;
            v = v * 10 + qint32(*q - '0');
        }
        if (negative && v == 0)
            return false;
        value = negative ? -v : v;
        end = e;
        return true;
    }

    clsCSV &m_csv;
    const char *m_source = nullptr; // the text's bytes
    const quint32 *m_ends = nullptr; // the ends of the row's fields
    quint32 m_field = 0, m_fields = 0; // the cursor's field, and the row's fields read
    const char *m_begin = nullptr;    // where the cursor's field begins
    char m_quote = '"';
    qint32 m_taken = 0;
};

} // namespace vantor
