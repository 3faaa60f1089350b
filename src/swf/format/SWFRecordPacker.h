#pragma once
// A bit packer for a record written whole in one go (a tween step's
// PlaceObject2: its MATRIX and colour transform), into room with
// SpareBytes to spare past the record: each field goes in with one
// unconditional store of eight bytes, no check of how many bits are
// pending, and fields of a few bits go in together. The bytes past the
// record's end in the spare room come out clear.
//
// SWFBitPacker (beside it) stores only the record's own bytes, for room
// made to the record's size.
//
// Every part is put inline where the record is written (always_inline):
// the compiler then keeps the pending bits in registers across the fields.
#include "swf/format/SWFBitPacker.h"
#include "swf/format/SWFRecordTypes.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vantor::swfrecord {

class SWFRecordPacker {
public:
    // Room needed past the last byte a record takes.
    static constexpr int SpareBytes = 8;
    // The most bits one put takes (the pending bits, at most 7, and the
    // field fill one 64-bit word).
    static constexpr int PutBitsMax = 56;

    explicit SWFRecordPacker(uint8_t *at) : m_at(at) {}

    // The n (1 to PutBitsMax) low bits of value.
    [[gnu::always_inline]] void put(int n, uint64_t value)
    {
        m_pending |= (value << (64 - n)) >> m_used;
        m_used += n;
        uint64_t bytes = m_pending;
        if constexpr (std::endian::native == std::endian::little)
            bytes = __builtin_bswap64(bytes);
        std::memcpy(m_at, &bytes, sizeof bytes);
        const int whole = m_used >> 3;
        m_at += whole;
        m_pending <<= whole * 8;
        m_used &= 7;
    }

    // A MATRIX of values already within their fields.
    [[gnu::always_inline]] void matrix(const SWFMatrix &m, bool hasScale, bool hasRotate)
    {
        // A part left out is its one clear presence bit, which goes in
        // with the next part's first field.
        int clearBits = 0;
        if (hasScale)
            pair(1, 1, m.ScaleX, m.ScaleY);
        else
            clearBits = 1;
        if (hasRotate) {
            pair(1, clearBits + 1, m.RotateSkew0, m.RotateSkew1);
            clearBits = 0;
        } else {
            ++clearBits;
        }
        pair(0, clearBits, m.TranslateX, m.TranslateY);
    }

    // CXFORMWITHALPHA of terms already within their fields; the
    // multipliers and the additions left out where they are neutral.
    [[gnu::always_inline]] void cxFormWithAlpha(const SWFColorTransform &t)
    {
        constexpr int32_t unit = 256;
        const int32_t mult[4] = {t.MultRed, t.MultGreen, t.MultBlue, t.MultAlpha};
        const int32_t add[4] = {t.AddRed, t.AddGreen, t.AddBlue, t.AddAlpha};
        uint32_t multChanged = 0, addChanged = 0, multBits = 0, addBits = 0;
        for (int i = 0; i < 4; ++i) {
            multChanged |= uint32_t(mult[i] ^ unit);
            addChanged |= uint32_t(add[i]);
            multBits |= magnitudeBits(mult[i]);
            addBits |= magnitudeBits(add[i]);
        }
        const bool hasMult = multChanged != 0, hasAdd = addChanged != 0;
        const int n =
            hasMult || hasAdd ? std::bit_width((hasMult ? multBits : 0) | (hasAdd ? addBits : 0)) + 1 : 0;
        const uint64_t head = uint64_t((hasAdd ? 32 : 0) | (hasMult ? 16 : 0) | n);
        if (!hasMult && !hasAdd) {
            put(kCxHeadBits, head);
            return;
        }
        if (hasMult) {
            quad(head, kCxHeadBits, n, mult);
            if (hasAdd)
                quad(0, 0, n, add);
            return;
        }
        quad(head, kCxHeadBits, n, add);
    }

    // On to the next whole byte (a partly written byte is stored already,
    // its low bits clear).
    [[gnu::always_inline]] void align()
    {
        if (m_used) {
            ++m_at;
            m_pending = 0;
            m_used = 0;
        }
    }
    // Where the next whole byte goes.
    uint8_t *end() const { return m_at + (m_used ? 1 : 0); }

private:
    static constexpr int kWidthBits = 5;  // a MATRIX pair's width field
    static constexpr int kCxHeadBits = 6; // hasAdd, hasMult and the 4-bit width

    [[gnu::always_inline]] static uint64_t low(int n, int32_t v) { return uint64_t(uint32_t(v)) & ((uint64_t(1) << n) - 1); }

    // prefixBits bits of prefix, then a pair's width and its two values.
    [[gnu::always_inline]] void pair(uint64_t prefix, int prefixBits, int32_t a, int32_t b)
    {
        const int n = std::bit_width(magnitudeBits(a) | magnitudeBits(b)) + 1;
        const uint64_t head = prefix << kWidthBits | uint64_t(n);
        const int headBits = prefixBits + kWidthBits;
        if (headBits + 2 * n <= PutBitsMax) {
            put(headBits + 2 * n, (head << n | low(n, a)) << n | low(n, b));
            return;
        }
        put(headBits + n, head << n | low(n, a));
        put(n, low(n, b));
    }

    // headBits bits of head, then four terms of n bits.
    [[gnu::always_inline]] void quad(uint64_t head, int headBits, int n, const int32_t (&v)[4])
    {
        if (headBits + 4 * n <= PutBitsMax) {
            put(headBits + 4 * n, (((head << n | low(n, v[0])) << n | low(n, v[1])) << n | low(n, v[2])) << n |
                                      low(n, v[3]));
            return;
        }
        put(headBits + 2 * n, (head << n | low(n, v[0])) << n | low(n, v[1]));
        put(2 * n, low(n, v[2]) << n | low(n, v[3]));
    }

    uint8_t *m_at;
    uint64_t m_pending = 0; // the bits not yet whole bytes, from the top down
    int m_used = 0;         // how many (0 to 7)
};

} // namespace vantor::swfrecord
