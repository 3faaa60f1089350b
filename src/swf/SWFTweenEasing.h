#pragma once
// The eased ratios of a tween at progress t: the position ratio, which moves
// the object along its path, and the parameter ratio, which blends every
// other property. Built-in easing is a sine term of strength -255 to 255;
// the lowest 32-bit value takes the element's own easing curves instead.
#include "swf/clsSWFAdmin.h"

#include <cstdint>
#include <vector>

namespace vantor {

class clsLayerObjElement;

class SWFTweenEasing {
public:
    static constexpr int32_t CustomEdging = INT32_MIN;

    // The curves are built (through the movie compiler's SmoothToCurves)
    // from the element's tables; a table of one point gives no curve.
    SWFTweenEasing(int32_t edging, const clsLayerObjElement *element);

    // Both ratios (0 to 65535) at t; the curves' searches resume where the
    // last call left them, so t should not fall between calls.
    void Ratios(float t, int32_t &position, int32_t &parameter);

private:
    static bool makeCurve(const clsLayerObjElement &element, bool parameterTable,
                          std::vector<SWFEaseSegment> &curve);

    bool m_custom = false;
    float m_k = 0;
    int m_mode = 0; // the element's EdgingAllMode
    std::vector<SWFEaseSegment> m_a, m_b;
    int m_indexA = 1, m_indexB = 1;
};

} // namespace vantor
