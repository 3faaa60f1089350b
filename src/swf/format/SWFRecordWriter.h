#pragma once
// The writers of records SWFStyleRecords reads: RECT, MATRIX, CXFORM and
// CXFORMWITHALPHA, which the movie writer packs bit by bit, and the RGB and
// RGBA colours. One writer per record; the movie buffer (mdlSWFTag) writes
// every such record through them.
//
// Each writer packs its record from a byte boundary into room the caller
// has made (at least the record's ...BytesMax bytes), top bit first as the
// reader reads it, and returns the number of bits written; the unused low
// bits of a last, partly written byte are clear. Inline, as the packing
// was inside the buffer: every placement writes its matrix and colours.
#include "swf/format/SWFBitPacker.h"
#include "swf/format/SWFRecordTypes.h"

#include <cstdint>

namespace vantor {

// Largest magnitudes the variable-width fields can carry: a width kept in a
// 5-bit field (RECT, MATRIX, shape moves) holds at most 31 bits, one kept in
// a 4-bit field (colour transforms) at most 15. The writers keep every value
// to them.
constexpr int32_t SB31Max = 1073741823, SB31Min = -1073741824;
constexpr int32_t SB15Max = 16383, SB15Min = -16384;

// v brought into the signed range of a field of the given width.
inline int32_t ClampSigned(int64_t v, int32_t lo, int32_t hi)
{
    return v < lo ? lo : (v > hi ? hi : static_cast<int32_t>(v));
}

// Which parts of a MATRIX a record's writer writes: by default the scale
// and rotate-skew parts that do not hold the identity's values; given, the
// parts the caller says (one whose terms merely round to the identity's
// still written).
struct SWFMatrixParts {
    bool given = false;
    bool hasScale = false, hasRotate = false;

    static SWFMatrixParts Given(bool hasScale, bool hasRotate) { return {true, hasScale, hasRotate}; }
};

namespace swfrecord {

// The most bytes a record can take: a RECT of four 31-bit edges, a MATRIX
// of two parts of two 31-bit values and its translation, a colour
// transform of eight 15-bit terms.
constexpr int RectBytesMax = (5 + 4 * 31 + 7) / 8;
constexpr int MatrixBytesMax = (2 * (1 + 5 + 2 * 31) + 5 + 2 * 31 + 7) / 8;
constexpr int CxFormBytesMax = (2 + 4 + 8 * 15 + 7) / 8;
constexpr int RGBBytes = 3, RGBABytes = 4;

namespace writer {
constexpr int RectWidthBits = 5;
constexpr int CxFormWidthBits = 4;
constexpr int32_t UnitScale = 65536;     // 1.0 in 16.16
constexpr int32_t UnitMultiplier = 256;  // 1.0 in 8.8

inline int32_t clamp31(int32_t v)
{
    return ClampSigned(v, SB31Min, SB31Max);
}

inline int32_t clamp15(int32_t v)
{
    return ClampSigned(v, SB15Min, SB15Max);
}

inline SWFMatrix clamped(const SWFMatrix &m)
{
    return SWFMatrix{clamp31(m.ScaleX),      clamp31(m.ScaleY),     clamp31(m.RotateSkew0),
                     clamp31(m.RotateSkew1), clamp31(m.TranslateX), clamp31(m.TranslateY)};
}

// A MATRIX of values already within their fields.
inline int packMatrix(uint8_t *at, const SWFMatrix &m, bool hasScale, bool hasRotate)
{
    SWFBitPacker p(at);
    p.matrixPart(hasScale, m.ScaleX, m.ScaleY);
    p.matrixPart(hasRotate, m.RotateSkew0, m.RotateSkew1);
    p.widthPair(m.TranslateX, m.TranslateY);
    return p.finish();
}
} // namespace writer

inline int writeRect(uint8_t *at, const SWFRect &rect)
{
    using namespace writer;
    // A width of 32 does not fit the 5-bit width field: keep the edges to 31 bits.
    const int32_t v[4] = {clamp31(rect.Xmin), clamp31(rect.Xmax), clamp31(rect.Ymin), clamp31(rect.Ymax)};
    uint32_t bits = 0;
    for (int32_t x : v)
        bits |= magnitudeBits(x);
    const int n = std::bit_width(bits) + 1;
    SWFBitPacker p(at);
    p.put(RectWidthBits, n);
    for (int32_t x : v)
        p.put(n, x);
    return p.finish();
}

// The parts given: a part may be written although it holds the identity's
// values (a term that merely rounds to them).
inline int writeMatrix(uint8_t *at, const SWFMatrix &m, bool hasScale, bool hasRotate)
{
    return writer::packMatrix(at, writer::clamped(m), hasScale, hasRotate);
}

// The scale and rotate-skew parts left out where they hold the identity's
// values.
inline int writeMatrix(uint8_t *at, const SWFMatrix &m)
{
    const SWFMatrix c = writer::clamped(m);
    return writer::packMatrix(at, c, c.ScaleX != writer::UnitScale || c.ScaleY != writer::UnitScale,
                              c.RotateSkew0 != 0 || c.RotateSkew1 != 0);
}

inline int writeMatrix(uint8_t *at, const SWFMatrix &m, SWFMatrixParts parts)
{
    return parts.given ? writeMatrix(at, m, parts.hasScale, parts.hasRotate) : writeMatrix(at, m);
}

// Which of a colour transform's parts are not neutral, and the width their
// terms need: whether any term differs from the neutral one and the widest
// term, ORed over the terms rather than compared one by one, term by term
// (terms that stay the same from record to record can be summed once).
struct CxFormSummary {
    uint32_t multChanged = 0, addChanged = 0, multBits = 0, addBits = 0;

