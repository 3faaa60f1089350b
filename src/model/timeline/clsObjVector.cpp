#include "model/timeline/clsObjVector.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

using namespace record;

bool clsObjVector::blFreeTransEx() const
{
    return m_freeTrans && (m_corners[2] != POINT{} || m_corners[0] != POINT{});
}

POINT clsObjVector::FreeTransPoint(int index) const
{
    return (index >= 0 && index < 4) ? m_corners[std::size_t(index)] : POINT{};
}

void clsObjVector::setFreeTransPoint(int index, POINT p)
{
    ModelRevision::Step();
    if (index >= 0 && index < 4)
        m_corners[std::size_t(index)] = p;
}

void clsObjVector::copyOwnTo(clsLayerObjElement &dest) const
{
    auto *v = dynamic_cast<clsObjVector *>(&dest);
    if (!v)
        return; // another kind takes the element part only
    // Straight into the members: a copy made anew is no change of the
    // model; CopyTo into an object there steps the revision itself.
    v->m_freeTrans = m_freeTrans;
    v->m_divide = m_divide;
    v->m_corners = m_corners;
}

bool clsObjVector::compareOwn(const clsLayerObjElement &other) const
{
    const auto *v = dynamic_cast<const clsObjVector *>(&other);
    return v && v->m_freeTrans == m_freeTrans && v->m_divide == m_divide && v->m_corners == m_corners;
}

void clsObjVector::saveOwn(clsCSV &csv) const
{
    CsvCellWriter cells(csv);
    cells.boolean(m_freeTrans);
    for (const POINT &p : m_corners) {
        cells.integer(p.x);
        cells.integer(p.y);
    }
    cells.boolean(m_divide);
}

void clsObjVector::loadOwn(clsCSV &csv)
{
    ModelRevision::Step();
    CsvCellReader cells(csv);
    if (cells.atEmpty())
        return; // a record of a file without the free transformation
    m_freeTrans = cells.boolean();
    for (POINT &p : m_corners) {
        p.x = cells.integer();
        p.y = cells.integer();
    }
    if (!cells.atEmpty())
        m_divide = cells.boolean();
}

} // namespace vantor
