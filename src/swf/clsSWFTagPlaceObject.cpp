/*
 * Holds one placement of a character, blends the in-betweens of a tween from two placements, and
 * writes them as tags. The setters store a value and turn on the flag that makes the writers
 * include it. TweenValuesInto fills a fresh placement through those setters, so only what morphs
 * is written. Save and SaveTurned share save, which hands simple placements to savePlain, while
 * SavePlainStep goes there directly. Both writers must keep the same flags and field order.
 */
#include "swf/clsSWFTagPlaceObject.h"

#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsFilterEditColor.h"
#include "foundation/Geometry.h"
#include "swf/SWFEndWeights.h"
#include "swf/SWFScriptServices.h"
#include "swf/format/SWFPlaceFlag.h"

#include <utility>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vantor {

int clsSWFTagPlaceObject::Ver(int targetVersion) const
{
    return (targetVersion >= 8 && (blHasBlend || FilterCount() != 0)) ? 3 : 2;
}

void clsSWFTagPlaceObject::setinFilter(std::optional<SWFFilterSet> set)
{
    // The old set goes first, so a call for a target below 8 leaves no filters at all.
    filters.reset();
    if (TargetSWFVersion() >= 8 && set)
        filters = std::make_shared<const SWFFilterSet>(std::move(*set));
}

void clsSWFTagPlaceObject::setinFilter(std::shared_ptr<const SWFFilterSet> set)
{
    filters.reset();
    if (TargetSWFVersion() >= 8)
        filters = std::move(set);
}

void clsSWFTagPlaceObject::setinFilter(const clsFilterData *filters)
{
    if (filters)
        setinFilter(SWFFilterSet::FromModel(*filters));
    else
        setinFilter(std::nullopt);
}

uint32_t clsSWFTagPlaceObject::GetAllEventFlags() const
{
    // The result is also the test for clip events: save writes no event block when it is 0.
    uint32_t f = 0;
    for (const ClipAction &a : m_actions)
        f |= a.flags;
    return f;
}

void clsSWFTagPlaceObject::SetAnction(const QString &script, bool &ok)
{
    const SWFHandlerResult r = CompileEventHandlers(script, 2, m_actions);
    ok = r == SWFHandlerResult::OK;
    // A compile error empties the whole list, including handlers added before this call.
    if (r == SWFHandlerResult::CompileError)
        m_actions.clear();
}

void clsSWFTagPlaceObject::SetColorAddTerm(int value)
{
    Color.AddRed = Color.AddGreen = Color.AddBlue = value;
    blHasColorTransform = true;
}

void clsSWFTagPlaceObject::SetColorAlpha(int value)
{
    Color.MultAlpha = value;
    blHasColorTransform = true;
}

// Turns percentages into the units of the colour transform, where a multiplier of 256 means
// unchanged and brightness 100 adds 255. Brightness goes to red, green and blue, opacity to alpha
// alone.
void clsSWFTagPlaceObject::SetEditColorFilter(const SWFEditColor &f, int brightness, int opacity)
{
    const int b = brightness * 255 / 100;
    Color.MultRed = f.MultR * 256 / 100;
    Color.MultGreen = f.MultG * 256 / 100;
    Color.MultBlue = f.MultB * 256 / 100;
    // Two percentages multiply here, hence the division by 10000: MultA 50 at opacity 50 gives 64,
    // a quarter of 256. The product is taken in 64 bits so that it cannot overflow on the way.
    Color.MultAlpha = int(int64_t(f.MultA) * opacity * 256 / 10000);
    // Only the upper end is limited: brightness 51 plus 220 gives 255, while a negative sum stays
    // as it is.
    auto add = [b](int v) { return b + v > 255 ? 255 : b + v; };
    Color.AddRed = add(f.AddR);
    Color.AddGreen = add(f.AddG);
    Color.AddBlue = add(f.AddB);
    Color.AddAlpha = f.AddA;
    blHasColorTransform = true;
}

