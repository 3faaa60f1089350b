#pragma once
// Where a gradient or bitmap fill sits: its centre, angle, scales and skews,
// or an explicit matrix that, once set, is used instead.
#include "swf/mdlSWFTag.h"

#include <array>

namespace vantor {

struct SWFFillMatrix {
    int32_t GradCenterX = 0, GradCenterY = 0; // twips
    float GradAngle = 0;                      // degrees
    float GradScaleX = 0, GradScaleY = 0;     // 1.0 = the 32768-twip gradient square
    float skewX2 = 0, skewY2 = 0;
    std::array<int32_t, 6> Matrix2{};         // scale x, y, rotate-skew 0, 1, translate x, y
    bool blMatrix2 = false;

    void setGradRatio(float v) { GradScaleX = GradScaleY = v; }
    void SetMatrix2(const std::array<int32_t, 6> &m)
    {
        Matrix2 = m;
        blMatrix2 = true;
    }
    const std::array<int32_t, 6> &GetMatrix2() const { return Matrix2; }

    // The explicit matrix, or one built from the parts about the origin,
    // and the parts of it to write.
    SWFMatrix FillMatrixRecord(bool withSkew, SWFMatrixParts &parts) const;
};

} // namespace vantor
