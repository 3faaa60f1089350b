#pragma once
// The one rounding rule of the program: to the nearest integer, halves to
// even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as the runtime's integer conversions
// round. Inline: every matrix, colour and filter field a movie writes passes
// through it.
#include <cmath>
#include <cstdint>

namespace vantor {
namespace vb {

// The nearest integer as a double; NaN and the infinities come back as they
// are. A negative value that rounds to zero gives a plain 0 (only a zero
// keeps its sign), so that it never prints as "-0".
inline double RoundHalfEven(double value)
{
    // nearbyint rounds in the default mode: to nearest, halves to even.
    const double r = std::nearbyint(value);
    return r == 0.0 && value != 0.0 ? 0.0 : r;
}

} // namespace vb

// The same, held in 32 bits: beyond the range the nearest end of it, NaN 0.
inline int32_t RoundHalfEvenInt32(double value)
{
    const double r = vb::RoundHalfEven(value);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    if (std::isnan(r))
        return 0;
    return static_cast<int32_t>(r);
}

} // namespace vantor
