#include "project/LibraryUndoChange.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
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

LibraryUndoChange::LibraryUndoChange(ProjectState &project) : m_project(project), m_before(captureLibrary())
{
    for (const auto &symbol : *m_project.colSymbol())
        if (auto refs = referencesOf(*symbol); !refs.empty())
            m_references.push_back(References{symbol, std::move(refs), {}});
}

std::vector<std::shared_ptr<TimelineSymbol>> LibraryUndoChange::referencesOf(const TimelineSymbol &symbol)
{
    const auto *data = dynamic_cast<const clsSymbolData *>(&symbol);
    if (!data)
        return {};
    switch (data->eType()) {
    case SymbolTypeCode::Button:
        if (const auto b = data->PropertyAs<clsPropertyButton>())
            return {b->UpSymbol(), b->DownSymbol(), b->OverSymbol(), b->HitTestSymbol()};
        break;
    case SymbolTypeCode::Koma:
        if (const auto k = data->PropertyAs<clsPropertyKoma>(); k && k->Komas()) {
            std::vector<std::shared_ptr<TimelineSymbol>> frames = k->Komas()->items();
            frames.insert(frames.begin(), nullptr); // never empty, so a sequence that loses every frame is noted
            return frames;
        }
        break;
    case SymbolTypeCode::Text:
        if (const auto t = data->PropertyAs<clsPropertyText>())
            return {t->FitShapeSymbol()};
        break;
    case SymbolTypeCode::Vector:
        if (const auto v = data->PropertyAs<clsPropertyVector>())
            return {v->MorphSymbol()};
        break;
    default:
        break;
    }
    return {};
}

void LibraryUndoChange::restoreReferences(bool before)
{
    for (const auto &noted : m_references) {
        const auto *data = dynamic_cast<const clsSymbolData *>(noted.symbol.get());
        const auto &refs = before ? noted.before : noted.after;
        if (!data || refs.empty())
            continue;
        if (const auto b = data->PropertyAs<clsPropertyButton>(); b && refs.size() == 4) {
            b->setUpSymbol(refs[0]);
            b->setDownSymbol(refs[1]);
            b->setOverSymbol(refs[2]);
            b->setHitTestSymbol(refs[3]);
        } else if (const auto k = data->PropertyAs<clsPropertyKoma>(); k && k->Komas()) {
            k->Komas()->Clear();
            for (size_t i = 1; i < refs.size(); ++i)
                k->Komas()->Add(refs[i]);
        } else if (const auto t = data->PropertyAs<clsPropertyText>()) {
            t->setFitShapeSymbol(refs[0]);
            SetTextSize(m_project, *t);
        } else if (const auto v = data->PropertyAs<clsPropertyVector>()) {
            v->setMorphSymbol(refs[0]);
        }
    }
}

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
    // Only what the step changed is put back: a later edit of another reference stays.
    std::vector<References> changed;
    for (auto &noted : m_references) {
        noted.after = referencesOf(*noted.symbol);
        if (noted.after != noted.before)
            changed.push_back(std::move(noted));
    }
    m_references = std::move(changed);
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
    restoreReferences(true);
}

void LibraryUndoChange::redo()
{
    restoreTimelines(false);
    restoreLibrary(m_after, m_before);
    restoreReferences(false);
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
