#include "swf/SWFTweenRun.h"

#include "swf/SWFEndWeights.h"
#include "swf/format/SWFPlaceFlag.h"
#include "swf/format/SWFTagCode.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vantor {

namespace {
// The most bytes a plain step takes: the short header (a step's body never
// comes to the long one's 63 bytes), flags, depth, character, MATRIX,
// CXFORMWITHALPHA, ratio and clip depth.
constexpr int kStepBodyBytesMax = 1 + 2 + 2 + swfrecord::MatrixBytesMax + swfrecord::CxFormBytesMax + 2 + 2;
static_assert(kStepBodyBytesMax < swftag::LongLength);
// The room a step is packed into.
constexpr int kStepRoom = 2 + kStepBodyBytesMax + swfrecord::SWFRecordPacker::SpareBytes;
// A step is copied as this many bytes, whatever its length (the bytes past
// it are left for what comes next): one fixed copy instead of one of its
// length.
constexpr int kCopyBytes = 64;
static_assert(kCopyBytes >= 2 + kStepBodyBytesMax);
// The steps made at a time, and their block: room for them, and for the
// last one's copy.
constexpr int kBatchSteps = 15;
constexpr std::size_t kBlockBytes = std::size_t(kBatchSteps * kStepRoom + kCopyBytes);
static_assert(kBlockBytes <= UINT16_MAX);
} // namespace

SWFTweenRun::SWFTweenRun(const clsSWFTagPlaceObject &start, const clsSWFTagPlaceObject &end, const SWFPath &path,
                         const SWFTweenEasing &easing, int count, StepValue value, int targetVersion)
    : m_count(count), m_targetVersion(targetVersion), m_value(value),
      m_line(path.size() == 1 && SWFPathIsLine(path[0])), m_start(start.TweenValues()), m_end(end.TweenValues()),
      // A line is kept as its two ends alone: most runs hold no path.
      m_path(m_line ? SWFPath() : path),
      m_curves(easing.custom() ? std::make_unique<Curves>(Curves{easing, easing}) : nullptr),
      m_firstLastRatio(start.LastTweenRatio), m_sineTerms(easing.SineTerms(count))
{
    m_strength = easing.strength();
    m_sines = m_sineTerms ? m_sineTerms->data() : nullptr;
    // A step's only filters are those blended between the ends; it never
    // has a name, clip events or a blend mode.
    m_plainSteps = targetVersion < 8 || !m_end.blFilterMorphing ||
                   (m_start.FilterCount() == 0 && m_end.FilterCount() == 0);
    if (value == StepValue::Ratio || value == StepValue::Character)
        m_stepValues.reserve(std::size_t(std::max(count - 1, 0)));
    if (m_line) {
        const SWFPathSegment &line = path[0];
        m_lineFrom = line.points[0];
        m_lineTo = line.points[1];
        m_lineLength = line.length;
        m_lineCumulative = line.cumulative;
    }
    decideSteps();
}

void SWFTweenRun::decideSteps()
{
    // What every step shares is decided once: which parts it writes, and
    // which values stay as they are between the ends.
    m_packedSteps = m_plainSteps && m_start.PlaceCnt == 1;
    using namespace placeflag;
    const bool hasCx = m_end.colorMorphing && m_start.ClippingDepth == 0;
    const bool hasRatio = m_value == StepValue::Morph || m_value == StepValue::Ratio;
    m_flags = uint8_t((m_start.ClippingDepth ? HasClipDepth : 0) | (hasRatio ? HasRatio : 0) |
                      (hasCx ? HasColorTransform : 0) | (m_end.matrixMorphing ? HasMatrix : 0));
    const SWFTweenValues &s = m_start, &e = m_end;
    const auto same = [](auto a, auto b) { return SWFEndWeights::same(a, b); };
    // Whole numbers (the pivot, the colour terms) that the ends share blend
    // to themselves, whatever the weights.
    m_pivotMoves = s.CtrlX != e.CtrlX || s.CtrlY != e.CtrlY;
    m_same = (same(s.ScaleX, e.ScaleX) ? SameScaleX : 0) | (same(s.ScaleY, e.ScaleY) ? SameScaleY : 0) |
             (same(s.Rotate, e.Rotate) ? SameRotate : 0) | (same(s.SkewX, e.SkewX) ? SameSkewX : 0) |
             (same(s.SkewY, e.SkewY) ? SameSkewY : 0);
}

int32_t SWFTweenRun::lastRatio() const
{
    if (m_count < 2)
        return m_firstLastRatio;
    if (!m_curves)
        return builtInRatioAt(m_count - 1);
    SWFTweenEasing easing = m_curves->first;
    int32_t p = 0, q = 0;
    // A curve's search goes on from step to step: it is walked as the steps
    // walk it.
    for (int i = 1; i < m_count; ++i)
        easing.RatiosAt(i, m_count, p, q);
    return p;
}

