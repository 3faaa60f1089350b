#include "model/timeline/clsFilterData.h"

#include "model/timeline/RecordCells.h"

#include <QByteArray>

namespace vantor {

namespace {

// The seven parameter objects of a new set, made in one allocation: a
// project holds a set for every placed span, and an undo step copies them
// all. Each member pointer shares the block's ownership.
struct ParameterBlock {
    clsFilterEditColor editColor;
    clsFilterDropShadow dropShadow;
    clsFilterBlur blur;
    clsFilterGlow glow;
    clsFilterBevel bevel;
    clsFilterConvolution convolution;
    clsFilterColorMatrix colorMatrix;
};

} // namespace

clsFilterData::clsFilterData()
{
    const auto block = std::make_shared<ParameterBlock>();
    m_editColor = std::shared_ptr<clsFilterEditColor>(block, &block->editColor);
    m_dropShadow = std::shared_ptr<clsFilterDropShadow>(block, &block->dropShadow);
    m_blur = std::shared_ptr<clsFilterBlur>(block, &block->blur);
    m_glow = std::shared_ptr<clsFilterGlow>(block, &block->glow);
    m_bevel = std::shared_ptr<clsFilterBevel>(block, &block->bevel);
    m_convolution = std::shared_ptr<clsFilterConvolution>(block, &block->convolution);
    m_colorMatrix = std::shared_ptr<clsFilterColorMatrix>(block, &block->colorMatrix);
}

bool clsFilterData::CkUpDate(const clsFilterData &o) const
{
    if (m_blEditColor != o.m_blEditColor || m_blDropShadow != o.m_blDropShadow || m_blBlur != o.m_blBlur
        || m_blGlow != o.m_blGlow || m_blBevel != o.m_blBevel || m_blConvolution != o.m_blConvolution
        || m_blColorMatrix != o.m_blColorMatrix)
        return true;
    return m_editColor->CkUpDate(*o.m_editColor) || m_dropShadow->CkUpDate(*o.m_dropShadow)
        || m_blur->CkUpDate(*o.m_blur) || m_glow->CkUpDate(*o.m_glow) || m_bevel->CkUpDate(*o.m_bevel)
        || m_convolution->CkUpDate(*o.m_convolution) || m_colorMatrix->CkUpDate(*o.m_colorMatrix);
}

std::shared_ptr<clsFilterData> clsFilterData::Copy() const
{
    std::shared_ptr<clsFilterData> r;
    CopyTo(r);
    return r;
}

void clsFilterData::CopyTo(std::shared_ptr<clsFilterData> &dest) const
{
    if (!dest)
        dest = std::make_shared<clsFilterData>();
    dest->m_blEditColor = m_blEditColor;
    m_editColor->CopyTo(dest->m_editColor);
    dest->m_blDropShadow = m_blDropShadow;
    m_dropShadow->CopyTo(dest->m_dropShadow);
    dest->m_blBlur = m_blBlur;
    m_blur->CopyTo(dest->m_blur);
    dest->m_blGlow = m_blGlow;
    m_glow->CopyTo(dest->m_glow);
    dest->m_blBevel = m_blBevel;
    m_bevel->CopyTo(dest->m_bevel);
    dest->m_blConvolution = m_blConvolution;
    m_convolution->CopyTo(dest->m_convolution);
    dest->m_blColorMatrix = m_blColorMatrix;
    m_colorMatrix->CopyTo(dest->m_colorMatrix);
}

namespace {

// One filter of AuthoringCopy: on here, copied; off here, the neutral form
// of the other end's filter (otherOn is false when there is no other end).
template <typename F>
void authorShaped(bool on, const F &mine, const F *otherFilter, bool otherOn, bool &outOn,
                  std::shared_ptr<F> &out)
{
    outOn = on || otherOn;
    if (on)
        mine.CopyTo(out);
    else
        mine.AuthoringCopyTo(out, otherFilter);
}

// The same for the filters whose neutral form is their default.
template <typename F>
void authorDefault(bool on, const F &mine, bool otherOn, bool &outOn, std::shared_ptr<F> &out)
{
    outOn = on || otherOn;
    if (on)
        mine.CopyTo(out);
    else
        mine.AuthoringCopyTo(out);
}

// A parameter object set back to the values of a new one; one that another
// holds too is replaced by a new one instead. The set's own members that
// share one allocation with it are no other holders.
template <typename F>
void resetParameters(const clsFilterData &set, std::shared_ptr<F> &p)
{
    if (p && p.use_count() == set.ownHoldersOf(p))
        *p = F();
    else
        p = std::make_shared<F>();
}

} // namespace

std::shared_ptr<clsFilterData> clsFilterData::AuthoringCopy(const clsFilterData *other, bool /*flag*/) const
{
    auto r = std::make_shared<clsFilterData>();
    AuthoringCopyInto(*r, other);
    return r;
}

void clsFilterData::AuthoringCopyInto(clsFilterData &r, const clsFilterData *other) const
{
    resetParameters(r, r.m_editColor);
    resetParameters(r, r.m_dropShadow);
    resetParameters(r, r.m_blur);
    resetParameters(r, r.m_glow);
    resetParameters(r, r.m_bevel);
    resetParameters(r, r.m_convolution);
    resetParameters(r, r.m_colorMatrix);
    r.m_blEditColor = m_blEditColor;
    if (m_blEditColor)
        m_editColor->CopyTo(r.m_editColor);
    const bool o = other != nullptr;
    authorShaped(m_blDropShadow, *m_dropShadow, o ? other->m_dropShadow.get() : nullptr,
                 o && other->m_blDropShadow, r.m_blDropShadow, r.m_dropShadow);
    authorShaped(m_blBlur, *m_blur, o ? other->m_blur.get() : nullptr, o && other->m_blBlur, r.m_blBlur, r.m_blur);
    authorShaped(m_blGlow, *m_glow, o ? other->m_glow.get() : nullptr, o && other->m_blGlow, r.m_blGlow, r.m_glow);
    authorShaped(m_blBevel, *m_bevel, o ? other->m_bevel.get() : nullptr, o && other->m_blBevel, r.m_blBevel,
                 r.m_bevel);
    authorDefault(m_blConvolution, *m_convolution, o && other->m_blConvolution, r.m_blConvolution,
                  r.m_convolution);
    authorDefault(m_blColorMatrix, *m_colorMatrix, o && other->m_blColorMatrix, r.m_blColorMatrix,
                  r.m_colorMatrix);
}

std::shared_ptr<clsFilterData> clsFilterData::MorphingFilters(const clsFilterData &o, double w1, double w2) const
{
    auto r = std::make_shared<clsFilterData>();
    if (m_blDropShadow) {
        r->m_blDropShadow = true;
        r->m_dropShadow = o.m_dropShadow->Morphing(*m_dropShadow, w1, w2);
    }
    if (m_blBlur) {
        r->m_blBlur = true;
        r->m_blur = o.m_blur->Morphing(*m_blur, w1, w2);
    }
    if (m_blGlow) {
        r->m_blGlow = true;
        r->m_glow = o.m_glow->Morphing(*m_glow, w1, w2);
    }
    if (m_blBevel) {
        r->m_blBevel = true;
        r->m_bevel = o.m_bevel->Morphing(*m_bevel, w1, w2);
    }
    if (m_blConvolution) {
        r->m_blConvolution = true;
        r->m_convolution = o.m_convolution->Morphing(*m_convolution, w1, w2);
    }
    if (m_blColorMatrix) {
        r->m_blColorMatrix = true;
        r->m_colorMatrix = o.m_colorMatrix->Morphing(*m_colorMatrix, w1, w2);
    }
    return r;
}

void clsFilterData::Save(clsCSV &csv) const
{
    csv.putBoolean(m_blEditColor);
    m_editColor->Save(csv);
    csv.putBoolean(m_blDropShadow);
    m_dropShadow->Save(csv);
    csv.putBoolean(m_blBlur);
    m_blur->Save(csv);
    csv.putBoolean(m_blGlow);
    m_glow->Save(csv);
    csv.putBoolean(m_blBevel);
    m_bevel->Save(csv);
    csv.putBoolean(m_blConvolution);
    m_convolution->Save(csv);
    csv.putBoolean(m_blColorMatrix);
    m_colorMatrix->Save(csv);
}

namespace {

// The record of a new set as it is written, and the set it reads as: most
// placed objects keep the filters they were made with, and a record of
// those bytes is known without reading its hundred-odd cells.
struct MadeRecord {
    QByteArray bytes;
    qint32 cells = 0;
    qint32 separator = 0, quote = 0; // the dialect written in (no quote among the bytes)
    clsFilterData read;
};

} // namespace

void clsFilterData::Load(clsCSV &csv)
{
    static const MadeRecord made = [] {
        MadeRecord m;
        clsCSV out;
        out.BeginStream();
        clsFilterData().Save(out);
        m.bytes = out.EndStream();
        while (m.bytes.endsWith('\n') || m.bytes.endsWith('\r'))
            m.bytes.chop(1);
        m.separator = out.SeparateCode();
        m.quote = out.QuoteCode();
        m.cells = qint32(m.bytes.count(char(m.separator))) + 1;
        clsCSV in;
        in.setAnsiText(QByteArray(m.bytes));
        m.read.loadCells(in);
        return m;
    }();
    if (csv.SeparateCode() == made.separator && csv.QuoteCode() == made.quote
        && csv.TakeCellsOfBytes(made.bytes, made.cells)) {
        assignValues(made.read);
        return;
    }
    loadCells(csv);
}

void clsFilterData::assignValues(const clsFilterData &from)
{
    m_blEditColor = from.m_blEditColor;
    *m_editColor = *from.m_editColor;
    m_blDropShadow = from.m_blDropShadow;
    *m_dropShadow = *from.m_dropShadow;
    m_blBlur = from.m_blBlur;
    *m_blur = *from.m_blur;
    m_blGlow = from.m_blGlow;
    *m_glow = *from.m_glow;
    m_blBevel = from.m_blBevel;
    *m_bevel = *from.m_bevel;
    m_blConvolution = from.m_blConvolution;
    *m_convolution = *from.m_convolution;
    m_blColorMatrix = from.m_blColorMatrix;
    *m_colorMatrix = *from.m_colorMatrix;
}

void clsFilterData::loadCells(clsCSV &csv)
{
    m_blEditColor = record::takeBool(csv);
    m_editColor->Load(csv);
    m_blDropShadow = record::takeBool(csv);
    m_dropShadow->Load(csv);
    m_blBlur = record::takeBool(csv);
    m_blur->Load(csv);
    m_blGlow = record::takeBool(csv);
    m_glow->Load(csv);
    m_blBevel = record::takeBool(csv);
    m_bevel->Load(csv);
    m_blConvolution = record::takeBool(csv);
    m_convolution->Load(csv);
    m_blColorMatrix = record::takeBool(csv);
    m_colorMatrix->Load(csv);
}

} // namespace vantor
