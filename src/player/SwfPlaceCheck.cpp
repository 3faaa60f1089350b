#include "player/SwfPlaceCheck.h"

#include "swf/format/SWFPlaceFlag.h"
#include "swf/format/SWFTagCode.h"

#include <QtEndian>
#include <cstring>

namespace vantor {

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kMatrixWidthBits = 5; // the width of a matrix's pairs
constexpr int kCxFormWidthBits = 4; // the width of a colour transform's terms
// The fixed sizes of PlaceObject2's and 3's fields.
constexpr qsizetype kRatioBytes = 2, kClipDepthBytes = 2, kBlendBytes = 1, kCacheAsBitmapBytes = 1;
constexpr qsizetype kVisibleBytes = 1, kBackgroundBytes = 4;

// A walk over the tag's bytes: a byte position, and bit fields read from
// it without moving it until the record they belong to is passed whole.
class Walk {
public:
    Walk(const char *data, qsizetype size) : m_data(reinterpret_cast<const uchar *>(data)), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    qsizetype remaining() const { return m_size - m_pos; }

    bool skip(qsizetype n)
    {
        if (n > remaining())
            return false;
        m_pos += n;
        return true;
    }
    bool u8(quint8 &v)
    {
        if (atEnd())
            return false;
        v = m_data[m_pos++];
        return true;
    }
    bool u16(quint16 &v)
    {
        if (remaining() < 2)
            return false;
        v = quint16(m_data[m_pos] | (m_data[m_pos + 1] << kBitsPerByte));
        m_pos += 2;
        return true;
    }
    // A NUL-terminated string, passed.
    bool string()
    {
        const void *nul = atEnd() ? nullptr : std::memchr(m_data + m_pos, 0, std::size_t(remaining()));
        if (!nul)
            return false;
        m_pos = static_cast<const uchar *>(nul) - m_data + 1;
        return true;
    }
    // A MATRIX: each present pair is a width and two fields of that width.
    bool matrix()
    {
        Record rec = recordHere();
        for (int pair = 0; pair < 2; ++pair) { // scale, then rotation and skew
            quint32 present = 0;
            if (!bits(rec, 1, present))
                return false;
            if (present && !pairOfFields(rec))
                return false;
        }
        return pairOfFields(rec) && pass(rec);
    }
    // A CXFORM (or CXFORMWITHALPHA): two presence flags, a width, and three
    // (four) terms of that width for each part present.
    bool cxForm(bool withAlpha)
    {
        Record rec = recordHere();
        quint32 hasAdd = 0, hasMult = 0, width = 0;
        if (!bits(rec, 1, hasAdd) || !bits(rec, 1, hasMult) || !bits(rec, kCxFormWidthBits, width))
            return false;
        const Bit terms = (withAlpha ? 4 : 3) * Bit(hasAdd + hasMult);
        rec.bit += terms * width;
        return pass(rec);
    }

private:
    // A bit's place in the record that starts at the position.
    using Bit = quint64;
    static constexpr int kByteShift = 3; // bits to bytes
    static constexpr Bit kBitInByte = kBitsPerByte - 1;
    static constexpr Bit kWindowBits = 64;

    // A record of bit fields being walked: the bit reached, and its first
    // eight bytes in one word where there are as many (a placement's
    // widths mostly lie in them).
    struct Record {
        Bit bit = 0;
        quint64 window = 0;
        bool windowed = false;
    };
    Record recordHere() const
    {
        Record rec;
        if (remaining() >= qsizetype(sizeof rec.window)) {
            rec.window = qFromBigEndian<quint64>(m_data + m_pos);
            rec.windowed = true;
        }
        return rec;
    }

    // n bits (n <= 8 here) at the record's bit, which moves past them.
    bool bits(Record &rec, int n, quint32 &v) const
    {
        const quint32 mask = (1u << n) - 1;
        if (rec.windowed && rec.bit + Bit(n) <= kWindowBits) {
            v = quint32(rec.window >> (kWindowBits - rec.bit - Bit(n))) & mask;
            rec.bit += Bit(n);
            return true;
        }
        if (rec.bit + Bit(n) > Bit(remaining()) << kByteShift)
            return false;
        const qsizetype at = m_pos + qsizetype(rec.bit >> kByteShift);
        const int used = int(rec.bit & kBitInByte);
        quint32 word = quint32(m_data[at]) << kBitsPerByte;
        if (at + 1 < m_size)
            word |= m_data[at + 1];
        v = (word >> (2 * kBitsPerByte - used - n)) & mask;
        rec.bit += Bit(n);
        return true;
    }
    bool pairOfFields(Record &rec) const
    {
        quint32 width = 0;
        if (!bits(rec, kMatrixWidthBits, width))
            return false;
        rec.bit += 2 * Bit(width);
        return true;
    }
    // Past the record, to the next byte.
    bool pass(const Record &rec) { return skip(qsizetype((rec.bit + kBitInByte) >> kByteShift)); }

    const uchar *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

// PlaceObject: a character, a depth, a matrix and perhaps a colour transform.
bool walkPlaceObject(Walk &w, SwfPlaceCheck::Held &held)
{
    quint16 charId = 0, depth = 0;
    if (!w.u16(charId) || !w.u16(depth) || !w.matrix() || !(w.atEnd() || w.cxForm(false)))
        return false;
    held = {true, charId, false};
    return true;
}

// The optional fields of PlaceObject2 and 3 in the order they come.
bool walkPlaced(Walk &w, quint8 f, quint8 f2, SwfPlaceCheck::Held &held)
{
    using namespace placeflag;
    quint16 charId = 0;
    const bool className = (f2 & HasClassName) || ((f2 & HasImage) && (f & HasCharacter));
    if ((className && !w.string()) || ((f & HasCharacter) && !w.u16(charId)))
        return false;
    if (((f & HasMatrix) && !w.matrix()) || ((f & HasColorTransform) && !w.cxForm(true)))
        return false;
    if (((f & HasRatio) && !w.skip(kRatioBytes)) || ((f & HasName) && !w.string()))
        return false;
    // The fields after the name are all of fixed sizes: passed at once.
    const qsizetype fixed = ((f & HasClipDepth) ? kClipDepthBytes : 0) + ((f2 & HasBlendMode) ? kBlendBytes : 0)
                            + ((f2 & HasCacheAsBitmap) ? kCacheAsBitmapBytes : 0)
                            + ((f2 & HasVisible) ? kVisibleBytes : 0)
                            + ((f2 & HasBackground) ? kBackgroundBytes : 0);
    if (!w.skip(fixed))
        return false;
    held = {bool(f & HasCharacter), charId, (f & HasClipActions) && !w.atEnd()};
    return true;
}

} // namespace

bool SwfPlaceCheck::walk(int code, const char *data, qsizetype size, Held &held)
{
    Walk w(data, size);
    if (code == swftag::PlaceObject)
        return walkPlaceObject(w, held);
    quint8 f = 0, f2 = 0;
    quint16 depth = 0;
    if (!w.u8(f) || (code == swftag::PlaceObject3 && !w.u8(f2)) || !w.u16(depth))
        return false;
    return !(f2 & placeflag::HasFilters) && walkPlaced(w, f, f2, held);
}

} // namespace vantor
