#pragma once
// The library window's property and add commands around the symbol property
// dialogs: which symbols one opening edits, the inputs set in their order,
// the modal show, the repair of a duplicate ID, and the refreshes by type.
// Property edits record no undo step, so every confirmed edit marks the
// project modified, or New and Open would drop it unasked.
#include "model/library/clsSymbolData.h"

#include <QList>
#include <functional>

class QWidget;

namespace vantor {

class MainWindowServices;

// The symbols to edit from the current row's library index and the index at
// the selection's other end: for the types that edit several, every symbol
// between the two (both included) of the current symbol's type; otherwise
// the current symbol alone. Empty when the index holds no symbol.
QList<SymbolPtr> GatherPropertySymbols(const SymbolCollection &symbols, qint32 currentIndex, qint32 otherEndIndex);

// Whether the dialog of the type edits several symbols at once.
bool EditsSeveralSymbols(qint32 symbolType);

// Creates the type's dialog, sets its inputs (colSymbol, FontAdmin,
// MorphFPS, Index, then SymbolData or colEditSymbol) and shows it modally;
// true when confirmed. Nothing else is done here.
bool ShowSymbolPropertyDialog(MainWindowServices &main, QWidget *owner, const QList<SymbolPtr> &symbols,
                              qint32 currentIndex);

// A confirmed ID that another symbol uses is told ("IDが重複しています。",
// "空いているIDへ変更します。") and replaced by the smallest free one. Class
// symbols and class-kind link symbols keep their shared -5.
void RepairSymbolID(const SymbolCollection &symbols, clsSymbolData &symbol);

// Rewrites the library rows after a confirmed edit: several rows (true) or
// the one row (false). Without it the whole grid is rebuilt.
using LibraryRefresh = std::function<void(bool several)>;

// The property command: gather, show, repair the ID of one symbol, refresh
// by type, refresh the library, the layer table and the canvas, and mark the
// project modified. True when confirmed; nothing happens on Cancel.
bool RunSymbolPropertyCommand(MainWindowServices &main, QWidget *owner, qint32 currentIndex, qint32 otherEndIndex,
                              const LibraryRefresh &refreshLibrary = {});

// Adds a symbol to the library at a library index (-1: at the end).
using LibraryAdd = std::function<void(const SymbolPtr &symbol, qint32 index)>;
// The default add: inserts into the project's library, renumbers the
// indexes and rebuilds the grid.
void AddSymbolToLibrary(MainWindowServices &main, const SymbolPtr &symbol, qint32 index);

// An add command: the dialog for the new symbol; on OK the ID is repaired,
// the symbol added at index and the project marked modified. On Cancel the
// symbol is dropped. True when added.
bool RunAddSymbolCommand(MainWindowServices &main, QWidget *owner, const SymbolPtr &symbol, qint32 index,
                         const LibraryAdd &add = {});

// A new empty movie: free ID, 160 x 120, named "空動画" and the smallest
// free number.
SymbolPtr NewEmptyMovieSymbol(const SymbolCollection &symbols);

} // namespace vantor
