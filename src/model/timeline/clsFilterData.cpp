#include "model/timeline/clsFilterData.h"

#include "foundation/CsvRecordMemo.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

#include <QByteArray>
#include <type_traits>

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

clsFilterData::clsFilterData() = default;

void clsFilterData::makeParameters() const
{
    const auto block = std::make_shared<ParameterBlock>();
    // Only those missing: one set to none is made anew, the others kept.
    const auto share = [&block](auto &member, auto &part) {
        if (!member)
            member = std::shared_ptr<std::remove_reference_t<decltype(part)>>(block, &part);
    };
    share(m_editColor, block->editColor);
    share(m_dropShadow, block->dropShadow);
    share(m_blur, block->blur);
    share(m_glow, block->glow);
    share(m_bevel, block->bevel);
    share(m_convolution, block->convolution);
    share(m_colorMatrix, block->colorMatrix);
}

const clsFilterData &clsFilterData::values() const
{
    static const clsFilterData madeSet = [] {
        clsFilterData set;
        set.made();
        return set;
    }();
    return asMade() ? madeSet : *this;
}

bool clsFilterData::CkUpDate(const clsFilterData &other) const
{
    if (flags() != other.flags())
        return true;
    if (asMade() && other.asMade())
        return false;
    const clsFilterData &a = values(), &o = other.values();
    return a.m_editColor->CkUpDate(*o.m_editColor) || a.m_dropShadow->CkUpDate(*o.m_dropShadow)
        || a.m_blur->CkUpDate(*o.m_blur) || a.m_glow->CkUpDate(*o.m_glow) || a.m_bevel->CkUpDate(*o.m_bevel)
        || a.m_convolution->CkUpDate(*o.m_convolution) || a.m_colorMatrix->CkUpDate(*o.m_colorMatrix);
}

std::shared_ptr<clsFilterData> clsFilterData::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsFilterData> r;
    CopyTo(r);
    return r;
}

void clsFilterData::CopyTo(std::shared_ptr<clsFilterData> &dest) const
{
    ModelRevision::Step();
    if (!dest)
        dest = std::make_shared<clsFilterData>();
    dest->takeFlags(*this);
    // A copy of a set whose parameters are as made makes none either.
    if (asMade() && dest->asMade())
        return;
    dest->made();
    const clsFilterData &v = values();
    v.m_editColor->CopyTo(dest->m_editColor);
    v.m_dropShadow->CopyTo(dest->m_dropShadow);
    v.m_blur->CopyTo(dest->m_blur);
    v.m_glow->CopyTo(dest->m_glow);
    v.m_bevel->CopyTo(dest->m_bevel);
    v.m_convolution->CopyTo(dest->m_convolution);
    v.m_colorMatrix->CopyTo(dest->m_colorMatrix);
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
    r.made();
    resetParameters(r, r.m_editColor);
    resetParameters(r, r.m_dropShadow);
    resetParameters(r, r.m_blur);
    resetParameters(r, r.m_glow);
    resetParameters(r, r.m_bevel);
    resetParameters(r, r.m_convolution);
    resetParameters(r, r.m_colorMatrix);
    const clsFilterData &v = values();
    const clsFilterData *ov = other ? &other->values() : nullptr;
    r.m_blEditColor = m_blEditColor;
    if (m_blEditColor)
        v.m_editColor->CopyTo(r.m_editColor);
    const bool o = other != nullptr;
    authorShaped(m_blDropShadow, *v.m_dropShadow, o ? ov->m_dropShadow.get() : nullptr,
                 o && other->m_blDropShadow, r.m_blDropShadow, r.m_dropShadow);
    authorShaped(m_blBlur, *v.m_blur, o ? ov->m_blur.get() : nullptr, o && other->m_blBlur, r.m_blBlur, r.m_blur);
    authorShaped(m_blGlow, *v.m_glow, o ? ov->m_glow.get() : nullptr, o && other->m_blGlow, r.m_blGlow, r.m_glow);
    authorShaped(m_blBevel, *v.m_bevel, o ? ov->m_bevel.get() : nullptr, o && other->m_blBevel, r.m_blBevel,
                 r.m_bevel);
    authorDefault(m_blConvolution, *v.m_convolution, o && other->m_blConvolution, r.m_blConvolution,
                  r.m_convolution);
    authorDefault(m_blColorMatrix, *v.m_colorMatrix, o && other->m_blColorMatrix, r.m_blColorMatrix,
                  r.m_colorMatrix);
}

