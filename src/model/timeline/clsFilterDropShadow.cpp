#include "model/timeline/clsFilterDropShadow.h"

#include "model/timeline/RecordCells.h"

namespace vantor {

using namespace filtervalues;

void clsFilterDropShadow::setBlurX(float v) { m_blurX = blurClamp(v); }
void clsFilterDropShadow::setBlurY(float v) { m_blurY = blurClamp(v); }
void clsFilterDropShadow::setAngle(float v) { m_angle = blurClamp(v); }
void clsFilterDropShadow::setDistance(float v) { m_distance = blurClamp(v); }
void clsFilterDropShadow::setStrength(float v) { m_strength = strengthClamp(v); }

bool clsFilterDropShadow::CkMorphing(const clsFilterDropShadow &o) const
{
    return m_color != o.m_color || m_blurX != o.m_blurX || m_blurY != o.m_blurY
        || m_angle != o.m_angle || m_distance != o.m_distance || m_strength != o.m_strength
        || m_passes != o.m_passes;
}

bool clsFilterDropShadow::CkUpDate(const clsFilterDropShadow &o) const
{
    return CkMorphing(o) || m_inner != o.m_inner || m_knockout != o.m_knockout
        || m_compositeSource != o.m_compositeSource;
}

std::shared_ptr<clsFilterDropShadow> clsFilterDropShadow::Morphing(const clsFilterDropShadow &o, double w1,
                                                                   double w2) const
{
    auto r = std::make_shared<clsFilterDropShadow>();
    r->m_color = m_color.blended(w1, o.m_color, w2);
    r->setBlurX(float(blend(m_blurX, w1, o.m_blurX, w2)));
    r->setBlurY(float(blend(m_blurY, w1, o.m_blurY, w2)));
    r->setAngle(float(blend(m_angle, w1, o.m_angle, w2)));
    r->setDistance(float(blend(m_distance, w1, o.m_distance, w2)));
    r->setStrength(float(blend(m_strength, w1, o.m_strength, w2)));
    r->m_inner = m_inner;
    r->m_knockout = m_knockout;
    r->m_compositeSource = m_compositeSource;
    r->setPasses(roundHalfEven(blend(m_passes, w1, o.m_passes, w2)));
    return r;
}

std::shared_ptr<clsFilterDropShadow> clsFilterDropShadow::Copy() const
{
    std::shared_ptr<clsFilterDropShadow> r;
    CopyTo(r);
    return r;
}

void clsFilterDropShadow::CopyTo(std::shared_ptr<clsFilterDropShadow> &dest) const
{
    if (!dest)
        dest = std::make_shared<clsFilterDropShadow>();
    dest->setDropShadowColor(DropShadowColor());
    dest->setDropShadowColorA(DropShadowColorA());
    dest->setBlurX(m_blurX);
    dest->setBlurY(m_blurY);
    dest->setAngle(m_angle);
    dest->setDistance(m_distance);
    dest->setStrength(m_strength);
    dest->setBlInner(m_inner);
    dest->setBlKnockout(m_knockout);
    dest->setBlCompositeSource(m_compositeSource);
    dest->setPasses(m_passes);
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
    if (src) {
        dest->setDropShadowColor(src->DropShadowColor());
        dest->setBlurX(src->BlurX());
        dest->setBlurY(src->BlurY());
        dest->setAngle(src->Angle());
        dest->setPasses(src->Passes());
        dest->setBlInner(src->blInner());
        dest->setBlKnockout(src->blKnockout());
        dest->setBlCompositeSource(src->blCompositeSource());
    }
    dest->setDropShadowColorA(0);
    dest->setDistance(0);
    dest->setStrength(0);
}

void clsFilterDropShadow::Save(clsCSV &csv) const
{
    saveColor(csv, m_color);
    record::putSingle(csv, m_blurX);
    record::putSingle(csv, m_blurY);
    record::putSingle(csv, m_angle);
    record::putSingle(csv, m_distance);
    record::putSingle(csv, m_strength);
    record::putBool(csv, m_inner);
    record::putBool(csv, m_knockout);
    record::putBool(csv, m_compositeSource);
    record::putInt(csv, m_passes);
}

void clsFilterDropShadow::Load(clsCSV &csv)
{
    loadColor(csv, m_color);
    m_blurX = blurRange(record::takeSingle(csv));
    m_blurY = blurRange(record::takeSingle(csv));
    m_angle = blurRange(record::takeSingle(csv));
    m_distance = blurRange(record::takeSingle(csv));
    m_strength = strengthRange(record::takeSingle(csv));
    m_inner = record::takeBool(csv);
    m_knockout = record::takeBool(csv);
    m_compositeSource = record::takeBool(csv);
    m_passes = record::takeInt(csv);
}

} // namespace vantor
