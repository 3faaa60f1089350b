#pragma once
// The flag bytes of a placement tag: PlaceObject2's one (also the first of
// PlaceObject3's), saying which optional fields follow, and PlaceObject3's
// second. The movie writer sets them, the player's reader and its load check
// read them: one list, so the three agree on every field. Header only, like
// the tag and action codes beside it.
#include <cstdint>

namespace vantor::placeflag {

// PlaceObject2's flags, and the first byte of PlaceObject3's.
enum Flag : std::uint8_t {
    Move = 0x01, // changes the item at the depth rather than placing a new one
    HasCharacter = 0x02,
    HasMatrix = 0x04,
    HasColorTransform = 0x08,
    HasRatio = 0x10,
    HasName = 0x20,
    HasClipDepth = 0x40,
    HasClipActions = 0x80,
};

// PlaceObject3's second flag byte.
enum Flag3 : std::uint8_t {
    HasFilters = 0x01,
    HasBlendMode = 0x02,
    HasCacheAsBitmap = 0x04,
    HasClassName = 0x08,
    HasImage = 0x10, // with HasCharacter, a class name comes first as well
    HasVisible = 0x20,
    HasBackground = 0x40,
};

} // namespace vantor::placeflag
