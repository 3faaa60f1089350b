#pragma once
// The 256 colours a gradient runs through, as the player works them out
// before it fills: entry k is the colour at ratio k. Before the first stop
// the first stop's colour holds, past the last the last's; between two stops
// of rising ratios the colour runs from one to the other (the first such
// pair that spans k wins, so of stops sharing a ratio the later begins the
// next run and the earlier ends the one before; a stop below the ratio
// reached so far only starts a run past it). Linear-RGB gradients run in
// linear light.
//
// How a point of the gradient square finds its entry: the point's place t
// along the gradient (0 at the start or centre, 1 at the end or rim; for a
// focal gradient the share of the way from the focus to the rim through the
// point), folded by the spread (pad holds the ends, reflect runs back and
// forth, repeat starts over), takes entry floor(t × 256) with no blending
// between entries: each entry covers a 256th of the way.
#include "player/SwfRecords.h"

#include <QGradientStops>
#include <QPointF>

#include <array>

namespace vantor {

class SwfGradientRamp {
public:
    static constexpr int Entries = 256;
    using Colours = std::array<QColor, Entries>;

    // The focus stays this far inside the rim however near it is set, so
    // that the ratio stays finite everywhere.
    static constexpr double FocalLimit = 0.98;

    static Colours colours(const SwfGradient &g);

    // A focal point ratio as a movie keeps it: in 256ths of the radius,
    // cut toward zero, within -1 ... 1.
    static double storedFocal(double ratio);

    // t of a point of the gradient square (its units are 16384 from the
    // centre to the rim or end) for a fill type (linear, radial, focal);
    // unfolded.
    static double placeAt(int fillType, double focal, QPointF point);
    // t folded into 0 ... 1 by a spread (0 pad, 1 reflect, 2 repeat).
    static double spreadPlace(double t, int spread);
    // The entry a folded t takes.
    static int entryAt(double t);

    // Stops that make a painter's gradient show the entries as the player
    // does: each entry one flat colour over its 256th.
    static QGradientStops steppedStops(const std::array<QColor, Entries> &colours);
};

} // namespace vantor
