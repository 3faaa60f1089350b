#pragma once
// The writers of the records SWFStyleRecords reads that the movie writer
// packs bit by bit: RECT, MATRIX, CXFORM and CXFORMWITHALPHA. One writer per
// record; the movie buffer (mdlSWFTag) writes every such record through them.
//
// Each writer packs its record from a byte boundary into room the caller
// has made (at least the record's ...BytesMax bytes), top bit first as the
// reader reads it, with one check for room for the whole record instead of
// one per field. It returns the number of bits written; the unused low bits
// of a last, partly written byte are clear.
#include "swf/format/SWFRecordTypes.h"

#include <bit>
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

namespace swfrecord {

// The bits a signed field needs for value, its sign bit included (a
// negative value needs what its complement does).
inline int signedWidth(int32_t value)
{
    return std::bit_width(uint32_t(value ^ (value >> 31))) + 1;
}

// The most bytes a record can take: a RECT of four 31-bit edges, a MATRIX
// of two parts of two 31-bit values and its translation, a colour
// transform of eight 15-bit terms.
constexpr int RectBytesMax = (5 + 4 * 31 + 7) / 8;
constexpr int MatrixBytesMax = (2 * (1 + 5 + 2 * 31) + 5 + 2 * 31 + 7) / 8;
constexpr int CxFormBytesMax = (2 + 4 + 8 * 15 + 7) / 8;

int writeRect(uint8_t *at, const SWFRect &rect);
// The scale and rotate-skew parts are left out where they hold the
// identity's values.
int writeMatrix(uint8_t *at, const SWFMatrix &m);
// The same with the parts given: a part may be written although it holds
// the identity's values (a term that merely rounds to them).
int writeMatrix(uint8_t *at, const SWFMatrix &m, bool hasScale, bool hasRotate);
// CXFORMWITHALPHA, or CXFORM without the alpha terms; the multipliers and
// the additions are left out where they are neutral.
int writeCxForm(uint8_t *at, const SWFColorTransform &t, bool withAlpha);

} // namespace swfrecord
} // namespace vantor
