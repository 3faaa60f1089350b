#pragma once
// Folders in the library and in a timeline are ordinary entries followed
// directly by the entries they hold, whose number (nested members included)
// each folder keeps as its LayerCount. These operations insert and remove
// entries while keeping every enclosing folder's count and every entry's
// ParentFolder right.
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>
#include <functional>
#include <memory>

namespace vantor {

class clsLayer;

// Inserts symbol before (or, with blAfter, after) the entry at position
// index; with blFolder and a folder there, as that folder's first member
// (blAfter is then set). After a closed folder it lands past its members.
// A position beyond the last entry appends at the top level. Returns the
// symbol's new position.
qint32 AddSymbolData(SymbolCollection &symbols, qint32 index, const std::shared_ptr<TimelineSymbol> &symbol,
                     bool blFolder, bool &blAfter);

// Deletes a symbol everywhere (the library and its uses in the timelines),
// given its position; the main window's deletion.
using RemoveSymbolEverywhere = std::function<void(qint32 index)>;
// Removes the symbol at index, a folder with all its members. With
// blDeleteInLayer the main window's deletion removes each of them; without
// it they only leave the library.
void RemoveSymbolData(SymbolCollection &symbols, qint32 index, bool blDeleteInLayer,
                      const RemoveSymbolEverywhere &removeEverywhere = {});

// The same insertion for layers.
qint32 InsertLayerAt(LayerCollection &layers, qint32 position, const std::shared_ptr<clsLayer> &layer,
                     bool intoFolder, bool &after);
// Removes the layer at position, a folder layer with its members; returns
// the number of layers removed.
qint32 RemoveLayerAt(LayerCollection &layers, qint32 position);

} // namespace vantor
