#pragma once
// A bit packer for a record written whole in one go (a tween step's
// PlaceObject2: its MATRIX and colour transform), into room with
// SpareBytes to spare past the record: the fields gather in one 64-bit
// word, stored as eight bytes whenever it fills and once at the end, and
// fields of a few bits go in together. The bytes past the record's end in
// the spare room come out clear.
//
// SWFBitPacker (beside it) stores only the record's own bytes, for room
// made to the record's size.
//
// Every part is put inline where the record is written (always_inline):
// the compiler then keeps the pending bits in registers across the fields.
#include "swf/format/SWFBitPacker.h"
#include "swf/format/SWFRecordTypes.h"
#include "swf/format/SWFRecordWriter.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vantor::swfrecord {

class SWFRecordPacker {
public:
    // Room needed past the last byte a record takes.
    static constexpr int SpareBytes = 8;
    // The most bits one put takes.
    static constexpr int PutBitsMax = 64;

    explicit SWFRecordPacker(uint8_t *at) : m_at(at) {}

    // The n (1 to PutBitsMax) bits of value, which has no bit above them.
    [[gnu::always_inline]] void put(int n, uint64_t value)
    {
        if (n < m_free) {
            m_free -= n;
            m_pending |= value << m_free;
            return;
        }
        // The word fills: its bytes go, the rest of the field starts the
        // next.
        const int rest = n - m_free;
        store(m_pending | value >> rest);
        m_at += sizeof m_pending;
        m_free = 64 - rest;
        m_pending = rest ? value << m_free : 0;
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

    // bits (1 to 128) packed ahead: the first min(bits, 64) in high, the
    // rest in low.
    [[gnu::always_inline]] void packed(uint64_t high, uint64_t low, int bits)
    {
        constexpr int word = 64;
        if (bits <= word) {
            put(bits, high);
            return;
        }
        put(word, high);
        put(bits - word, low);
    }
    // A MATRIX's translation, after its scale and rotate parts.
    [[gnu::always_inline]] void translation(int32_t x, int32_t y) { pair(0, 0, x, y); }

    // CXFORMWITHALPHA of terms already within their fields; the
    // multipliers and the additions left out where they are neutral.
    [[gnu::always_inline]] void cxFormWithAlpha(const SWFColorTransform &t)
    {
        const int32_t mult[4] = {t.MultRed, t.MultGreen, t.MultBlue, t.MultAlpha};
        const int32_t add[4] = {t.AddRed, t.AddGreen, t.AddBlue, t.AddAlpha};
        CxFormSummary sum;
        for (int i = 0; i < 4; ++i) {
            sum.multiplier(mult[i]);
            sum.addition(add[i]);
        }
        cxFormWithAlpha(mult, add, sum);
    }
    // The same from its terms and their summary.
    [[gnu::always_inline]] void cxFormWithAlpha(const int32_t (&mult)[4], const int32_t (&add)[4],
                                                const CxFormSummary &sum)
    {
        const bool hasMult = sum.hasMult(), hasAdd = sum.hasAdd();
        const int n = sum.width();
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

    // On to the next whole byte (the bits left in this one clear).
    [[gnu::always_inline]] void align() { m_free &= ~7; }
    // Stores what is pending; where the next whole byte after the record
    // goes.
    [[gnu::always_inline]] uint8_t *finish()
    {
        store(m_pending);
        return m_at + (64 - m_free + 7) / 8;
    }

private:
    static constexpr int kWidthBits = SWFBitPacker::PairWidthBits;
    // hasAdd, hasMult and the width.
    static constexpr int kCxHeadBits = 2 + writer::CxFormWidthBits;

    // The mask of a field's n (1 to 32) bits, made once for the fields of
    // that width.
    [[gnu::always_inline]] static uint64_t maskOf(int n) { return ~uint64_t(0) >> (64 - n); }

    // prefixBits bits of prefix, then a pair's width and its two values.
    [[gnu::always_inline]] void pair(uint64_t prefix, int prefixBits, int32_t a, int32_t b)
    {
        const int n = pairWidth(a, b);
        const uint64_t head = prefix << kWidthBits | uint64_t(n);
        const int headBits = prefixBits + kWidthBits;
        const uint64_t mask = maskOf(n), lowA = uint32_t(a) & mask, lowB = uint32_t(b) & mask;
        if (headBits + 2 * n <= PutBitsMax) {
            put(headBits + 2 * n, (head << n | lowA) << n | lowB);
            return;
        }
        put(headBits + n, head << n | lowA);
        put(n, lowB);
    }

    // headBits bits of head, then four terms of n bits.
    [[gnu::always_inline]] void quad(uint64_t head, int headBits, int n, const int32_t (&v)[4])
    {
        const uint64_t mask = maskOf(n);
        const uint64_t t0 = uint32_t(v[0]) & mask, t1 = uint32_t(v[1]) & mask, t2 = uint32_t(v[2]) & mask,
                       t3 = uint32_t(v[3]) & mask;
        if (headBits + 4 * n <= PutBitsMax) {
            put(headBits + 4 * n, (((head << n | t0) << n | t1) << n | t2) << n | t3);
            return;
        }
        put(headBits + 2 * n, (head << n | t0) << n | t1);
        put(2 * n, t2 << n | t3);
    }

    [[gnu::always_inline]] void store(uint64_t bits)
    {
        if constexpr (std::endian::native == std::endian::little)
            bits = __builtin_bswap64(bits);
        std::memcpy(m_at, &bits, sizeof bits);
    }

    uint8_t *m_at;
    uint64_t m_pending = 0; // the bits not yet stored, from the top down
    int m_free = 64;        // the word's bits below them (1 to 64)
};

} // namespace vantor::swfrecord
