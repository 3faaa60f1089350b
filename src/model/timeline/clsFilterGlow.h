#pragma once
// The glow filter of a placed object's filter set.
#include "model/timeline/FilterValues.h"

#include <QString>
#include <memory>

namespace vantor {

class clsCSV;

class clsFilterGlow {
public:
    int GlowColor() const { return m_color.rgb(); }
    void setGlowColor(int rgb) { m_color.setRgb(rgb); }
    QString GlowColorText() const { return m_color.text(); }
    int GlowColorA() const { return m_color.alpha(); }
    void setGlowColorA(int v) { m_color.setAlpha(v); }
    float BlurX() const { return m_blurX; }
    void setBlurX(float v);
    float BlurY() const { return m_blurY; }
    void setBlurY(float v);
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

private:
    filtervalues::FilterColor m_color{255, 255, 0, 100};
    float m_blurX = 10;
    float m_blurY = 10;
    float m_strength = 1;
    bool m_inner = false;
    bool m_knockout = false;
    bool m_compositeSource = true;
    int m_passes = 2;
};

} // namespace vantor