    [[gnu::always_inline]] void multiplier(int32_t v)
    {
        multChanged |= uint32_t(v ^ writer::UnitMultiplier);
        multBits |= magnitudeBits(v);
    }
    [[gnu::always_inline]] void addition(int32_t v)
    {
        addChanged |= uint32_t(v);
        addBits |= magnitudeBits(v);
    }
    bool hasMult() const { return multChanged != 0; }
    bool hasAdd() const { return addChanged != 0; }
    // The width of every written term; 0 when neither part is written.
    [[gnu::always_inline]] int width() const
    {
        return hasMult() || hasAdd() ? std::bit_width((hasMult() ? multBits : 0) | (hasAdd() ? addBits : 0)) + 1 : 0;
    }
};

// CXFORMWITHALPHA, or CXFORM without the alpha terms; the multipliers and
// the additions are left out where they are neutral.
inline int writeCxForm(uint8_t *at, const SWFColorTransform &t, bool withAlpha)
{
    using namespace writer;
    // Each term must fit the widths a 4-bit field can give (15 bits).
    const int terms = withAlpha ? 4 : 3;
    const int32_t mult[4] = {clamp15(t.MultRed), clamp15(t.MultGreen), clamp15(t.MultBlue), clamp15(t.MultAlpha)};
    const int32_t add[4] = {clamp15(t.AddRed), clamp15(t.AddGreen), clamp15(t.AddBlue), clamp15(t.AddAlpha)};
    CxFormSummary sum;
    for (int i = 0; i < terms; ++i) {
        sum.multiplier(mult[i]);
        sum.addition(add[i]);
    }
    const bool hasMult = sum.hasMult(), hasAdd = sum.hasAdd();
    const int n = sum.width();
    SWFBitPacker p(at);
    p.put(1, hasAdd ? 1 : 0);
    p.put(1, hasMult ? 1 : 0);
    p.put(CxFormWidthBits, n);
    if (hasMult)
        for (int i = 0; i < terms; ++i)
            p.put(n, mult[i]);
    if (hasAdd)
        for (int i = 0; i < terms; ++i)
            p.put(n, add[i]);
    return p.finish();
}

// RGB: red, green, blue (the colour's alpha is not written). RGBA: the four
// bytes low first, red to alpha.
inline int writeRGB(uint8_t *at, SWFColour c)
{
    for (int i = 0; i < RGBBytes; ++i)
        at[i] = uint8_t(c >> (8 * i));
    return RGBBytes * 8;
}

inline int writeRGBA(uint8_t *at, SWFColour c)
{
    for (int i = 0; i < RGBABytes; ++i)
        at[i] = uint8_t(c >> (8 * i));
    return RGBABytes * 8;
}

} // namespace swfrecord
} // namespace vantor
