#pragma once
// The length of a timeline: the last frame the shown spans of its shown
// layers reach. The movie compiler counts a movie's and a sprite's frames by
// it, the editor the length of the edited timeline.
#include "model/timeline/TimelineSymbol.h"

namespace vantor {

// How a fixed span that ends its layer (a background that runs to the end)
// counts.
enum class FixedLastSpan {
    // To its end: the editor has stretched it already (the compilers).
    RunsToItsEnd,
    // At its first frame only: it is to be stretched to the others and never
    // lengthens the timeline itself (the editor).
    ReachesItsStart,
};

// The largest end of the last shown span of each shown layer (a layer in a
// hidden folder counts as hidden); 0 when nothing shows. An end is counted
// wide and held to INT_MAX, so that a hostile span cannot wrap round.
qint32 LastShownFrame(const LayerCollection &layers, FixedLastSpan fixed = FixedLastSpan::RunsToItsEnd);

} // namespace vantor
