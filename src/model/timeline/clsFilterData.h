#pragma once
// The filter set of a placed object: seven filters in a fixed order (colour
// adjustment, drop shadow, blur, glow, bevel, convolution, colour matrix), each
// an on/off flag and a parameter object that keeps its values while off.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/clsFilterBevel.h"
#include "model/timeline/clsFilterBlur.h"
#include "model/timeline/clsFilterColorMatrix.h"
#include "model/timeline/clsFilterConvolution.h"
#include "model/timeline/clsFilterDropShadow.h"
#include "model/timeline/clsFilterEditColor.h"
#include "model/timeline/clsFilterGlow.h"

#include <array>
#include <memory>

namespace vantor {

class clsCSV;

class clsFilterData {
public:
    clsFilterData();

    bool blEditColor() const { return m_blEditColor; }
    void setBlEditColor(bool v) { ModelRevision::Step(); m_blEditColor = v; }
    const std::shared_ptr<clsFilterEditColor> &fltEditColor() const { return madeParameter(m_editColor); }
    void setFltEditColor(std::shared_ptr<clsFilterEditColor> v) { ModelRevision::Step(); setParameter(m_editColor, std::move(v)); }
    bool blDropShadow() const { return m_blDropShadow; }
    void setBlDropShadow(bool v) { ModelRevision::Step(); m_blDropShadow = v; }
    const std::shared_ptr<clsFilterDropShadow> &fltDropShadow() const { return madeParameter(m_dropShadow); }
    void setFltDropShadow(std::shared_ptr<clsFilterDropShadow> v) { ModelRevision::Step(); setParameter(m_dropShadow, std::move(v)); }
    bool blBlur() const { return m_blBlur; }
    void setBlBlur(bool v) { ModelRevision::Step(); m_blBlur = v; }
    const std::shared_ptr<clsFilterBlur> &fltBlur() const { return madeParameter(m_blur); }
    void setFltBlur(std::shared_ptr<clsFilterBlur> v) { ModelRevision::Step(); setParameter(m_blur, std::move(v)); }
    bool blGlow() const { return m_blGlow; }
    void setBlGlow(bool v) { ModelRevision::Step(); m_blGlow = v; }
    const std::shared_ptr<clsFilterGlow> &fltGlow() const { return madeParameter(m_glow); }
    void setFltGlow(std::shared_ptr<clsFilterGlow> v) { ModelRevision::Step(); setParameter(m_glow, std::move(v)); }
    bool blBevel() const { return m_blBevel; }
    void setBlBevel(bool v) { ModelRevision::Step(); m_blBevel = v; }
    const std::shared_ptr<clsFilterBevel> &fltBevel() const { return madeParameter(m_bevel); }
    void setFltBevel(std::shared_ptr<clsFilterBevel> v) { ModelRevision::Step(); setParameter(m_bevel, std::move(v)); }
    bool blConvolution() const { return m_blConvolution; }
    void setBlConvolution(bool v) { ModelRevision::Step(); m_blConvolution = v; }
    const std::shared_ptr<clsFilterConvolution> &fltConvolution() const { return madeParameter(m_convolution); }
    void setFltConvolution(std::shared_ptr<clsFilterConvolution> v) { ModelRevision::Step(); setParameter(m_convolution, std::move(v)); }
    bool blColorMatrix() const { return m_blColorMatrix; }
    void setBlColorMatrix(bool v) { ModelRevision::Step(); m_blColorMatrix = v; }
    const std::shared_ptr<clsFilterColorMatrix> &fltColorMatrix() const { return madeParameter(m_colorMatrix); }
    void setFltColorMatrix(std::shared_ptr<clsFilterColorMatrix> v) { ModelRevision::Step(); setParameter(m_colorMatrix, std::move(v)); }

    // How many of the seven parameter pointers share ownership with p.
    template <typename T>
    long ownHoldersOf(const std::shared_ptr<T> &p) const
    {
        made();
        const auto same = [&p](const auto &member) { return !member.owner_before(p) && !p.owner_before(member); };
        return long(same(m_editColor)) + same(m_dropShadow) + same(m_blur) + same(m_glow) + same(m_bevel)
            + same(m_convolution) + same(m_colorMatrix);
    }

    // True when anything differs, in a filter that is off too.
    bool CkUpDate(const clsFilterData &other) const;
    std::shared_ptr<clsFilterData> Copy() const;
    // dest keeps its parameter objects; only their values change.
    void CopyTo(std::shared_ptr<clsFilterData> &dest) const;
    // This set as written for one end of a tween whose other end carries other:
    // a filter on at either end is on here, in a neutral form built from the
    // other end where it is off here. The flag has no effect.
    std::shared_ptr<clsFilterData> AuthoringCopy(const clsFilterData *other = nullptr, bool flag = false) const;
    // The same into r, whose parameter objects are set back to their defaults
    // first (made anew where another holds them too): a writer that builds
    // many sets one after another reuses one.
    void AuthoringCopyInto(clsFilterData &r, const clsFilterData *other) const;
    // The set of an in-between frame: other x w1 + this x w2 for every filter
    // on in this set (the colour adjustment is blended by the writer itself).
    std::shared_ptr<clsFilterData> MorphingFilters(const clsFilterData &other, double w1, double w2) const;

    // The project-file record at the cursor of the table; it never ends the row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

    // The seven on/off flags, in the record's order.
    using FilterFlags = std::array<bool, 7>;
    FilterFlags flags() const;

private:
    // The record's cells one by one, of the parameter values v (values()).
    void writeCells(clsCSV &csv, const clsFilterData &v) const;
    // A set's parameter objects are made when first asked for: until then
    // (a new set, or one read from the record of a new one, as most placed
    // spans' are) they hold the values of new ones without taking memory.
    bool asMade() const
    {
        return !m_editColor && !m_dropShadow && !m_blur && !m_glow && !m_bevel && !m_convolution && !m_colorMatrix;
    }
    void made() const
    {
        if (!m_editColor || !m_dropShadow || !m_blur || !m_glow || !m_bevel || !m_convolution || !m_colorMatrix)
            makeParameters();
    }
    void makeParameters() const;
    template <typename T>
    const std::shared_ptr<T> &madeParameter(const std::shared_ptr<T> &member) const
    {
        made();
        return member;
    }
    template <typename T>
    void setParameter(std::shared_ptr<T> &member, std::shared_ptr<T> v)
    {
        made();
        member = std::move(v);
    }
    // The parameter values: this set's, or a new set's while none are made.
    const clsFilterData &values() const;
    // The record read cell by cell.
    void loadCells(clsCSV &csv);
    // The values of another set, each parameter object kept.
    void assignValues(const clsFilterData &from);
    // Its seven on/off flags alone.
    void takeFlags(const clsFilterData &from);

    bool m_blEditColor = false;
    mutable std::shared_ptr<clsFilterEditColor> m_editColor;
    bool m_blDropShadow = false;
    mutable std::shared_ptr<clsFilterDropShadow> m_dropShadow;
    bool m_blBlur = false;
    mutable std::shared_ptr<clsFilterBlur> m_blur;
    bool m_blGlow = false;
    mutable std::shared_ptr<clsFilterGlow> m_glow;
    bool m_blBevel = false;
    mutable std::shared_ptr<clsFilterBevel> m_bevel;
    bool m_blConvolution = false;
    mutable std::shared_ptr<clsFilterConvolution> m_convolution;
    bool m_blColorMatrix = false;
    mutable std::shared_ptr<clsFilterColorMatrix> m_colorMatrix;
};

} // namespace vantor
