/*
 * Turns the model's filter settings into plain value records, blends two such sets for a tween,
 * and writes a set as filter records. FromModel copies values as they stand, while the authoring
 * route clamps them and gives a filter that is off an invisible form shaped after the other end's.
 * SharedFromAuthoring keeps the last result per thread and returns it again while the bits stay
 * equal. Morphing blends two sets and WriteFilterList writes one, both led by the on flags; values
 * become fixed point only when they are written.
 */
#include "swf/SWFFilters.h"

#include "swf/format/SWFFilterRecords.h"

#include "model/timeline/FilterValues.h"
#include "model/timeline/clsFilterData.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>

namespace vantor {

namespace {
// The model's colour (RGB, red low) and alpha in percent as an RGBA colour.
SWFColour rgba(int32_t rgb, int alphaPercent)
{
    constexpr int kPercent = 100, kAlphaMax = 255;
    // Alpha is clamped to 0 to 100 and then scaled by integer division: 50 gives 12750 / 100, cut
    // down to 127, and 120 gives 255. The mask drops whatever rgb holds above its 24 bits, which
    // would otherwise mix into the alpha byte.
    return (uint32_t(rgb) & 0xFFFFFFu) | uint32_t(ClampSigned(alphaPercent, 0, kPercent) * kAlphaMax / kPercent) << 24;
}

int32_t fixed(float v)
{
    return RoundHalfEvenInt32(double(v) * 65536.0);
}

int32_t angle(float degrees)
{
    // Degrees to radians in 16.16 fixed point: 45 becomes 0.785398 * 65536, rounded to 51472.
    return RoundHalfEvenInt32(double(degrees) * 3.14159265358979 / 180.0 * 65536.0);
}

uint16_t fixed8(float v)
{
    // 8.8 fixed point kept within 16 bits: 1.0 becomes 256, 300 would be 76800 and is held at
    // 65535, and a negative value becomes 0. Without the clamp the cast would wrap round.
    return uint16_t(ClampSigned(RoundHalfEvenInt32(double(v) * 256.0), 0, 65535));
}

SWFFilterRecord recordOf(int id)
{
    SWFFilterRecord r;
    r.id = id;
    return r;
}

// Blur, angle, distance and strength, as the drop shadow and bevel share
// them, with the inner, knockout and composite flags and the passes, kept
// to their field so that they never reach the flags.
void shadowBody(SWFFilterRecord &r, float blurX, float blurY, float degrees, float distance, float strength)
{
    r.blurX = fixed(blurX);
    r.blurY = fixed(blurY);
    r.angle = angle(degrees);
    r.distance = fixed(distance);
    r.strength = fixed8(strength);
}

// passesMax differs by filter: the bevel allows 15, since its record also carries the on-top flag,
// and the others 31.
void shadowFlags(SWFFilterRecord &r, bool inner, bool knockout, bool composite, int passes, int passesMax)
{
    r.inner = inner;
    r.knockout = knockout;
    r.compositeSource = composite;
    r.passes = ClampSigned(passes, 0, passesMax);
}
} // namespace

// WriteFilterList writes this count ahead of the records, so it must count the same flags that
// decide which records follow.
int SWFFilterSet::EnabledCount() const
{
    return int(blDropShadow) + int(blBlur) + int(blGlow) + int(blBevel) + int(blConvolution) +
           int(blColorMatrix);
}

namespace {

// One parameter object of the model as its record in the set, values as they stand.
SWFDropShadowFilter asRecord(const clsFilterDropShadow &f)
{
    // The values are matched to the record's fields by position, so this order must follow the
    // field order.
    return {f.DropShadowColor(), f.DropShadowColorA(), f.BlurX(), f.BlurY(), f.Angle(), f.Distance(),
            f.Strength(), f.blInner(), f.blKnockout(), f.blCompositeSource(), f.Passes()};
}

SWFBlurFilter asRecord(const clsFilterBlur &f)
{
    return {f.BlurX(), f.BlurY(), f.Passes()};
}

SWFGlowFilter asRecord(const clsFilterGlow &f)
{
    return {f.GlowColor(), f.GlowColorA(), f.BlurX(), f.BlurY(), f.Strength(), f.blInner(), f.blKnockout(),
            f.blCompositeSource(), f.Passes()};
}

SWFBevelFilter asRecord(const clsFilterBevel &f)
{
    return {f.ShadowColor(), f.ShadowColorA(), f.HighlightColor(), f.HighlightColorA(), f.BlurX(), f.BlurY(),
            f.Angle(), f.Distance(), f.Strength(), f.blInner(), f.blKnockout(), f.blCompositeSource(),
            f.blOnTop(), f.Passes()};
}

void putRecord(SWFConvolutionFilter &c, const clsFilterConvolution &f)
{
    c.MatrixX = f.MatrixX();
    c.MatrixY = f.MatrixY();
    c.Divisor = f.Divisor();
    c.Bias = f.Bias();
    // Columns times rows decides how many values are copied, 9 for 3 by 3. The bound to the
    // model's table size keeps odd dimensions from reading past the table. Filling the record in
    // place lets assign reuse the room its matrix already has.
    const int n = qBound(0, c.MatrixX * c.MatrixY, int(clsFilterConvolution::kSize));
    c.Matrix.assign(f.MatrixTblPtr(), f.MatrixTblPtr() + n);
    c.DefaultColor = f.DefaultColor();
    c.DefaultColorA = f.DefaultColorA();
    c.blClamp = f.blClamp();
    c.blPreserveAlpha = f.blPreserveAlpha();
}

void putRecord(SWFColorMatrixFilter &c, const clsFilterColorMatrix &f)
{
    std::copy(f.MatrixTblPtr(), f.MatrixTblPtr() + 20, c.Matrix.begin());
}

} // namespace

SWFFilterSet SWFFilterSet::FromModel(const clsFilterData &m)
{
    SWFFilterSet s;
    // A flag counts only when the model also has the parameter object, so a filter marked on here
    // has real values behind it. The values are copied even when the flag is off; a missing object
    // leaves the record's defaults.
    s.blDropShadow = m.blDropShadow() && m.fltDropShadow();
    s.blBlur = m.blBlur() && m.fltBlur();
    s.blGlow = m.blGlow() && m.fltGlow();
    s.blBevel = m.blBevel() && m.fltBevel();
    s.blConvolution = m.blConvolution() && m.fltConvolution();
    s.blColorMatrix = m.blColorMatrix() && m.fltColorMatrix();
    if (const auto &f = m.fltDropShadow())
        s.fltDropShadow = asRecord(*f);
    if (const auto &f = m.fltBlur())
        s.fltBlur = asRecord(*f);
    if (const auto &f = m.fltGlow())
        s.fltGlow = asRecord(*f);
    if (const auto &f = m.fltBevel())
        s.fltBevel = asRecord(*f);
    if (const auto &f = m.fltConvolution())
        putRecord(s.fltConvolution, *f);
    if (const auto &f = m.fltColorMatrix())
        putRecord(s.fltColorMatrix, *f);
    return s;
}

namespace {
using filtervalues::blurClamp;
using filtervalues::strengthClamp;

// What AuthoringCopy gives without another end, worked out once by the
// model itself: every filter off, in its neutral form. The neutral forms of
// the filters it builds from another end's below start from the same
// values; the setters' clamps of zero strength and distance are constants.
struct NoOtherEnd {
    std::shared_ptr<const SWFFilterSet> set =
        std::make_shared<const SWFFilterSet>(SWFFilterSet::FromModel(*clsFilterData().AuthoringCopy(nullptr)));
    float zeroStrength = strengthClamp(0.0f);
    float zeroBlur = blurClamp(0.0f);
};

const NoOtherEnd &noOtherEnd()
{
    static const NoOtherEnd made;
    return made;
}

// A filter on at this end: its copy, which passes the values through the
// setters' clamps again. The shadow and the bevel are set off by an angle
// and a distance, clamped as the blur is.
template <typename Record>
Record clampedGlowLike(Record r)
{
    r.BlurX = blurClamp(r.BlurX);
    r.BlurY = blurClamp(r.BlurY);
    r.Strength = strengthClamp(r.Strength);
    return r;
}

template <typename Record>
Record clampedSetOff(Record r)
{
    r = clampedGlowLike(r);
    r.Angle = blurClamp(r.Angle);
    r.Distance = blurClamp(r.Distance);
    return r;
}

SWFDropShadowFilter copied(const clsFilterDropShadow &f)
{
    return clampedSetOff(asRecord(f));
}

SWFBlurFilter copied(const clsFilterBlur &f)
{
    return {blurClamp(f.BlurX()), blurClamp(f.BlurY()), f.Passes()};
}

SWFGlowFilter copied(const clsFilterGlow &f)
{
    return clampedGlowLike(asRecord(f));
}

SWFBevelFilter copied(const clsFilterBevel &f)
{
    return clampedSetOff(asRecord(f));
}

// A filter off at this end and the other end's of its kind: the invisible
// form shaped like the other end's (colour, blur, passes, flags and angle
// through the setters; strength, distance and alphas zero).
template <class R, class F>
void shapedLike(R &r, const F &src, const NoOtherEnd &zero)
{
    r.BlurX = blurClamp(src.BlurX());
    r.BlurY = blurClamp(src.BlurY());
    r.Passes = src.Passes();
    // Morphing takes these flags from its start set, so an invisible start needs the flags of the
    // filter it grows into.
    r.blInner = src.blInner();
    r.blKnockout = src.blKnockout();
    r.blCompositeSource = src.blCompositeSource();
    r.Strength = zero.zeroStrength;
}

// Only alpha, strength and distance differ from the other end, so a blend between the two brings
// the shadow in or out while its colour, blur and angle hold still.
SWFDropShadowFilter neutral(const clsFilterDropShadow &src, const NoOtherEnd &zero)
{
    SWFDropShadowFilter r = zero.set->fltDropShadow;
    r.DropShadowColor = src.DropShadowColor();
    shapedLike(r, src, zero);
    r.Angle = blurClamp(src.Angle());
    r.Distance = zero.zeroBlur;
    r.DropShadowColorA = 0;
    return r;
}

SWFBlurFilter neutral(const clsFilterBlur &src, const NoOtherEnd &zero)
{
    // The blur has no colour or strength to hide it, so its sizes go to the clamped zero instead.
    return {zero.zeroBlur, zero.zeroBlur, src.Passes()};
}

SWFGlowFilter neutral(const clsFilterGlow &src, const NoOtherEnd &zero)
{
    SWFGlowFilter r = zero.set->fltGlow;
    r.GlowColor = src.GlowColor();
    shapedLike(r, src, zero);
    r.GlowColorA = 0;
    return r;
}

SWFBevelFilter neutral(const clsFilterBevel &src, const NoOtherEnd &zero)
{
    SWFBevelFilter r = zero.set->fltBevel;
    r.HighlightColor = src.HighlightColor();
    r.ShadowColor = src.ShadowColor();
    r.blOnTop = src.blOnTop();
    shapedLike(r, src, zero);
    r.Angle = blurClamp(src.Angle());
    r.Distance = zero.zeroBlur;
    r.HighlightColorA = 0;
    r.ShadowColorA = 0;
    return r;
}

// One shaped filter of the set: on here, copied; off here, the neutral form
// of the other end's (of a new one without it). On when on at either end.
template <class R, class F>
void author(bool on, const std::shared_ptr<F> &mine, const clsFilterData *other, bool otherOn,
            const std::shared_ptr<F> &otherFilter, const R &lone, const NoOtherEnd &zero, bool &outOn, R &out)
{
    // A filter on at either end is marked on, so that sets made from both sides agree; Morphing
    // reads the flags of its end set alone.
    outOn = on || (other && otherOn);
    // Three sources in order: this end's own values, the other end's shape, the lone form. Each
    // branch assigns the whole record, so nothing of a reused out survives. A flag that is on
    // without a parameter object falls through to the later two.
    if (on && mine)
        out = copied(*mine);
    else if (other && otherFilter)
        out = neutral(*otherFilter, zero);
    else
        out = lone;
}

bool anyOn(const clsFilterData &m)
{
    return m.blDropShadow() || m.blBlur() || m.blGlow() || m.blBevel() || m.blConvolution() || m.blColorMatrix();
}

} // namespace

SWFFilterSet SWFFilterSet::FromAuthoring(const clsFilterData &m, const clsFilterData *o)
{
    SWFFilterSet s;
    authorInto(s, m, o);
    return s;
}

void SWFFilterSet::authorInto(SWFFilterSet &s, const clsFilterData &m, const clsFilterData *o)
{
    const NoOtherEnd &zero = noOtherEnd();
    const SWFFilterSet &lone = *zero.set;
    // With neither another end nor a filter on, each step below would pick the lone form, so the
    // set is taken over whole.
    if (!o && !anyOn(m)) {
        s = lone;
        return;
    }
    // The fallback to m's own filter only gives the conditional a value of the right type: author
    // tests other before it looks at otherFilter.
    author(m.blDropShadow(), m.fltDropShadow(), o, o && o->blDropShadow(),
           o ? o->fltDropShadow() : m.fltDropShadow(), lone.fltDropShadow, zero, s.blDropShadow, s.fltDropShadow);
    author(m.blBlur(), m.fltBlur(), o, o && o->blBlur(), o ? o->fltBlur() : m.fltBlur(), lone.fltBlur, zero,
           s.blBlur, s.fltBlur);
    author(m.blGlow(), m.fltGlow(), o, o && o->blGlow(), o ? o->fltGlow() : m.fltGlow(), lone.fltGlow, zero,
           s.blGlow, s.fltGlow);
    author(m.blBevel(), m.fltBevel(), o, o && o->blBevel(), o ? o->fltBevel() : m.fltBevel(), lone.fltBevel, zero,
           s.blBevel, s.fltBevel);
    // The convolution and the colour matrix have no shape to take: off here,
    // they are new ones.
    s.blConvolution = m.blConvolution() || (o && o->blConvolution());
    // A convolution that is on only at the other end is marked on but gets the lone form's values.
    if (m.blConvolution() && m.fltConvolution())
        putRecord(s.fltConvolution, *m.fltConvolution());
    else
        s.fltConvolution = lone.fltConvolution;
    s.blColorMatrix = m.blColorMatrix() || (o && o->blColorMatrix());
    if (m.blColorMatrix() && m.fltColorMatrix())
        putRecord(s.fltColorMatrix, *m.fltColorMatrix());
    else
        s.fltColorMatrix = lone.fltColorMatrix;
}

// Gives the same values as FromAuthoring, shared where possible. Only the last set is remembered:
// settings A, A, B, A make three sets, the second call reusing the first one's. Returned sets are
// const and counted by their holders, so replacing last leaves earlier ones as they were.
std::shared_ptr<const SWFFilterSet> SWFFilterSet::SharedFromAuthoring(const clsFilterData &m, const clsFilterData *o)
{
    if (!o && !anyOn(m))
        return noOtherEnd().set;
    // The placements of a timeline mostly carry the set the one before
    // carried: one held for all of them, instead of a set for each kept and
    // freed with the movie.
    // Made where the last was, whose convolution matrix has its room.
    thread_local std::shared_ptr<const SWFFilterSet> last;
    // Reusing made carries nothing over from the previous call, as authorInto sets every flag and
    // record on each path. Both variables are per thread, so no lock is needed.
    thread_local SWFFilterSet made;
    authorInto(made, m, o);
    if (!last || !SameBits(*last, made))
        last = std::make_shared<const SWFFilterSet>(made);
    return last;
}

namespace {
// Equality by bits, not by value: a NaN equals itself, so a set holding one can still be shared,
// while 0 and -0 count as different.
bool same(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

template <class T>
    requires std::is_integral_v<T>
bool same(T a, T b)
{
    return a == b;
}

// Floats side by side have no padding: their bytes are their bits.
template <class Floats>
bool sameFloats(const Floats &a, const Floats &b)
{
    // The sizes are compared first so that memcmp never reads past the shorter matrix.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

template <class... T>
bool sameFields(const std::tuple<const T &...> &a, const std::tuple<const T &...> &b)
{
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (same(std::get<I>(a), std::get<I>(b)) && ...);
    }(std::index_sequence_for<T...>());
}

// SameBits sees only the fields listed here and in the overloads below. A field left out would let
// two differing sets pass as equal, and SharedFromAuthoring would then hand out the earlier one
// with the wrong value.
auto fields(const SWFDropShadowFilter &f)
{
    return std::tie(f.DropShadowColor, f.DropShadowColorA, f.BlurX, f.BlurY, f.Angle, f.Distance, f.Strength, f.blInner,
                    f.blKnockout, f.blCompositeSource, f.Passes);
}

auto fields(const SWFBlurFilter &f)
{
    return std::tie(f.BlurX, f.BlurY, f.Passes);
}

auto fields(const SWFGlowFilter &f)
{
    return std::tie(f.GlowColor, f.GlowColorA, f.BlurX, f.BlurY, f.Strength, f.blInner, f.blKnockout,
                    f.blCompositeSource, f.Passes);
}

auto fields(const SWFBevelFilter &f)
{
    return std::tie(f.ShadowColor, f.ShadowColorA, f.HighlightColor, f.HighlightColorA, f.BlurX, f.BlurY, f.Angle,
                    f.Distance, f.Strength, f.blInner, f.blKnockout, f.blCompositeSource, f.blOnTop, f.Passes);
}

// The convolution's scalars; its matrix is compared on its own.
auto fields(const SWFConvolutionFilter &f)
{
    return std::tie(f.MatrixX, f.MatrixY, f.Divisor, f.Bias, f.DefaultColor, f.DefaultColorA, f.blClamp,
                    f.blPreserveAlpha);
}

auto flags(const SWFFilterSet &s)
{
    return std::tie(s.blDropShadow, s.blBlur, s.blGlow, s.blBevel, s.blConvolution, s.blColorMatrix);
}
} // namespace

// The records of filters that are off are compared too, so sets that would write the same bytes
// can still count as different.
bool SameBits(const SWFFilterSet &a, const SWFFilterSet &b)
{
    return sameFields(flags(a), flags(b)) && sameFields(fields(a.fltDropShadow), fields(b.fltDropShadow)) &&
           sameFields(fields(a.fltBlur), fields(b.fltBlur)) && sameFields(fields(a.fltGlow), fields(b.fltGlow)) &&
           sameFields(fields(a.fltBevel), fields(b.fltBevel)) &&
           sameFields(fields(a.fltConvolution), fields(b.fltConvolution)) &&
           sameFloats(a.fltConvolution.Matrix, b.fltConvolution.Matrix) &&
           sameFloats(a.fltColorMatrix.Matrix, b.fltColorMatrix.Matrix);
}

namespace {
using filtervalues::blend;
using filtervalues::blurClamp;
using filtervalues::strengthClamp;

// A colour (red low) and its alpha blended channel by channel.
void blendColor(int32_t a, int alphaA, double wA, int32_t b, int alphaB, double wB, int32_t &rgb, int &alpha)
{
    filtervalues::FilterColor ca, cb;
    ca.setRgb(a);
    ca.setAlpha(alphaA);
    cb.setRgb(b);
    cb.setAlpha(alphaB);
    const filtervalues::FilterColor r = ca.blended(wA, cb, wB);
    rgb = r.rgb();
    alpha = r.alpha();
}

template <class F>
void blendShape(F &r, const F &s, double wS, const F &e, double wE)
{
    // Weights outside 0 to 1 can carry a blend beyond both ends, so the result goes through the
    // clamps again.
    r.BlurX = blurClamp(float(blend(s.BlurX, wS, e.BlurX, wE)));
    r.BlurY = blurClamp(float(blend(s.BlurY, wS, e.BlurY, wE)));
    r.Strength = strengthClamp(float(blend(s.Strength, wS, e.Strength, wE)));
    r.Passes = RoundHalfEvenInt32(blend(s.Passes, wS, e.Passes, wE));
    // Flags cannot be blended; the start's hold for the whole tween.
    r.blInner = s.blInner;
    r.blKnockout = s.blKnockout;
    r.blCompositeSource = s.blCompositeSource;
}

template <class F>
void blendAngled(F &r, const F &s, double wS, const F &e, double wE)
{
    blendShape(r, s, wS, e, wE);
    r.Angle = blurClamp(float(blend(s.Angle, wS, e.Angle, wE)));
    r.Distance = blurClamp(float(blend(s.Distance, wS, e.Distance, wE)));
}
} // namespace

// This set is the end and s the start. The end's flags alone decide which filters appear: one that
// is on only in s is dropped, and one on only here is blended from whatever record s holds.
// FromAuthoring avoids both cases by marking a filter on when either end has it. Filters that are
// off keep the record's defaults.
SWFFilterSet SWFFilterSet::Morphing(const SWFFilterSet &s, double wS, double wE) const
{
    SWFFilterSet r;
    if ((r.blDropShadow = blDropShadow)) {
        auto &f = r.fltDropShadow;
        blendAngled(f, s.fltDropShadow, wS, fltDropShadow, wE);
        blendColor(s.fltDropShadow.DropShadowColor, s.fltDropShadow.DropShadowColorA, wS,
                   fltDropShadow.DropShadowColor, fltDropShadow.DropShadowColorA, wE, f.DropShadowColor,
                   f.DropShadowColorA);
    }
    if ((r.blBlur = blBlur)) {
        auto &f = r.fltBlur;
        f.BlurX = blurClamp(float(blend(s.fltBlur.BlurX, wS, fltBlur.BlurX, wE)));
        f.BlurY = blurClamp(float(blend(s.fltBlur.BlurY, wS, fltBlur.BlurY, wE)));
        f.Passes = RoundHalfEvenInt32(blend(s.fltBlur.Passes, wS, fltBlur.Passes, wE));
    }
    if ((r.blGlow = blGlow)) {
        auto &f = r.fltGlow;
        blendShape(f, s.fltGlow, wS, fltGlow, wE);
        blendColor(s.fltGlow.GlowColor, s.fltGlow.GlowColorA, wS, fltGlow.GlowColor, fltGlow.GlowColorA, wE,
                   f.GlowColor, f.GlowColorA);
    }
    if ((r.blBevel = blBevel)) {
        auto &f = r.fltBevel;
        blendAngled(f, s.fltBevel, wS, fltBevel, wE);
        blendColor(s.fltBevel.ShadowColor, s.fltBevel.ShadowColorA, wS, fltBevel.ShadowColor,
                   fltBevel.ShadowColorA, wE, f.ShadowColor, f.ShadowColorA);
        blendColor(s.fltBevel.HighlightColor, s.fltBevel.HighlightColorA, wS, fltBevel.HighlightColor,
                   fltBevel.HighlightColorA, wE, f.HighlightColor, f.HighlightColorA);
        f.blOnTop = s.fltBevel.blOnTop;
    }
    if ((r.blConvolution = blConvolution)) {
        auto &f = r.fltConvolution;
        const auto &a = s.fltConvolution;
        const auto &b = fltConvolution;
        // Copying the start first brings its dimensions and the clamp and preserve-alpha flags,
        // which are not blended, and sizes the matrix for the loop below.
        f = a;
        blendColor(a.DefaultColor, a.DefaultColorA, wS, b.DefaultColor, b.DefaultColorA, wE, f.DefaultColor,
                   f.DefaultColorA);
        f.Divisor = float(blend(a.Divisor, wS, b.Divisor, wE));
        f.Bias = float(blend(a.Bias, wS, b.Bias, wE));
        // The start's matrix sets the length. With 9 values at the start and 4 at the end,
        // positions 4 to 8 are blended towards 0; values the end has beyond the start's length are
        // left out.
        for (std::size_t i = 0; i < f.Matrix.size(); ++i)
            f.Matrix[i] = float(blend(a.Matrix[i], wS, i < b.Matrix.size() ? b.Matrix[i] : 0.0f, wE));
    }
    if ((r.blColorMatrix = blColorMatrix))
        for (std::size_t i = 0; i < r.fltColorMatrix.Matrix.size(); ++i)
            r.fltColorMatrix.Matrix[i] =
                float(blend(s.fltColorMatrix.Matrix[i], wS, fltColorMatrix.Matrix[i], wE));
    return r;
}

void WriteFilterList(mdlSWFTag &out, const SWFFilterSet &set)
{
    out.SetBytes(1, set.EnabledCount());
    // Filters in a list are applied one after another, so this order affects the picture as well
    // as the bytes.
    if (set.blColorMatrix)
        WriteColorMatrixFilter(out, set.fltColorMatrix);
    if (set.blConvolution)
        WriteConvolutionFilter(out, set.fltConvolution);
    if (set.blBevel)
        WriteBevelFilter(out, set.fltBevel);
    if (set.blDropShadow)
        WriteDropShadowFilter(out, set.fltDropShadow);
    if (set.blGlow)
        WriteGlowFilter(out, set.fltGlow);
    if (set.blBlur)
        WriteBlurFilter(out, set.fltBlur);
}

void WriteDropShadowFilter(mdlSWFTag &out, const SWFDropShadowFilter &f)
{
    SWFFilterRecord r = recordOf(SWFFilterRecord::DropShadow);
    r.colour = rgba(f.DropShadowColor, f.DropShadowColorA);
    shadowBody(r, f.BlurX, f.BlurY, f.Angle, f.Distance, f.Strength);
    shadowFlags(r, f.blInner, f.blKnockout, f.blCompositeSource, f.Passes, 31);
    out.WriteFilter(r);
}

void WriteBlurFilter(mdlSWFTag &out, const SWFBlurFilter &f)
{
    SWFFilterRecord r = recordOf(SWFFilterRecord::Blur);
    r.blurX = fixed(f.BlurX);
    r.blurY = fixed(f.BlurY);
    r.passes = ClampSigned(f.Passes, 0, 31);
    out.WriteFilter(r);
}

void WriteGlowFilter(mdlSWFTag &out, const SWFGlowFilter &f)
{
    SWFFilterRecord r = recordOf(SWFFilterRecord::Glow);
    r.colour = rgba(f.GlowColor, f.GlowColorA);
    r.blurX = fixed(f.BlurX);
    r.blurY = fixed(f.BlurY);
    r.strength = fixed8(f.Strength);
    shadowFlags(r, f.blInner, f.blKnockout, f.blCompositeSource, f.Passes, 31);
    out.WriteFilter(r);
}

void WriteBevelFilter(mdlSWFTag &out, const SWFBevelFilter &f)
{
    SWFFilterRecord r = recordOf(SWFFilterRecord::Bevel);
    // The record's general colour carries the highlight and bevelShadow the shadow; swapped, the
    // bevel would look lit from the opposite side.
    r.colour = rgba(f.HighlightColor, f.HighlightColorA);
    r.bevelShadow = rgba(f.ShadowColor, f.ShadowColorA);
    shadowBody(r, f.BlurX, f.BlurY, f.Angle, f.Distance, f.Strength);
    shadowFlags(r, f.blInner, f.blKnockout, f.blCompositeSource, f.Passes, 15);
    r.onTop = f.blOnTop;
    out.WriteFilter(r);
}

void WriteConvolutionFilter(mdlSWFTag &out, const SWFConvolutionFilter &f)
{
    SWFFilterRecord r = recordOf(SWFFilterRecord::Convolution);
    r.matrixX = f.MatrixX;
    r.matrixY = f.MatrixY;
    // Divisor and bias are handed on as they stand, without the fixed-point conversion the blur
    // and shadow values get.
    r.divisor = f.Divisor;
    r.bias = f.Bias;
    // The record writes exactly columns × rows values, whatever the stored matrix holds.
    r.matrix = f.Matrix;
    r.colour = rgba(f.DefaultColor, f.DefaultColorA);
    r.clamp = f.blClamp;
    r.preserveAlpha = f.blPreserveAlpha;
    out.WriteFilter(r);
}

void WriteColorMatrixFilter(mdlSWFTag &out, const SWFColorMatrixFilter &f)
{
    SWFFilterRecord r = recordOf(SWFFilterRecord::ColorMatrix);
    r.matrix.assign(f.Matrix.begin(), f.Matrix.end());
    out.WriteFilter(r);
}

} // namespace vantor
