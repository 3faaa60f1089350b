#include "swf/SWFFilters.h"

#include "model/timeline/FilterValues.h"
#include "model/timeline/clsFilterData.h"

namespace vantor {

namespace {
void rgba(mdlSWFTag &out, int32_t rgb, int alphaPercent)
{
    out.SetBytes(1, rgb & 0xFF);
    out.SetBytes(1, (rgb >> 8) & 0xFF);
    out.SetBytes(1, (rgb >> 16) & 0xFF);
    out.SetBytes(1, ClampSigned(alphaPercent, 0, 100) * 255 / 100);
}

void fixed(mdlSWFTag &out, float v)
{
    out.SetBytes(4, RoundHalfEven(double(v) * 65536.0));
}

void angle(mdlSWFTag &out, float degrees)
{
    out.SetBytes(4, RoundHalfEven(double(degrees) * 3.14159265358979 / 180.0 * 65536.0));
}

void fixed8(mdlSWFTag &out, float v)
{
    out.SetBytes(2, ClampSigned(RoundHalfEven(double(v) * 256.0), 0, 65535));
}

// The shadow-like filters' last byte: inner, knockout and composite flags
// with the passes in the low bits, kept to their field so that they never
// reach the flags.
// Blur, angle, distance and strength, as the drop shadow and bevel share them.
void shadowBody(mdlSWFTag &out, float blurX, float blurY, float degrees, float distance, float strength)
{
    fixed(out, blurX);
    fixed(out, blurY);
    angle(out, degrees);
    fixed(out, distance);
    fixed8(out, strength);
}

int flagByte(bool inner, bool knockout, bool composite, int passes, int passesMax)
{
    return (inner ? 0x80 : 0) | (knockout ? 0x40 : 0) | (composite ? 0x20 : 0) | ClampSigned(passes, 0, passesMax);
}

} // namespace

int SWFFilterSet::EnabledCount() const
{
    return int(blDropShadow) + int(blBlur) + int(blGlow) + int(blBevel) + int(blConvolution) +
           int(blColorMatrix);
}

SWFFilterSet SWFFilterSet::FromModel(const clsFilterData &m)
{
    SWFFilterSet s;
    s.blDropShadow = m.blDropShadow() && m.fltDropShadow();
    s.blBlur = m.blBlur() && m.fltBlur();
    s.blGlow = m.blGlow() && m.fltGlow();
    s.blBevel = m.blBevel() && m.fltBevel();
    s.blConvolution = m.blConvolution() && m.fltConvolution();
    s.blColorMatrix = m.blColorMatrix() && m.fltColorMatrix();
    if (const auto &f = m.fltDropShadow())
        s.fltDropShadow = {f->DropShadowColor(), f->DropShadowColorA(), f->BlurX(), f->BlurY(), f->Angle(),
                           f->Distance(), f->Strength(), f->blInner(), f->blKnockout(),
                           f->blCompositeSource(), f->Passes()};
    if (const auto &f = m.fltBlur())
        s.fltBlur = {f->BlurX(), f->BlurY(), f->Passes()};
    if (const auto &f = m.fltGlow())
        s.fltGlow = {f->GlowColor(), f->GlowColorA(), f->BlurX(), f->BlurY(), f->Strength(), f->blInner(),
                     f->blKnockout(), f->blCompositeSource(), f->Passes()};
    if (const auto &f = m.fltBevel())
        s.fltBevel = {f->ShadowColor(), f->ShadowColorA(), f->HighlightColor(), f->HighlightColorA(),
                      f->BlurX(), f->BlurY(), f->Angle(), f->Distance(), f->Strength(), f->blInner(),
                      f->blKnockout(), f->blCompositeSource(), f->blOnTop(), f->Passes()};
    if (const auto &f = m.fltConvolution()) {
        auto &c = s.fltConvolution;
        c.MatrixX = f->MatrixX();
        c.MatrixY = f->MatrixY();
        c.Divisor = f->Divisor();
        c.Bias = f->Bias();
        const int n = qBound(0, c.MatrixX * c.MatrixY, int(clsFilterConvolution::kSize));
        c.Matrix.assign(f->MatrixTblPtr(), f->MatrixTblPtr() + n);
        c.DefaultColor = f->DefaultColor();
        c.DefaultColorA = f->DefaultColorA();
        c.blClamp = f->blClamp();
        c.blPreserveAlpha = f->blPreserveAlpha();
    }
    if (const auto &f = m.fltColorMatrix())
        std::copy(f->MatrixTblPtr(), f->MatrixTblPtr() + 20, s.fltColorMatrix.Matrix.begin());
    return s;
}

namespace {
using filtervalues::blend;
using filtervalues::blurClamp;
using filtervalues::roundHalfEven;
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
    r.BlurX = blurClamp(float(blend(s.BlurX, wS, e.BlurX, wE)));
    r.BlurY = blurClamp(float(blend(s.BlurY, wS, e.BlurY, wE)));
    r.Strength = strengthClamp(float(blend(s.Strength, wS, e.Strength, wE)));
    r.Passes = roundHalfEven(blend(s.Passes, wS, e.Passes, wE));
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
        f.Passes = roundHalfEven(blend(s.fltBlur.Passes, wS, fltBlur.Passes, wE));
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
        f = a;
        blendColor(a.DefaultColor, a.DefaultColorA, wS, b.DefaultColor, b.DefaultColorA, wE, f.DefaultColor,
                   f.DefaultColorA);
        f.Divisor = float(blend(a.Divisor, wS, b.Divisor, wE));
        f.Bias = float(blend(a.Bias, wS, b.Bias, wE));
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
    out.SetBytes(1, 0);
    rgba(out, f.DropShadowColor, f.DropShadowColorA);
    shadowBody(out, f.BlurX, f.BlurY, f.Angle, f.Distance, f.Strength);
    out.SetBytes(1, flagByte(f.blInner, f.blKnockout, f.blCompositeSource, f.Passes, 31));
}

void WriteBlurFilter(mdlSWFTag &out, const SWFBlurFilter &f)
{
    out.SetBytes(1, 1);
    fixed(out, f.BlurX);
    fixed(out, f.BlurY);
    out.SetBytes(1, ClampSigned(f.Passes, 0, 31) * 8); // passes in the high five bits
}

void WriteGlowFilter(mdlSWFTag &out, const SWFGlowFilter &f)
{
    out.SetBytes(1, 2);
    rgba(out, f.GlowColor, f.GlowColorA);
    fixed(out, f.BlurX);
    fixed(out, f.BlurY);
    fixed8(out, f.Strength);
    out.SetBytes(1, flagByte(f.blInner, f.blKnockout, f.blCompositeSource, f.Passes, 31));
}

void WriteBevelFilter(mdlSWFTag &out, const SWFBevelFilter &f)
{
    out.SetBytes(1, 3);
    // Highlight first: the order players read the two colours in.
    rgba(out, f.HighlightColor, f.HighlightColorA);
    rgba(out, f.ShadowColor, f.ShadowColorA);
    shadowBody(out, f.BlurX, f.BlurY, f.Angle, f.Distance, f.Strength);
    out.SetBytes(1, flagByte(f.blInner, f.blKnockout, f.blCompositeSource, f.Passes, 15) | (f.blOnTop ? 0x10 : 0));
}

void WriteConvolutionFilter(mdlSWFTag &out, const SWFConvolutionFilter &f)
{
    const int cols = ClampSigned(f.MatrixX, 0, 255), rows = ClampSigned(f.MatrixY, 0, 255);
    out.SetBytes(1, 5);
    out.SetBytes(1, cols);
    out.SetBytes(1, rows);
    out.WriteFloat(f.Divisor);
    out.WriteFloat(f.Bias);
    // Exactly columns × rows values, whatever the stored matrix holds.
    for (int i = 0; i < cols * rows; ++i)
        out.WriteFloat(std::size_t(i) < f.Matrix.size() ? f.Matrix[std::size_t(i)] : 0.0f);
    rgba(out, f.DefaultColor, f.DefaultColorA);
    out.SetBytes(1, (f.blClamp ? 0x02 : 0) | (f.blPreserveAlpha ? 0x01 : 0));
}

void WriteColorMatrixFilter(mdlSWFTag &out, const SWFColorMatrixFilter &f)
{
    out.SetBytes(1, 6);
    out.WriteFloats(f.Matrix);
}

} // namespace vantor
