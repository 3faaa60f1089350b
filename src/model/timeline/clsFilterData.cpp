#include "model/timeline/clsFilterData.h"

#include "foundation/CsvRecordMemo.h"
#include "model/timeline/RecordCells.h"

#include <array>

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

namespace {

// The set a save wrote last on this thread, with the cells it made: spans
// mostly carry the same filters (all off, at their defaults) one after
// another, and each of them then copies the cells.
struct SavedFilters {
    std::array<bool, 7> on{};
    ParameterBlock values;
    CsvRecordMemo cells;

    bool holds(const std::array<bool, 7> &flags, const clsFilterData &set) const
    {
        return cells.holds() && flags == on && *set.fltEditColor() == values.editColor
               && *set.fltDropShadow() == values.dropShadow && *set.fltBlur() == values.blur
               && *set.fltGlow() == values.glow && *set.fltBevel() == values.bevel
               && *set.fltConvolution() == values.convolution && *set.fltColorMatrix() == values.colorMatrix;
    }
    void take(const std::array<bool, 7> &flags, const clsFilterData &set)
    {
        on = flags;
        values = ParameterBlock{*set.fltEditColor(), *set.fltDropShadow(), *set.fltBlur(),       *set.fltGlow(),
                                *set.fltBevel(),     *set.fltConvolution(), *set.fltColorMatrix()};
    }
};

} // namespace

void clsFilterData::Save(clsCSV &csv) const
{
    thread_local SavedFilters saved;
    const std::array<bool, 7> flags{m_blEditColor, m_blDropShadow, m_blBlur,       m_blGlow,
                                    m_blBevel,     m_blConvolution, m_blColorMatrix};
    if (saved.holds(flags, *this) && saved.cells.copy(csv))
        return;
    saved.cells.begin(csv);
    writeCells(csv);
    saved.cells.keep(csv);
    if (saved.cells.holds())
        saved.take(flags, *this);
}

void clsFilterData::writeCells(clsCSV &csv) const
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

void clsFilterData::Load(clsCSV &csv)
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
