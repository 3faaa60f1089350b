#pragma once
// Copying a block of library entries to the end of the library (folders
// with all their members, shown open) and removing a block with everything
// that points at it: layers everywhere, button states, frame-sequence
// entries, a text's fit shape, a vector's morph target. Buttons that lose
// their up state and sequences that lose every frame go too, and what
// pointed at those is looked at again, until nothing more changes.
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>

namespace vantor {

class MainWindowServices;

// Appends copies of first..last (a folder brings its whole block) and
// returns the position of the first copy; 0 when nothing was copied. All or
// nothing: a failure leaves the library as it was and reaches the caller.
// A copied class keeps the class ID -5; every other copy gets a free ID.
qint32 CopySymbols(MainWindowServices &main, qint32 first, qint32 last);

struct SymbolRemoval {
    bool fontsChanged = false;
    bool currentLayerHit = false;
    bool editedTimelineRemoved = false;
    bool spriteRemoved = false;
    int removed = 0;
};

// Removes first..last with their cascades (no question asked); the caller
// rebuilds the grid and selects or switches as the result says.
SymbolRemoval RemoveSymbols(MainWindowServices &main, qint32 first, qint32 last);

} // namespace vantor
