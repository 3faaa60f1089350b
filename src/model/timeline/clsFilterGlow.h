#pragma once
// The glow filter of a placed object's filter set.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/FilterShape.h"
#include "model/timeline/FilterValues.h"

#include <QString>
#include <memory>

namespace vantor {

class clsCSV;

class clsFilterGlow : public FilterShape {
public:
    clsFilterGlow() : FilterShape(10, false) {}

    int GlowColor() const { return m_color.rgb(); }
    void setGlowColor(int rgb) { ModelRevision::Step(); m_color.setRgb(rgb); }
    QString GlowColorText() const { return m_color.text(); }
    int GlowColorA() const { return m_color.alpha(); }
    void setGlowColorA(int v) { ModelRevision::Step(); m_color.setAlpha(v); }

    bool CkMorphing(const clsFilterGlow &other) const;
    std::shared_ptr<clsFilterGlow> Morphing(const clsFilterGlow &other, double w1, double w2) const;
    bool CkUpDate(const clsFilterGlow &other) const;
    std::shared_ptr<clsFilterGlow> Copy() const;
    void CopyTo(std::shared_ptr<clsFilterGlow> &dest) const;
    std::shared_ptr<clsFilterGlow> AuthoringCopy() const;
    // The invisible glow (alpha and strength 0) shaped like src; this instance takes no part.
    void AuthoringCopyTo(std::shared_ptr<clsFilterGlow> &dest, const clsFilterGlow *src = nullptr) const;

    // The project-file record at the cursor of the table; it never ends the row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;
    // Every value the same (a save copies the cells of the values it wrote last).
    bool operator==(const clsFilterGlow &) const = default;

private:
    filtervalues::FilterColor m_color{255, 255, 0, 100};
};

} // namespace vantor
