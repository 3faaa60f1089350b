#pragma once
// Writes a record's cells in turn at the cursor of a table, each followed by
// one step right, as putInteger / putBoolean and a single's text do. While
// the table streams the cursor's row in turn, the cells go straight into its
// bytes and the writer alone keeps where it is (the table learns of them in
// one step when the writer is flushed or goes); any other table takes each
// cell through its general calls. Nothing else may use the table while a
// writer has cells not flushed.
#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"

#include <cmath>
#include <cstring>

namespace vantor {

class CsvCellWriter {
public:
    explicit CsvCellWriter(clsCSV &csv) : m_csv(csv) { begin(); }
    ~CsvCellWriter() { flush(); }
    CsvCellWriter(const CsvCellWriter &) = delete;
    CsvCellWriter &operator=(const CsvCellWriter &) = delete;

    // (always inlined: a call would keep the writer's place in memory, and
    // every byte written would make the compiler load it again)
    Q_ALWAYS_INLINE void integer(qint32 value)
    {
        if (char *to = cell()) {
            m_at = writeDecimal(to, value);
            return;
        }
        m_csv.putInteger(value);
    }

    Q_ALWAYS_INLINE void boolean(bool value)
    {
        if (char *to = cell()) {
            // Both words fit the room a cell has.
            std::memcpy(to, value ? "True" : "False", 5);
            m_at = to + (value ? 4 : 5);
            return;
        }
        m_csv.putBoolean(value);
    }

    // Whole numbers of up to seven digits (most of them) are their digits;
    // the others the text CStr gives them.
    Q_ALWAYS_INLINE void single(float value)
    {
        // (compared through the integer: a call to trunc costs more than the cell)
        if (std::fabs(value) < 1e7f && value == float(qint32(value)))
            integer(qint32(value));
        else
            singleText(value);
    }

    // Tells the table of the cells written so far.
    void flush()
    {
        if (m_at) {
            m_csv.endInTurnCells(m_at, m_cells);
            m_at = nullptr;
            m_cells = 0;
        }
    }

private:
    // A cell's separator and its longest text.
    static constexpr qsizetype kCellRoom = 40;

    Q_NEVER_INLINE void singleText(float value)
    {
        vb::NumberChars chars;
        const QLatin1StringView text = vb::CStrChars(value, chars);
        if (m_at && text.size() < kCellRoom && m_csv.inTurnText(text))
            if (char *to = cell()) {
                std::memcpy(to, text.data(), std::size_t(text.size()));
                m_at = to + text.size();
                return;
            }
        flush();
        m_csv.setLatin1Value(text);
        m_csv.Right();
        begin();
    }

    void begin()
    {
        m_at = m_csv.beginInTurnCells(kCellRoom, m_end);
        m_separator = char(m_csv.SeparateCode());
        m_separatorSize = m_csv.X() > 0 ? 1 : 0;
    }

    // Where the next cell's text goes, its separator written; null when the
    // table takes the cell through its general calls.
    Q_ALWAYS_INLINE char *cell()
    {
        if (!m_at)
            return nullptr;
        if (m_end - m_at < kCellRoom) [[unlikely]] {
            if (!moreRoom())
                return nullptr;
        }
        *m_at = m_separator;
        char *to = m_at + m_separatorSize;
        m_separatorSize = 1;
        ++m_cells;
        return to;
    }

    // The stream's room grown for the next cell; false when the table takes
    // it through its general calls.
    Q_NEVER_INLINE bool moreRoom()
    {
        flush();
        begin();
        return m_at != nullptr;
    }

    clsCSV &m_csv;
    char *m_at = nullptr; // the end of the cells written, null for the general calls
    char *m_end = nullptr;
    qint32 m_cells = 0;
    char m_separator = ',';
    qint32 m_separatorSize = 0;
};

} // namespace vantor
