#pragma once
// The bevel filter of a placed object's filter set.
#include "model/timeline/FilterValues.h"

#include <QString>
#include <memory>

namespace vantor {

class clsCSV;

class clsFilterBevel {
public:
    int ShadowColor() const { return m_shadow.rgb(); }
    void setShadowColor(int rgb) { m_shadow.setRgb(rgb); }
    QString ShadowColorText() const { return m_shadow.text(); }
    int ShadowColorA() const { return m_shadow.alpha(); }
    void setShadowColorA(int v) { m_shadow.setAlpha(v); }
    int HighlightColor() const { return m_highlight.rgb(); }
    void setHighlightColor(int rgb) { m_highlight.setRgb(rgb); }
    QString HighlightColorText() const { return m_highlight.text(); }
    int HighlightColorA() const { return m_highlight.alpha(); }
    void setHighlightColorA(int v) { m_highlight.setAlpha(v); }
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
    bool blOnTop() const { return m_onTop; }
    void setBlOnTop(bool v) { m_onTop = v; }
    int Passes() const { return m_passes; }
    void setPasses(int v) { m_passes = v; }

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

private:
    filtervalues::FilterColor m_shadow{0, 0, 0, 100};
    filtervalues::FilterColor m_highlight{255, 255, 255, 100};
    float m_blurX = 2;
    float m_blurY = 2;
    float m_angle = 45;
    float m_distance = 5;
    float m_strength = 1;
    bool m_inner = true;
    bool m_knockout = false;
    bool m_compositeSource = true;
    bool m_onTop = false;
    int m_passes = 2;
};

} // namespace vantor
