#include "ui/library/SymbolCopyRemove.h"

#include "model/library/TimelineDefinition.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "project/FolderMembership.h"
#include "project/LibraryUndoChange.h"
#include "project/ProjectState.h"
#include "project/ProjectSymbolServices.h"
#include "ui/library/SymbolPlacement.h"
#include "ui/shell/MainWindowServices.h"

#include <set>
#include <vector>

namespace vantor {

namespace {
constexpr qint32 ClassID = -5;

qint32 membersOf(const SymbolPtr &s)
{
    if (!s || s->eType() != SymbolTypeCode::SymbolFolder)
        return 0;
    const auto folder = s->PropertyAs<clsPropertySymbolFolder>();
    return folder ? std::max(0, folder->LayerCount()) : 0;
}
} // namespace

qint32 CopySymbols(MainWindowServices &main, qint32 first, qint32 last)
{
    ProjectState &project = main.project();
    SymbolCollection &symbols = *project.colSymbol();
    first = std::max(1, first);
    last = std::min(last, symbols.Count());
    if (first > last)
        return 0;
    // Everything is made apart first: a failure leaves the library untouched.
    SymbolCollection copies;
    const auto freeID = [&] {
        SymbolCollection all;
        for (const auto &s : symbols)
            all.Add(s);
        for (const auto &s : copies)
            all.Add(s);
        return GetSymbolID(all);
    };
    for (qint32 i = first; i <= last; ++i) {
        const SymbolPtr source = AsSymbolData(symbols.Item(i));
        if (!source)
            continue;
        SymbolPtr copy;
        if (source->eType() == SymbolTypeCode::SymbolFolder) {
            copy = std::make_shared<clsSymbolData>();
            copy->setEType(SymbolTypeCode::SymbolFolder);
            const auto from = source->PropertyAs<clsPropertySymbolFolder>();
            const auto to = copy->PropertyAs<clsPropertySymbolFolder>();
            to->setFolderName(from->FolderName());
            to->setLayerCount(from->LayerCount());
            last = std::max(last, std::min(symbols.Count(), i + membersOf(source)));
        } else {
            copy = source->Copy();
            copy->setParentFolder(nullptr);
            copy->setID(source->eType() == SymbolTypeCode::Class ? ClassID : freeID());
        }
        copies.Add(copy);
    }
    // Membership among the copies only: a copy outside a copied folder stays at the top level.
    for (qint32 i = 1; i <= copies.Count(); ++i) {
        const SymbolPtr copy = AsSymbolData(copies.Item(i));
        if (membersOf(copy) > 0)
            i = std::max(i, LinkSymbolFolderChildren(copies, i + 1, copy));
    }
    const qint32 start = symbols.Count() + 1;
    for (const auto &copy : copies)
        symbols.Add(copy);
    for (qint32 i = 1; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
    if (project.UndoesPerSprite())
        for (const auto &copy : copies)
            if (copy->eType() == SymbolTypeCode::Sprite)
                if (auto *timeline = dynamic_cast<TimelineDefinition *>(copy->PropertyData())) {
                    std::shared_ptr<clsUndoRedo> history;
                    main.AddUndoRedoData2(history, timeline->colLayer(), copy, 1);
                    timeline->setCUndoRedo(history);
                }
    main.markProjectModified();
    return start;
}

namespace {
using Removed = std::set<const TimelineSymbol *>;

bool gone(const Removed &removed, const std::shared_ptr<TimelineSymbol> &s)
{
    return s && removed.count(s.get()) > 0;
}

// Clears the references of s that point at removed symbols; true when s
// itself must go (a button without its up state, a sequence without frames).
bool clearReferences(MainWindowServices &main, const SymbolPtr &s, const Removed &removed)
{
    switch (s->eType()) {
    case SymbolTypeCode::Text:
        if (const auto text = s->PropertyAs<clsPropertyText>(); text && gone(removed, text->FitShapeSymbol())) {
            text->setFitShapeSymbol(nullptr);
            main.SetTextSize(*text);
        }
        return false;
    case SymbolTypeCode::Vector:
        if (const auto vector = s->PropertyAs<clsPropertyVector>(); vector && gone(removed, vector->MorphSymbol()))
            vector->setMorphSymbol(nullptr);
        return false;
    case SymbolTypeCode::Button: {
        const auto button = s->PropertyAs<clsPropertyButton>();
        if (!button)
            return false;
        const bool lostUp = gone(removed, button->UpSymbol());
        if (gone(removed, button->HitTestSymbol()))
            button->setHitTestSymbol(nullptr);
        if (gone(removed, button->DownSymbol()))
            button->setDownSymbol(nullptr);
        if (gone(removed, button->OverSymbol()))
            button->setOverSymbol(nullptr);
        return lostUp;
    }
    case SymbolTypeCode::Koma: {
        const auto koma = s->PropertyAs<clsPropertyKoma>();
        if (!koma || !koma->Komas())
            return false;
        SymbolCollection &frames = *koma->Komas();
        bool changed = false;
        for (qint32 k = frames.Count(); k >= 1; --k)
            if (gone(removed, frames.Item(k))) {
                frames.Remove(k);
                changed = true;
            }
        return changed && frames.Count() == 0;
    }
    default:
        return false;
    }
}

// Removes the library entry at position (a folder with its block) through
// the deletion that clears the timelines; records what went.
void removeAt(MainWindowServices &main, qint32 position, Removed &removed, SymbolRemoval &result,
              const std::shared_ptr<TimelineSymbol> &edited, LibraryUndoChange &change)
{
    SymbolCollection &symbols = *main.project().colSymbol();
    const qint32 block = 1 + membersOf(AsSymbolData(symbols.Item(position)));
    const std::shared_ptr<clsLayer> current = main.EditLayer();
    for (qint32 k = 0; k < block && position + k <= symbols.Count(); ++k) {
        const auto &s = symbols.Item(position + k);
        removed.insert(s.get());
        if (s->eType() == SymbolTypeCode::Text)
            result.fontsChanged = true;
        if (current && current->SymbolData() == s)
            result.currentLayerHit = true;
        if (edited && s == edited)
            result.editedTimelineRemoved = true;
        if (s->eType() == SymbolTypeCode::Sprite)
            result.spriteRemoved = true;
    }
    RemoveSymbolData(symbols, position, true, [&main, &change](qint32 at) { DeleteSymbolData(main, at, &change); });
    result.removed += block;
}
} // namespace

SymbolRemoval RemoveSymbols(MainWindowServices &main, qint32 first, qint32 last)
{
    SymbolRemoval result;
    SymbolCollection &symbols = *main.project().colSymbol();
    first = std::max(1, first);
    last = std::min(last, symbols.Count());
    if (first > last)
        return result;
    // Positions are the ones the grid showed; the held editIndex may move.
    for (qint32 i = 1; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
    const qint32 editIndex = main.editIndex();
    const std::shared_ptr<TimelineSymbol> edited =
        editIndex >= 1 && editIndex <= symbols.Count() ? symbols.Item(editIndex) : nullptr;
    // One undo step puts the library and the cleared timelines back.
    auto change = std::make_shared<LibraryUndoChange>(main.project());
    Removed removed;
    qint32 remaining = last - first + 1;
    while (remaining > 0 && first <= symbols.Count()) {
        const qint32 before = symbols.Count();
        removeAt(main, first, removed, result, edited, *change);
        remaining -= before - symbols.Count();
    }
    // References to removed symbols; a cascade may condemn more, so the pass
    // runs again until it changes nothing.
    for (bool again = true; again;) {
        again = false;
        for (qint32 k = symbols.Count(); k >= 1; --k) {
            if (k > symbols.Count())
                continue;
            const SymbolPtr s = AsSymbolData(symbols.Item(k));
            if (s && clearReferences(main, s, removed)) {
                removeAt(main, k, removed, result, edited, *change);
                again = true;
            }
        }
    }
    change->finish();
    const bool perSprite = main.project().UndoesPerSprite();
    // In per-sprite histories only the edited timeline is noted: the step
    // goes where that one changed. The single history also takes back a
    // deleted sprite that no timeline placed.
    if (change->notesAnyTimeline() || (!perSprite && result.spriteRemoved))
        main.AddLibraryUndoStep(change, result.editedTimelineRemoved);
    if (result.fontsChanged)
        main.RefreshFontAdmin();
    main.markProjectModified();
    return result;
}

} // namespace vantor
