#include "ui/library/SymbolPlacement.h"

#include "model/library/TimelineDefinition.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "platform/MessageSink.h"
#include "project/FolderMembership.h"
#include "project/LayerEdits.h"
#include "project/LibraryUndoChange.h"
#include "project/ProjectState.h"
#include "ui/shell/MainWindowServices.h"

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

std::shared_ptr<clsPropertySymbolFolder> symbolFolder(const SymbolPtr &symbol)
{
    return symbol && symbol->eType() == SymbolTypeCode::SymbolFolder ? symbol->PropertyAs<clsPropertySymbolFolder>()
                                                                      : nullptr;
}

qint32 folderMembers(const SymbolPtr &symbol)
{
    const auto folder = symbolFolder(symbol);
    return folder ? std::max(0, folder->LayerCount()) : 0;
}

bool containsItself(const SymbolPtr &symbol, QString &chain)
{
    if (symbol->eType() == SymbolTypeCode::Sprite)
        if (const auto sprite = symbol->PropertyAs<clsPropertySprite>())
            return sprite->CkHasLoop(chain);
    if (symbol->eType() == SymbolTypeCode::Button)
        if (const auto button = symbol->PropertyAs<clsPropertyButton>())
            return button->CkHasLoop(chain);
    return false;
}

std::shared_ptr<clsLayer> newSymbolLayer(const SymbolPtr &symbol, qint32 startFrame)
{
    if (const auto folder = symbolFolder(symbol)) {
        auto layer = NewFrameLayer(SymbolTypeCode::LayerFolder, 1);
        layer->setLayerName(folder->FolderName());
        return layer;
    }
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    layer->Add(std::max(1, startFrame));
    return layer;
}

// Puts layer at position at (1-based; beyond the end appends) as a member of
// parent (null: the top level), counting it into every enclosing folder.
void insertLayer(LayerCollection &layers, qint32 at, const std::shared_ptr<clsLayer> &layer,
                 const std::shared_ptr<clsLayer> &parent)
{
    if (at > layers.Count())
        layers.Add(layer);
    else
        layers.Add(layer, QString(), at);
    layer->setParentFolder(parent);
    if (parent)
        parent->AddInFolder(1);
}

qint32 heldLayers(const clsLayer &layer)
{
    const auto folder = layer.Folder();
    return folder ? std::max(0, folder->LayerCount()) : 0;
}

} // namespace

