#pragma once
// Library symbols on layers: placing a block of library entries onto the
// edited timeline (a layer per symbol, a layer folder per symbol folder),
// and taking a deleted symbol off every timeline and the layer copy buffer.
// No widgets: the library window and the layer table's drop both call these
// through the main window's services.
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class LibraryUndoChange;
class MainWindowServices;

// Places the library entries firstIndex..lastIndex (either may be the
// larger; a block ending on a folder, or inside a folder that starts in the
// block, takes the folder's whole contents) as new layers of colEditLayer at
// layerPosition (0: before the first layer; beyond the last: appended at the
// top level). intoFolder puts them inside a layer folder at the position,
// after puts the first after the layer there. Class symbols make no layer;
// a sprite or button that would contain itself is refused with the
// "循環参照" box and the next one takes its place. The last new layer is
// made current. Nothing is placed while a class's timeline is edited (it
// keeps script layers only). Returns how many layers the timeline grew by;
// the caller records the undo step.
qint32 AddToLayer(MainWindowServices &main, qint32 layerPosition, qint32 firstIndex, qint32 lastIndex, bool intoFolder,
                  bool after);

// Removes every layer showing symbol from layers (a folder's count follows);
// with edited (layers is the edited timeline) the selected rows move with
// their layers. True when one was removed.
bool RemoveSymbolLayers(MainWindowServices &main, const std::shared_ptr<TimelineSymbol> &symbol, LayerCollection &layers,
                        bool edited);

// Deletes the library entry at position: first its layers on the main
// timeline, on every sprite's and class's timeline and in the layer copy
// buffer (with the undo records that needs), then the entry itself. Layers
// are matched by the symbol object, never by ID. The caller rebuilds the grid.
// With a change, the timelines that one undo step restores (every one in
// the single history, the edited one in per-sprite histories) are noted in
// it instead of recorded step by step; the caller records that one step.
void DeleteSymbolData(MainWindowServices &main, qint32 position, LibraryUndoChange *change = nullptr);

} // namespace vantor
