/*
 * Builds a movie in one growing byte buffer. BytePos is the byte being written and BitPos the next
 * free bit in it, counting down from 7, which means a byte boundary. Writers ask for room first,
 * then store and move the position; whole records are packed by the swfrecord writers. A tag is
 * opened with a provisional header and closed by one of the End methods, which patches the real
 * length in. Growing may move the buffer, so places in it are kept as offsets, not pointers. The
 * matrix code turns float scale, turn and skew into the fixed-point fields those records hold.
 */
#include "swf/mdlSWFTag.h"

#include "swf/format/SWFFilterRecords.h"

#include "foundation/KeptPages.h"
#include "foundation/VantorError.h"
#include "platform/codepage.h"
#include "swf/format/SWFTagCode.h"

#include <algorithm>
#include <bit>
#include <new>
#include <cmath>
#include <cstring>

namespace vantor {

namespace {
// The first allocation; later ones at least double, so a movie of n bytes
// costs a few reallocations, not n / step copies of everything written.
constexpr std::size_t kFirstCapacity = 1048576;

[[noreturn]] void raiseBuffer(const char *source)
{
    raiseError(SWFBufferError, QString::fromLatin1(source), QString());
}
} // namespace

mdlSWFTag::mdlSWFTag() : m_keptPages(true), m_firstCapacity(kFirstCapacity)
{
    InitTagBuffer();
}

mdlSWFTag::mdlSWFTag(int targetVersion)
    : m_keptPages(true), m_firstCapacity(kFirstCapacity), m_targetVersion(targetVersion)
{
    InitTagBuffer();
}

// A first capacity below 16 is raised to 16, so a request for 0 still gives a buffer.
mdlSWFTag::mdlSWFTag(int targetVersion, std::size_t firstCapacity)
    : m_firstCapacity(std::max<std::size_t>(firstCapacity, 16)), m_targetVersion(targetVersion)
{
    InitTagBuffer();
}

void mdlSWFTag::InitTagBuffer()
{
    // Memory already held is used again when a buffer is restarted. Its old bytes are not cleared,
    // so writers must not rely on finding zeros past the position.
    if (m_capacity < m_firstCapacity)
        reserveAtLeast(m_firstCapacity);
    BytePos = 0;
    BitPos = 7;
}

QByteArray mdlSWFTag::bytes() const
{
    return QByteArray(data(), size());
}

// The size tells where the block came from: kept pages go back with their size, while 0 means the
// block came from realloc and goes to free.
void mdlSWFTag::FreeBytes::operator()(uint8_t *p) const
{
    if (keptSize)
        GiveBackKeptPages(p, keptSize);
    else
        std::free(p);
}

void mdlSWFTag::reserveAtLeast(std::size_t needed)
{
    // needed is the whole capacity wanted, not the extra. With 1048576 bytes held and 1048580
    // needed, doubling wins and 2097152 are asked for.
    const std::size_t capacity = std::max({needed, m_capacity * 2, m_firstCapacity});
    if (m_keptPages) {
        std::size_t got = 0;
        void *grown = m_buf ? GrowKeptPages(m_buf.get(), m_capacity, capacity, got) : TakeKeptPages(capacity, got);
        if (!grown)
            throw std::bad_alloc();
        (void)m_buf.release();
        // The old pointer was released without freeing, because growing has already taken over its
        // pages; reset would otherwise give them back a second time.
        m_buf.reset(static_cast<uint8_t *>(grown));
        // The size obtained may differ from the size asked for. The deleter needs the real one to
        // give the pages back, and m_capacity must agree with it.
        m_buf.get_deleter().keptSize = got;
        m_capacity = got;
        return;
    }
    // With no buffer yet this acts as malloc. On failure the old block is untouched and m_buf
    // still owns it, so what was written survives the exception.
    void *grown = std::realloc(m_buf.get(), capacity);
    if (!grown)
        throw std::bad_alloc();
    (void)m_buf.release();
    m_buf.reset(static_cast<uint8_t *>(grown));
    m_capacity = capacity;
}

void mdlSWFTag::raiseWidth(const char *source)
{
    raiseBuffer(source);
}

void mdlSWFTag::SetBits(int n, int32_t value)
{
    if (n < 1 || n > 32)
        raiseBuffer("SetBits");
    // 7 bits in use plus 32 new ones are 39, which reach into a fifth byte.
    EnsureBufferSpace(5);
    // The bits already in the partly written byte and the new ones, at most
    // 7 + 32, are put together in one word and stored as whole bytes, top
    // first; the unused low bits of the last byte come out clear.
    const int used = 7 - BitPos;
    uint8_t *p = m_buf.get() + BytePos;
    const uint64_t mask = (uint64_t(1) << n) - 1;
    // The used bits are brought down to the bottom of the word. At a byte boundary the byte there
    // is left unread, since it may hold leftovers of earlier use.
    uint64_t word = used ? uint64_t(*p >> (8 - used)) : 0;
    word = (word << n) | (uint64_t(uint32_t(value)) & mask);
    const int total = used + n;
    const int bytes = (total + 7) / 8;
    // Moves the bits up against the top of the last byte. With BitPos 4, three bits are used;
    // adding 7 makes 10 bits in 2 bytes, so the shift is 6, and afterwards BytePos is one higher
    // and BitPos is 5.
    word <<= bytes * 8 - total;
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = uint8_t(word);
        word >>= 8;
    }
    BytePos += total / 8;
    BitPos = 7 - total % 8;
}