void clsSWFTagPlaceObject::SetEditColorFilter(const clsFilterEditColor &f, int brightness, int opacity)
{
    SetEditColorFilter(SWFEditColor{f.MultR(), f.MultG(), f.MultB(), f.MultA(), f.AddR(), f.AddG(), f.AddB(),
                                    f.AddA()},
                       brightness, opacity);
}

bool clsSWFTagPlaceObject::CkMatrixDefault() const
{
    // The comparison is exact, so a scale that rounding has left a hair off 1 does not count as
    // the default.
    return ScaleX == 1.0f && ScaleY == 1.0f && Rotate == 0.0f && SkewX == 0.0f && SkewY == 0.0f &&
           TranslateX == 0 && TranslateY == 0 && CtrlX == 0 && CtrlY == 0;
}

bool clsSWFTagPlaceObject::CkColorDefault() const
{
    return Color == SWFColorTransform();
}

bool clsSWFTagPlaceObject::CkMatrixMorphing(const clsSWFTagPlaceObject &o) const
{
    return ScaleX != o.ScaleX || ScaleY != o.ScaleY || Rotate != o.Rotate || SkewX != o.SkewX ||
           SkewY != o.SkewY || TranslateX != o.TranslateX || TranslateY != o.TranslateY || CtrlX != o.CtrlX ||
           CtrlY != o.CtrlY;
}

bool clsSWFTagPlaceObject::CkColorMorphing(const clsSWFTagPlaceObject &o) const
{
    return !(Color == o.Color);
}

// Compares just the filters switched on in this set, with a missing set on the other side read as
// an empty one. A filter that only the other placement has goes unnoticed, so swapping the two can
// change the answer.
bool clsSWFTagPlaceObject::CkFilterMorphing(const clsSWFTagPlaceObject &o) const
{
    if (!filters)
        return false;
    static const SWFFilterSet none;
    const SWFFilterSet &a = *filters;
    const SWFFilterSet &b = o.filters ? *o.filters : none;
    return (a.blDropShadow && !(a.fltDropShadow == b.fltDropShadow)) || (a.blBlur && !(a.fltBlur == b.fltBlur)) ||
           (a.blGlow && !(a.fltGlow == b.fltGlow)) || (a.blBevel && !(a.fltBevel == b.fltBevel)) ||
           (a.blConvolution && !(a.fltConvolution == b.fltConvolution)) ||
           (a.blColorMatrix && !(a.fltColorMatrix == b.fltColorMatrix));
}

std::shared_ptr<clsSWFTagPlaceObject> clsSWFTagPlaceObject::Copy() const
{
    // The copy is filled through the setters, which turn on its flags along with the values. Clip
    // events, the layer and object indexes and the morphing flags are not carried over.
    auto c = std::make_shared<clsSWFTagPlaceObject>();
    c->PlaceID = PlaceID;
    c->depth = depth;
    c->PlaceCnt = PlaceCnt;
    if (blHasMatrix)
        c->SetMatrix(ScaleX, ScaleY, Rotate, TranslateX, TranslateY, CtrlX, CtrlY, SkewX, SkewY);
    if (blHasColorTransform)
        c->SetColorTransform(Color.MultRed, Color.MultGreen, Color.MultBlue, Color.AddRed, Color.AddGreen,
                             Color.AddBlue, Color.MultAlpha, Color.AddAlpha);
    c->ClippingDepth = ClippingDepth;
    c->Name = Name;
    if (blHasRatio)
        c->setRatio(m_ratio);
    // Blend mode and filters are copied only when the target version would write them. The filter
    // set is shared, not duplicated, which works because it is const.
    if (Ver(TargetSWFVersion()) == 3) {
        if (blHasBlend)
            c->seteBlend(m_blend);
        if (FilterCount() != 0)
            c->filters = filters;
    }
    return c;
}


std::shared_ptr<clsSWFTagPlaceObject> clsSWFTagPlaceObject::GetTweenPlaceObject(const clsSWFTagPlaceObject &e,
                                                                                int32_t p, int32_t q,
                                                                                const SWFPath &path, int &segment,
                                                                                double &lengthState,
                                                                                double &paramState,
                                                                                const std::shared_ptr<SWFTagArena> &arena)
{
    auto n = MakeTag<clsSWFTagPlaceObject>(arena);
    TweenPlaceObjectInto(*n, e, p, q, path, segment, lengthState, paramState);
    return n;
}

