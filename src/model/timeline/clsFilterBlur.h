#pragma once
// The blur filter of a placed object's filter set.
#include "model/timeline/ModelRevision.h"

#include <memory>

namespace vantor {

class clsCSV;

class clsFilterBlur {
public:
    float BlurX() const { return m_blurX; }
    void setBlurX(float v);
    float BlurY() const { return m_blurY; }
    void setBlurY(float v);
    int Passes() const { return m_passes; }
    void setPasses(int v) { ModelRevision::Step(); m_passes = v; }

    bool CkMorphing(const clsFilterBlur &other) const;
    std::shared_ptr<clsFilterBlur> Morphing(const clsFilterBlur &other, double w1, double w2) const;
    bool CkUpDate(const clsFilterBlur &other) const { return CkMorphing(other); }
    std::shared_ptr<clsFilterBlur> Copy() const;
    void CopyTo(std::shared_ptr<clsFilterBlur> &dest) const;
    std::shared_ptr<clsFilterBlur> AuthoringCopy() const;
    // The neutral blur (0 by 0) with src's passes; this instance takes no part.
    void AuthoringCopyTo(std::shared_ptr<clsFilterBlur> &dest, const clsFilterBlur *src = nullptr) const;

    // The project-file record at the cursor of the table; it never ends the row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;
    // Every value the same (a save copies the cells of the values it wrote last).
    bool operator==(const clsFilterBlur &) const = default;

private:
    float m_blurX = 4;
    float m_blurY = 4;
    int m_passes = 2;
};

} // namespace vantor
