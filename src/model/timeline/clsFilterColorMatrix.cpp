/*
 * Holds a colour matrix as a flat block of twenty floats, starting as the identity, and compares,
 * blends, copies and stores it cell by cell. Index checks in the accessors keep reads and writes
 * inside the block. The record is the twenty values in index order, with no count before them.
 */
#include "model/timeline/clsFilterColorMatrix.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/FilterValues.h"

#include <algorithm>

#include "model/timeline/RecordCells.h"

namespace vantor {

clsFilterColorMatrix::clsFilterColorMatrix()
{
    // With five columns to a row, the diagonal cell of row r is 5 x r + r, giving 0, 6, 12 and 18.
    // The fifth column stays 0.
    m_values[0] = m_values[6] = m_values[12] = m_values[18] = 1.0f;
}

float clsFilterColorMatrix::MatrixTbl(int index) const
{
    return (index >= 0 && index < kSize) ? m_values[std::size_t(index)] : 0.0f;
}

void clsFilterColorMatrix::setMatrixTbl(int index, float v)
{
    ModelRevision::Step();
    if (index >= 0 && index < kSize)
        m_values[std::size_t(index)] = v;
}

void clsFilterColorMatrix::SetMatrixTbl(std::span<const float> values)
{
    ModelRevision::Step();
    // The smaller count bounds the copy: 25 values given copy only 20, and 3 given change indexes
    // 0 to 2.
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), kSize), m_values.begin());
}

bool clsFilterColorMatrix::CkMorphing(const clsFilterColorMatrix &o) const
{
    return m_values != o.m_values;
}

std::shared_ptr<clsFilterColorMatrix> clsFilterColorMatrix::Morphing(const clsFilterColorMatrix &o, double w1,
                                                                     double w2) const
{
    auto r = std::make_shared<clsFilterColorMatrix>();
    // Overwrites all twenty cells, so nothing of the identity set by the constructor remains in
    // the result.
    for (std::size_t i = 0; i < kSize; ++i)
        r->m_values[i] = float(filtervalues::blend(m_values[i], w1, o.m_values[i], w2));
    return r;
}

std::shared_ptr<clsFilterColorMatrix> clsFilterColorMatrix::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsFilterColorMatrix> r;
    CopyTo(r);
    return r;
}

void clsFilterColorMatrix::CopyTo(std::shared_ptr<clsFilterColorMatrix> &dest) const
{
    ModelRevision::Step();
    if (!dest)
        dest = std::make_shared<clsFilterColorMatrix>();
    dest->SetMatrixTbl(m_values);
}

std::shared_ptr<clsFilterColorMatrix> clsFilterColorMatrix::AuthoringCopy() const
{
    std::shared_ptr<clsFilterColorMatrix> r;
    AuthoringCopyTo(r);
    return r;
}

void clsFilterColorMatrix::AuthoringCopyTo(std::shared_ptr<clsFilterColorMatrix> &dest) const
{
    // Replaces the pointer instead of writing into the object, so others who share the old matrix
    // keep it unchanged, unlike with CopyTo.
    dest = std::make_shared<clsFilterColorMatrix>();
}

void clsFilterColorMatrix::Save(clsCSV &csv) const
{
    CsvCellWriter cells(csv);
    for (float v : m_values)
        cells.single(v);
}

void clsFilterColorMatrix::Load(clsCSV &csv)
{
    ModelRevision::Step();
    CsvCellReader cells(csv);
    for (float &v : m_values)
        v = cells.single();
}

} // namespace vantor