void clsSWFTagPlaceObject::TweenPlaceObjectInto(clsSWFTagPlaceObject &n, const clsSWFTagPlaceObject &e, int32_t p,
                                                int32_t q, const SWFPath &path, int &segment, double &lengthState,
                                                double &paramState)
{
    TweenValuesInto(n, *this, e, p, q, path, segment, lengthState, paramState);
}

// Position and blend run on separate ratios: p finds the point on the path, q weighs the other
// properties. The flags of the end placement decide what is set. PlaceID is left alone, so a fresh
// n keeps 0 and is written as a move of the character already at that depth.
void clsSWFTagPlaceObject::TweenValuesInto(clsSWFTagPlaceObject &n, SWFTweenValues &start, const SWFTweenValues &e,
                                           int32_t p, int32_t q, const SWFPath &path, int &segment,
                                           double &lengthState, double &paramState)
{
    const SWFEndWeights w(q);
    // A read-only view of start, not a copy, so it shows the change to LastTweenRatio below.
    const SWFTweenValues &s = start;
    // A length state of 0 marks a new tween, and the last ratio then starts at p rather than at a
    // value left from an earlier run.
    if (lengthState == 0)
        start.LastTweenRatio = p;
    n.depth = s.depth;
    n.PlaceCnt = s.PlaceCnt;
    n.ClippingDepth = s.ClippingDepth;
    if (e.matrixMorphing) {
        // The search picks up from the last ratio, the segment and the two curve states, so the
        // steps of one tween must share these variables and must not be mixed with those of
        // another.
        const PointF at = SWFPathPointAt(path, p, start.LastTweenRatio, {float(s.TranslateX), float(s.TranslateY)},
                                         segment, lengthState, paramState);
        const auto mix = [&w](auto a, auto b) { return w.blend(a, b); };
        n.SetMatrix(mix(s.ScaleX, e.ScaleX), mix(s.ScaleY, e.ScaleY), mix(s.Rotate, e.Rotate),
                    RoundHalfEvenInt32(double(at.x)), RoundHalfEvenInt32(double(at.y)), mix(s.CtrlX, e.CtrlX),
                    mix(s.CtrlY, e.CtrlY), mix(s.SkewX, e.SkewX), mix(s.SkewY, e.SkewY));
    }
    if (e.colorMorphing) {
        const auto mix = [&w](int32_t a, int32_t b) { return w.blend(a, b); };
        const SWFColorTransform &a = s.Color, &c = e.Color;
        n.SetColorTransform(mix(a.MultRed, c.MultRed), mix(a.MultGreen, c.MultGreen), mix(a.MultBlue, c.MultBlue),
                            mix(a.AddRed, c.AddRed), mix(a.AddGreen, c.AddGreen), mix(a.AddBlue, c.AddBlue),
                            mix(a.MultAlpha, c.MultAlpha), mix(a.AddAlpha, c.AddAlpha));
    }
    // An end without filters counts as an empty set, so a filter present at one end only still
    // gets in-betweens. With no filters at either end there is nothing to blend and n gets no set.
    if (e.blFilterMorphing && (s.FilterCount() != 0 || e.FilterCount() != 0)) {
        const SWFFilterSet none;
        const SWFFilterSet &end = e.filters ? *e.filters : none;
        n.setinFilter(end.Morphing(s.filters ? *s.filters : none, w.wS, w.wE));
    }
    // Kept even when the matrix does not morph, so that the next call knows the ratio of the step
    // before it.
    start.LastTweenRatio = p;
}

namespace {
// The most bytes a PlaceObject2 of neither name nor clip events takes: the
// long header, flags, depth, character, MATRIX, CXFORMWITHALPHA, ratio and
// clip depth.
constexpr int kPlainPlaceBytesMax =
    6 + 1 + 2 + 2 + swfrecord::MatrixBytesMax + swfrecord::CxFormBytesMax + 2 + 2;
} // namespace

