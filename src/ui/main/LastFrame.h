#pragma once
// The length of an edited timeline: the last frame its shown spans reach.
// A fixed last span (a background that runs to the end) is stretched to it
// and never lengthens the timeline itself.
#include "model/timeline/TimelineLength.h"

namespace vantor {

// The last frame (at least 1); stretches or shortens the fixed last spans,
// telling in changed (when given) whether any of them moved its end.
qint32 StretchToLastFrame(LayerCollection &layers, bool *changed = nullptr);

} // namespace vantor
