#pragma once
// The surface filters of a placement as the FILTERLIST of PlaceObject3
// writes them: a snapshot of a placed object's filter set, in the model's
// own units (colours RGB with red low, alphas in percent, sizes in pixels,
// angles in degrees), with one writer per record.
#include "swf/mdlSWFTag.h"

#include <array>
#include <memory>
#include <vector>

namespace vantor {

class clsFilterData;

struct SWFDropShadowFilter {
    int32_t DropShadowColor = 0;
    int DropShadowColorA = 0;
    float BlurX = 0, BlurY = 0, Angle = 0, Distance = 0, Strength = 0;
    bool blInner = false, blKnockout = false, blCompositeSource = false;
    int Passes = 0;
    bool operator==(const SWFDropShadowFilter &) const = default;
};

struct SWFBlurFilter {
    float BlurX = 0, BlurY = 0;
    int Passes = 0;
    bool operator==(const SWFBlurFilter &) const = default;
};

struct SWFGlowFilter {
    int32_t GlowColor = 0;
    int GlowColorA = 0;
    float BlurX = 0, BlurY = 0, Strength = 0;
    bool blInner = false, blKnockout = false, blCompositeSource = false;
    int Passes = 0;
    bool operator==(const SWFGlowFilter &) const = default;
};

struct SWFBevelFilter {
    int32_t ShadowColor = 0;
    int ShadowColorA = 0;
    int32_t HighlightColor = 0;
    int HighlightColorA = 0;
    float BlurX = 0, BlurY = 0, Angle = 0, Distance = 0, Strength = 0;
    bool blInner = false, blKnockout = false, blCompositeSource = false, blOnTop = false;
    int Passes = 0;
    bool operator==(const SWFBevelFilter &) const = default;
};

struct SWFConvolutionFilter {
    int MatrixX = 0, MatrixY = 0; // columns, rows
    float Divisor = 0, Bias = 0;
    std::vector<float> Matrix;    // row by row, MatrixX × MatrixY values
    int32_t DefaultColor = 0;
    int DefaultColorA = 0;
    bool blClamp = false, blPreserveAlpha = false;
    bool operator==(const SWFConvolutionFilter &) const = default;
};

struct SWFColorMatrixFilter {
    std::array<float, 20> Matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    bool operator==(const SWFColorMatrixFilter &) const = default;
};

// A filter set: each filter with its on/off flag, as the placed object has it.
struct SWFFilterSet {
    bool blDropShadow = false, blBlur = false, blGlow = false, blBevel = false,
         blConvolution = false, blColorMatrix = false;
    SWFDropShadowFilter fltDropShadow;
    SWFBlurFilter fltBlur;
    SWFGlowFilter fltGlow;
    SWFBevelFilter fltBevel;
    SWFConvolutionFilter fltConvolution;
    SWFColorMatrixFilter fltColorMatrix;

    // The number of filters switched on: the records WriteFilterList writes.
    int EnabledCount() const;
    // The six surface filters of a placed object's set as they stand now
    // (the colour adjustment becomes the colour transform instead).
    static SWFFilterSet FromModel(const clsFilterData &filters);
    // The set a placement writes for a placed object's filters at one end of
    // a tween whose other end carries other (none: no other end): the same
    // as FromModel(*filters.AuthoringCopy(other)), made straight from the two
    // sets without building and converting seven parameter objects.
    static SWFFilterSet FromAuthoring(const clsFilterData &filters, const clsFilterData *other);
    // The same, shared: every placement whose object has no filter on and no
    // other end gets one and the same set.
    static std::shared_ptr<const SWFFilterSet> SharedFromAuthoring(const clsFilterData &filters,
                                                                   const clsFilterData *other);
    // The in-between set of a tween from start toward this (the end): each
    // filter switched on here, start's filter of that kind x wStart + this
    // one's x wEnd, through the model's clamps; flags from start.
    SWFFilterSet Morphing(const SWFFilterSet &start, double wStart, double wEnd) const;
    bool operator==(const SWFFilterSet &) const = default;

private:
    // FromAuthoring into s, every field set.
    static void authorInto(SWFFilterSet &s, const clsFilterData &filters, const clsFilterData *other);
};

// Whether a and b hold the same bits in every field, so that one may stand
// for the other: equal values may still write different bytes (0 and -0 as
// a float). A field added to a filter record is compared there too.
bool SameBits(const SWFFilterSet &a, const SWFFilterSet &b);

// The count, then the records of the filters switched on, in the fixed order
// colour matrix, convolution, bevel, drop shadow, glow, blur.
void WriteFilterList(mdlSWFTag &out, const SWFFilterSet &set);
void WriteDropShadowFilter(mdlSWFTag &out, const SWFDropShadowFilter &f);
void WriteBlurFilter(mdlSWFTag &out, const SWFBlurFilter &f);
void WriteGlowFilter(mdlSWFTag &out, const SWFGlowFilter &f);
void WriteBevelFilter(mdlSWFTag &out, const SWFBevelFilter &f);
void WriteConvolutionFilter(mdlSWFTag &out, const SWFConvolutionFilter &f);
void WriteColorMatrixFilter(mdlSWFTag &out, const SWFColorMatrixFilter &f);

} // namespace vantor
