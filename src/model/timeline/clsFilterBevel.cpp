#include "model/timeline/clsFilterBevel.h"

#include "model/timeline/RecordCells.h"

namespace vantor {

using namespace filtervalues;

void clsFilterBevel::setBlurX(float v) { m_blurX = blurClamp(v); }
void clsFilterBevel::setBlurY(float v) { m_blurY = blurClamp(v); }
void clsFilterBevel::setAngle(float v) { m_angle = blurClamp(v); }
void clsFilterBevel::setDistance(float v) { m_distance = blurClamp(v); }
void clsFilterBevel::setStrength(float v) { m_strength = strengthClamp(v); }

bool clsFilterBevel::CkMorphing(const clsFilterBevel &o) const
{
    return m_shadow != o.m_shadow || m_highlight != o.m_highlight || m_blurX != o.m_blurX
        || m_blurY != o.m_blurY || m_angle != o.m_angle || m_distance != o.m_distance
        || m_strength != o.m_strength || m_passes != o.m_passes;
}

bool clsFilterBevel::CkUpDate(const clsFilterBevel &o) const
{
    return CkMorphing(o) || m_inner != o.m_inner || m_knockout != o.m_knockout
        || m_compositeSource != o.m_compositeSource || m_onTop != o.m_onTop;
}

std::shared_ptr<clsFilterBevel> clsFilterBevel::Morphing(const clsFilterBevel &o, double w1, double w2) const
{
    auto r = std::make_shared<clsFilterBevel>();
    r->m_shadow = m_shadow.blended(w1, o.m_shadow, w2);
    r->m_highlight = m_highlight.blended(w1, o.m_highlight, w2);
    r->setBlurX(float(blend(m_blurX, w1, o.m_blurX, w2)));
    r->setBlurY(float(blend(m_blurY, w1, o.m_blurY, w2)));
    r->setAngle(float(blend(m_angle, w1, o.m_angle, w2)));
    r->setDistance(float(blend(m_distance, w1, o.m_distance, w2)));
    r->setStrength(float(blend(m_strength, w1, o.m_strength, w2)));
    r->m_inner = m_inner;
    r->m_knockout = m_knockout;
    r->m_compositeSource = m_compositeSource;
    r->m_onTop = m_onTop;
    r->setPasses(roundHalfEven(blend(m_passes, w1, o.m_passes, w2)));
    return r;
}

std::shared_ptr<clsFilterBevel> clsFilterBevel::Copy() const
{
    std::shared_ptr<clsFilterBevel> r;
    CopyTo(r);
    return r;
}

void clsFilterBevel::CopyTo(std::shared_ptr<clsFilterBevel> &dest) const
{
    if (!dest)
        dest = std::make_shared<clsFilterBevel>();
    dest->setShadowColor(ShadowColor());
    dest->setShadowColorA(ShadowColorA());
    dest->setHighlightColor(HighlightColor());
    dest->setHighlightColorA(HighlightColorA());
    dest->setBlurX(m_blurX);
    dest->setBlurY(m_blurY);
    dest->setAngle(m_angle);
    dest->setDistance(m_distance);
    dest->setStrength(m_strength);
    dest->setBlInner(m_inner);
    dest->setBlKnockout(m_knockout);
    dest->setBlCompositeSource(m_compositeSource);
    dest->setBlOnTop(m_onTop);
    dest->setPasses(m_passes);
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
    if (src) {
        dest->setHighlightColor(src->HighlightColor());
        dest->setShadowColor(src->ShadowColor());
        dest->setBlurX(src->BlurX());
        dest->setBlurY(src->BlurY());
        dest->setAngle(src->Angle());
        dest->setPasses(src->Passes());
        dest->setBlInner(src->blInner());
        dest->setBlKnockout(src->blKnockout());
        dest->setBlCompositeSource(src->blCompositeSource());
        dest->setBlOnTop(src->blOnTop());
    }
    dest->setHighlightColorA(0);
    dest->setShadowColorA(0);
    dest->setDistance(0);
    dest->setStrength(0);
}

void clsFilterBevel::Save(clsCSV &csv) const
{
    saveColor(csv, m_shadow);
    saveColor(csv, m_highlight);
    record::putSingle(csv, m_blurX);
    record::putSingle(csv, m_blurY);
    record::putSingle(csv, m_angle);
    record::putSingle(csv, m_distance);
    record::putSingle(csv, m_strength);
    record::putBool(csv, m_inner);
    record::putBool(csv, m_knockout);
    record::putBool(csv, m_compositeSource);
    record::putBool(csv, m_onTop);
    record::putInt(csv, m_passes);
}

void clsFilterBevel::Load(clsCSV &csv)
{
    loadColor(csv, m_shadow);
    loadColor(csv, m_highlight);
    m_blurX = blurRange(record::takeSingle(csv));
    m_blurY = blurRange(record::takeSingle(csv));
    m_angle = blurRange(record::takeSingle(csv));
    m_distance = blurRange(record::takeSingle(csv));
    m_strength = strengthRange(record::takeSingle(csv));
    m_inner = record::takeBool(csv);
    m_knockout = record::takeBool(csv);
    m_compositeSource = record::takeBool(csv);
    m_onTop = record::takeBool(csv);
    m_passes = record::takeInt(csv);
}

} // namespace vantor
