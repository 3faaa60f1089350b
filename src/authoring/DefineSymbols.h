#pragma once
// Every library symbol a movie needs is written into it once, before the
// first frame that shows it: which symbols, in which order (the order of
// their character IDs), into which frame, and which tags each type writes.
//
// A symbol's character ID lives in its DefineID (per variant, DefineNum); 0
// means not defined yet in the movie being written. InitDefineID at the
// start of a run clears them.
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class clsPropertySprite;

class clsLayer;
class clsPropertyMovie;
class clsSWFAdmin;
class clsSymbolData;
class ProgressDisplay;

// The frame the top-level movie was defining into when it last defined a
// sprite; the text-effect compiler defines its letters there.
extern qint32 MainDefineFrame;

// The symbol's character ID in movie, defining it into frame first when it
// has none. layer (none when the symbol is used without one, as a button
// state or a frame of a frame sequence) selects the variant of a vector: a
// mask layer the mask variant, none the plain start shape of a morph.
// 0 for symbols without a definition of their own.
qint32 GetSymbolDefineID(clsSWFAdmin &movie, const clsLayer *layer, const std::shared_ptr<TimelineSymbol> &symbol,
                         qint32 frame);

// Defines one symbol (a sprite's and a button's contents first) and stores
// the ID under the selected variant. 0 for a button (its tag is made per
// placement) and for types without a definition. A symbol met again while it
// is being defined (a sprite that holds itself) defines nothing: 0, and the
// loop is reported once.
qint32 DefineSymbol(clsSWFAdmin &movie, const std::shared_ptr<TimelineSymbol> &symbol, qint32 frame);

// A sprite's 9-slice grid (SWF 8 and later, when the sprite applies one) for
// its definition id, in the sprite's own coordinates (from its base point),
// added to frame. The whole movie and the canvas movie both add it, so that
// a stretched sprite shows the same picture in both.
void AddSpriteScalingGrid(clsSWFAdmin &movie, const clsPropertySprite &sprite, qint32 id, qint32 frame);

// The symbols of a sprite's shown layers, before the sprite itself.
void DefineSpriteLayerSymbols(clsSWFAdmin &movie, const LayerCollection &layers, qint32 frame);

// Up front, into frame 1: the symbols of the shown layers whose first span
// starts at frame 1 (a frame sequence only its first image).
void DefineLayerSymbols(clsSWFAdmin &movie, const LayerCollection &layers, ProgressDisplay *progress);

// The symbols exported for ActionScript, into frame (at most 2; frame 1 for
// those exported on top), classes last, with the linkage table of sprites by
// class in place meanwhile.
void DefineExportSymbols(clsSWFAdmin &movie, const SymbolCollection &library, qint32 frame);

// The definition tags of one symbol by type, with its export entry; the ID,
// or 0 for types it does not define.
qint32 DefineBasicSymbol(clsSWFAdmin &movie, clsSymbolData &symbol, qint32 frame);

// A new video stream for a movie layer, with a warning when the target
// player may not play the codec.
qint32 DefineMovieSymbol(clsSWFAdmin &movie, const clsPropertyMovie &definition, qint32 frame);

} // namespace vantor
