/*
 * Writes and reads an easing curve as a count followed by the x and y of each point. The end point
 * is left out of the record and put back on reading.
 */
#include "model/timeline/clsEdgingTable.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

using namespace record;

void clsEdgingTable::Save(clsCSV &csv) const
{
    // The upper bound of the array: the stored points without the end point.
    const qint32 n = m_points.empty() ? 0 : qint32(m_points.size()) - 1;
    putInt(csv, n);
    // A linear curve is its count alone with no row ended; Load likewise leaves the row open for
    // 0.
    if (n == 0)
        return;
    endRow(csv);
    CsvCellWriter cells(csv);
    for (qint32 i = 0; i < n; ++i) {
        cells.single(m_points[qsizetype(i)].x);
        cells.single(m_points[qsizetype(i)].y);
    }
}

void clsEdgingTable::Load(clsCSV &csv)
{
    ModelRevision::Step();
    const qint32 n = takeInt(csv);
    if (n != 0) {
        checkCountOnNextRow(csv, n, 2, QStringLiteral("clsEdgingTable"));
        endRow(csv);
        m_points.clear();
        m_points.resize(qsizetype(n) + 1);
        for (qint32 i = 0; i < n; ++i) {
            m_points[qsizetype(i)].x = takeSingle(csv);
            m_points[qsizetype(i)].y = takeSingle(csv);
        }
    } else if (m_points.size() != 1) {
        m_points.resize(1);
    }
    // For n = 3 the array holds four points and this is index 3; for 0 it is the only one.
    m_points[qsizetype(n)] = PointF{1, 1};
}

} // namespace vantor
