#include "project/LibraryUndoChange.h"

#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsLayer.h"
#include "project/ProjectState.h"
#include "project/ProjectSymbolServices.h"

#include <set>

namespace vantor {

namespace {
std::vector<std::shared_ptr<clsLayer>> copyLayers(const LayerCollection &layers)
{
    std::vector<std::shared_ptr<clsLayer>> copies;
    copies.reserve(static_cast<size_t>(layers.Count()));
    for (const auto &layer : layers)
        copies.push_back(layer->Copy());
    return copies;
}

bool places(const LayerCollection *layers, const std::shared_ptr<TimelineSymbol> &symbol)
{
    if (!layers)
        return false;
    for (const auto &layer : *layers)
        if (layer->SymbolData() == symbol)
            return true;
    return false;
}
} // namespace

LibraryUndoChange::LibraryUndoChange(ProjectState &project) : m_project(project), m_before(captureLibrary()) {}

void LibraryUndoChange::noteTimeline(const std::shared_ptr<TimelineSymbol> &owner,
                                     const std::shared_ptr<LayerCollection> &layers)
{
    if (!layers)
        return;
    for (const auto &noted : m_timelines)
        if (noted.owner == owner)
            return;
    m_timelines.push_back(Timeline{owner, copyLayers(*layers), {}});
}

void LibraryUndoChange::finish()
{
    m_after = captureLibrary();
    for (auto &noted : m_timelines) {
        const std::shared_ptr<LayerCollection> layers =
            noted.owner ? (noted.owner->PropertyData() ? noted.owner->PropertyData()->colLayer() : nullptr)
                        : m_project.colMainLayer();
        noted.after = layers ? copyLayers(*layers) : std::vector<std::shared_ptr<clsLayer>>{};
    }
}

void LibraryUndoChange::undo()
{
    // Timelines first: whether a symbol is still placed is asked of the restored ones.
    restoreTimelines(true);
    restoreLibrary(m_before, m_after);
}

void LibraryUndoChange::redo()
{
    restoreTimelines(false);
    restoreLibrary(m_after, m_before);
}

LibraryUndoChange::Library LibraryUndoChange::captureLibrary() const
{
    Library library;
    const SymbolCollection &symbols = *m_project.colSymbol();
    library.reserve(static_cast<size_t>(symbols.Count()));
    for (const auto &symbol : symbols) {
        LibraryEntry entry{symbol, symbol->ParentFolder(), -1};
        if (const SymbolPtr data = AsSymbolData(symbol); data && data->eType() == SymbolTypeCode::SymbolFolder)
            if (const auto folder = data->PropertyAs<clsPropertySymbolFolder>())
                entry.folderCount = folder->LayerCount();
        library.push_back(std::move(entry));
    }
    return library;
}

bool LibraryUndoChange::placedAnywhere(const std::shared_ptr<TimelineSymbol> &symbol,
                                       const SymbolCollection &library) const
{
    if (places(m_project.colMainLayer().get(), symbol))
        return true;
    for (const auto &owner : library)
        if (owner != symbol && owner->PropertyData() && places(owner->PropertyData()->colLayer().get(), symbol))
            return true;
    return false;
}

void LibraryUndoChange::restoreLibrary(const Library &target, const Library &other)
{
    SymbolCollection &symbols = *m_project.colSymbol();
    std::set<const TimelineSymbol *> inTarget, inOther, present;
    for (const auto &entry : target)
        inTarget.insert(entry.symbol.get());
    for (const auto &entry : other)
        inOther.insert(entry.symbol.get());
    for (const auto &symbol : symbols)
        present.insert(symbol.get());

    SymbolCollection rebuilt;
    for (const auto &entry : target) {
        entry.symbol->setParentFolder(entry.parent);
        if (entry.folderCount >= 0)
            if (const auto folder = AsSymbolData(entry.symbol)->PropertyAs<clsPropertySymbolFolder>())
                folder->setLayerCount(entry.folderCount);
        rebuilt.Add(entry.symbol);
    }
    // Made since the step, or still placed by a timeline: kept, at the top level.
    std::vector<std::shared_ptr<TimelineSymbol>> kept;
    for (const auto &symbol : symbols) {
        if (inTarget.count(symbol.get()))
            continue;
        if (!inOther.count(symbol.get()) || placedAnywhere(symbol, rebuilt))
            kept.push_back(symbol);
    }
    for (const auto &symbol : kept) {
        symbol->setParentFolder(nullptr);
        rebuilt.Add(symbol);
    }

    symbols.Clear();
    for (const auto &symbol : rebuilt)
        symbols.Add(symbol);
    for (qint32 i = 1; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
    // A symbol coming back keeps its ID unless another one took it meanwhile.
    for (qint32 i = 1; i <= symbols.Count(); ++i) {
        const SymbolPtr symbol = AsSymbolData(symbols.Item(i));
        if (!symbol || present.count(symbol.get()) || symbol->ID() <= 0)
            continue;
        if (!CheckID(symbols, symbol->ID(), i))
            symbol->setID(GetSymbolID(symbols));
    }
}

void LibraryUndoChange::restoreTimelines(bool before)
{
    for (const auto &noted : m_timelines) {
        auto layers = std::make_shared<LayerCollection>();
        for (const auto &layer : before ? noted.before : noted.after)
            layers->Add(layer->Copy());
        LinkAllLayerFolders(*layers);
        if (!noted.owner)
            m_project.setColMainLayer(layers);
        else if (auto *definition = noted.owner->PropertyData(); definition && definition->hasColLayer())
            definition->setColLayer(layers);
    }
}

} // namespace vantor
