#pragma once
// The drop shadow filter of a placed object's filter set.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/FilterShape.h"
#include "model/timeline/FilterValues.h"

#include <QString>
#include <memory>

namespace vantor {

class clsCSV;

class clsFilterDropShadow : public AngledFilterShape {
public:
    clsFilterDropShadow() : AngledFilterShape(2, false) {}

    int DropShadowColor() const { return m_color.rgb(); }
    void setDropShadowColor(int rgb) { ModelRevision::Step(); m_color.setRgb(rgb); }
    QString DropShadowColorText() const { return m_color.text(); }
    int DropShadowColorA() const { return m_color.alpha(); }
    void setDropShadowColorA(int v) { ModelRevision::Step(); m_color.setAlpha(v); }

    bool CkMorphing(const clsFilterDropShadow &other) const;
    std::shared_ptr<clsFilterDropShadow> Morphing(const clsFilterDropShadow &other, double w1, double w2) const;
    bool CkUpDate(const clsFilterDropShadow &other) const;
    std::shared_ptr<clsFilterDropShadow> Copy() const;
    void CopyTo(std::shared_ptr<clsFilterDropShadow> &dest) const;
    std::shared_ptr<clsFilterDropShadow> AuthoringCopy() const;
    // The invisible shadow under the object (alpha, distance, strength 0) shaped
    // like src; this instance takes no part.
    void AuthoringCopyTo(std::shared_ptr<clsFilterDropShadow> &dest,
                         const clsFilterDropShadow *src = nullptr) const;

    // The project-file record at the cursor of the table; it never ends the row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;
    // Every value the same (a save copies the cells of the values it wrote last).
    bool operator==(const clsFilterDropShadow &) const = default;

private:
    filtervalues::FilterColor m_color{0, 0, 0, 100};
};

} // namespace vantor
