#pragma once
// A placement tag walked over its bytes without decoding its fields: the
// widths at the head of its matrix and colour transform give their lengths,
// so a movie's many placements are checked at load for the cost of a few
// shifts each, and decoded only when their frame is first played. It
// vouches for a tag only where reading it whole cannot fail; a tag it
// cannot vouch for (one that runs short, or one with filters, whose records
// it leaves to their own reader) is read whole by the caller.
#include <QtGlobal>

namespace vantor {

class SwfPlaceCheck {
public:
    // What a placement holds that the action runner looks for.
    struct Held {
        bool hasChar = false;     // it places a character
        quint16 charId = 0;
        bool clipActions = false; // it carries clip actions
    };
    // Whether reading a PlaceObject, PlaceObject2 or PlaceObject3 (code)
    // over data[0, size) whole cannot fail; held is filled only then.
    static bool walk(int code, const char *data, qsizetype size, Held &held);
};

} // namespace vantor
