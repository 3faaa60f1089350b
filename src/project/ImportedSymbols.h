#pragma once
// The symbols and main-timeline layers read from another project for an
// import, and what is done to them before and while they join the open
// project: dropping the symbols the user left out (with everything that
// showed them), replacing duplicates of the open project's files by the
// existing symbols, giving the newcomers IDs of their own, and putting the
// imported layers on top of the main timeline. References inside the
// received collections are object references, so renumbering needs no
// remapping; only references to symbols that go away are dealt with.
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace vantor {

// Every reference to oldSymbol (that very object) in the symbols and the
// layers (which may be null) now names newSymbol: the layers that place it,
// sprites' layers, buttons' four states, frame sequences' pictures and
// vectors' morph targets.
void RemapImportedSymbols(const std::shared_ptr<TimelineSymbol> &oldSymbol,
                          const std::shared_ptr<TimelineSymbol> &newSymbol, SymbolCollection &symbols,
                          LayerCollection *layers);

// Takes symbol out of what refers to it: layers that place it go (their
// folders' counts lowered), a button that shows it in its up state loses
// that state, the other states and morph targets are cleared, and frame
// sequences drop it.
void DetachImportedSymbol(const std::shared_ptr<TimelineSymbol> &symbol, SymbolCollection &symbols,
                          LayerCollection *layers);

// Removes the symbol at position index, lowering the counts of the symbol
// folders that held it.
void RemoveImportedSymbol(SymbolCollection &symbols, qint32 index);

// The dialog's pruning on OK: ticked[i] (1-based, index 0 unused) tells
// whether the i-th received symbol stays. Unticked ones are detached and
// removed from the last up; then buttons without an up state and frame
// sequences without pictures go, again and again until none is left, since
// dropping one may empty another.
void PruneImportedSymbols(SymbolCollection &symbols, LayerCollection *layers, const std::vector<bool> &ticked);

// The IDs the offset mode shifts: symbols with an ID of 1 or more that are
// neither symbol folders nor classes.
bool IsShiftedByImportOffset(const TimelineSymbol &symbol);
// Adds offset to the IDs of the symbols the offset mode shifts.
void OffsetImportedIDs(SymbolCollection &symbols, qint32 offset);
// The range the offset may take so that every shifted ID stays in 1..MaxSymbolID;
// false when no symbol is shifted (any offset then changes nothing).
bool ImportOffsetRange(const SymbolCollection &symbols, qint32 &minimum, qint32 &maximum);

// Drops every received symbol whose source file is exactly that of a
// symbol of the same type in the open project: what showed it shows the
// existing symbol, its folders' counts are lowered and it is removed.
// Returns the number dropped.
qint32 DropDuplicateImports(const SymbolCollection &existing, SymbolCollection &symbols, LayerCollection *layers);

// Appends the received symbols to the library. idMode 0: each (folders and
// classes aside) takes the smallest free ID as it comes. Any other mode:
// they keep the IDs the dialog gave them, and those that clash with a
// library symbol take the smallest free ID; warnClash is called once,
// before the first such change.
void AppendImportedSymbols(SymbolCollection &library, const SymbolCollection &symbols, qint32 idMode,
                           const std::function<void()> &warnClash);

// Inserts the layers at positions 1, 2, ... of the timeline, above every
// existing layer; returns how many.
qint32 InsertImportedLayers(LayerCollection &timeline, const LayerCollection &layers);

} // namespace vantor
