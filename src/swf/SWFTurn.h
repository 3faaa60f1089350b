#pragma once
// The sine and cosine of a matrix's turn (its angle in radians, as the bits
// of the float), kept where the same turn comes again: the tweens of a movie
// turn through the same angles layer after layer. An angle of 0 (no turn)
// is never asked for: it marks a turn not yet known.
#include <cstdint>

namespace vantor {

struct SWFTurn {
    uint32_t angle = 0;
    float sine = 0, cosine = 1;
};

} // namespace vantor
