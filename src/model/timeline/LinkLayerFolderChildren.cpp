#include "model/timeline/LinkLayerFolderChildren.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"

namespace vantor {

qint32 LinkLayerFolderChildren(const LayerCollection &layers, qint32 firstIndex,
                               const std::shared_ptr<clsLayer> &folderLayer)
{
    auto folder = folderLayer->FastObject() ? folderLayer->FastObject()->ObjectAs<clsLayerFolder>() : nullptr;
    const qint32 count = folder ? folder->LayerCount() : 0;
    const qint64 last = qint64(firstIndex) + count - 1;
    qint32 i = firstIndex;
    while (i <= last) {
        const auto &layer = layers.Item(i);
        layer->setParentFolder(folderLayer);
        if (layer->SymbolData() && layer->SymbolData()->eType() == 16)
            i = LinkLayerFolderChildren(layers, i + 1, layer);
        ++i;
    }
    return i - 1;
}

void LinkAllLayerFolders(const LayerCollection &layers)
{
    for (qint32 i = 1; i <= layers.Count(); ++i) {
        const auto &layer = layers.Item(i);
        if (layer->SymbolData() && layer->SymbolData()->eType() == 16)
            i = LinkLayerFolderChildren(layers, i + 1, layer);
    }
}

} // namespace vantor
