#pragma once
// The in-between of two ends of a tween: a by the start's weight and b by
// the end's, for parameter ratio q (0 to 65535). Between the ends (weights
// of 0 to 1), ends that are the same give that value itself, as the sum
// rounds to it: a tween mostly changes a few properties, and each blend
// costs a rounding.
#include "foundation/RoundHalfEven.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace vantor {

struct SWFEndWeights {
    explicit SWFEndWeights(int32_t q)
        : wS(double(65535 - q) / 65535.0), wE(double(q) / 65535.0), between(wS >= 0 && wE >= 0)
    {
    }
    double wS, wE;
    bool between;

    // Ends whose blend between them is the value itself (a NaN or an
    // infinity is blended all the same).
    static bool same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) && std::isfinite(a); }
    static bool same(int32_t a, int32_t b) { return a == b; }

    // The blend itself, whatever the ends.
    float mix(float a, float b) const { return float(double(a) * wS + double(b) * wE); }
    int32_t mix(int32_t a, int32_t b) const { return RoundHalfEvenInt32(double(a) * wS + double(b) * wE); }

    template <class T>
    T blend(T a, T b) const
    {
        return between && same(a, b) ? a : mix(a, b);
    }
};

} // namespace vantor
