#pragma once
// The convolution filter: a kernel of up to 5 x 5 singles (the first
// MatrixX x MatrixY values of a fixed block of 25, row by row), its divisor and
// bias, the colour outside the image and the clamp and preserve-alpha flags.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/FilterValues.h"

#include <QString>
#include <array>
#include <memory>
#include <span>

namespace vantor {

class clsCSV;

class clsFilterConvolution {
public:
    static constexpr int kSize = 25;
    static constexpr int kMaxSide = 5;

    clsFilterConvolution();

    // Index 0 to 24; an index outside reads 0 and writes nothing.
    float MatrixTbl(int index) const;
    void setMatrixTbl(int index, float v);
    // The 25 values, contiguous; MatrixX x MatrixY never exceeds them.
    const float *MatrixTblPtr() const { return m_values.data(); }
    // Copies the first 25 values given (fewer leave the rest as they are).
    void SetMatrixTbl(std::span<const float> values);

    int DefaultColor() const { return m_color.rgb(); }
    void setDefaultColor(int rgb) { ModelRevision::Step(); m_color.setRgb(rgb); }
    QString DefaultColorText() const { return m_color.text(); }
    int DefaultColorA() const { return m_color.alpha(); }
    void setDefaultColorA(int v) { ModelRevision::Step(); m_color.setAlpha(v); }
    // Kernel width and height, kept to 1..5 so that the kernel fits the block.
    int MatrixX() const { return m_matrixX; }
    void setMatrixX(int v);
    int MatrixY() const { return m_matrixY; }
    void setMatrixY(int v);
    float Divisor() const { return m_divisor; }
    void setDivisor(float v) { ModelRevision::Step(); m_divisor = v; }
    float Bias() const { return m_bias; }
    void setBias(float v) { ModelRevision::Step(); m_bias = v; }
    bool blClamp() const { return m_clamp; }
    void setBlClamp(bool v) { ModelRevision::Step(); m_clamp = v; }
    bool blPreserveAlpha() const { return m_preserveAlpha; }
    void setBlPreserveAlpha(bool v) { ModelRevision::Step(); m_preserveAlpha = v; }

    // Proposes a divisor and a bias from the sum of all 25 values.
    void GetAutoCalculation(float &divisor, float &bias) const;

    bool CkMorphing(const clsFilterConvolution &other) const;
    std::shared_ptr<clsFilterConvolution> Morphing(const clsFilterConvolution &other, double w1, double w2) const;
    bool CkUpDate(const clsFilterConvolution &other) const;
    std::shared_ptr<clsFilterConvolution> Copy() const;
    void CopyTo(std::shared_ptr<clsFilterConvolution> &dest) const;
    std::shared_ptr<clsFilterConvolution> AuthoringCopy() const;
    // dest becomes a new default filter (the pass-through kernel), whatever it held.
    void AuthoringCopyTo(std::shared_ptr<clsFilterConvolution> &dest) const;

    // The project-file record at the cursor of the table; it never ends the row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;
    // Every value the same (a save copies the cells of the values it wrote last).
    bool operator==(const clsFilterConvolution &) const = default;

private:
    std::array<float, kSize> m_values{};
    filtervalues::FilterColor m_color{0, 0, 0, 0};
    int m_matrixX = kMaxSide;
    int m_matrixY = kMaxSide;
    float m_divisor = 1;
    float m_bias = 0;
    bool m_clamp = false;
    bool m_preserveAlpha = false;
};

} // namespace vantor
