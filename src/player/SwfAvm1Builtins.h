#pragma once
// The built-in objects of the runner's global scope: Object, Function, Array,
// String, Number, Boolean, Math, Date, Error, MovieClip, Key, Mouse, XMLNode,
// XML, LoadVars and the global functions timeline movies use.
#include "player/SwfAvm1Value.h"

namespace vantor {

class SwfAvm1;
class SwfAvm1Object;
class SwfTimelineInstance;

class SwfAvm1Builtins {
public:
    // Makes the prototypes (kept in the runner) and the global object.
    static void install(SwfAvm1 &vm, SwfAvm1Object *&global);
    // duplicateMovieClip: a copy of a placed clip beside it; null when it cannot.
    static SwfTimelineInstance *duplicateClip(SwfAvm1 &vm, SwfTimelineInstance *clip, const QString &name, int depth);
    // removeMovieClip: only clips that scripts placed (depth 0 and up inside).
    static void removeClip(SwfAvm1 &vm, SwfTimelineInstance *clip);
};

} // namespace vantor
