#pragma once
// The 256 colours a gradient runs through, as the player works them out
// before it fills: entry k is the colour at ratio k. Before the first stop
// the first stop's colour holds, past the last the last's; between two stops
// of rising ratios the colour runs from one to the other (the first such
// pair that spans k wins, so of stops sharing a ratio the later begins the
// next run and the earlier ends the one before; a stop below the ratio
// reached so far only starts a run past it). Linear-RGB gradients run in
// linear light.
#include "player/SwfRecords.h"

#include <array>

namespace vantor {

class SwfGradientRamp {
public:
    static constexpr int Entries = 256;
    using Colours = std::array<QColor, Entries>;

    static Colours colours(const SwfGradient &g);
};

} // namespace vantor
