#pragma once
// The bevel filter of a placed object's filter set.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/FilterShape.h"
#include "model/timeline/FilterValues.h"

#include <QString>
#include <memory>

namespace vantor {

class clsCSV;

class clsFilterBevel : public AngledFilterShape {
public:
    clsFilterBevel() : AngledFilterShape(2, true) {}

    int ShadowColor() const { return m_shadow.rgb(); }
    void setShadowColor(int rgb) { ModelRevision::Step(); m_shadow.setRgb(rgb); }
    QString ShadowColorText() const { return m_shadow.text(); }
    int ShadowColorA() const { return m_shadow.alpha(); }
    void setShadowColorA(int v) { ModelRevision::Step(); m_shadow.setAlpha(v); }
    int HighlightColor() const { return m_highlight.rgb(); }
    void setHighlightColor(int rgb) { ModelRevision::Step(); m_highlight.setRgb(rgb); }
    QString HighlightColorText() const { return m_highlight.text(); }
    int HighlightColorA() const { return m_highlight.alpha(); }
    void setHighlightColorA(int v) { ModelRevision::Step(); m_highlight.setAlpha(v); }
    bool blOnTop() const { return m_onTop; }
    void setBlOnTop(bool v) { ModelRevision::Step(); m_onTop = v; }

    bool CkMorphing(const clsFilterBevel &other) const;
    std::shared_ptr<clsFilterBevel> Morphing(const clsFilterBevel &other, double w1, double w2) const;
    bool CkUpDate(const clsFilterBevel &other) const;
    std::shared_ptr<clsFilterBevel> Copy() const;
    void CopyTo(std::shared_ptr<clsFilterBevel> &dest) const;
    std::shared_ptr<clsFilterBevel> AuthoringCopy() const;
    // The invisible bevel (both alphas, distance, strength 0) shaped like src;
    // this instance takes no part.
    void AuthoringCopyTo(std::shared_ptr<clsFilterBevel> &dest, const clsFilterBevel *src = nullptr) const;

    // The project-file record at the cursor of the table; it never ends the row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;
    // Every value the same (a save copies the cells of the values it wrote last).
    bool operator==(const clsFilterBevel &) const = default;

private:
    filtervalues::FilterColor m_shadow{0, 0, 0, 100};
    filtervalues::FilterColor m_highlight{255, 255, 255, 100};
    bool m_onTop = false;
};

} // namespace vantor
