#pragma once
// A custom easing curve over the unit square: the stored points 0 to n - 1
// (control points of a chain of quadratic pieces from (0, 0)) and, at index
// n, the end point (1, 1). With no stored points the easing is linear.
#include "foundation/ValueTypes.h"
#include "model/timeline/ModelRevision.h"

#include <QVarLengthArray>
#include <vector>

namespace vantor {

class clsCSV;

class clsEdgingTable {
public:
    clsEdgingTable() : m_points{PointF{1, 1}} {}

    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

    // The whole array, elements 0 to n, copied both ways. The setter takes the
    // array as it is: only creation and Load put (1, 1) at the end.
    std::vector<PointF> EdgingPointTbl() const { return std::vector<PointF>(m_points.begin(), m_points.end()); }
    void setEdgingPointTbl(const std::vector<PointF> &points)
    {
        ModelRevision::Step();
        m_points.clear();
        m_points.append(points.data(), qsizetype(points.size()));
    }

private:
    // Most curves are the linear one, only the end point: held in place,
    // as there is a curve pair for every placed span.
    QVarLengthArray<PointF, 1> m_points;
};

} // namespace vantor
