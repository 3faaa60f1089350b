#pragma once
// The drop shadow filter of a placed object's filter set.
#include "model/timeline/FilterValues.h"

#include <QString>
#include <memory>

namespace vantor {

class clsCSV;

class clsFilterDropShadow {
public:
    int DropShadowColor() const { return m_color.rgb(); }
    void setDropShadowColor(int rgb) { m_color.setRgb(rgb); }
    QString DropShadowColorText() const { return m_color.text(); }
    int DropShadowColorA() const { return m_color.alpha(); }
    void setDropShadowColorA(int v) { m_color.setAlpha(v); }
    float BlurX() const { return m_blurX; }
    void setBlurX(float v);
    float BlurY() const { return m_blurY; }
    void setBlurY(float v);
    float Angle() const { return m_angle; }
    void setAngle(float v);
    float Distance() const { return m_distance; }
    void setDistance(float v);
    float Strength() const { return m_strength; }
    void setStrength(float v);
    bool blInner() const { return m_inner; }
    void setBlInner(bool v) { m_inner = v; }
    bool blKnockout() const { return m_knockout; }
    void setBlKnockout(bool v) { m_knockout = v; }
    bool blCompositeSource() const { return m_compositeSource; }
    void setBlCompositeSource(bool v) { m_compositeSource = v; }
    int Passes() const { return m_passes; }
    void setPasses(int v) { m_passes = v; }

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

private:
    filtervalues::FilterColor m_color{0, 0, 0, 100};
    float m_blurX = 2;
    float m_blurY = 2;
    float m_angle = 45;
    float m_distance = 5;
    float m_strength = 1;
    bool m_inner = false;
    bool m_knockout = false;
    bool m_compositeSource = true;
    int m_passes = 2;
};

} // namespace vantor