void mdlSWFTag::WriteByteArray(std::span<const uint8_t> data)
{
    // Aligning comes before the empty test, so writing no bytes still ends a partly written byte.
    ByteAlign();
    if (data.empty())
        return;
    EnsureBufferSpace(int(data.size()));
    std::memcpy(m_buf.get() + BytePos, data.data(), data.size());
    BytePos += int(data.size());
}

void mdlSWFTag::WriteByteArray(const QByteArray &data)
{
    WriteByteArray(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(data.constData()),
                                            std::size_t(data.size())));
}

void mdlSWFTag::WriteIntegerArray(std::span<const int16_t> values)
{
    ByteAlign();
    EnsureBufferSpace(int(values.size() * 2));
    for (int16_t v : values)
        SetBytes(2, v);
}

void mdlSWFTag::WriteFloat(float value)
{
    // The float's bit pattern is written, not its rounded value: 1.0 goes out as 0x3F800000.
    SetBytes(4, std::bit_cast<int32_t>(value));
}

void mdlSWFTag::WriteFloats(std::span<const float> values)
{
    ByteAlign();
    for (float v : values)
        WriteFloat(v);
}

// Bits hi down to lo of value, both included, moved to the bottom: bits 7 to 4 of 0xAB give 0xA.
int32_t mdlSWFTag::ExtractBits(int32_t value, int hi, int lo)
{
    const int width = hi - lo + 1;
    const int32_t shifted = value >> lo;
    // A mask for 32 bits would need a shift by 32, which is undefined for a 32-bit operand.
    if (width >= 32)
        return shifted;
    return int32_t(uint32_t(shifted) & ((1u << width) - 1));
}

int mdlSWFTag::GetBitCount(int32_t value, bool blUnsigned)
{
    // Unsigned, a positive value needs no sign bit; zero still takes one bit.
    if (blUnsigned && value > 0)
        return std::bit_width(uint32_t(value));
    // Negative values come here even when blUnsigned is set, so they get the signed width.
    return swfrecord::signedWidth(value);
}

QByteArray mdlSWFTag::SWFStringBytes(const QString &text, bool blUTF8, int targetVersion)
{
    // Movies before version 6 hold their strings in the ANSI code page, so the UTF-8 wish is
    // ignored for them.
    if (targetVersion < 6 || !blUTF8)
        return codepage::toAnsi(text);
    return text.toUtf8();
}

void mdlSWFTag::WriteSWFString(const QString &text, bool blZero, bool blUTF8)
{
    QByteArray b = SWFStringBytes(text, blUTF8, TargetVersion());
    if (blZero)
        b.append('\0');
    WriteByteArray(b);
}

void mdlSWFTag::WriteTagHeader(int code, int length, bool blLong)
{
    // The short header is one 16-bit word with the code above a 6-bit length: code 9 with 3 bytes
    // gives 9 * 64 + 3 = 579. LongLength in that field says a 4-byte length follows, so a body of
    // that size or more cannot use the short form.
    if (length < swftag::LongLength && !blLong) {
        SetBytes(2, code * 64 + length);
    } else {
        SetBytes(2, code * 64 + swftag::LongLength);
        SetBytes(4, length);
    }
}