qint32 AddToLayer(MainWindowServices &main, qint32 layerPosition, qint32 firstIndex, qint32 lastIndex, bool intoFolder,
                  bool after)
{
    const std::shared_ptr<LayerCollection> edited = main.colEditLayer();
    SymbolCollection &symbols = *main.project().colSymbol();
    // A class keeps only its script layers (one row of comment and script
    // each): symbol layers placed in its timeline would be lost on saving.
    if (!edited || symbols.isEmpty() || main.blCanvasHidden())
        return 0;
    LayerCollection &layers = *edited;
    qint32 first = std::max(1, std::min(firstIndex, lastIndex));
    qint32 last = std::min(symbols.Count(), std::max(firstIndex, lastIndex));
    if (first > last)
        return 0;

    // A folder at the end brings its contents; a block that starts on a
    // folder and ends inside it takes the whole folder.
    if (const SymbolPtr end = AsSymbolData(symbols.Item(last)); symbolFolder(end)) {
        last += folderMembers(end);
    } else if (end) {
        for (SymbolPtr folder = AsSymbolData(end->ParentFolder()); folder; folder = AsSymbolData(folder->ParentFolder()))
            if (folder->Index() >= first)
                last = std::max(last, folder->Index() + folderMembers(folder));
    }
    last = std::min(last, symbols.Count());

    const qint32 before = layers.Count();
    // Where the first new layer goes, and the folder it joins.
    qint32 at = 1;
    std::shared_ptr<clsLayer> baseParent;
    if (layerPosition <= 0 || layers.isEmpty()) {
        at = layers.isEmpty() ? 1 : 1;
    } else if (layerPosition > before) {
        at = before + 1;
    } else {
        const std::shared_ptr<clsLayer> target = layers.Item(layerPosition);
        if (target->isFolderLayer() && intoFolder) {
            baseParent = target;
            at = layerPosition + 1;
        } else {
            baseParent = target->ParentFolder();
            // After a folder means after its members too, or they would
            // change owners by position.
            at = after ? layerPosition + 1 + heldLayers(*target) : layerPosition;
        }
    }

    // The layer folders being filled, with the library members still to come
    // (nested members and passed-over classes counted).
    struct Level {
        std::shared_ptr<clsLayer> folder;
        qint32 remaining;
    };
    std::vector<Level> open;
    qint32 lastPlaced = 0;
    for (qint32 i = first; i <= last; ++i) {
        const SymbolPtr symbol = AsSymbolData(symbols.Item(i));
        while (!open.empty() && open.back().remaining <= 0)
            open.pop_back();
        if (!open.empty())
            --open.back().remaining;
        if (!symbol || symbol->eTypeEx() == SymbolTypeCode::Class)
            continue;
        const std::shared_ptr<clsLayer> layer = newSymbolLayer(symbol, main.SelFrame1());
        const std::shared_ptr<clsLayer> parent = open.empty() ? baseParent : open.back().folder;
        const qint32 position = lastPlaced > 0 ? lastPlaced + 1 : at;
        insertLayer(layers, position, layer, parent);

        QString chain;
        if (containsItself(symbol, chain)) {
            RemoveLayerAt(layers, position);
            MsgBox(QStringLiteral("循環参照になります。\r\nイベントに追加できません。\r\n\r\n「") + main.editNameCaption()
                       + QStringLiteral("」\r\n") + chain,
                   Msg::Exclamation, QStringLiteral("循環参照"));
            continue;
        }
        lastPlaced = position;
        if (const qint32 members = folderMembers(symbol); symbolFolder(symbol) && members > 0) {
            if (!open.empty())
                open.back().remaining -= members;
            open.push_back({layer, members});
        }
    }
    if (layers.Count() != before)
        main.ChangeSelectIndex(lastPlaced, 0, 1);
    return layers.Count() - before;
}

bool RemoveSymbolLayers(MainWindowServices &main, const std::shared_ptr<TimelineSymbol> &symbol, LayerCollection &layers,
                        bool edited)
{
    bool removed = false;
    qint32 sel1 = main.SelIndex1(), sel2 = main.SelIndex2();
    for (qint32 i = layers.Count(); i >= 1; --i) {
        if (layers.Item(i)->SymbolData() != symbol)
            continue;
        RemoveLayerAt(layers, i);
        removed = true;
        if (sel1 > i)
            --sel1;
        if (sel2 > i)
            --sel2;
    }
    if (edited && removed) {
        const qint32 n = layers.Count();
        main.setSelIndex(std::max(1, std::min(sel1, n)), std::max(1, std::min(sel2, n)));
    }
    return removed;
}

