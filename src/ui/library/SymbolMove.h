#pragma once
// Moving a dragged block of library entries: folders travel with their
// whole block, the entries keep their order and land consecutively before,
// after or inside the drop target. A target inside the dragged block moves
// nothing.
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>

namespace vantor {

// Where a drop on a grid row puts the dragged entries.
struct SymbolDropPlace {
    qint32 target = 0;  // library position of the target entry; 0: after everything, at the top level
    bool intoFolder = false;
    bool after = false;
};

// The place for a drop on the row whose entry is at target: quarter 1 to 4
// of the row (CheckRow), whether that row lies below the dragged rows.
SymbolDropPlace SymbolDropPlaceFor(const SymbolCollection &symbols, qint32 target, int quarter, bool belowSelection);

// Moves the entries first..last (a folder at last brings its block) to
// place; false when the target lies inside the moved entries.
bool MoveSymbols(SymbolCollection &symbols, qint32 first, qint32 last, const SymbolDropPlace &place);

} // namespace vantor