void mdlSWFTag::WriteEndTag()
{
    SetBytes(2, 0);
}

int mdlSWFTag::BeginLongTag(int code)
{
    // Passing LongLength as the length forces the long header even with blLong false. The 4-byte
    // length written is only a placeholder until EndLongTag or EndTagShortIfFits patches it at the
    // offset returned.
    WriteTagHeader(code, swftag::LongLength, false);
    return BytePos - 4;
}

void mdlSWFTag::EndLongTag(int lengthPos)
{
    ByteAlign();
    // The length counts the body alone, without its own 4 bytes: from offset 10 to a position of
    // 34 it is 20.
    PatchBytes(lengthPos, 4, uint32_t(BytePos - lengthPos - 4));
}

void mdlSWFTag::EndTagShortIfFits(int lengthPos, int code)
{
    ByteAlign();
    const int length = BytePos - lengthPos - 4;
    if (length >= swftag::LongLength) {
        PatchBytes(lengthPos, 4, uint32_t(length));
        return;
    }
    // The two-byte code word lies just before the length field. It is rewritten in the short form
    // and the body slides down over the length: with lengthPos 10 and BytePos 34, 20 bytes move
    // from 14 to 10 and BytePos becomes 30. Offsets into the body that a caller has kept are then
    // 4 too high.
    const int header = lengthPos - 2;
    PatchBytes(header, 2, uint32_t(code * 64 + length));
    std::memmove(m_buf.get() + lengthPos, m_buf.get() + lengthPos + 4, std::size_t(length));
    BytePos -= 4;
}

// Closes a tag for which only the two header bytes at headerPos were set aside, widening the
// header when the body turns out too long for it.
void mdlSWFTag::EndShortTag(int headerPos, int code)
{
    ByteAlign();
    const int length = BytePos - headerPos - 2;
    if (length < swftag::LongLength) {
        PatchBytes(headerPos, 2, uint32_t(code * 64 + length));
        return;
    }
    // Room comes first because it may move the buffer. The body must then move up before the
    // length is patched, as the length lands on its first four bytes. With headerPos 8 and a body
    // of 100 bytes, the body goes from 10 to 14.
    EnsureBufferSpace(4);
    std::memmove(m_buf.get() + headerPos + 6, m_buf.get() + headerPos + 2, std::size_t(length));
    PatchBytes(headerPos, 2, uint32_t(code * 64 + swftag::LongLength));
    PatchBytes(headerPos + 2, 4, uint32_t(length));
    BytePos += 4;
}

void mdlSWFTag::WriteRect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    // The struct is filled as xmin, ymin, xmax, ymax, which is not the order of the parameters.
    const SWFRect rect{xmin, ymin, xmax, ymax};
    packRecord(swfrecord::RectBytesMax, [&](uint8_t *at) { return swfrecord::writeRect(at, rect); });
}

void mdlSWFTag::WriteMatrixRecord(const SWFMatrix &m)
{
    packRecord(swfrecord::MatrixBytesMax, [&](uint8_t *at) { return swfrecord::writeMatrix(at, m); });
}

