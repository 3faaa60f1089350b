#pragma once
// The cells of a record whose values are mostly those of the record written
// before it (a span's filters: all off, at their defaults, on span after
// span): the bytes its cells made in a streamed row are kept, and a record
// of the same values copies them in one step instead of writing each cell.
// The record tells whether its values are the kept ones; the memo knows
// only the bytes, which are the same wherever in a row they go. A record
// that is not written in turn of a streamed row (any other table, a cell
// that is no plain ASCII) is written as ever and kept not.
#include "foundation/clsCSV.h"

#include <string>

namespace vantor {

class CsvRecordMemo {
public:
    // Whether cells are kept.
    bool holds() const { return m_cells > 0; }
    // Writes the kept cells at the cursor of the table, the cursor stepping
    // over them, when the table streams the cursor's row in turn in the
    // dialect they were kept in; false (nothing done) otherwise.
    bool copy(clsCSV &csv) const;
    // Marks the cursor where the record's cells begin, written one by one...
    void begin(const clsCSV &csv);
    // ...and keeps them where they all went into the row's bytes in turn;
    // where they did not, nothing is kept.
    void keep(const clsCSV &csv);

private:
    // The table streams the cursor's row and the cursor is its next cell.
    static bool inTurn(const clsCSV &csv) { return csv.m_y == csv.m_inTurnRow && csv.m_x == csv.m_rowCount; }

    std::string m_bytes; // the cells with the separators between them
    qint32 m_cells = 0;
    qint32 m_quote = 0;
    qint32 m_separator = 0;
    // begin's mark: where the bytes began in the stream, the row and the
    // first cell (-1 as row: no record begun in turn).
    qsizetype m_start = 0;
    qint32 m_row = -1;
    qint32 m_col = 0;
};

} // namespace vantor
