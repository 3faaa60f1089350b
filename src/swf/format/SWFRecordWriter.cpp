#include "swf/format/SWFRecordWriter.h"

#include <algorithm>

namespace vantor::swfrecord {

namespace {
constexpr int kRectBitsWidth = 5;
constexpr int kMatrixBitsWidth = 5;
constexpr int kCxFormBitsWidth = 4;
constexpr int32_t kUnitScale = 65536;   // 1.0 in 16.16
constexpr int32_t kUnitMultiplier = 256; // 1.0 in 8.8

// One record's bit fields, stored top bit first as whole bytes into room
// made beforehand.
class BitPacker {
public:
    explicit BitPacker(uint8_t *at) : m_start(at), m_at(at) {}

    // n (1 to 32) low bits of value.
    void put(int n, int32_t value)
    {
        m_word = (m_word << n) | (uint64_t(uint32_t(value)) & ((uint64_t(1) << n) - 1));
        m_bits += n;
        while (m_bits >= 8) {
            m_bits -= 8;
            *m_at++ = uint8_t(m_word >> m_bits);
        }
    }

    // Both values in one width, the width first.
    void widthPair(int32_t a, int32_t b)
    {
        const int n = std::max(signedWidth(a), signedWidth(b));
        put(kMatrixBitsWidth, n);
        put(n, a);
        put(n, b);
    }

    // A MATRIX part: its presence bit, then its pair.
    void matrixPart(bool present, int32_t a, int32_t b)
    {
        put(1, present ? 1 : 0);
        if (present)
            widthPair(a, b);
    }

    // Stores a partly filled last byte; the bits written.
    int finish()
    {
        if (m_bits)
            *m_at = uint8_t(m_word << (8 - m_bits));
        return int(m_at - m_start) * 8 + m_bits;
    }

private:
    uint8_t *m_start;
    uint8_t *m_at;
    uint64_t m_word = 0; // the pending bits in the low m_bits, below them bits already stored
    int m_bits = 0;
};

int32_t clamp31(int32_t v)
{
    return ClampSigned(v, SB31Min, SB31Max);
}

int32_t clamp15(int32_t v)
{
    return ClampSigned(v, SB15Min, SB15Max);
}
} // namespace

int writeRect(uint8_t *at, const SWFRect &rect)
{
    // A width of 32 does not fit the 5-bit width field: keep the edges to 31 bits.
    const int32_t v[4] = {clamp31(rect.Xmin), clamp31(rect.Xmax), clamp31(rect.Ymin), clamp31(rect.Ymax)};
    int n = 1;
    for (int32_t x : v)
        n = std::max(n, signedWidth(x));
    BitPacker p(at);
    p.put(kRectBitsWidth, n);
    for (int32_t x : v)
        p.put(n, x);
    return p.finish();
}

int writeMatrix(uint8_t *at, const SWFMatrix &m)
{
    return writeMatrix(at, m, clamp31(m.ScaleX) != kUnitScale || clamp31(m.ScaleY) != kUnitScale,
                       clamp31(m.RotateSkew0) != 0 || clamp31(m.RotateSkew1) != 0);
}

int writeMatrix(uint8_t *at, const SWFMatrix &m, bool hasScale, bool hasRotate)
{
    BitPacker p(at);
    p.matrixPart(hasScale, clamp31(m.ScaleX), clamp31(m.ScaleY));
    p.matrixPart(hasRotate, clamp31(m.RotateSkew0), clamp31(m.RotateSkew1));
    p.widthPair(clamp31(m.TranslateX), clamp31(m.TranslateY));
    return p.finish();
}

int writeCxForm(uint8_t *at, const SWFColorTransform &t, bool withAlpha)
{
    // Each term must fit the widths a 4-bit field can give (15 bits).
    const int terms = withAlpha ? 4 : 3;
    const int32_t mult[4] = {clamp15(t.MultRed), clamp15(t.MultGreen), clamp15(t.MultBlue), clamp15(t.MultAlpha)};
    const int32_t add[4] = {clamp15(t.AddRed), clamp15(t.AddGreen), clamp15(t.AddBlue), clamp15(t.AddAlpha)};
    bool hasMult = false, hasAdd = false;
    for (int i = 0; i < terms; ++i) {
        hasMult = hasMult || mult[i] != kUnitMultiplier;
        hasAdd = hasAdd || add[i] != 0;
    }
    int n = 0;
    for (int i = 0; i < terms; ++i) {
        if (hasMult)
            n = std::max(n, signedWidth(mult[i]));
        if (hasAdd)
            n = std::max(n, signedWidth(add[i]));
    }
    BitPacker p(at);
    p.put(1, hasAdd ? 1 : 0);
    p.put(1, hasMult ? 1 : 0);
    p.put(kCxFormBitsWidth, n);
    if (hasMult)
        for (int i = 0; i < terms; ++i)
            p.put(n, mult[i]);
    if (hasAdd)
        for (int i = 0; i < terms; ++i)
            p.put(n, add[i]);
    return p.finish();
}

} // namespace vantor::swfrecord
