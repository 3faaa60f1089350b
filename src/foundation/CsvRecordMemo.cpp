#include "foundation/CsvRecordMemo.h"

#include <cstring>

namespace vantor {

bool CsvRecordMemo::copy(clsCSV &csv) const
{
    if (m_cells <= 0 || !inTurn(csv) || csv.m_quoteCode != m_quote || csv.m_separateCode != m_separator)
        return false;
    const qsizetype n = qsizetype(m_bytes.size());
    char *to = csv.streamRoom(n + 1);
    if (csv.m_rowCount > 0)
        *to++ = char(m_separator);
    std::memcpy(to, m_bytes.data(), std::size_t(n));
    csv.endInTurnCells(to + n, m_cells);
    return true;
}

void CsvRecordMemo::begin(const clsCSV &csv)
{
    m_row = inTurn(csv) ? csv.m_streamRow : -1;
    m_start = csv.m_streamUsed;
    m_col = csv.m_x;
}

void CsvRecordMemo::keep(const clsCSV &csv)
{
    m_cells = 0;
    // Every cell since the mark went into the bytes, on the same row: a
    // cell that did not would have taken the row out of turn.
    if (m_row < 0 || !inTurn(csv) || csv.m_streamRow != m_row || csv.m_x <= m_col || csv.m_streamUsed < m_start)
        return;
    // The separator before the first cell is the row's, not the record's.
    const qsizetype from = m_start + (m_col > 0 ? 1 : 0);
    m_bytes.assign(csv.m_stream.constData() + from, std::size_t(csv.m_streamUsed - from));
    m_cells = csv.m_x - m_col;
    m_quote = csv.m_quoteCode;
    m_separator = csv.m_separateCode;
}

} // namespace vantor
