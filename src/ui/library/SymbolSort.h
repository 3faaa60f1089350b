#pragma once
// Reordering the library: by ID or by type text, stable and run by run (a
// run is a stretch of non-folder symbols with the same folder), so every
// folder keeps its place and its members; and gathering the folders with
// their contents at the top or the bottom. No symbol enters or leaves a
// folder.
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>

namespace vantor {

enum class SymbolSortKey { ID, Type };

// Sorts positions first..last (the whole library by default); descending
// looks for the first smaller key instead of the first greater, so equal
// keys keep their order both ways. The caller rebuilds the grid.
void SortSymbols(SymbolCollection &symbols, SymbolSortKey key, bool descending, qint32 first = 1, qint32 last = -1);

// Folders and everything inside folders first (up) or last, each group in
// library order.
void GatherSymbolFolders(SymbolCollection &symbols, bool up);

} // namespace vantor