// Builds each tag straight in the output's buffer. The caller must have ruled out a name, clip
// events, blend mode and filters, because neither the flags nor the size limit below allow for
// them.
void clsSWFTagPlaceObject::savePlain(mdlSWFTag &out, float skewX, float skewY, bool hasCx, SWFTurn *turn) const
{
    using namespace placeflag;
    // A placement without a character ID carries the move flag instead, and the ID field is then
    // left out below.
    const uint8_t flags = (ClippingDepth ? HasClipDepth : 0) | (blHasRatio ? HasRatio : 0) |
                          (hasCx ? HasColorTransform : 0) | (blHasMatrix ? HasMatrix : 0) |
                          (PlaceID ? HasCharacter : Move);
    for (int i = 0; i < PlaceCnt; ++i) {
        // Room for the largest possible tag is reserved up front, so the writes below need no
        // checks of their own. Advance then takes over only the bytes used.
        uint8_t *const tag = out.Reserve(kPlainPlaceBytesMax);
        // The body starts right after a two-byte short header, and moves only if it turns out too
        // long for one.
        uint8_t *at = tag + 2;
        *at++ = flags;
        // Each copy in a run takes the next depth and character: depth 5, ID 10 and a count of 3
        // place 10, 11 and 12 at 5, 6 and 7.
        at = mdlSWFTag::Put16(at, depth + i);
        if (PlaceID)
            at = mdlSWFTag::Put16(at, PlaceID + i);
        if (blHasMatrix)
            at += mdlSWFTag::PackMatrix(at, ScaleX, ScaleY, Rotate, {TranslateX, TranslateY}, {CtrlX, CtrlY}, skewX,
                                        skewY, turn);
        // The colour record's length comes in bits and is rounded up to whole bytes: 41 bits take
        // 6.
        if (hasCx)
            at += (swfrecord::writeCxForm(at, Color, true) + 7) / 8;
        if (blHasRatio)
            at = mdlSWFTag::Put16(at, ClampSigned(m_ratio, 0, 65535));
        // ClippingDepth is held as a distance but written as a depth: 3 at depth 5 gives 8. The
        // run index is left out, so every copy clips up to the same depth.
        if (ClippingDepth)
            at = mdlSWFTag::Put16(at, depth + ClippingDepth);
        const int length = int(at - tag) - 2;
        if (length < swftag::LongLength) {
            // The header holds the tag code above a six-bit length: code 26 with 20 bytes gives 26
            // * 64 + 20 = 1684.
            mdlSWFTag::Put16(tag, swftag::PlaceObject2 * 64 + length);
            out.Advance(length + 2);
            continue;
        }
        // The body moves on four bytes to make room for the 32-bit length. Source and target
        // overlap, which memmove allows and memcpy does not.
        std::memmove(tag + 6, tag + 2, std::size_t(length));
        mdlSWFTag::Put16(tag, swftag::PlaceObject2 * 64 + swftag::LongLength);
        // The length goes out as two 16-bit halves, the low one first.
        mdlSWFTag::Put16(mdlSWFTag::Put16(tag + 2, length), length >> 16);
        out.Advance(length + 6);
    }
}

void clsSWFTagPlaceObject::Save(mdlSWFTag &out)
{
    save(out, nullptr);
}

void clsSWFTagPlaceObject::SaveTurned(mdlSWFTag &out, SWFTurn &turn)
{
    save(out, &turn);
}

namespace {
// The skew as written: the tangent of its angle. tan(±0) is ±0 itself, and
// most placements have no skew.
float skewTangent(float degrees)
{
    return degrees == 0.0f ? degrees : float(std::tan(double(degrees) * kPi / 180.0));
}
} // namespace