namespace {
// 16.16 of a matrix term, kept within the 31 bits the width field allows
// (a scale of about ±16384).
inline int32_t FX(float v)
{
    // 0.5 becomes 32768. A scale of 20000 would be 1310720000 and is held at SB31Max, just under
    // 16384.
    return ClampSigned(RoundHalfEvenInt32(double(v) * 65536.0), SB31Min, SB31Max);
}

// The scale and rotate parts of the terms a, b, c, d as written: a part is
// left out only when its terms are exactly the identity's (a term that
// merely rounds to it still writes its part); a part left out holds 0.
struct LinearFields {
    bool scaled, turned;
    int32_t scaleX, scaleY, rotate0, rotate1;
};
[[gnu::always_inline]] inline LinearFields linearFields(float a, float b, float c, float d)
{
    // The floats are compared, not the rounded fields: 1.000001 rounds to 65536, yet still counts
    // as scaled. Negative zero equals zero, so it does not count as a turn.
    const bool scaled = !(a == 1.0f && d == 1.0f), turned = !(b == 0.0f && c == 0.0f);
    return {scaled, turned, scaled ? FX(a) : 0, scaled ? FX(d) : 0, turned ? FX(b) : 0, turned ? FX(c) : 0};
}

struct MatrixTerms {
    float A, B, C, D;
    int32_t TX, TY;
};

// The editor's scale, turn and skews as the four matrix terms (in single
// precision, as the stored movies have them). A turn given is used when it
// holds the angle, else worked out into it.
[[gnu::always_inline]] inline void computeLinear(float scaleX, float scaleY, float rotation, float skewX, float skewY,
                                                 SWFTurn *turn, float &A, float &B, float &C, float &D)
{
    const float theta = float(double(rotation) * 3.14159265358979 / 180.0);
    // sin(±0) is ±0 and cos(±0) is 1: most objects are not turned.
    float s = theta, c = 1.0f;
    if (theta != 0.0f) {
        const uint32_t angle = std::bit_cast<uint32_t>(theta);
        // The kept sine and cosine are matched on the exact bits of the angle in radians, so a run
        // of objects with the same turn works them out once.
        if (turn && turn->angle == angle) {
            s = turn->sine;
            c = turn->cosine;
        } else {
            s = float(std::sin(double(theta)));
            c = float(std::cos(double(theta)));
            if (turn)
                *turn = {angle, s, c};
        }
    }
    // Each scale multiplies its own axis after the turn's terms: at 90 degrees with scales 2 and
    // 3, B is 2 and C is -3, with A and D close to 0.
    A = c * scaleX;
    B = s * scaleX;
    C = -s * scaleY;
    D = c * scaleY;
    // The order matters: skewY works on the C and D that skewX has already changed. With unit
    // scales, no turn and both skews 0.5, C becomes 0.5 and D stays 1, then A becomes 1.25 and B
    // 0.5.
    if (skewX != 0.0f) {
        C = C + A * skewX;
        D = D + B * skewX;
    }
    if (skewY != 0.0f) {
        A = A + C * skewY;
        B = B + D * skewY;
    }
}

[[gnu::always_inline]] inline MatrixTerms computeTerms(float scaleX, float scaleY, float rotation, SWFPoint translate,
                                SWFPoint pivot, float skewX, float skewY, SWFTurn *turn = nullptr)
{
    MatrixTerms t{};
    computeLinear(scaleX, scaleY, rotation, skewX, skewY, turn, t.A, t.B, t.C, t.D);
    mdlSWFTag::MatrixTranslation(t.A, t.B, t.C, t.D, translate, pivot, t.TX, t.TY);
    return t;
}
} // namespace

SWFMatrix mdlSWFTag::ComputeMatrix(float scaleX, float scaleY, float rotation, SWFPoint translate,
                                   SWFPoint pivot, float skewX, float skewY)
{
    const MatrixTerms t = computeTerms(scaleX, scaleY, rotation, translate, pivot, skewX, skewY);
    const LinearFields f = linearFields(t.A, t.B, t.C, t.D);
    // A part left out keeps the identity's value.
    SWFMatrix m;
    if (f.scaled) {
        m.ScaleX = f.scaleX;
        m.ScaleY = f.scaleY;
    }
    if (f.turned) {
        m.RotateSkew0 = f.rotate0;
        m.RotateSkew1 = f.rotate1;
    }
    m.TranslateX = t.TX;
    m.TranslateY = t.TY;
    return m;
}

namespace {
[[gnu::always_inline]] inline SWFMatrix matrixOfTerms(float scaleX, float scaleY, float rotation, SWFPoint translate, SWFPoint pivot,
                               float skewX, float skewY, SWFMatrixParts &parts, SWFTurn *turn = nullptr)
{
    const MatrixTerms t = computeTerms(scaleX, scaleY, rotation, translate, pivot, skewX, skewY, turn);
    const LinearFields f = linearFields(t.A, t.B, t.C, t.D);
    // A part left out holds 0 in this matrix, not the identity's 65536, so it must be written
    // together with these parts. The writer that chooses parts by value would take the 0 for a
    // real scale and write it.
    parts = SWFMatrixParts::Given(f.scaled, f.turned);
    return SWFMatrix{f.scaleX, f.scaleY, f.rotate0, f.rotate1, t.TX, t.TY};
}
} // namespace

