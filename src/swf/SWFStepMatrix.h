#pragma once
// What the steps of tweens that turn, scale and skew alike have in common at
// one step: the turn, and the matrix's four terms (in single precision, as
// the pivot's offset is worked out from them) with its scale and rotate
// parts packed as the MATRIX record has them. Only the translation is a
// run's own: tweens of a movie come in a few kinds of turn, layer after
// layer, and the terms' rounding and packing cost most of a step.
#include "swf/SWFTurn.h"

#include <cstdint>

namespace vantor {

struct SWFStepMatrix {
    // The most bits of the scale and rotate parts kept packed (a part of
    // two terms of 29 bits or fewer each, a scale within about ±8192).
    static constexpr int PackedBitsMax = 128;

    SWFTurn turn;
    float a = 0, b = 0, c = 0, d = 0;
    // The parts' bits, top first: the first min(bits, 64) in high, the
    // rest in low (each in its low bits). No bits: not known yet.
    uint64_t high = 0, low = 0;
    uint8_t bits = 0;

    bool known() const { return bits != 0; }
};

} // namespace vantor
