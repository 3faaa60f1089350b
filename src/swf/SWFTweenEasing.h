#pragma once
// The eased ratios of a tween at progress t: the position ratio, which moves
// the object along its path, and the parameter ratio, which blends every
// other property. Built-in easing is a sine term of strength -255 to 255;
// the lowest 32-bit value takes the element's own easing curves instead.
#include "foundation/RoundHalfEven.h"
#include "swf/clsSWFAdmin.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantor {

class clsLayerObjElement;

class SWFTweenEasing {
public:
    static constexpr int32_t CustomEdging = INT32_MIN;

    // The curves are built (through the movie compiler's SmoothToCurves)
    // from the element's tables; a table of one point gives no curve.
    SWFTweenEasing(int32_t edging, const clsLayerObjElement *element);

    // Whether the element's own curves ease the tween.
    bool custom() const { return m_custom; }
    // The built-in easing's strength (its sine term's factor).
    float strength() const { return m_k; }
    // Both ratios (0 to 65535) at t; the curves' searches resume where the
    // last call left them, so t should not fall between calls.
    void Ratios(float t, int32_t &position, int32_t &parameter);
    // The same at step i of a tween of count frames (t = i / count), as a
    // tween files its in-betweens: the sine terms of a count are worked out
    // once for every tween of that length.
    void RatiosAt(int i, int count, int32_t &position, int32_t &parameter);
    // The sine terms of a tween of count frames (entry i for step i) that
    // the built-in easing's ratios come from, shared by every tween of that
    // length; null for the element's curves and for no easing at all (a
    // sine term of 0).
    std::shared_ptr<const std::vector<double>> SineTerms(int count) const;
    // The built-in ratio of strength k at t from the sine term of t: both
    // ratios at step i of count, t = i / count, with the step's sine term.
    static int32_t BuiltInRatio(float k, float t, double sine)
    {
        return RoundHalfEvenInt32((double(k) * sine + double(t)) * 65535.0);
    }

private:
    static bool makeCurve(const clsLayerObjElement &element, bool parameterTable,
                          std::vector<SWFEaseSegment> &curve);

    bool m_custom = false;
    float m_k = 0;
    int m_mode = 0; // the element's EdgingAllMode
    std::vector<SWFEaseSegment> m_a, m_b;
    int m_indexA = 1, m_indexB = 1;
    // The sine terms of the tween length RatiosAt was last asked for.
    std::shared_ptr<const std::vector<double>> m_sineTerms;
    int m_sineTermsCount = -1;
};

} // namespace vantor
