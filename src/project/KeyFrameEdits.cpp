/*
 * Adds, copies, pastes, removes and shifts key frames on timeline layers, where a key frame is the
 * start of a span covering one or more frames. Frames and span positions count from 1, and the
 * code relies on a layer's spans being in order of their start. Copying renumbers spans relative
 * to the selection; pasting makes room in the way asked for and then adds the paste point back.
 * The functions that shift several layers go through all the chosen ones before they report
 * whether something changed.
 */
#include "project/KeyFrameEdits.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/SWFTweenEasing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor {

namespace {
// A layer without a symbol gives 0, so callers need no null test of their own.
qint32 typeOf(const clsLayer &layer)
{
    return layer.SymbolData() ? layer.SymbolData()->eType() : 0;
}

// Finds the span by identity, not by frame; 0 when the layer does not hold it.
qint32 indexOfSpan(const clsLayer &layer, const std::shared_ptr<clsLayerObject> &span)
{
    for (qint32 i = 1; i <= layer.ObjectCount(); ++i)
        if (layer.Object(i) == span)
            return i;
    return 0;
}

// The eased ratios of a tween at t (0..1): the position's and the other parameters'.
void easedRatios(const clsLayerObjElement &from, float t, double &position, double &parameter)
{
    constexpr double Full = 65535.0;
    // The linear ratios are set first and replaced only once Ratios has returned, so an exception
    // leaves both at t.
    position = parameter = t;
    try {
        SWFTweenEasing easing(from.blCustomEdging() ? SWFTweenEasing::CustomEdging : from.Edging(), &from);
        int32_t p = 0, q = 0;
        easing.Ratios(t, p, q);
        // The easing answers in whole numbers with 65535 for the full way, so 13107 becomes 0.2.
        position = p / Full;
        parameter = q / Full;
    } catch (...) {
        // A custom curve that cannot be read eases linearly.
    }
}

float between(float a, float b, double ratio)
{
    return float(double(a) + (double(b) - double(a)) * ratio);
}

// The element of a tween from `from` to `to`, as it shows at ratio t.
void tweenElementAt(clsLayerObjElement &element, const clsLayerObjElement &from, const clsLayerObjElement &to, float t)
{
    double position = t, parameter = t;
    easedRatios(from, t, position, parameter);
    // Only X and Y follow the position's ratio. What is not set here keeps the value the element
    // was copied with, that of the tween's first key frame.
    element.setX(between(from.X(), to.X(), position));
    element.setY(between(from.Y(), to.Y(), position));
    element.setOffsetX(between(from.OffsetX(), to.OffsetX(), parameter));
    element.setOffsetY(between(from.OffsetY(), to.OffsetY(), parameter));
    element.setScaleX(between(from.ScaleX(), to.ScaleX(), parameter));
    element.setScaleY(between(from.ScaleY(), to.ScaleY(), parameter));
    element.setAngle(between(from.Angle(), to.Angle(), parameter));
    element.setSkewX(between(from.SkewX(), to.SkewX(), parameter));
    element.setSkewY(between(from.SkewY(), to.SkewY(), parameter));
    // Whole-number values are rounded, not cut off: from 0 to 5 at ratio 0.5 gives 2.5 and so 3.
    element.setBright(qint32(std::lround(between(float(from.Bright()), float(to.Bright()), parameter))));
    element.setToumei(qint32(std::lround(between(float(from.Toumei()), float(to.Toumei()), parameter))));
    // The movement points shape the way to the next key frame, which now starts later.
    element.Cleartp();
}

// The span the new key frame at frame copies: the object as it shows there,
// and inside a tween the tween going on from it. None before the first span.
std::shared_ptr<clsLayerObject> keyFrameAt(const clsLayer &layer, qint32 frame)
{
    std::shared_ptr<clsLayerObject> before, after;
    for (const auto &span : layer.Spans()) {
        // A span starting exactly at frame counts as after, so before always starts earlier and
        // the tween ratio below is above 0.
        if (span->StartFrame() < frame)
            before = span;
        else if (!after)
            after = span;
    }
    if (!before)
        return nullptr;
    auto copy = before->Copy();
    // The copy would otherwise keep the old span's length. One frame is right for a tween or fixed
    // span; a plain one is lengthened again below.
    copy->setDispCount(1);
    const bool inTween = before->blTween() && after && frame <= before->endFrame();
    if (inTween) {
        const auto from = before->Element(), to = after->Element(), element = copy->Element();
        // In a tween starting at frame 1 with a DispCount of 10, a key frame at 6 takes t = 5 / 10
        // = 0.5. If an element is missing, the copy keeps what its own key frame had.
        if (from && to && element)
            tweenElementAt(*element, *from, *to, float(frame - before->StartFrame()) / float(before->DispCount()));
    } else if (!before->blFixed() && !before->blTween() && before->endFrame() > frame) {
        // A plain span keeps showing to its old end.
        copy->setStartFrame(frame);
        // A plain span over 1 to 20 split at 8 gives a copy that covers 8 to 20.
        copy->setEndFrame(before->endFrame());
    }
    return copy;
}

bool shift(clsLayer &layer, qint32 a, qint32 b, bool right)
{
    return right ? layer.ShiftRight(a, b) : layer.ShiftLeft(a, b);
}
} // namespace