std::shared_ptr<clsFilterData> clsFilterData::MorphingFilters(const clsFilterData &other, double w1, double w2) const
{
    auto r = std::make_shared<clsFilterData>();
    // A set of no filter on holds new parameters only.
    if (!(m_blDropShadow || m_blBlur || m_blGlow || m_blBevel || m_blConvolution || m_blColorMatrix))
        return r;
    r->made();
    const clsFilterData &v = values(), &o = other.values();
    if (m_blDropShadow) {
        r->m_blDropShadow = true;
        r->m_dropShadow = o.m_dropShadow->Morphing(*v.m_dropShadow, w1, w2);
    }
    if (m_blBlur) {
        r->m_blBlur = true;
        r->m_blur = o.m_blur->Morphing(*v.m_blur, w1, w2);
    }
    if (m_blGlow) {
        r->m_blGlow = true;
        r->m_glow = o.m_glow->Morphing(*v.m_glow, w1, w2);
    }
    if (m_blBevel) {
        r->m_blBevel = true;
        r->m_bevel = o.m_bevel->Morphing(*v.m_bevel, w1, w2);
    }
    if (m_blConvolution) {
        r->m_blConvolution = true;
        r->m_convolution = o.m_convolution->Morphing(*v.m_convolution, w1, w2);
    }
    if (m_blColorMatrix) {
        r->m_blColorMatrix = true;
        r->m_colorMatrix = o.m_colorMatrix->Morphing(*v.m_colorMatrix, w1, w2);
    }
    return r;
}

namespace {

// The set a save wrote last on this thread, with the cells it made: spans
// mostly carry the same filters (all off, at their defaults) one after
// another, and each of them then copies the cells.
struct SavedFilters {
    clsFilterData::FilterFlags on{};
    ParameterBlock values;
    CsvRecordMemo cells;

    bool holds(const clsFilterData::FilterFlags &flags, const clsFilterData &set) const
    {
        return cells.holds() && flags == on && *set.fltEditColor() == values.editColor
               && *set.fltDropShadow() == values.dropShadow && *set.fltBlur() == values.blur
               && *set.fltGlow() == values.glow && *set.fltBevel() == values.bevel
               && *set.fltConvolution() == values.convolution && *set.fltColorMatrix() == values.colorMatrix;
    }
    void take(const clsFilterData::FilterFlags &flags, const clsFilterData &set)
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
    // A set not made yet has a new set's values (made, so the comparing makes nothing).
    const clsFilterData &v = values();
    const FilterFlags on = flags();
    if (saved.holds(on, v) && saved.cells.copy(csv))
        return;
    saved.cells.begin(csv);
    writeCells(csv, v);
    saved.cells.keep(csv);
    if (saved.cells.holds())
        saved.take(on, v);
}

void clsFilterData::writeCells(clsCSV &csv, const clsFilterData &v) const
{
    csv.putBoolean(m_blEditColor);
    v.m_editColor->Save(csv);
    csv.putBoolean(m_blDropShadow);
    v.m_dropShadow->Save(csv);
    csv.putBoolean(m_blBlur);
    v.m_blur->Save(csv);
    csv.putBoolean(m_blGlow);
    v.m_glow->Save(csv);
    csv.putBoolean(m_blBevel);
    v.m_bevel->Save(csv);
    csv.putBoolean(m_blConvolution);
    v.m_convolution->Save(csv);
    csv.putBoolean(m_blColorMatrix);
    v.m_colorMatrix->Save(csv);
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
    // The bytes read as new parameters (as a round trip keeps them): a set
    // whose parameters are not made yet needs none then.
    bool readAsMade = false;
};

} // namespace

void clsFilterData::Load(clsCSV &csv)
{
    ModelRevision::Step();
    static const MadeRecord newRecord = [] {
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
        clsFilterData flagsOnly;
        flagsOnly.takeFlags(m.read);
        m.readAsMade = !flagsOnly.CkUpDate(m.read);
        return m;
    }();
    if (csv.SeparateCode() == newRecord.separator && csv.QuoteCode() == newRecord.quote
        && csv.TakeCellsOfBytes(newRecord.bytes, newRecord.cells)) {
        if (newRecord.readAsMade && asMade())
            takeFlags(newRecord.read);
        else
            assignValues(newRecord.read);
        return;
    }
    loadCells(csv);
}

clsFilterData::FilterFlags clsFilterData::flags() const
{
    return {m_blEditColor, m_blDropShadow, m_blBlur, m_blGlow, m_blBevel, m_blConvolution, m_blColorMatrix};
}

void clsFilterData::takeFlags(const clsFilterData &from)
{
    ModelRevision::Step();
    m_blEditColor = from.m_blEditColor;
    m_blDropShadow = from.m_blDropShadow;
    m_blBlur = from.m_blBlur;
    m_blGlow = from.m_blGlow;
    m_blBevel = from.m_blBevel;
    m_blConvolution = from.m_blConvolution;
    m_blColorMatrix = from.m_blColorMatrix;
}

void clsFilterData::assignValues(const clsFilterData &from)
{
    ModelRevision::Step();
    made();
    takeFlags(from);
    const clsFilterData &v = from.values();
    *m_editColor = *v.m_editColor;
    *m_dropShadow = *v.m_dropShadow;
    *m_blur = *v.m_blur;
    *m_glow = *v.m_glow;
    *m_bevel = *v.m_bevel;
    *m_convolution = *v.m_convolution;
    *m_colorMatrix = *v.m_colorMatrix;
}

void clsFilterData::loadCells(clsCSV &csv)
{
    ModelRevision::Step();
    made();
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
