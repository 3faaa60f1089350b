#pragma once
// What one loop check of sprites and buttons has seen: the sprites on the
// current path, so that a loop that does not pass the starting sprite (a
// damaged project) ends the walk as a loop instead of recursing forever,
// and the sprites already found to reach no loop, which are not walked again.
#include <unordered_set>

namespace vantor {

struct LoopWalk {
    std::unordered_set<const void *> onPath;
    std::unordered_set<const void *> clear;
};

} // namespace vantor
