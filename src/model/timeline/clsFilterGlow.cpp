/*
 * Gives the glow filter the same operations as the drop shadow, without an angle: its own colour
 * is handled here and the rest is passed to the inherited shape helpers. Comparing, copying and
 * blending each join these two parts.
 */
#include "model/timeline/clsFilterGlow.h"

#include "model/timeline/ModelRevision.h"

namespace vantor {

using namespace filtervalues;

bool clsFilterGlow::CkMorphing(const clsFilterGlow &o) const
{
    return m_color != o.m_color || shapeNumbersDiffer(o);
}

bool clsFilterGlow::CkUpDate(const clsFilterGlow &o) const
{
    // Adds the flags to the colour and numbers CkMorphing compares, so whatever differs there
    // differs here too.
    return CkMorphing(o) || shapeFlagsDiffer(o);
}

std::shared_ptr<clsFilterGlow> clsFilterGlow::Morphing(const clsFilterGlow &o, double w1, double w2) const
{
    auto r = std::make_shared<clsFilterGlow>();
    r->m_color = m_color.blended(w1, o.m_color, w2);
    blendShapeInto(*r, w1, o, w2);
    return r;
}

std::shared_ptr<clsFilterGlow> clsFilterGlow::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsFilterGlow> r;
    CopyTo(r);
    return r;
}

void clsFilterGlow::CopyTo(std::shared_ptr<clsFilterGlow> &dest) const
{
    ModelRevision::Step();
    // An existing dest is overwritten in place, so everyone sharing that object sees the new
    // values; only an empty pointer gets a new one.
    if (!dest)
        dest = std::make_shared<clsFilterGlow>();
    dest->setGlowColor(GlowColor());
    dest->setGlowColorA(GlowColorA());
    copyShapeTo(*dest);
}

std::shared_ptr<clsFilterGlow> clsFilterGlow::AuthoringCopy() const
{
    std::shared_ptr<clsFilterGlow> r;
    AuthoringCopyTo(r);
    return r;
}

void clsFilterGlow::AuthoringCopyTo(std::shared_ptr<clsFilterGlow> &dest, const clsFilterGlow *src) const
{
    if (!dest)
        dest = std::make_shared<clsFilterGlow>();
    // This instance's own values are never read: colour comes from src, or stays as dest had it,
    // and alpha ends at 0 either way.
    if (src)
        dest->setGlowColor(src->GlowColor());
    dest->neutraliseShape(src);
    dest->setGlowColorA(0);
}

void clsFilterGlow::Save(clsCSV &csv) const
{
    CsvCellWriter cells(csv);
    saveColor(cells, m_color);
    // Strength follows the blurs directly, with no angle cells between, so a drop shadow record
    // cannot be read as a glow.
    saveBlurs(cells);
    saveStrength(cells);
    saveFlags(cells);
    savePasses(cells);
}

void clsFilterGlow::Load(clsCSV &csv)
{
    ModelRevision::Step();
    CsvCellReader cells(csv);
    loadColor(cells, m_color);
    loadBlurs(cells);
    loadStrength(cells);
    loadFlags(cells);
    loadPasses(cells);
}

} // namespace vantor