const clsSWFTagPlaceObject::SkewTangents &clsSWFTagPlaceObject::TangentsOf(SkewTangents &kept, float skewX,
                                                                            float skewY)
{
    // Comparing bits keeps 0 and -0 apart and lets a NaN match itself. A new SkewTangents is
    // already right for skew 0, as its zero bits go with a tangent of 0.
    const uint32_t x = std::bit_cast<uint32_t>(skewX), y = std::bit_cast<uint32_t>(skewY);
    if (x != kept.x) {
        kept.x = x;
        kept.tanX = skewTangent(skewX);
    }
    if (y != kept.y) {
        kept.y = y;
        kept.tanY = skewTangent(skewY);
    }
    return kept;
}

void clsSWFTagPlaceObject::SavePlainStep(mdlSWFTag &out, SkewTangents &skews, SWFTurn *turn) const
{
    const SkewTangents &t = TangentsOf(skews, SkewX, SkewY);
    // The colour condition must stay the same as in save, or in-betweens and full placements would
    // differ.
    savePlain(out, t.tanX, t.tanY, blHasColorTransform && ClippingDepth == 0, turn);
}

void clsSWFTagPlaceObject::save(mdlSWFTag &out, SWFTurn *turn)
{
    const int target = out.TargetVersion();
    const int variant = Ver(target);
    const int code = variant == 3 ? swftag::PlaceObject3 : swftag::PlaceObject2;
    const uint32_t events = GetAllEventFlags();
    // Filters held for a target that gets PlaceObject2 count as none, since that tag has no field
    // for them.
    const int filterCount = variant == 3 ? FilterCount() : 0;
    // A placement that clips others is written without its colour transform, even when one is set.
    const bool hasCx = blHasColorTransform && ClippingDepth == 0;
    const float skewX = skewTangent(SkewX);
    const float skewY = skewTangent(SkewY);
    using namespace placeflag;
    // The common placement (no name, no clip events, PlaceObject2) is put
    // together in place.
    if (variant == 2 && !events && Name.isEmpty()) {
        savePlain(out, skewX, skewY, hasCx, turn);
        return;
    }
    for (int i = 0; i < PlaceCnt; ++i) {
        const int at = out.BeginShortTag(code);
        // A reader learns from these bits which fields follow, so each bit must rest on the same
        // condition as its field below, and the fields must keep their order.
        out.SetBytes(1, (events ? HasClipActions : 0) | (ClippingDepth ? HasClipDepth : 0) |
                            (Name.isEmpty() ? 0 : HasName) | (blHasRatio ? HasRatio : 0) |
                            (hasCx ? HasColorTransform : 0) | (blHasMatrix ? HasMatrix : 0) |
                            (PlaceID ? HasCharacter : Move));
        // This second byte of flags belongs to PlaceObject3 alone.
        if (variant == 3)
            out.SetBytes(1, (blHasBlend ? HasBlendMode : 0) | (filterCount ? HasFilters : 0));
        out.SetBytes(2, depth + i);
        if (PlaceID)
            out.SetBytes(2, PlaceID + i);
        if (blHasMatrix)
            out.WriteMatrix(ScaleX, ScaleY, Rotate, {TranslateX, TranslateY}, {CtrlX, CtrlY}, skewX, skewY);
        if (hasCx)
            out.WriteCXFormWithAlpha(Color);
        if (blHasRatio)
            out.SetBytes(2, ClampSigned(m_ratio, 0, 65535));
        // UTF-8 from SWF 6, as scripts name the instance.
        if (!Name.isEmpty())
            out.WriteSWFString(Name, true, true);
        if (ClippingDepth)
            out.SetBytes(2, depth + ClippingDepth);
        if (variant == 3) {
            if (filterCount)
                WriteFilterList(out, *filters);
            if (blHasBlend)
                out.SetBytes(1, m_blend);
        }
        if (events) {
            // Event flags take four bytes from version 6 and two before it. The union of all
            // handlers' flags comes first, then one record per handler, and flags of 0 in the same
            // width end the list.
            const int width = target >= 6 ? 4 : 2;
            out.SetBytes(2, 0);
            out.SetBytes(width, int32_t(events));
            for (const ClipAction &a : m_actions)
                out.WriteClipActionRecord(a.flags, a.actions, a.keyCode);
            out.SetBytes(width, 0);
        }
        out.EndShortTag(at, code);
    }
}

} // namespace vantor
