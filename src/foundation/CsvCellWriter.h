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
    explicit CsvCellWriter(clsCSV &csv) : m_csv(csv), m_separator(char(csv.SeparateCode())), m_place(begun(csv)) {}
    ~CsvCellWriter() { flush(); }
    CsvCellWriter(const CsvCellWriter &) = delete;
    CsvCellWriter &operator=(const CsvCellWriter &) = delete;

    // (always inlined, and the slower steps given the place by value: a
    // call that took the writer would keep its place in memory, and every
    // byte written would make the compiler load it again)
    Q_ALWAYS_INLINE void integer(qint32 value)
    {
        if (char *to = cell()) {
            m_place.at = writeDecimal(to, value);
            return;
        }
        m_place = generalInteger(m_csv, value);
    }

    Q_ALWAYS_INLINE void boolean(bool value)
    {
        if (char *to = cell()) {
            // Both words fit the room a cell has.
            std::memcpy(to, value ? "True" : "False", 5);
            m_place.at = to + (value ? 4 : 5);
            return;
        }
        m_place = generalBoolean(m_csv, value);
    }

    // A word of a few plain letters ("XY", "On"), as its text.
    void word(QLatin1StringView text) { m_place = wordText(m_csv, m_place, text); }

    // Whole numbers of up to seven digits (most of them) are their digits;
    // the others the text CStr gives them.
    Q_ALWAYS_INLINE void single(float value)
    {
        // (compared through the integer: a call to trunc costs more than the cell)
        if (std::fabs(value) < 1e7f && value == float(qint32(value)))
            integer(qint32(value));
        else
            m_place = singleText(m_csv, m_place, value);
    }

    // Tells the table of the cells written so far.
    void flush() { m_place = flushed(m_csv, m_place); }

private:
    // A cell's separator and its longest text.
    static constexpr qsizetype kCellRoom = 40;

    // Where the writer is: the end of the cells written (null when the
    // table takes them through its general calls), the end of the room,
    // the cells written and the next one's separator (none first in a row).
    struct Place {
        char *at = nullptr;
        char *end = nullptr;
        qint32 cells = 0;
        qint32 separatorSize = 0;
    };

    static Place begun(clsCSV &csv)
    {
        Place place;
        place.at = csv.beginInTurnCells(kCellRoom, place.end);
        place.separatorSize = csv.X() > 0 ? 1 : 0;
        return place;
    }

    static Place flushed(clsCSV &csv, Place place)
    {
        if (place.at)
            csv.endInTurnCells(place.at, place.cells);
        return Place{};
    }

    // The stream's room grown for the next cell (or the general calls).
    Q_NEVER_INLINE static Place grown(clsCSV &csv, Place place)
    {
        flushed(csv, place);
        return begun(csv);
    }

    // A cell through the general calls; the cells after it may be in turn
    // again (the first cell of a row begins the row in the stream).
    Q_NEVER_INLINE static Place generalInteger(clsCSV &csv, qint32 value)
    {
        csv.putInteger(value);
        return begun(csv);
    }
    Q_NEVER_INLINE static Place generalBoolean(clsCSV &csv, bool value)
    {
        csv.putBoolean(value);
        return begun(csv);
    }

    Q_NEVER_INLINE static Place singleText(clsCSV &csv, Place place, float value)
    {
        vb::NumberChars chars;
        return wordText(csv, place, vb::CStrChars(value, chars));
    }

    Q_NEVER_INLINE static Place wordText(clsCSV &csv, Place place, QLatin1StringView text)
    {
        if (place.at && text.size() < kCellRoom && csv.inTurnText(text)) {
            if (place.end - place.at < kCellRoom)
                place = grown(csv, place);
            if (place.at) {
                *place.at = char(csv.SeparateCode());
                char *to = place.at + place.separatorSize;
                std::memcpy(to, text.data(), std::size_t(text.size()));
                place.at = to + text.size();
                place.separatorSize = 1;
                ++place.cells;
                return place;
            }
        }
        flushed(csv, place);
        csv.setLatin1Value(text);
        csv.Right();
        return begun(csv);
    }

    // Where the next cell's text goes, its separator written; null when the
    // table takes the cell through its general calls.
    Q_ALWAYS_INLINE char *cell()
    {
        if (!m_place.at)
            return nullptr;
        if (m_place.end - m_place.at < kCellRoom) [[unlikely]] {
            m_place = grown(m_csv, m_place);
            if (!m_place.at)
                return nullptr;
        }
        *m_place.at = m_separator;
        char *to = m_place.at + m_place.separatorSize;
        m_place.separatorSize = 1;
        ++m_place.cells;
        return to;
    }

    clsCSV &m_csv;
    char m_separator;
    Place m_place;
};

} // namespace vantor
