/*
 * Compares, blends, copies and stores a bevel, handling the two colours and the on-top flag here
 * and leaving blur, angle, strength, flags and passes to the shape base class. CkMorphing looks at
 * what Morphing can blend, and CkUpDate adds the flags that can only switch. Save and Load walk
 * the same sequence of cells, so a change to one needs the same change in the other.
 */
#include "model/timeline/clsFilterBevel.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

using namespace filtervalues;

bool clsFilterBevel::CkMorphing(const clsFilterBevel &o) const
{
    return m_shadow != o.m_shadow || m_highlight != o.m_highlight || shapeNumbersDiffer(o);
}

bool clsFilterBevel::CkUpDate(const clsFilterBevel &o) const
{
    return CkMorphing(o) || shapeFlagsDiffer(o) || m_onTop != o.m_onTop;
}

std::shared_ptr<clsFilterBevel> clsFilterBevel::Morphing(const clsFilterBevel &o, double w1, double w2) const
{
    auto r = std::make_shared<clsFilterBevel>();
    r->m_shadow = m_shadow.blended(w1, o.m_shadow, w2);
    r->m_highlight = m_highlight.blended(w1, o.m_highlight, w2);
    blendShapeInto(*r, w1, o, w2);
    // A flag has no value in between, so the result takes this bevel's setting whatever the
    // weights are.
    r->m_onTop = m_onTop;
    return r;
}

std::shared_ptr<clsFilterBevel> clsFilterBevel::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsFilterBevel> r;
    CopyTo(r);
    return r;
}

void clsFilterBevel::CopyTo(std::shared_ptr<clsFilterBevel> &dest) const
{
    ModelRevision::Step();
    // An existing dest is changed in place, so everyone sharing it sees the new values; only a
    // null one is replaced by a new object.
    if (!dest)
        dest = std::make_shared<clsFilterBevel>();
    dest->setShadowColor(ShadowColor());
    dest->setShadowColorA(ShadowColorA());
    dest->setHighlightColor(HighlightColor());
    dest->setHighlightColorA(HighlightColorA());
    copyShapeTo(*dest);
    dest->setBlOnTop(m_onTop);
}

std::shared_ptr<clsFilterBevel> clsFilterBevel::AuthoringCopy() const
{
    std::shared_ptr<clsFilterBevel> r;
    AuthoringCopyTo(r);
    return r;
}

void clsFilterBevel::AuthoringCopyTo(std::shared_ptr<clsFilterBevel> &dest, const clsFilterBevel *src) const
{
    if (!dest)
        dest = std::make_shared<clsFilterBevel>();
    // Without src, an existing dest keeps its own colours and on-top flag, and only the shape and
    // the alphas are neutralised.
    if (src) {
        dest->setHighlightColor(src->HighlightColor());
        dest->setShadowColor(src->ShadowColor());
        dest->setBlOnTop(src->blOnTop());
    }
    dest->neutraliseShape(src);
    dest->setHighlightColorA(0);
    dest->setShadowColorA(0);
}

void clsFilterBevel::Save(clsCSV &csv) const
{
    CsvCellWriter cells(csv);
    saveColor(cells, m_shadow);
    saveColor(cells, m_highlight);
    saveBlurs(cells);
    saveAngle(cells);
    saveStrength(cells);
    saveFlags(cells);
    // The on-top cell sits between the shape flags and the passes, which is why the base class
    // writes those two separately.
    cells.boolean(m_onTop);
    savePasses(cells);
}

void clsFilterBevel::Load(clsCSV &csv)
{
    ModelRevision::Step();
    CsvCellReader cells(csv);
    loadColor(cells, m_shadow);
    loadColor(cells, m_highlight);
    loadBlurs(cells);
    loadAngle(cells);
    loadStrength(cells);
    loadFlags(cells);
    m_onTop = cells.boolean();
    loadPasses(cells);
}

} // namespace vantor