bool IsKeyFrameLayer(const clsLayer &layer)
{
    return SymbolTypeCode::HasKeyFrames(typeOf(layer));
}

bool AddKeyFrame(clsLayer &layer, qint32 selFrame1, qint32 lastFrame)
{
    if (!IsKeyFrameLayer(layer) || selFrame1 < 1)
        return false;
    // A placed object goes on as it shows there. A frame's script, label or
    // sound copied would run, name or play a second time: those layers get
    // a fresh span of their kind.
    const std::shared_ptr<clsLayerObject> shown =
        layer.SymbolData() && SymbolTypeCode::IsPlaced(layer.SymbolData()->eTypeEx()) ? keyFrameAt(layer, selFrame1)
                                                                                       : nullptr;
    // With nothing to copy, also when no span starts before selFrame1, the layer makes a fresh
    // span itself. An index below 1 means none was placed, and the selection then stays as it is.
    const qint32 index = shown ? layer.Add(selFrame1, shown) : layer.Add(selFrame1);
    if (index < 1)
        return false;
    layer.setSelectIndex(index);
    layer.ChangeStartFrame(index, lastFrame);
    return true;
}

std::shared_ptr<KeyFrameClipboard> CopyKeyFrames(const clsLayer &layer, qint32 selFrame1, qint32 selFrame2,
                                                 qint32 &frameCount)
{
    // The two ends may come in either order.
    const qint32 a = std::min(selFrame1, selFrame2);
    const qint32 b = std::max(selFrame1, selFrame2);
    auto copies = std::make_shared<KeyFrameClipboard>();
    for (const auto &span : layer.Spans()) {
        const qint32 s = span->StartFrame();
        // A span that starts before the selection is left out even if it reaches into it: only key
        // frames inside are copied.
        if (s < a)
            continue;
        if (s > b)
            break;
        auto copy = span->Copy();
        // Frame 1 of the clipboard is the first selected frame: with 5 to 10 selected, a span
        // starting at 7 is stored at 3, so the empty frames before it are kept.
        copy->setStartFrame(s - a + 1);
        copies->Add(std::move(copy));
    }
    if (copies->isEmpty())
        return nullptr;
    const qint32 length = b - a + 1;
    const auto &last = copies->Item(copies->Count());
    // The last span may run beyond the selection. A fixed or tween span is cut to its key frame,
    // as the one a tween leads to was not copied; a plain span is trimmed to the selection's
    // length.
    if (last->blFixed() || last->blTween())
        last->setDispCount(1);
    else if (last->endFrame() > length)
        last->setEndFrame(length);
    frameCount = length;
    return copies;
}

bool RemoveKeyFrames(clsLayer &layer, qint32 selFrame1, qint32 selFrame2)
{
    return layer.RemoveRange(selFrame1, selFrame2, false);
}