bool SWFTweenRun::turnKey(TurnKey &key) const
{
    if (m_curves || !m_end.matrixMorphing || m_count < 2)
        return false;
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    const SWFTweenValues &s = m_start, &e = m_end;
    key = {bits(s.Rotate), bits(e.Rotate), bits(m_strength), m_count, false, 0, 0, 0, 0, 0, 0, 0, 0};
    if (m_packedSteps)
        key = {key.startAngle, key.endAngle, key.strength, key.count, true,
               bits(s.ScaleX), bits(e.ScaleX), bits(s.ScaleY), bits(e.ScaleY),
               bits(s.SkewX), bits(e.SkewX), bits(s.SkewY), bits(e.SkewY)};
    return true;
}

void SWFTweenRun::rewind()
{
    if (m_step == 1)
        return;
    m_step = 1;
    m_segment = 0;
    m_lengthState = m_paramState = 0;
    m_start.LastTweenRatio = m_firstLastRatio;
    if (m_curves)
        m_curves->walk = m_curves->first;
    m_batchLeft = 0;
    m_batch.reset();
}

void SWFTweenRun::writeNext(mdlSWFTag &out)
{
    if (m_batchLeft == 0 && !(m_packedSteps && out.TargetVersion() == m_targetVersion && makeBatch())) {
        const int i = m_step++;
        int32_t p = 0, q = 0;
        ratiosAt(i, p, q);
        writeStepPlacement(out, std::size_t(i - 1), p, q);
        return;
    }
    // A step's body never comes to the long header's length: its length
    // is in its short header.
    const uint8_t *const step = m_batch.get() + m_batchAt;
    const int length = 2 + ((step[0] | step[1] << 8) & swftag::LongLength);
    std::memcpy(out.Reserve(kCopyBytes), step, kCopyBytes);
    out.Advance(length);
    m_batchAt = uint16_t(m_batchAt + length);
    if (--m_batchLeft == 0 && m_step == m_count)
        m_batch.reset();
}

bool SWFTweenRun::makeBatch()
{
    const int steps = std::min(kBatchSteps, m_count - m_step);
    if (steps <= 0)
        return false;
    if (!m_batch)
        m_batch.reset(new uint8_t[kBlockBytes]); // not cleared: only the steps made in it are written out
    // The colour terms the ends share blend to themselves (whole numbers):
    // only the others are blended at each step.
    BatchColour colour;
    static_assert(sizeof(SWFColorTransform) == sizeof colour.from);
    std::memcpy(colour.from, &m_start.Color, sizeof colour.from);
    std::memcpy(colour.to, &m_end.Color, sizeof colour.to);
    for (int t = 0; t < kColourTerms; ++t) {
        const int32_t v = swfrecord::writer::clamp15(colour.from[t]);
        (t < kColourParts ? colour.mult[t] : colour.add[t - kColourParts]) = v;
        if (colour.from[t] != colour.to[t])
            colour.changing |= 1u << t;
        else if (t < kColourParts)
            colour.fixed.multiplier(v);
        else
            colour.fixed.addition(v);
    }
    uint8_t *o = m_batch.get();
    for (int k = 0; k < steps; ++k) {
        const int i = m_step++;
        int32_t p = 0, q = 0;
        ratiosAt(i, p, q);
        o = packPlainStep(o, std::size_t(i - 1), p, q, colour);
    }
    m_batchAt = 0;
    m_batchLeft = uint16_t(steps);
    return true;
}

