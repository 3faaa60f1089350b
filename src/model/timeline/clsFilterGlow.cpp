#include "model/timeline/clsFilterGlow.h"

#include "model/timeline/RecordCells.h"

namespace vantor {

using namespace filtervalues;

void clsFilterGlow::setBlurX(float v) { m_blurX = blurClamp(v); }
void clsFilterGlow::setBlurY(float v) { m_blurY = blurClamp(v); }
void clsFilterGlow::setStrength(float v) { m_strength = strengthClamp(v); }

bool clsFilterGlow::CkMorphing(const clsFilterGlow &o) const
{
    return m_color != o.m_color || m_blurX != o.m_blurX || m_blurY != o.m_blurY
        || m_strength != o.m_strength || m_passes != o.m_passes;
}

bool clsFilterGlow::CkUpDate(const clsFilterGlow &o) const
{
    return CkMorphing(o) || m_inner != o.m_inner || m_knockout != o.m_knockout
        || m_compositeSource != o.m_compositeSource;
}

std::shared_ptr<clsFilterGlow> clsFilterGlow::Morphing(const clsFilterGlow &o, double w1, double w2) const
{
    auto r = std::make_shared<clsFilterGlow>();
    r->m_color = m_color.blended(w1, o.m_color, w2);
    r->setBlurX(float(blend(m_blurX, w1, o.m_blurX, w2)));
    r->setBlurY(float(blend(m_blurY, w1, o.m_blurY, w2)));
    r->setStrength(float(blend(m_strength, w1, o.m_strength, w2)));
    r->setPasses(roundHalfEven(blend(m_passes, w1, o.m_passes, w2)));
    r->m_inner = m_inner;
    r->m_knockout = m_knockout;
    r->m_compositeSource = m_compositeSource;
    return r;
}

std::shared_ptr<clsFilterGlow> clsFilterGlow::Copy() const
{
    std::shared_ptr<clsFilterGlow> r;
    CopyTo(r);
    return r;
}

void clsFilterGlow::CopyTo(std::shared_ptr<clsFilterGlow> &dest) const
{
    if (!dest)
        dest = std::make_shared<clsFilterGlow>();
    dest->setGlowColor(GlowColor());
    dest->setGlowColorA(GlowColorA());
    dest->setBlurX(m_blurX);
    dest->setBlurY(m_blurY);
    dest->setStrength(m_strength);
    dest->setBlInner(m_inner);
    dest->setBlKnockout(m_knockout);
    dest->setBlCompositeSource(m_compositeSource);
    dest->setPasses(m_passes);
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
    if (src) {
        dest->setGlowColor(src->GlowColor());
        dest->setBlurX(src->BlurX());
        dest->setBlurY(src->BlurY());
        dest->setPasses(src->Passes());
        dest->setBlInner(src->blInner());
        dest->setBlKnockout(src->blKnockout());
        dest->setBlCompositeSource(src->blCompositeSource());
    }
    dest->setGlowColorA(0);
    dest->setStrength(0);
}

void clsFilterGlow::Save(clsCSV &csv) const
{
    saveColor(csv, m_color);
    record::putSingle(csv, m_blurX);
    record::putSingle(csv, m_blurY);
    record::putSingle(csv, m_strength);
    record::putBool(csv, m_inner);
    record::putBool(csv, m_knockout);
    record::putBool(csv, m_compositeSource);
    record::putInt(csv, m_passes);
}

void clsFilterGlow::Load(clsCSV &csv)
{
    loadColor(csv, m_color);
    m_blurX = blurRange(record::takeSingle(csv));
    m_blurY = blurRange(record::takeSingle(csv));
    m_strength = strengthRange(record::takeSingle(csv));
    m_inner = record::takeBool(csv);
    m_knockout = record::takeBool(csv);
    m_compositeSource = record::takeBool(csv);
    m_passes = record::takeInt(csv);
}

} // namespace vantor
