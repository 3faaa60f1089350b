#pragma once
// The packer under the record writers (SWFRecordWriter): bit fields stored
// top bit first as whole bytes into room made beforehand, with one check for
// room for the whole record instead of one per field. Inline: every matrix,
// colour transform and rectangle a movie writes is packed through it.
#include <algorithm>
#include <bit>
#include <cstdint>

namespace vantor::swfrecord {

// The bits a signed field needs for value, its sign bit included (a
// negative value needs what its complement does).
inline int signedWidth(int32_t value)
{
    return std::bit_width(uint32_t(value ^ (value >> 31))) + 1;
}

// One record's bit fields, stored top bit first as whole bytes into room
// made beforehand.
class SWFBitPacker {
public:
    // The width field of a MATRIX pair.
    static constexpr int PairWidthBits = 5;

    explicit SWFBitPacker(uint8_t *at) : m_start(at), m_at(at) {}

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
        put(PairWidthBits, n);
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

} // namespace vantor::swfrecord
