#pragma once
// What the steps of tweens that turn, scale and skew alike have in common at
// one step: the matrix's four terms (in single precision, as
// the pivot's offset is worked out from them) with its scale and rotate
// parts packed as the MATRIX record has them. Only the translation is a
// run's own: tweens of a movie come in a few kinds of turn, layer after
// layer, and the terms' rounding and packing cost most of a step.
#include <cstdint>

namespace vantor {

struct SWFStepMatrix {
    // The most bits of the scale and rotate parts kept packed (parts of
    // two terms of 27 bits or fewer each, a term within about ±1024).
    static constexpr int PackedBitsMax = 120;

    float a = 0, b = 0, c = 0, d = 0;
    // The parts' bits, top first: the first min(bits, 64) in high, the
    // rest in the low bits of low, whose top byte holds how many bits
    // there are in all (none: not known yet).
    uint64_t high = 0, low = 0;

    static constexpr int CountShift = 56;
    int bits() const { return int(low >> CountShift); }
    uint64_t lowBits() const { return low & ((uint64_t(1) << CountShift) - 1); }
    bool known() const { return low != 0; }
};

} // namespace vantor
