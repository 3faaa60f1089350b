#pragma once
// The one rounding rule of the program: to the nearest integer, halves to
// even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as the runtime's integer conversions
// round. Inline: every matrix, colour and filter field a movie writes passes
// through it.
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantor {

// The rule itself: nearbyint rounds in the default mode, to nearest with
// halves to even. A zero result keeps the value's sign (-0.3 gives -0).
inline double NearestHalfEven(double value)
{
    return std::nearbyint(value);
}

namespace vb {

// The nearest integer as a double; NaN and the infinities come back as they
// are. A negative value that rounds to zero gives a plain 0 (only a zero
// keeps its sign), so that it never prints as "-0".
inline double RoundHalfEven(double value)
{
    const double r = NearestHalfEven(value);
    return r == 0.0 && value != 0.0 ? 0.0 : r;
}

} // namespace vb

// Below this magnitude a value rounds to an integer 32 bits hold.
constexpr double kRoundInt32Direct = 2147483647.0;

// The nearest integer held in 32 bits: beyond the range the nearest end of
// it, NaN 0. (An integer has no signed zero, so it rounds by the rule alone.)
inline int32_t RoundHalfEvenInt32(double value)
{
#if defined(__SSE2__)
    // Inside the range, the processor's conversion rounds in the same
    // mode nearbyint follows (to nearest, halves to even) in one instruction,
    // with no call and no range checks. NaN and the ends take the rule below.
    if (std::fabs(value) < kRoundInt32Direct)
        return _mm_cvtsd_si32(_mm_set_sd(value));
#endif
    const double r = NearestHalfEven(value);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    if (std::isnan(r))
        return 0;
    return static_cast<int32_t>(r);
}

} // namespace vantor
