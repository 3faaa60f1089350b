#pragma once
// Whole layers of a timeline: new label, action and folder layers, and the
// copy, paste and removal of selected rows that the layer commands and the
// row drag share. A folder layer is always copied, moved and removed with
// the layers inside it, and every enclosing folder's count follows.
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class clsLayer;

// A new layer of a frame-label (2), frame-action (10) or folder (16)
// symbol with its one span starting at startFrame.
std::shared_ptr<clsLayer> NewFrameLayer(qint32 symbolType, qint32 startFrame);

// Inserts a new layer at the row's place, inside the row's folder; returns
// its position.
qint32 InsertNewLayer(LayerCollection &layers, qint32 position, const std::shared_ptr<clsLayer> &layer);

// Copies of the rows selIndex1..selIndex2 (either order; a background layer
// ending the range is left out), each folder with all the layers inside it
// and linked to them.
std::shared_ptr<LayerCollection> CopyLayers(const LayerCollection &layers, qint32 selIndex1, qint32 selIndex2);

// Inserts fresh copies of the given layers before (or, with blAfter, after)
// the layer at index; with blFolder into the folder standing there. The
// copies join the folder of the layer at index; when that lies inside a
// closed folder they go before (after) the outermost closed one instead,
// into its parent, so they never land out of sight. Past the end they are
// appended. Returns the position they were pasted before (after), n + 1
// when appended.
qint32 PasteLayers(LayerCollection &layers, const LayerCollection &given, qint32 index, bool blFolder, bool blAfter);

// Removes the rows selIndex1..selIndex2 (a background layer ending the
// range stays), folders with their contents; returns the first removed
// position, 0 when nothing was removed.
qint32 RemoveLayers(LayerCollection &layers, qint32 selIndex1, qint32 selIndex2);

// What a row drop did: whether the timeline changed, and the rows that now
// hold the moved (or copied) layers, to be selected.
struct LayerMove {
    bool moved = false;
    qint32 selectIndex = 0;
    qint32 count = 0;
};

// Moves (copy: copies) the rows selIndex1..selIndex2, folders with their
// contents and without a trailing background layer, to the drop position:
// before refAbove, or after refBelow with below, into the folder there with
// into. Refuses drops into the moved rows themselves and drops that would
// leave every row where it was.
LayerMove MoveLayers(LayerCollection &layers, qint32 selIndex1, qint32 selIndex2, qint32 refAbove, qint32 refBelow,
                     bool into, bool below, bool copy);

} // namespace vantor
