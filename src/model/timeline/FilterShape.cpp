/*
 * Changes filter values mostly through the setters, so blended and copied numbers are clamped,
 * rounded to four decimals and step ModelRevision. The angled class hides the base methods of the
 * same name, calls the base one first by its qualified name and then handles angle and distance.
 * None of these methods is virtual, so the static type decides which members take part.
 */
#include "model/timeline/FilterShape.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/FilterValues.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

using namespace filtervalues;

// 40000 becomes 32767.99 and 1.23456 becomes 1.2346; the revision steps even when the value stays
// the same.
void FilterShape::setBlurX(float v) { ModelRevision::Step(); m_blurX = blurClamp(v); }
void FilterShape::setBlurY(float v) { ModelRevision::Step(); m_blurY = blurClamp(v); }
void FilterShape::setStrength(float v) { ModelRevision::Step(); m_strength = strengthClamp(v); }

bool FilterShape::shapeNumbersDiffer(const FilterShape &o) const
{
    return m_blurX != o.m_blurX || m_blurY != o.m_blurY || m_strength != o.m_strength || m_passes != o.m_passes;
}

bool FilterShape::shapeFlagsDiffer(const FilterShape &o) const
{
    return m_inner != o.m_inner || m_knockout != o.m_knockout || m_compositeSource != o.m_compositeSource;
}

void FilterShape::blendShapeInto(FilterShape &r, double w1, const FilterShape &o, double w2) const
{
    r.setBlurX(float(blend(m_blurX, w1, o.m_blurX, w2)));
    r.setBlurY(float(blend(m_blurY, w1, o.m_blurY, w2)));
    r.setStrength(float(blend(m_strength, w1, o.m_strength, w2)));
    // Flags cannot be mixed, so they come from this object whatever the weights; the setters above
    // have already stepped the revision.
    r.m_inner = m_inner;
    r.m_knockout = m_knockout;
    r.m_compositeSource = m_compositeSource;
    // Passes 2 and 3 at weights of 0.5 give 2.5, which rounds to the even 2.
    r.setPasses(RoundHalfEvenInt32(blend(m_passes, w1, o.m_passes, w2)));
}

void FilterShape::copyShapeTo(FilterShape &dest) const
{
    dest.setBlurX(m_blurX);
    dest.setBlurY(m_blurY);
    dest.setStrength(m_strength);
    dest.setBlInner(m_inner);
    dest.setBlKnockout(m_knockout);
    dest.setBlCompositeSource(m_compositeSource);
    dest.setPasses(m_passes);
}

void FilterShape::neutraliseShape(const FilterShape *src)
{
    ModelRevision::Step();
    if (src) {
        setBlurX(src->m_blurX);
        setBlurY(src->m_blurY);
        setPasses(src->m_passes);
        setBlInner(src->m_inner);
        setBlKnockout(src->m_knockout);
        setBlCompositeSource(src->m_compositeSource);
    }
    // Runs with or without src; when src is null, the blur, passes and flags keep their present
    // values.
    setStrength(0);
}

void AngledFilterShape::setAngle(float v) { ModelRevision::Step(); m_angle = blurClamp(v); }
void AngledFilterShape::setDistance(float v) { ModelRevision::Step(); m_distance = blurClamp(v); }

bool AngledFilterShape::shapeNumbersDiffer(const AngledFilterShape &o) const
{
    return FilterShape::shapeNumbersDiffer(o) || m_angle != o.m_angle || m_distance != o.m_distance;
}

void AngledFilterShape::blendShapeInto(AngledFilterShape &r, double w1, const AngledFilterShape &o,
                                       double w2) const
{
    // The qualified name is needed: a plain blendShapeInto would pick this method again and
    // recurse without end.
    FilterShape::blendShapeInto(r, w1, o, w2);
    // Halfway from 350 to 10 gives 180.
    r.setAngle(float(blend(m_angle, w1, o.m_angle, w2))); // plain degrees, no shorter turn
    r.setDistance(float(blend(m_distance, w1, o.m_distance, w2)));
}

void AngledFilterShape::copyShapeTo(AngledFilterShape &dest) const
{
    FilterShape::copyShapeTo(dest);
    dest.setAngle(m_angle);
    dest.setDistance(m_distance);
}

void AngledFilterShape::neutraliseShape(const AngledFilterShape *src)
{
    ModelRevision::Step();
    FilterShape::neutraliseShape(src);
    if (src)
        setAngle(src->m_angle);
    setDistance(0);
}

} // namespace vantor