uint8_t *SWFTweenRun::packPlainStep(uint8_t *tag, std::size_t at, int32_t p, int32_t q, BatchColour &colour)
{
    using namespace placeflag;
    const SWFEndWeights w(q);
    SWFTweenValues &s = m_start;
    const SWFTweenValues &e = m_end;
    if (m_lengthState == 0)
        s.LastTweenRatio = p;
    // Between the ends a value they share is taken as it is; past them
    // (an easing that overshoots) every value is blended.
    const uint32_t same = w.between ? m_same : 0;
    const auto mix = [&w, same](uint32_t bit, auto a, auto b) { return same & bit ? a : w.mix(a, b); };
    const int32_t character = m_value == StepValue::Character ? m_stepValues[at] : 0;

    uint8_t *o = tag + 2;
    *o++ = uint8_t(m_flags | (character ? HasCharacter : Move));
    o = mdlSWFTag::Put16(o, s.depth);
    if (character)
        o = mdlSWFTag::Put16(o, character);
    // The MATRIX and the colour transform are packed as one run of bits,
    // each from a whole byte.
    swfrecord::SWFRecordPacker bits(o);
    if (m_flags & HasMatrix) {
        const PointF point = pathPoint(p);
        const SWFPoint translate{RoundHalfEvenInt32(double(point.x)), RoundHalfEvenInt32(double(point.y))};
        const SWFPoint pivot = m_pivotMoves ? SWFPoint{w.mix(s.CtrlX, e.CtrlX), w.mix(s.CtrlY, e.CtrlY)}
                                            : SWFPoint{s.CtrlX, s.CtrlY};
        SWFStepMatrix *const step = m_matrixAt ? m_matrixAt + at : nullptr;
        // The runs of the same key share the step's terms: the first to
        // come to it works them out.
        if (step && step->known()) {
            mdlSWFTag::PackMatrix(bits, *step, translate, pivot);
        } else {
            const float skewX = mix(SameSkewX, s.SkewX, e.SkewX), skewY = mix(SameSkewY, s.SkewY, e.SkewY);
            const clsSWFTagPlaceObject::SkewTangents &tangents =
                clsSWFTagPlaceObject::TangentsOf(m_skews, skewX, skewY);
            const float scaleX = mix(SameScaleX, s.ScaleX, e.ScaleX), scaleY = mix(SameScaleY, s.ScaleY, e.ScaleY);
            const float rotate = mix(SameRotate, s.Rotate, e.Rotate);
            if (step && mdlSWFTag::StepMatrixOf(scaleX, scaleY, rotate, tangents.tanX, tangents.tanY, *step)) {
                mdlSWFTag::PackMatrix(bits, *step, translate, pivot);
            } else {
                // Worked out apart and packed here: the packer stays the
                // step's own, in registers.
                SWFMatrixParts parts;
                const SWFMatrix m = mdlSWFTag::MatrixOfTerms(scaleX, scaleY, rotate, translate, pivot, tangents.tanX,
                                                             tangents.tanY, parts);
                bits.matrix(m, parts.hasScale, parts.hasRotate);
            }
        }
        bits.align();
    }
    if (m_flags & HasColorTransform) {
        swfrecord::CxFormSummary sum = colour.fixed;
        for (uint32_t changing = colour.changing; changing; changing &= changing - 1) {
            const int t = std::countr_zero(changing);
            const int32_t v = swfrecord::writer::clamp15(w.mix(colour.from[t], colour.to[t]));
            if (t < kColourParts) {
                colour.mult[t] = v;
                sum.multiplier(v);
            } else {
                colour.add[t - kColourParts] = v;
                sum.addition(v);
            }
        }
        bits.cxFormWithAlpha(colour.mult, colour.add, sum);
        bits.align();
    }
    o = bits.finish();
    if (m_flags & HasRatio)
        o = mdlSWFTag::Put16(o, ClampSigned(stepRatio(at, q), 0, 65535));
    if (m_flags & HasClipDepth)
        o = mdlSWFTag::Put16(o, s.depth + s.ClippingDepth);
    const int length = int(o - tag) - 2;
    mdlSWFTag::Put16(tag, swftag::PlaceObject2 * 64 + length);
    s.LastTweenRatio = p;
    return o;
}

PointF SWFTweenRun::pathPoint(int32_t p)
{
    // Most tweens move along one straight line: no segment to look for.
    if (m_line)
        return p == 0 ? m_lineFrom
                      : SWFLinePoint(m_lineFrom, m_lineTo, m_lineLength, SWFPathDistanceAt(m_lineCumulative, p),
                                     m_lengthState);
    return SWFPathPointAt(m_path, p, m_start.LastTweenRatio, {float(m_start.TranslateX), float(m_start.TranslateY)},
                          m_segment, m_lengthState, m_paramState);
}

void SWFTweenRun::writeStepPlacement(mdlSWFTag &out, std::size_t at, int32_t p, int32_t q)
{
    clsSWFTagPlaceObject n;
    SWFPath line;
    if (m_line) {
        line.resize(1);
        line[0].points = {m_lineFrom, m_lineTo};
        line[0].length = m_lineLength;
        line[0].cumulative = m_lineCumulative;
    }
    clsSWFTagPlaceObject::TweenValuesInto(n, m_start, m_end, p, q, m_line ? line : m_path, m_segment, m_lengthState,
                                          m_paramState);
    switch (m_value) {
    case StepValue::Morph:
    case StepValue::Ratio:
        n.setRatio(stepRatio(at, q));
        break;
    case StepValue::Character:
        n.PlaceID = m_stepValues[at];
        break;
    case StepValue::None:
        break;
    }
    SWFTurn *const turn = m_turnAt ? m_turnAt + at : nullptr;
    if (out.TargetVersion() == m_targetVersion) {
        if (m_plainSteps)
            n.SavePlainStep(out, m_skews, turn);
        else if (turn)
            n.SaveTurned(out, *turn);
        else
            n.Save(out);
        return;
    }
    // Written for the version in force when the tween was filed.
    mdlSWFTag scratch(m_targetVersion, 256);
    n.Save(scratch);
    out.WriteByteArray(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(scratch.data()),
                                                std::size_t(scratch.size())));
}

} // namespace vantor
