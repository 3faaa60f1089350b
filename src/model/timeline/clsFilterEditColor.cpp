/*
 * Holds the copying, comparing and storing of the colour adjustment, two blocks of four channels:
 * multipliers and addends. A record is eight integers, the multipliers first, each block in the
 * order red, green, blue, alpha.
 */
#include "model/timeline/clsFilterEditColor.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

bool clsFilterEditColor::CkUpDate(const clsFilterEditColor &o) const
{
    return m_mult != o.m_mult || m_add != o.m_add;
}

bool clsFilterEditColor::CkDefault() const
{
    // Exact test: a channel of 200 stays 200 x 100 / 100 + 0 = 200, and one addend of 1 already
    // gives false.
    return m_mult == Block{100, 100, 100, 100} && m_add == Block{0, 0, 0, 0};
}

void clsFilterEditColor::SetDefault()
{
    ModelRevision::Step();
    m_mult = {100, 100, 100, 100};
    m_add = {0, 0, 0, 0};
}

std::shared_ptr<clsFilterEditColor> clsFilterEditColor::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsFilterEditColor> r;
    CopyTo(r);
    return r;
}

void clsFilterEditColor::CopyTo(std::shared_ptr<clsFilterEditColor> &dest) const
{
    ModelRevision::Step();
    if (!dest)
        dest = std::make_shared<clsFilterEditColor>();
    dest->setMultRGBA(m_mult);
    dest->setAddRGBA(m_add);
}

void clsFilterEditColor::Save(clsCSV &csv) const
{
    CsvCellWriter cells(csv);
    for (int v : m_mult)
        cells.integer(v);
    for (int v : m_add)
        cells.integer(v);
}

void clsFilterEditColor::Load(clsCSV &csv)
{
    ModelRevision::Step();
    CsvCellReader cells(csv);
    // The references write straight into the blocks, past the setters, hence the revision step
    // above.
    for (int &v : m_mult)
        v = cells.integer();
    for (int &v : m_add)
        v = cells.integer();
}

} // namespace vantor
