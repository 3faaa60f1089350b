/*
 * Measures, packs and parses one filter record, with the id byte choosing the layout in three
 * parallel switches. A caller sizes its room with filterBytes, then writeFilter fills that room
 * through BytePutter, which does no bounds checks of its own. readFilter takes the same fields in
 * the same order from a bounded reader. The three switches and the shared shadow helpers must
 * change together, or sizes and bytes stop matching.
 */
#include "swf/format/SWFFilterRecords.h"

#include "foundation/VantorError.h"

#include <algorithm>
#include <bit>

namespace vantor::swfrecord {

namespace {
constexpr int kByteMax = 255;
constexpr int kFixedBytes = 4, kFixed8Bytes = 2, kColourBytes = 4, kFloatBytes = 4;
// Blur, blur, angle, distance and strength, as drop shadow, bevel and the
// gradient filters share them.
constexpr int kShadowBodyBytes = 4 * kFixedBytes + kFixed8Bytes;
constexpr int kPasses5 = 31, kPasses4 = 15;
constexpr uint8_t kInner = 0x80, kKnockout = 0x40, kComposite = 0x20, kOnTop = 0x10;
constexpr uint8_t kClamp = 0x02, kPreserveAlpha = 0x01;
constexpr int kBlurPassesShift = 3;

// A record of an id the writer does not know (the reader refuses one as a
// damaged file).
[[noreturn]] void raiseFilterId()
{
    raiseError(ErrNo::InvalidCall, QStringLiteral("GetFilter"), QStringLiteral("Filter IDが不正です"));
}

bool isGradientFilter(int id)
{
    return id == SWFFilterRecord::GradientGlow || id == SWFFilterRecord::GradientBevel;
}

// Decides how the low five bits of the flag byte split: these ids spend bit 0x10 on onTop and keep
// four bits of passes, the others use all five for passes.
bool hasOnTop(int id)
{
    return id == SWFFilterRecord::Bevel || isGradientFilter(id);
}

// The count is stored in one byte, so stops past the 255th are dropped. Sizing and writing both
// take the count from here, which keeps them equal.
int stopCount(const SWFFilterRecord &f)
{
    return int(std::min<std::size_t>(f.stops.size(), kByteMax));
}

// Clamps each side just as writeFilter does for its two count bytes, so the cells written match
// the counts a reader multiplies. A negative side gives no cells; 300 by 2 gives 255 * 2 = 510.
int cellCount(const SWFFilterRecord &f)
{
    return std::clamp(f.matrixX, 0, kByteMax) * std::clamp(f.matrixY, 0, kByteMax);
}

// Writes whole bytes, low first.
class BytePutter {
public:
    explicit BytePutter(uint8_t *at) : m_start(at), m_at(at) {}
    void put(int n, uint32_t value)
    {
        for (int i = 0; i < n; ++i)
            *m_at++ = uint8_t(value >> (8 * i));
    }
    void u8(int v) { put(1, uint32_t(v)); }
    void colour(SWFColour c) { put(kColourBytes, c); }
    void fixed(int32_t v) { put(kFixedBytes, uint32_t(v)); }
    void f32(float v) { put(kFloatBytes, std::bit_cast<uint32_t>(v)); }
    int bits() const { return int(m_at - m_start) * 8; }

private:
    uint8_t *m_start, *m_at;
};

// The passes are masked so that a large count cannot spill into the flags: 17 is kept whole for a
// drop shadow, but becomes 17 & 15 = 1 for a bevel.
uint8_t shadowFlags(const SWFFilterRecord &f)
{
    const bool four = hasOnTop(f.id);
    return uint8_t((f.inner ? kInner : 0) | (f.knockout ? kKnockout : 0) | (f.compositeSource ? kComposite : 0) |
                   (four && f.onTop ? kOnTop : 0) | (f.passes & (four ? kPasses4 : kPasses5)));
}

// Needs f.id set beforehand, since the id decides what bit 0x10 means. The byte 0x11 reads as 17
// passes for a glow, but as onTop with 1 pass for a bevel.
void readShadowFlags(SWFBitReader &r, SWFFilterRecord &f)
{
    const uint8_t b = r.u8();
    f.inner = b & kInner;
    f.knockout = b & kKnockout;
    f.compositeSource = b & kComposite;
    const bool four = hasOnTop(f.id);
    f.onTop = four && (b & kOnTop);
    f.passes = b & (four ? kPasses4 : kPasses5);
}

void putShadowBody(BytePutter &out, const SWFFilterRecord &f)
{
    out.fixed(f.blurX);
    out.fixed(f.blurY);
    out.fixed(f.angle);
    out.fixed(f.distance);
    out.put(kFixed8Bytes, f.strength);
}

void readShadowBody(SWFBitReader &r, SWFFilterRecord &f)
{
    f.blurX = r.s32();
    f.blurY = r.s32();
    f.angle = r.s32();
    f.distance = r.s32();
    f.strength = r.u16();
}

// Gives 0 past the stored values, so a short matrix still fills the size filterBytes promised.
float cell(const SWFFilterRecord &f, int i)
{
    return std::size_t(i) < f.matrix.size() ? f.matrix[std::size_t(i)] : 0.0f;
}
} // namespace

// Each sum starts with 1 for the id byte. A drop shadow takes 1 + 4 + 18 + 1 = 24 bytes, a
// gradient with two stops 1 + 1 + 2 * 5 + 18 + 1 = 31, and a 3 by 3 convolution 1 + 2 + 8 + 36 + 4
// + 1 = 52.
int filterBytes(const SWFFilterRecord &f)
{
    switch (f.id) {
    case SWFFilterRecord::DropShadow:
        return 1 + kColourBytes + kShadowBodyBytes + 1;
    case SWFFilterRecord::Blur:
        return 1 + 2 * kFixedBytes + 1;
    case SWFFilterRecord::Glow:
        return 1 + kColourBytes + 2 * kFixedBytes + kFixed8Bytes + 1;
    case SWFFilterRecord::Bevel:
        return 1 + 2 * kColourBytes + kShadowBodyBytes + 1;
    case SWFFilterRecord::GradientGlow:
    case SWFFilterRecord::GradientBevel:
        return 1 + 1 + stopCount(f) * (kColourBytes + 1) + kShadowBodyBytes + 1;
    case SWFFilterRecord::Convolution:
        return 1 + 2 + 2 * kFloatBytes + cellCount(f) * kFloatBytes + kColourBytes + 1;
    case SWFFilterRecord::ColorMatrix:
        return 1 + ColorMatrixValues * kFloatBytes;
    default:
        raiseFilterId();
    }
}

int writeFilter(uint8_t *at, const SWFFilterRecord &f)
{
    BytePutter out(at);
    out.u8(f.id);
    switch (f.id) {
    case SWFFilterRecord::DropShadow:
        out.colour(f.colour);
        putShadowBody(out, f);
        out.u8(shadowFlags(f));
        break;
    case SWFFilterRecord::Blur:
        out.fixed(f.blurX);
        out.fixed(f.blurY);
        // Masked before the shift, so passes over 31 lose their high bits; 3 passes are stored as
        // 0x18.
        out.u8((f.passes & kPasses5) << kBlurPassesShift); // three reserved bits after the passes
        break;
    case SWFFilterRecord::Glow:
        out.colour(f.colour);
        out.fixed(f.blurX);
        out.fixed(f.blurY);
        out.put(kFixed8Bytes, f.strength);
        out.u8(shadowFlags(f));
        break;
    case SWFFilterRecord::Bevel:
        out.colour(f.colour);
        out.colour(f.bevelShadow);
        putShadowBody(out, f);
        out.u8(shadowFlags(f));
        break;
    case SWFFilterRecord::GradientGlow:
    case SWFFilterRecord::GradientBevel: {
        const int n = stopCount(f);
        out.u8(n);
        // The colours go as one run and the ratios as another, not as pairs; readFilter relies on
        // this order.
        for (int i = 0; i < n; ++i)
            out.colour(f.stops[std::size_t(i)].colour);
        for (int i = 0; i < n; ++i)
            out.u8(f.stops[std::size_t(i)].ratio);
        putShadowBody(out, f);
        out.u8(shadowFlags(f));
        break;
    }
    case SWFFilterRecord::Convolution:
        out.u8(std::clamp(f.matrixX, 0, kByteMax));
        out.u8(std::clamp(f.matrixY, 0, kByteMax));
        out.f32(f.divisor);
        out.f32(f.bias);
        for (int i = 0, n = cellCount(f); i < n; ++i)
            out.f32(cell(f, i));
        out.colour(f.colour);
        out.u8((f.clamp ? kClamp : 0) | (f.preserveAlpha ? kPreserveAlpha : 0)); // six reserved bits first
        break;
    case SWFFilterRecord::ColorMatrix:
        for (int i = 0; i < ColorMatrixValues; ++i)
            out.f32(cell(f, i));
        break;
    default:
        raiseFilterId();
    }
    return out.bits();
}

SWFFilterRecord readFilter(SWFBitReader &r)
{
    r.align();
    SWFFilterRecord f;
    f.id = r.u8();
    switch (f.id) {
    case SWFFilterRecord::DropShadow:
        f.colour = r.u32();
        readShadowBody(r, f);
        readShadowFlags(r, f);
        break;
    case SWFFilterRecord::Blur:
        f.blurX = r.s32();
        f.blurY = r.s32();
        // The shift drops the three reserved bits, so their values are not kept in the record.
        f.passes = r.u8() >> kBlurPassesShift;
        break;
    case SWFFilterRecord::Glow:
        f.colour = r.u32();
        f.blurX = r.s32();
        f.blurY = r.s32();
        f.strength = r.u16();
        readShadowFlags(r, f);
        break;
    case SWFFilterRecord::Bevel:
        f.colour = r.u32();
        f.bevelShadow = r.u32();
        readShadowBody(r, f);
        readShadowFlags(r, f);
        break;
    case SWFFilterRecord::GradientGlow:
    case SWFFilterRecord::GradientBevel: {
        // The count is one byte, so at most 255 stops are allocated before the reads below meet
        // the end of the data.
        f.stops.resize(r.u8());
        for (auto &s : f.stops)
            s.colour = r.u32();
        for (auto &s : f.stops)
            s.ratio = r.u8();
        readShadowBody(r, f);
        readShadowFlags(r, f);
        break;
    }
    case SWFFilterRecord::Convolution: {
        f.matrixX = r.u8();
        f.matrixY = r.u8();
        f.divisor = r.f32();
        f.bias = r.f32();
        // Two byte counts give at most 255 * 255 = 65025 cells, which cannot overflow an int. If
        // either is 0, the matrix stays empty and the colour follows directly.
        const int n = f.matrixX * f.matrixY;
        if (r.remaining() < qsizetype(n) * kFloatBytes) // a damaged count fails before room is made
            r.fail("convolution matrix");
        f.matrix.resize(std::size_t(n));
        for (float &v : f.matrix)
            v = r.f32();
        f.colour = r.u32();
        const uint8_t b = r.u8();
        f.clamp = b & kClamp;
        f.preserveAlpha = b & kPreserveAlpha;
        break;
    }
    case SWFFilterRecord::ColorMatrix:
        f.matrix.resize(ColorMatrixValues);
        for (float &v : f.matrix)
            v = r.f32();
        break;
    default:
        r.fail("unknown filter");
    }
    return f;
}

} // namespace vantor::swfrecord
