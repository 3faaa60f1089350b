#include "project/LayerEdits.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "project/FolderMembership.h"

#include <algorithm>

namespace vantor {

namespace {
bool isType(const clsLayer &layer, qint32 type)
{
    return layer.SymbolData() && layer.SymbolData()->eType() == type;
}

bool isFolder(const clsLayer &layer)
{
    return isType(layer, SymbolTypeCode::LayerFolder);
}

// How many layers a folder holds, bounded by the rows that follow it.
qint32 heldCount(const LayerCollection &layers, qint32 position)
{
    const auto folder = layers.Item(position)->Folder();
    const qint64 count = folder ? std::max(0, folder->LayerCount()) : 0;
    return qint32(std::min<qint64>(count, layers.Count() - position));
}

qint32 positionOf(const LayerCollection &layers, const std::shared_ptr<clsLayer> &layer)
{
    for (qint32 i = 1; i <= layers.Count(); ++i)
        if (layers.Item(i) == layer)
            return i;
    return 0;
}

// The selected range without a background layer at its end.
void selectedRange(const LayerCollection &layers, qint32 selIndex1, qint32 selIndex2, qint32 &lo, qint32 &hi)
{
    lo = std::max(1, std::min(selIndex1, selIndex2));
    hi = std::min(layers.Count(), std::max(selIndex1, selIndex2));
    if (hi >= 1 && hi >= lo && isType(*layers.Item(hi), SymbolTypeCode::BackGround))
        --hi;
}

// Links the folders among the rows first..last to their contents; the
// other rows there get parent as their folder.
void linkPasted(const LayerCollection &layers, qint32 first, qint32 last, const std::shared_ptr<clsLayer> &parent)
{
    for (qint32 i = first; i <= last; ++i) {
        const auto &layer = layers.Item(i);
        layer->setParentFolder(parent);
        if (isFolder(*layer))
            i = LinkLayerFolderChildren(layers, i + 1, layer);
    }
}
} // namespace

std::shared_ptr<clsLayer> NewFrameLayer(qint32 symbolType, qint32 startFrame)
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(symbolType);
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    layer->Add(std::max(1, startFrame));
    return layer;
}

qint32 InsertNewLayer(LayerCollection &layers, qint32 position, const std::shared_ptr<clsLayer> &layer)
{
    bool after = false;
    return InsertLayerAt(layers, position, layer, false, after);
}

std::shared_ptr<LayerCollection> CopyLayers(const LayerCollection &layers, qint32 selIndex1, qint32 selIndex2)
{
    auto copies = std::make_shared<LayerCollection>();
    qint32 lo = 0, hi = 0;
    selectedRange(layers, selIndex1, selIndex2, lo, hi);
    for (qint32 i = lo; i <= hi; ++i) {
        const auto &layer = layers.Item(i);
        copies->Add(layer->Copy());
        if (!isFolder(*layer))
            continue;
        const qint32 held = heldCount(layers, i);
        const qint32 folderAt = copies->Count();
        for (qint32 k = 1; k <= held; ++k)
            copies->Add(layers.Item(i + k)->Copy());
        LinkLayerFolderChildren(*copies, folderAt + 1, copies->Item(folderAt));
        i += held;
    }
    return copies;
}

qint32 PasteLayers(LayerCollection &layers, const LayerCollection &given, qint32 index, bool blFolder, bool blAfter)
{
    const qint32 count = given.Count();
    const qint32 n = layers.Count();
    if (n < index || n < 1 || index < 1) {
        index = n + 1;
        for (const auto &layer : given)
            layers.Add(layer->Copy());
        linkPasted(layers, index, index + count - 1, nullptr);
        return index;
    }
    std::shared_ptr<clsLayer> parent;
    if (blFolder && isFolder(*layers.Item(index))) {
        parent = layers.Item(index);
        blAfter = true;
    } else {
        parent = layers.Item(index)->ParentFolder();
        // Never into a closed folder: beside the outermost closed one.
        std::shared_ptr<clsLayer> closed;
        for (auto folder = parent; folder; folder = folder->ParentFolder())
            if (folder->Folder() && !folder->Folder()->Expand())
                closed = folder;
        if (closed) {
            parent = closed->ParentFolder();
            // The place moves out of the closed folder too, so its count
            // still covers exactly its own layers.
            const qint32 at = positionOf(layers, closed);
            if (at >= 1)
                index = blAfter ? at + heldCount(layers, at) : at;
        }
    }
    if (parent && count > 0)
        parent->AddInFolder(count);
    const qint32 first = blAfter ? index + 1 : index;
    for (qint32 k = 0; k < count; ++k) {
        if (first + k > layers.Count())
            layers.Add(given.Item(k + 1)->Copy());
        else
            layers.Add(given.Item(k + 1)->Copy(), QString(), first + k);
    }
    linkPasted(layers, first, first + count - 1, parent);
    return index;
}

qint32 RemoveLayers(LayerCollection &layers, qint32 selIndex1, qint32 selIndex2)
{
    qint32 lo = 0, hi = 0;
    selectedRange(layers, selIndex1, selIndex2, lo, hi);
    if (layers.Count() < lo || lo > hi)
        return 0;
    qint32 remaining = hi - lo + 1;
    while (remaining > 0 && lo <= layers.Count()) {
        // A damaged folder count never takes the background layer along.
        if (isType(*layers.Item(lo), SymbolTypeCode::BackGround))
            break;
        remaining -= RemoveLayerAt(layers, lo);
    }
    return lo;
}

LayerMove MoveLayers(LayerCollection &layers, qint32 selIndex1, qint32 selIndex2, qint32 refAbove, qint32 refBelow,
                     bool into, bool below, bool copy)
{
    LayerMove result;
    const qint32 n = layers.Count();
    if (n < 2)
        return result;
    const qint32 lo = std::max(1, std::min(selIndex1, selIndex2));
    const qint32 hi = std::min(n, std::max(selIndex1, selIndex2));
    if (lo > hi)
        return result;
    // The range grows over the whole contents of every folder in it.
    qint32 hiExt = lo;
    for (qint32 i = lo; i <= hi; ++i) {
        if (isFolder(*layers.Item(i)))
            i += heldCount(layers, i);
        hiExt = std::min(i, n);
    }
    qint32 ref = below ? refBelow : refAbove;
    if (copy) {
        if ((lo < ref && ref < hiExt) || (refAbove == hiExt && lo != hiExt && !below) ||
            (refAbove == lo && lo != hiExt && below))
            return result;
    } else if (lo <= ref && ref <= hiExt) {
        return result;
    }
    if (isType(*layers.Item(hiExt), SymbolTypeCode::BackGround))
        --hiExt;
    if (lo > hiExt)
        return result;
    const bool sameDepth = ref >= 1 && ref <= n && layers.Item(ref)->FolderDepth() == layers.Item(lo)->FolderDepth();
    // Right beside itself at its own level a moved row stays where it was.
    if (sameDepth && !copy && !into && ((below && ref == lo - 1) || (!below && ref == lo + 1)))
        return result;
    const std::shared_ptr<LayerCollection> copies = CopyLayers(layers, lo, hiExt);
    const qint32 count = copies->Count();
    if (count == 0)
        return result;
    if (!copy) {
        RemoveLayers(layers, lo, hiExt);
        if (ref >= lo)
            ref -= count;
    }
    const qint32 index = PasteLayers(layers, *copies, ref, into, below);
    result.moved = true;
    result.selectIndex = index + (below ? 1 : 0) + (into ? 1 : 0);
    result.count = count;
    return result;
}

} // namespace vantor
