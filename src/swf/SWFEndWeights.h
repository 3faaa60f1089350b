#pragma once
// The in-between of two ends of a tween: a by the start's weight and b by
// the end's, for parameter ratio q (0 to 65535). Between the ends (weights
// of 0 to 1), ends that are the same give that value itself, as the sum
// rounds to it: a tween mostly changes a few properties, and each blend
// costs a rounding.
#include "foundation/RoundHalfEven.h"
#include "swf/format/SWFRecordTypes.h"
#include "swf/format/SWFRecordWriter.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

    // The eight terms of a colour transform blended, each kept to the 15
    // bits its field holds. Every step of a tween that changes colour
    // blends them: two at a time, as the same multiplications, sum and
    // rounding the blend of one term takes.
    SWFColorTransform mixColour15(const SWFColorTransform &a, const SWFColorTransform &b) const
    {
        static_assert(sizeof(SWFColorTransform) == kColourTerms * sizeof(int32_t));
        int32_t from[kColourTerms], to[kColourTerms], mixed[kColourTerms];
        std::memcpy(from, &a, sizeof from);
        std::memcpy(to, &b, sizeof to);
        if (!mixTerms15(from, to, mixed))
            for (int i = 0; i < kColourTerms; ++i)
                mixed[i] = swfrecord::writer::clamp15(mix(from[i], to[i]));
        SWFColorTransform out;
        std::memcpy(&out, mixed, sizeof mixed);
        return out;
    }

    template <class T>
    T blend(T a, T b) const
    {
        return between && same(a, b) ? a : mix(a, b);
    }

private:
    static constexpr int kColourTerms = 8;

    // The terms blended and kept to 15 bits where every blend falls within
    // the range the processor's conversion rounds directly; false (and
    // nothing written) otherwise.
    bool mixTerms15(const int32_t (&from)[kColourTerms], const int32_t (&to)[kColourTerms],
                    int32_t (&mixed)[kColourTerms]) const
    {
#if defined(__SSE2__)
        const __m128d ws = _mm_set1_pd(wS), we = _mm_set1_pd(wE), limit = _mm_set1_pd(kRoundInt32Direct);
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
        __m128i rounded[kColourTerms / 2];
        int inRange = 3;
        for (int i = 0; i < kColourTerms; i += 2) {
            const __m128d f = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(from + i)));
            const __m128d t = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(to + i)));
            const __m128d v = _mm_add_pd(_mm_mul_pd(f, ws), _mm_mul_pd(t, we));
            inRange &= _mm_movemask_pd(_mm_cmplt_pd(_mm_and_pd(v, magnitude), limit));
            rounded[i / 2] = _mm_cvtpd_epi32(v);
        }
        if (inRange != 3)
            return false;
        // Saturated to 16 bits, then kept to the 15-bit field's ends.
        const __m128i low = _mm_unpacklo_epi64(rounded[0], rounded[1]), high = _mm_unpacklo_epi64(rounded[2], rounded[3]);
        __m128i terms = _mm_packs_epi32(low, high);
        terms = _mm_min_epi16(_mm_max_epi16(terms, _mm_set1_epi16(int16_t(SB15Min))), _mm_set1_epi16(int16_t(SB15Max)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(mixed), _mm_srai_epi32(_mm_unpacklo_epi16(terms, terms), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(mixed + 4), _mm_srai_epi32(_mm_unpackhi_epi16(terms, terms), 16));
        return true;
#else
        (void)from;
        (void)to;
        (void)mixed;
        return false;
#endif
    }
};

} // namespace vantor