namespace {
bool usesSymbol(const LayerCollection &layers, const std::shared_ptr<TimelineSymbol> &symbol)
{
    for (const auto &layer : layers)
        if (layer->SymbolData() == symbol)
            return true;
    return false;
}

// Visits, with its position, every other symbol whose timeline places the
// symbol: the timelines a deletion of it clears.
template <typename Visit>
void forEachTimelineUsing(SymbolCollection &symbols, const std::shared_ptr<TimelineSymbol> &symbol, Visit visit)
{
    for (qint32 k = 1; k <= symbols.Count(); ++k) {
        const std::shared_ptr<TimelineSymbol> owner = symbols.Item(k);
        if (owner == symbol)
            continue;
        auto *definition = dynamic_cast<TimelineDefinition *>(owner->PropertyData());
        const std::shared_ptr<LayerCollection> layers = definition ? definition->colLayer() : nullptr;
        if (layers && usesSymbol(*layers, symbol))
            visit(k, owner, *definition, layers);
    }
}
// The timelines of one deletion noted in the one undo step: all of them in
// the single history; in per-sprite histories only the edited one, the
// others get a step in their own history.
void clearTimelinesInOneStep(MainWindowServices &main, const std::shared_ptr<TimelineSymbol> &symbol,
                             LibraryUndoChange &change)
{
    ProjectState &project = main.project();
    SymbolCollection &symbols = *project.colSymbol();
    const std::shared_ptr<LayerCollection> edited = main.colEditLayer();
    const bool perSprite = project.UndoesPerSprite();
    if (const auto mainLayers = project.colMainLayer(); mainLayers && usesSymbol(*mainLayers, symbol)) {
        if (!perSprite || mainLayers == edited)
            change.noteTimeline(nullptr, mainLayers);
        RemoveSymbolLayers(main, symbol, *mainLayers, mainLayers == edited);
        if (perSprite && mainLayers != edited) {
            std::shared_ptr<clsUndoRedo> history = main.mainUndoRedo();
            if (history)
                main.AddUndoRedoData2(history, mainLayers, nullptr, 1);
        }
    }
    forEachTimelineUsing(symbols, symbol, [&](qint32, const std::shared_ptr<TimelineSymbol> &owner,
                                              TimelineDefinition &definition,
                                              const std::shared_ptr<LayerCollection> &layers) {
        if (!perSprite || layers == edited) {
            change.noteTimeline(owner, layers);
            RemoveSymbolLayers(main, symbol, *layers, layers == edited);
            return;
        }
        // A timeline never shown has no history yet: it starts with the
        // state before the deletion, so that its undo brings the layers back.
        std::shared_ptr<clsUndoRedo> history = definition.cUndoRedo();
        if (!history)
            main.AddUndoRedoData2(history, layers, owner, 1);
        RemoveSymbolLayers(main, symbol, *layers, false);
        main.AddUndoRedoData2(history, layers, owner, 1);
        definition.setCUndoRedo(history);
    });
}
// Each timeline's clearing recorded as a step of its own, as the deletion
// does when no one step is asked for.
void clearTimelinesStepByStep(MainWindowServices &main, const std::shared_ptr<TimelineSymbol> &symbol)
{
    ProjectState &project = main.project();
    SymbolCollection &symbols = *project.colSymbol();
    const std::shared_ptr<LayerCollection> edited = main.colEditLayer();
    const bool perSprite = project.UndoesPerSprite();
    if (const auto mainLayers = project.colMainLayer())
        if (RemoveSymbolLayers(main, symbol, *mainLayers, mainLayers == edited))
            main.AddUndoRedoData(1, QString());

    forEachTimelineUsing(symbols, symbol, [&](qint32 k, const std::shared_ptr<TimelineSymbol> &owner,
                                              TimelineDefinition &definition,
                                              const std::shared_ptr<LayerCollection> &layers) {
        if (perSprite) {
            std::shared_ptr<clsUndoRedo> history = definition.cUndoRedo();
            RemoveSymbolLayers(main, symbol, *layers, layers == edited);
            main.AddUndoRedoData2(history, layers, owner, 1);
            definition.setCUndoRedo(history);
        } else {
            std::shared_ptr<clsUndoRedo> history = main.mainUndoRedo();
            if (k != main.editIndex())
                main.AddUndoRedoData2(history, layers, owner, 2);
            RemoveSymbolLayers(main, symbol, *layers, layers == edited);
            main.AddUndoRedoData2(history, layers, owner, 1);
        }
    });
}
} // namespace

void DeleteSymbolData(MainWindowServices &main, qint32 position, LibraryUndoChange *change)
{
    ProjectState &project = main.project();
    SymbolCollection &symbols = *project.colSymbol();
    if (position < 1 || position > symbols.Count())
        return;
    const std::shared_ptr<TimelineSymbol> symbol = symbols.Item(position);
    const bool perSprite = project.UndoesPerSprite();

    if (change)
        clearTimelinesInOneStep(main, symbol, *change);
    else
        clearTimelinesStepByStep(main, symbol);

    if (const auto buffer = main.colCopyLayer()) {
        for (qint32 i = 1; i <= buffer->Count();) {
            const std::shared_ptr<clsLayer> layer = buffer->Item(i);
            if (layer->SymbolData() != symbol) {
                ++i;
                continue;
            }
            if (const auto parent = layer->ParentFolder())
                parent->AddInFolder(-1);
            buffer->Remove(i);
        }
    }

    if (!change && !perSprite && symbol->eType() == SymbolTypeCode::Sprite)
        if (const auto layers = symbol->PropertyData() ? symbol->PropertyData()->colLayer() : nullptr) {
            std::shared_ptr<clsUndoRedo> history = main.mainUndoRedo();
            main.AddUndoRedoData2(history, layers, symbol, 1);
        }
    symbols.Remove(position);
}

} // namespace vantor