SWFMatrix mdlSWFTag::MatrixOfTerms(float scaleX, float scaleY, float rotation, SWFPoint translate,
                                   SWFPoint pivot, float skewX, float skewY, SWFMatrixParts &parts)
{
    return matrixOfTerms(scaleX, scaleY, rotation, translate, pivot, skewX, skewY, parts);
}

void mdlSWFTag::WriteMatrix(float scaleX, float scaleY, float rotation, SWFPoint translate,
                            SWFPoint pivot, float skewX, float skewY)
{
    // Room for the largest matrix is taken before its size is known; the position then moves by
    // the bytes really packed.
    uint8_t *at = Reserve(swfrecord::MatrixBytesMax);
    Advance(PackMatrix(at, scaleX, scaleY, rotation, translate, pivot, skewX, skewY));
}

// Returns whole bytes, unlike the record writers, which return bits. The caller provides
// MatrixBytesMax bytes at the place given.
int mdlSWFTag::PackMatrix(uint8_t *at, float scaleX, float scaleY, float rotation, SWFPoint translate,
                          SWFPoint pivot, float skewX, float skewY, SWFTurn *turn)
{
    SWFMatrixParts parts;
    const SWFMatrix m = matrixOfTerms(scaleX, scaleY, rotation, translate, pivot, skewX, skewY, parts, turn);
    // Its terms are within their fields already (FX, and the translation's
    // clamp): packed as they are.
    return (swfrecord::writer::packMatrix(at, m, parts.hasScale, parts.hasRotate) + 7) / 8;
}

// Packs the scale and rotate parts once into two words, without the translation, so they can be
// joined to different translations later. Returns false when the bits do not fit, with low set to
// 0 so that its bit count reads 0.
bool mdlSWFTag::StepMatrixOf(float scaleX, float scaleY, float rotation, float skewX, float skewY,
                             SWFStepMatrix &step)
{
    computeLinear(scaleX, scaleY, rotation, skewX, skewY, nullptr, step.a, step.b, step.c, step.d);
    const LinearFields f = linearFields(step.a, step.b, step.c, step.d);
    const bool scaled = f.scaled, turned = f.turned;
    const int scaleWidth = swfrecord::pairWidth(f.scaleX, f.scaleY), turnWidth = swfrecord::pairWidth(f.rotate0, f.rotate1);
    constexpr int partHead = 1 + swfrecord::SWFBitPacker::PairWidthBits;
    // A part left out costs its one flag bit. Scales of 2 are 131072 and need 19 bits each, so
    // with a 5-bit width field that part takes 6 + 38 = 44 bits, and 45 with an absent turn.
    const int bits = (scaled ? partHead + 2 * scaleWidth : 1) + (turned ? partHead + 2 * turnWidth : 1);
    if (bits > SWFStepMatrix::PackedBitsMax) {
        step.low = 0;
        return false;
    }
    unsigned __int128 packed = 0;
    // The mask keeps only the low n bits, so the upper sign bits of a negative term do not
    // overwrite the fields before it.
    const auto append = [&packed](int n, uint64_t v) { packed = packed << n | (v & (~uint64_t(0) >> (64 - n))); };
    const auto part = [&](bool present, int width, int32_t x, int32_t y) {
        append(1, present ? 1 : 0);
        if (!present)
            return;
        append(swfrecord::SWFBitPacker::PairWidthBits, uint64_t(width));
        append(width, uint32_t(x));
        append(width, uint32_t(y));
    };
    part(scaled, scaleWidth, f.scaleX, f.scaleY);
    part(turned, turnWidth, f.rotate0, f.rotate1);
    constexpr int word = 64;
    // Up to 64 bits sit at the bottom of high. Beyond that high takes the first 64 and the rest go
    // to the bottom of low, under the count: 70 bits leave 6 there, and the mask shifted by 128 -
    // 70 = 58 keeps just those.
    step.high = bits > word ? uint64_t(packed >> (bits - word)) : uint64_t(packed);
    step.low = (bits > word ? uint64_t(packed) & (~uint64_t(0) >> (2 * word - bits)) : 0) |
               uint64_t(bits) << SWFStepMatrix::CountShift;
    return true;
}

