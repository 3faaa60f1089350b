#pragma once
// A frame's tags that change the display list or carry actions, as the
// player reads them: placements, removals, actions and sound starts.
#include "player/SwfPlacedValues.h"

#include <QByteArray>
#include <memory>

namespace vantor {

struct SwfStartSound;

// One PlaceObject, PlaceObject2 or PlaceObject3 with what it carries: the
// values it places, and which of them it carries.
struct SwfPlace : SwfPlacedValues {
    bool move = false;
    bool hasChar = false, hasMatrix = false, hasCx = false, hasRatio = false, hasName = false;
    bool hasClipDepth = false, hasFilters = false, hasBlend = false;
    bool hasVisible = false, visible = true; // PlaceObject3's visibility (heeded from SWF 11)
    bool hasBackground = false;              // and its opaque background colour (likewise)
    quint32 background = 0;                  // 0xRRGGBBAA; no alpha: none
    bool hasCacheAsBitmap = false, cacheAsBitmap = false;
    QByteArray clipActions; // kept for the action runner
};

// The tags of a frame that change the display list or carry actions.
struct SwfControlTag {
    enum Kind { Place, Remove, DoAction, InitAction, StartSound };
    Kind kind = Place;
    SwfPlace place;     // Place
    int depth = 0;      // Remove
    QByteArray actions; // DoAction, InitAction: the action records
    quint16 spriteId = 0; // InitAction: the sprite they initialise
    std::shared_ptr<const SwfStartSound> sound; // StartSound, StartSound2
};

} // namespace vantor
