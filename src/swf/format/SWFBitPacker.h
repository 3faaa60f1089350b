#pragma once
// The packer under the record writers (SWFRecordWriter): bit fields stored
// top bit first as whole bytes into room made beforehand, with one check for
// room for the whole record instead of one per field. Inline: every matrix,
// colour transform and rectangle a movie writes is packed through it.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vantor::swfrecord {

// The bits of value a signed field must hold besides its sign: the widest
// of several values is the width of these ORed together.
inline uint32_t magnitudeBits(int32_t value)
{
    return uint32_t(value ^ (value >> 31));
}

// The bits a signed field needs for value, its sign bit included (a
// negative value needs what its complement does).
inline int signedWidth(int32_t value)
{
    return std::bit_width(magnitudeBits(value)) + 1;
}

// The one width two values share in a field pair (a MATRIX part).
inline int pairWidth(int32_t a, int32_t b)
{
    return std::bit_width(magnitudeBits(a) | magnitudeBits(b)) + 1;
}

// One record's bit fields, stored top bit first as whole bytes into room
// made beforehand.
class SWFBitPacker {
public:
    // The width field of a MATRIX pair.
    static constexpr int PairWidthBits = 5;

    explicit SWFBitPacker(uint8_t *at) : m_start(at), m_at(at) {}

    // n (1 to 32) low bits of value. The pending bits are stored four bytes
    // at a time: a record's fields are mostly a few bits wide, and one store
    // per byte cost more than the fields' own arithmetic.
    void put(int n, int32_t value)
    {
        m_word = (m_word << n) | (uint64_t(uint32_t(value)) & ((uint64_t(1) << n) - 1));
        m_bits += n;
        if (m_bits >= kStoreBits) {
            m_bits -= kStoreBits;
            storeHighFirst(uint32_t(m_word >> m_bits));
        }
    }

    // Both values in one width, the width first.
    void widthPair(int32_t a, int32_t b)
    {
        const int n = pairWidth(a, b);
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

    // Stores the pending bits, a partly filled last byte padded with clear
    // bits; the bits written. Only the record's own bytes are stored: the
    // room past it may hold what follows.
    int finish()
    {
        const int bits = int(m_at - m_start) * 8 + m_bits;
        for (int left = m_bits; left > 0; left -= 8)
            *m_at++ = uint8_t(left >= 8 ? m_word >> (left - 8) : m_word << (8 - left));
        return bits;
    }

private:
    static constexpr int kStoreBits = 32;

    void storeHighFirst(uint32_t v)
    {
        if constexpr (std::endian::native == std::endian::little)
            v = __builtin_bswap32(v);
        std::memcpy(m_at, &v, sizeof v);
        m_at += sizeof v;
    }

    uint8_t *m_start;
    uint8_t *m_at;
    uint64_t m_word = 0; // the pending bits in the low m_bits, above them bits already stored
    int m_bits = 0;
};

} // namespace vantor::swfrecord
