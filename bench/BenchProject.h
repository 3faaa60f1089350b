#pragma once
// The generated project the authoring and canvas benchmarks share: hundreds
// of vector rectangles on hundreds of layers over thousands of frames, most
// spans tweening to the next.
#include "GeneratedTimeline.h"

namespace vantor::bench {

constexpr int kSymbols = 200;
constexpr int kLayers = 300;
constexpr int kFrames = 3000;
constexpr int kSpan = 30;

// The rectangle of symbol s: its size in pixels and its colour (0xAABBGGRR).
inline int symbolWidth(int s) { return 10 + s % 17; }
inline int symbolHeight(int s) { return 5 + s % 13; }
inline quint32 symbolColour(int s) { return testing::generatedColour(s); }

using Project = testing::GeneratedTimeline;

// The project with `layers` layers (kLayers for the shared one).
inline Project makeProject(int layers)
{
    return testing::generateTimeline({kSymbols, layers, kFrames, kSpan, true, symbolWidth, symbolHeight});
}

inline Project &project()
{
    static Project p = makeProject(kLayers);
    return p;
}

} // namespace vantor::bench
