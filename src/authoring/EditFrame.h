#pragma once
// The canvas frame: the display list of one frame of a timeline, every
// shown layer's object in the state it has at that frame (in-between when
// the frame lies inside a tween), built into frame 1 of a movie. The
// placements it hands back let the main window patch the canvas movie.
#include "authoring/EditFrameDefinitions.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/ValueTypes.h"
#include "model/library/clsSymbolData.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class clsSWFAdmin;
class clsSWFTagPlaceObject;
class ProgressDisplay;

// Builds frame of layers firstLayer..lastLayer (-1: to the last) into frame
// 1 of target; depths count down from 16383 in layer order whatever the
// order setting says, and a layer keeps its depths at a frame where it shows
// nothing. others becomes a new collection of the placements of the layers
// other than currentLayer, each with LayerIndex and ObjIndex; the result is
// the current layer's placement (none when it shows nothing there). held is
// kept for the call and not read. names, when given, hears every character
// a layer names and what is defined for the frame alone; given the names
// of kept definitions to meet, the build stops (answering none) at the
// first it does not meet or where it would define for the frame alone.
std::shared_ptr<clsSWFTagPlaceObject> MakeEditFrame(clsSWFAdmin &target, const LayerCollection &layers,
                                                    qint32 currentLayer, qint32 frame, clsSWFAdmin *held,
                                                    const POINT &origin,
                                                    std::shared_ptr<PlaceObjectCollection> &others,
                                                    qint32 firstLayer, qint32 lastLayer,
                                                    ProgressDisplay *progress,
                                                    EditFrameDefinitions::Names *names = nullptr);

// A vector symbol outside the library holding one filled rectangle of
// width x height pixels: what stands for an empty movie on the canvas.
SymbolPtr MakeRectVector(qint32 width, qint32 height);

} // namespace vantor
