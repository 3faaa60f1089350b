/*
 * Compares, blends, copies and stores a drop shadow in two parts: the colour held here and the
 * shape kept in the AngledFilterShape base. CkUpDate builds on CkMorphing, Copy on CopyTo and
 * AuthoringCopy on AuthoringCopyTo, while Save and Load must stay mirror images of each other.
 */
#include "model/timeline/clsFilterDropShadow.h"

#include "model/timeline/ModelRevision.h"

namespace vantor {

using namespace filtervalues;

bool clsFilterDropShadow::CkMorphing(const clsFilterDropShadow &o) const
{
    // Flags are left out: shadows that differ in their flags alone give false here and true in
    // CkUpDate.
    return m_color != o.m_color || shapeNumbersDiffer(o);
}

bool clsFilterDropShadow::CkUpDate(const clsFilterDropShadow &o) const
{
    return CkMorphing(o) || shapeFlagsDiffer(o);
}

std::shared_ptr<clsFilterDropShadow> clsFilterDropShadow::Morphing(const clsFilterDropShadow &o, double w1,
                                                                   double w2) const
{
    auto r = std::make_shared<clsFilterDropShadow>();
    // w1 weighs this filter and w2 the argument; MorphingFilters calls this on the other end's
    // filter, so w1 belongs to that end.
    r->m_color = m_color.blended(w1, o.m_color, w2);
    blendShapeInto(*r, w1, o, w2);
    return r;
}

std::shared_ptr<clsFilterDropShadow> clsFilterDropShadow::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsFilterDropShadow> r;
    CopyTo(r);
    return r;
}

void clsFilterDropShadow::CopyTo(std::shared_ptr<clsFilterDropShadow> &dest) const
{
    ModelRevision::Step();
    if (!dest)
        dest = std::make_shared<clsFilterDropShadow>();
    dest->setDropShadowColor(DropShadowColor());
    dest->setDropShadowColorA(DropShadowColorA());
    copyShapeTo(*dest);
}

std::shared_ptr<clsFilterDropShadow> clsFilterDropShadow::AuthoringCopy() const
{
    std::shared_ptr<clsFilterDropShadow> r;
    AuthoringCopyTo(r);
    return r;
}

void clsFilterDropShadow::AuthoringCopyTo(std::shared_ptr<clsFilterDropShadow> &dest,
                                          const clsFilterDropShadow *src) const
{
    if (!dest)
        dest = std::make_shared<clsFilterDropShadow>();
    // Without src, the colour already in dest stays.
    if (src)
        dest->setDropShadowColor(src->DropShadowColor());
    dest->neutraliseShape(src);
    dest->setDropShadowColorA(0);
}

void clsFilterDropShadow::Save(clsCSV &csv) const
{
    CsvCellWriter cells(csv);
    // Load tells the cells apart by position only, so a group moved here must move there too.
    saveColor(cells, m_color);
    saveBlurs(cells);
    saveAngle(cells);
    saveStrength(cells);
    saveFlags(cells);
    savePasses(cells);
}

void clsFilterDropShadow::Load(clsCSV &csv)
{
    ModelRevision::Step();
    CsvCellReader cells(csv);
    loadColor(cells, m_color);
    loadBlurs(cells);
    loadAngle(cells);
    loadStrength(cells);
    loadFlags(cells);
    loadPasses(cells);
}

} // namespace vantor
