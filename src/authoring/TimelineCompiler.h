#pragma once
// The timeline compiler: one timeline (a collection of layers, index 1 in
// front) into the frames of one movie. Each layer that shows objects gets a
// range of display depths of its own; background, labels, scripts and
// sounds take none. The spans of a placed layer go to the span compiler.
#include "foundation/ValueTypes.h"
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QtGlobal>

namespace vantor {

class clsSWFAdmin;
class ProgressDisplay;
class StringBuffer;

// The first depth of the default order (front layer first, counting down)
// and of the other order (back layer first, counting up).
constexpr qint32 kTopDepth = 16383;
constexpr qint32 kBottomDepth = 257;
// The depths a movie's placements can take: from 1 (0 is no depth) to the
// largest the format's 16-bit field holds.
constexpr qint32 kLowestDepth = 1;
constexpr qint32 kHighestDepth = 65535;

// Compiles layers into the frames of target. held is kept for the call and
// not read; origin (pixels) is subtracted from every position; progress
// (or none) is told each layer; anchors (or none) receives the names of the
// anchor labels, each followed by a tab. Version gates and script errors are
// shown as messages and the layer or action is left out; errors of the
// callees reach the caller. A layer whose depths would leave the ones a
// movie can take (more than 16383 placed layers in the default order) is
// refused (ErrNo::Overflow), naming the limit, the layer and the timeline.
void MakeTimeline(clsSWFAdmin &target, const LayerCollection &layers, clsSWFAdmin *held, const POINT &origin,
                  ProgressDisplay *progress, StringBuffer *anchors);

// How many depths the n layers listed before index take (0 for n 0, at
// least n); a mask layer's ClippingDepth is such an n.
qint32 GetDepthOffset(const LayerCollection &layers, qint32 index, qint32 n);

} // namespace vantor