// Returns the last frame the paste covers, or selFrame1 when no span was pasted.
qint32 PasteKeyFrames(clsLayer &layer, const KeyFrameClipboard &clipboard, qint32 frameCount, qint32 selFrame1,
                      qint32 lastFrame, KeyFramePaste how)
{
    if (clipboard.isEmpty() || selFrame1 < 1)
        return selFrame1;
    // Computed in 64 bits and capped, since the paste point plus frameCount may pass the qint32
    // range.
    const qint64 coveredEnd = qint64(selFrame1) + frameCount - 1;
    const qint32 coveredLast = qint32(std::min<qint64>(coveredEnd, std::numeric_limits<qint32>::max()));
    switch (how) {
    case KeyFramePaste::Plain:
        // The first key frame at or after the paste point moves to just after
        // the pasted frames, with every later one.
        for (const auto &span : layer.Spans()) {
            if (span->StartFrame() < selFrame1)
                continue;
            // The number of frames to move. Pasting at 10 a clipboard that ends at 5, with the
            // next key frame at 12, gives 10 - 12 + 5 = 3: that key frame goes to 15, right after
            // the pasted 10 to 14. A result below 1 means there is room already.
            const qint64 n = qint64(selFrame1) - span->StartFrame() + clipboard.Item(clipboard.Count())->endFrame();
            if (n >= 1 && qint64(selFrame1) + n - 1 <= std::numeric_limits<qint32>::max())
                layer.ShiftRight(selFrame1, qint32(selFrame1 + n - 1));
            break;
        }
        break;
    case KeyFramePaste::OverWrite:
        // The range is the whole copied length, including empty frames before the first or after
        // the last copied span.
        layer.RemoveRange(selFrame1, coveredLast, true);
        break;
    case KeyFramePaste::Insert:
        layer.ShiftRight(selFrame1, coveredLast);
        break;
    }

    // Spans keep their order: each is placed after the one before it.
    std::shared_ptr<clsLayerObject> first, last;
    for (const auto &span : clipboard) {
        // Undoes the renumbering of the copy: a span stored at 3 and pasted at 10 starts at 12.
        // Later spans start later still, so the first one out of range ends the loop.
        const qint64 start = qint64(span->StartFrame()) + selFrame1 - 1;
        if (start > std::numeric_limits<qint32>::max())
            break;
        // The layer gets its own copy, so the clipboard can be pasted again unaffected by edits to
        // the pasted spans.
        auto copy = span->Copy();
        if (layer.Add(qint32(start), copy) < 1)
            continue;
        if (!first)
            first = copy;
        last = copy;
    }
    if (!first)
        return selFrame1;
    // Looked up only now, because a position noted during the loop need not hold after further
    // changes to the layer. The last span is looked up afresh for the same reason.
    const qint32 index1 = indexOfSpan(layer, first);
    layer.ChangeStartFrame(index1, lastFrame);
    if (last != first)
        layer.ChangeStartFrame(indexOfSpan(layer, last), lastFrame);
    layer.setSelectIndex(index1);
    return coveredLast;
}

KeyFrameShift ShiftSelectedLayers(const LayerCollection &layers, qint32 selIndex1, qint32 selIndex2, qint32 a,
                                  qint32 b, bool right)
{
    const qint32 n = layers.Count();
    // The selection is cut to the rows that exist; an empty timeline, or a selection wholly
    // outside it, leaves lo above hi.
    const qint32 lo = std::max(1, std::min(selIndex1, selIndex2));
    const qint32 hi = std::min(n, std::max(selIndex1, selIndex2));
    if (lo > hi)
        return KeyFrameShift::None;
    bool changed = false;
    if (lo != hi) {
        // The call to shift stands before the || so that it still runs once changed is true; the
        // other way round, only layers up to the first changed one would move.
        for (qint32 i = lo; i <= hi; ++i)
            if (IsKeyFrameLayer(*layers.Item(i)))
                changed = shift(*layers.Item(i), a, b, right) || changed;
        return changed ? KeyFrameShift::SeveralRows : KeyFrameShift::None;
    }
    const auto &layer = layers.Item(lo);
    if (typeOf(*layer) == SymbolTypeCode::LayerFolder) {
        // Only the layers inside; the folder's own span stays.
        const auto folder = layer->Folder();
        // LayerCount includes nested members, so a folder at 3 with a count of 4 covers rows 4 to
        // 7. Nested folders are skipped in the loop, but their members are reached. Without a
        // folder object last equals lo and nothing moves.
        const qint32 last = std::min<qint64>(qint64(lo) + (folder ? folder->LayerCount() : 0), n);
        for (qint32 i = lo + 1; i <= last; ++i)
            if (typeOf(*layers.Item(i)) != SymbolTypeCode::LayerFolder)
                changed = shift(*layers.Item(i), a, b, right) || changed;
        return changed ? KeyFrameShift::SeveralRows : KeyFrameShift::None;
    }
    if (typeOf(*layer) == SymbolTypeCode::BackGround)
        return KeyFrameShift::None;
    return shift(*layer, a, b, right) ? KeyFrameShift::CurrentRow : KeyFrameShift::None;
}

bool ShiftAllLayers(const LayerCollection &layers, qint32 a, qint32 b, bool right)
{
    bool changed = false;
    // Layers without key frames are passed over, and the result is true as soon as one layer
    // changed.
    for (const auto &layer : layers)
        if (IsKeyFrameLayer(*layer))
            changed = shift(*layer, a, b, right) || changed;
    return changed;
}

} // namespace vantor