void mdlSWFTag::WriteCXFormWithAlpha(const SWFColorTransform &t)
{
    packRecord(swfrecord::CxFormBytesMax, [&](uint8_t *at) { return swfrecord::writeCxForm(at, t, true); });
}

void mdlSWFTag::WriteMorphFillStyle(const SWFFillStyleRecord &start, const SWFFillStyleRecord &end,
                                    SWFMatrixParts startParts, SWFMatrixParts endParts)
{
    packRecord(swfrecord::MorphFillStyleBytesMax, [&](uint8_t *at) {
        return swfrecord::writeMorphFillStyle(at, start, end, startParts, endParts);
    });
}

void mdlSWFTag::WriteLineStyle(const SWFLineStyleRecord &l, int shapeVersion, SWFMatrixParts fillParts)
{
    packRecord(swfrecord::LineStyleBytesMax,
               [&](uint8_t *at) { return swfrecord::writeLineStyle(at, l, shapeVersion, fillParts); });
}

void mdlSWFTag::WriteMorphLineStyle(int morphVersion, const SWFLineStyleRecord &start,
                                    const SWFLineStyleRecord &end, SWFMatrixParts startParts,
                                    SWFMatrixParts endParts)
{
    packRecord(swfrecord::MorphLineStyleBytesMax, [&](uint8_t *at) {
        return swfrecord::writeMorphLineStyle(at, morphVersion, start, end, startParts, endParts);
    });
}

void mdlSWFTag::WriteLineStyle2Flags(const SWFLineStyleRecord &l)
{
    packRecord(swfrecord::LineStyle2FlagsBytesMax, [&](uint8_t *at) { return swfrecord::writeLineStyle2Flags(at, l); });
}

void mdlSWFTag::WriteFilter(const SWFFilterRecord &f)
{
    // The room is worked out from the filter itself, not from a fixed maximum as for the other
    // records.
    packRecord(swfrecord::filterBytes(f), [&](uint8_t *at) { return swfrecord::writeFilter(at, f); });
}

void mdlSWFTag::WriteClipActionRecord(uint32_t flags, const QByteArray &actions, uint8_t keyCode)
{
    SetBytes(TargetVersion() < 6 ? 2 : 4, int32_t(flags));
    // This flag says a key code byte follows the size. The size counts that byte and the closing
    // zero: 10 bytes of actions give 12 with a key, 11 without.
    if (flags & 0x20000u) {
        SetBytes(4, int32_t(actions.size() + 2));
        SetBytes(1, keyCode);
    } else {
        SetBytes(4, int32_t(actions.size() + 1));
    }
    WriteByteArray(actions);
    SetBytes(1, 0);
}

void mdlSWFTag::WriteButtonCondAction(uint32_t conditions, const QByteArray &actions, uint8_t keyCode)
{
    ByteAlign();
    // The 5 extra bytes are this size field, the condition word and the closing zero, so 10 bytes
    // of actions give 15.
    SetBytes(2, int32_t(actions.size() + 5));
    // The key code sits above the nine condition bits: key 13 with condition 1 gives 13 * 512 + 1
    // = 6657.
    SetBytes(2, int32_t(keyCode) * 512 + int32_t(conditions & 0x1FFu));
    WriteByteArray(actions);
    SetBytes(1, 0);
}

void mdlSWFTag::WriteButtonRecord(int flags, int characterID, int depth, int32_t translateX, int32_t translateY,
                                  const SWFColorTransform *colour)
{
    ByteAlign();
    // Only the low four flags are written; higher bits passed in are dropped, and no fields for
    // them follow.
    SetBytes(1, flags & 0x0F);
    SetBytes(2, characterID);
    SetBytes(2, depth);
    // Unit scale and no turn are exactly the identity, so both parts are left out and the matrix
    // carries just the translation.
    WriteMatrix(1.0f, 1.0f, 0.0f, {translateX, translateY}, {0, 0}, 0.0f, 0.0f);
    // Null leaves the colour transform out of the record altogether; it does not write a neutral
    // one.
    if (colour)
        WriteCXFormWithAlpha(*colour);
}

} // namespace vantor
