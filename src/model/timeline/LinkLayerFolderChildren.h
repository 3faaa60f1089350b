#pragma once
// Membership of layers in folders is stored only as each folder's
// LayerCount: after a timeline is read or restored, its layers are linked
// to their folders again from those counts.
#include "model/timeline/TimelineSymbol.h"

#include <memory>

namespace vantor {

// Sets ParentFolder of the layers inside folderLayer, which stands at
// position firstIndex - 1, nested folders included; returns the position of
// the last layer inside it. A count past the end of the collection stops at
// its end.
qint32 LinkLayerFolderChildren(const LayerCollection &layers, qint32 firstIndex,
                               const std::shared_ptr<clsLayer> &folderLayer);

// Links every top-level folder of a timeline.
void LinkAllLayerFolders(const LayerCollection &layers);

} // namespace vantor
