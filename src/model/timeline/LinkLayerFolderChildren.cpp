#include "model/timeline/LinkLayerFolderChildren.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/SymbolTypeCode.h"

#include <algorithm>

namespace vantor {

qint32 LinkLayerFolderChildren(const LayerCollection &layers, qint32 firstIndex,
                               const std::shared_ptr<clsLayer> &folderLayer)
{
    auto folder = folderLayer->FastObject() ? folderLayer->FastObject()->ObjectAs<clsLayerFolder>() : nullptr;
    const qint32 count = folder ? folder->LayerCount() : 0;
    // A count beyond the timeline is a damaged file or copy: the members stop
    // at its end, as the library's folders do (sprite copies and undo
    // snapshots link with no handler near).
    const qint64 last = std::min<qint64>(qint64(firstIndex) + count - 1, layers.Count());
    qint64 i = firstIndex;
    while (i <= last) {
        const auto &layer = layers.Item(qint32(i));
        layer->setParentFolder(folderLayer);
        if (layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::LayerFolder)
            i = LinkLayerFolderChildren(layers, qint32(i + 1), layer);
        ++i;
    }
    return qint32(i - 1);
}

void LinkAllLayerFolders(const LayerCollection &layers)
{
    for (qint32 i = 1; i <= layers.Count(); ++i) {
        const auto &layer = layers.Item(i);
        if (layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::LayerFolder)
            i = LinkLayerFolderChildren(layers, i + 1, layer);
    }
}

} // namespace vantor
