/*
 * Prepares symbols and layers read from another project and moves them into the open one.
 * References are object pointers compared by identity, so a symbol should leave its collection
 * only after what points at it was redirected (RemapImportedSymbols) or cleared
 * (DetachImportedSymbol); RemoveImportedSymbol itself looks after folder counts only. Pruning and
 * the dropping of duplicates are built from these steps. The offset functions share one test for
 * which IDs move, and appending settles the IDs against the library. Positions count from 1, and
 * loops that remove entries run backwards or step back after a removal.
 */
#include "project/ImportedSymbols.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "project/ProjectSymbolServices.h"

#include <algorithm>
#include <limits>

namespace vantor {

namespace {

using Symbol = std::shared_ptr<TimelineSymbol>;

// A layer goes: the folders that held it count one layer less.
void removeLayersShowing(LayerCollection &layers, const Symbol &symbol)
{
    // Backwards, so that a removal moves only layers already looked at.
    for (qint32 i = layers.Count(); i >= 1; --i) {
        const auto layer = layers.Item(i);
        if (layer->SymbolData() != symbol)
            continue;
        if (const auto folder = layer->ParentFolder())
            folder->AddInFolder(-1);
        layers.Remove(i);
    }
}

void replaceInLayers(LayerCollection &layers, const Symbol &oldSymbol, const Symbol &newSymbol)
{
    for (const auto &layer : layers)
        if (layer->SymbolData() == oldSymbol)
            layer->setSymbolData(newSymbol);
}

// Null for anything but a sprite with property data, which lets callers use the result as the test
// for a sprite.
std::shared_ptr<LayerCollection> ownLayers(const Symbol &symbol)
{
    if (symbol->eType() != SymbolTypeCode::Sprite || !symbol->PropertyData())
        return nullptr;
    return symbol->PropertyData()->colLayer();
}

std::shared_ptr<clsPropertyButton> buttonOf(const Symbol &symbol)
{
    const SymbolPtr data = AsSymbolData(symbol);
    return data && data->eType() == SymbolTypeCode::Button ? data->PropertyAs<clsPropertyButton>() : nullptr;
}

std::shared_ptr<clsPropertyKoma> komaOf(const Symbol &symbol)
{
    const SymbolPtr data = AsSymbolData(symbol);
    return data && data->eType() == SymbolTypeCode::Koma ? data->PropertyAs<clsPropertyKoma>() : nullptr;
}

std::shared_ptr<clsPropertyVector> vectorOf(const Symbol &symbol)
{
    const SymbolPtr data = AsSymbolData(symbol);
    return data && data->eType() == SymbolTypeCode::Vector ? data->PropertyAs<clsPropertyVector>() : nullptr;
}

// A button that shows nothing in its up state and a frame sequence without
// pictures cannot be written: they go with whatever emptied them.
bool isEmptyHolder(const Symbol &symbol)
{
    // Only the up state counts: a button with just its other states set is still empty.
    if (const auto button = buttonOf(symbol))
        return !button->UpSymbol();
    if (const auto koma = komaOf(symbol))
        return !koma->Komas() || koma->Komas()->Count() == 0;
    return false;
}

bool isFolderOrClass(const TimelineSymbol &symbol)
{
    return SymbolTypeCode::IsLibraryOnly(symbol.eType());
}

// Folders and the open and closed folder codes count as one type.
bool sameType(const TimelineSymbol &a, const TimelineSymbol &b)
{
    return a.eType() == b.eType() && a.eTypeEx() == b.eTypeEx();
}
} // namespace

// Works on one reference at a time and changes no collection's length. The old symbol itself stays
// in symbols, so a caller that wants it gone removes it afterwards, as DropDuplicateImports does.
void RemapImportedSymbols(const Symbol &oldSymbol, const Symbol &newSymbol, SymbolCollection &symbols,
                          LayerCollection *layers)
{
    if (!oldSymbol)
        return;
    if (layers)
        replaceInLayers(*layers, oldSymbol, newSymbol);
    for (const auto &symbol : symbols) {
        if (const auto own = ownLayers(symbol)) {
            replaceInLayers(*own, oldSymbol, newSymbol);
        } else if (const auto button = buttonOf(symbol)) {
            if (button->UpSymbol() == oldSymbol)
                button->setUpSymbol(newSymbol);
            if (button->DownSymbol() == oldSymbol)
                button->setDownSymbol(newSymbol);
            if (button->OverSymbol() == oldSymbol)
                button->setOverSymbol(newSymbol);
            if (button->HitTestSymbol() == oldSymbol)
                button->setHitTestSymbol(newSymbol);
        } else if (const auto koma = komaOf(symbol)) {
            // Pictures are replaced in place, so the sequence keeps its length and order, and a
            // picture used several times is replaced at each of its positions.
            if (const auto &frames = koma->Komas())
                for (qint32 i = 1; i <= frames->Count(); ++i)
                    if (frames->Item(i) == oldSymbol)
                        frames->Replace(i, newSymbol);
        } else if (const auto vector = vectorOf(symbol)) {
            if (vector->MorphSymbol() == oldSymbol)
                vector->setMorphSymbol(newSymbol);
        }
    }
}

void DetachImportedSymbol(const Symbol &symbol, SymbolCollection &symbols, LayerCollection *layers)
{
    if (!symbol)
        return;
    if (layers)
        removeLayersShowing(*layers, symbol);
    for (const auto &other : symbols) {
        // The symbol's own references are left alone, since it is about to go itself.
        if (other == symbol)
            continue;
        if (const auto own = ownLayers(other)) {
            removeLayersShowing(*own, symbol);
        } else if (const auto button = buttonOf(other)) {
            // The other states of such a button are not looked at: without an up state it counts
            // as an empty holder, and PruneImportedSymbols drops it whole.
            if (button->UpSymbol() == symbol) {
                button->setUpSymbol(nullptr);
                continue;
            }
            if (button->DownSymbol() == symbol)
                button->setDownSymbol(nullptr);
            if (button->OverSymbol() == symbol)
                button->setOverSymbol(nullptr);
            if (button->HitTestSymbol() == symbol)
                button->setHitTestSymbol(nullptr);
        } else if (const auto koma = komaOf(other)) {
            // Removing pictures shortens the sequence, possibly to nothing, which makes it an
            // empty holder as well. The loop runs backwards so that two neighbouring uses of the
            // symbol are both found.
            if (const auto &frames = koma->Komas())
                for (qint32 i = frames->Count(); i >= 1; --i)
                    if (frames->Item(i) == symbol)
                        frames->Remove(i);
        } else if (const auto vector = vectorOf(other)) {
            if (vector->MorphSymbol() == symbol)
                vector->setMorphSymbol(nullptr);
        }
    }
}

void RemoveImportedSymbol(SymbolCollection &symbols, qint32 index)
{
    const Symbol symbol = symbols.Item(index);
    // The parent is reached through the symbol, so its count is lowered while the symbol is still
    // at index. References from layers, buttons and the like are not touched here.
    if (const SymbolPtr folder = AsSymbolData(symbol->ParentFolder()))
        folder->AddInFolder(-1);
    symbols.Remove(index);
}

void PruneImportedSymbols(SymbolCollection &symbols, LayerCollection *layers, const std::vector<bool> &ticked)
{
    // From the last row up, because ticked is numbered by the positions the symbols had at the
    // start: removing row 5 leaves rows 1 to 4 where they were.
    for (qint32 row = symbols.Count(); row >= 1; --row) {
        // A row beyond the end of ticked counts as unticked: with 3 elements, which cover rows 1
        // and 2, row 3 is removed.
        if (std::size_t(row) < ticked.size() && ticked[std::size_t(row)])
            continue;
        const Symbol symbol = symbols.Item(row);
        // A folder is no picture that a layer, button or sequence could show, so it only has to
        // leave the collection.
        if (symbol->eType() != SymbolTypeCode::SymbolFolder)
            DetachImportedSymbol(symbol, symbols, layers);
        RemoveImportedSymbol(symbols, row);
    }
    // Dropping a holder may empty another (a button whose up state was a
    // dropped frame sequence): go on until a pass removes nothing.
    for (bool removed = true; removed;) {
        // One pass is not enough when the holder comes first. With a button at 1 whose up state is
        // an empty sequence at 2, the first pass finds the button filled and drops the sequence;
        // the second drops the button. Each further pass needs a removal, so the loop ends.
        removed = false;
        for (qint32 i = 1; i <= symbols.Count(); ++i) {
            const Symbol symbol = symbols.Item(i);
            if (!isEmptyHolder(symbol))
                continue;
            DetachImportedSymbol(symbol, symbols, layers);
            RemoveImportedSymbol(symbols, i);
            removed = true;
            // The next symbol has moved into position i and must be looked at too.
            --i;
        }
    }
}

bool IsShiftedByImportOffset(const TimelineSymbol &symbol)
{
    return symbol.ID() >= 1 && !isFolderOrClass(symbol);
}

void OffsetImportedIDs(SymbolCollection &symbols, qint32 offset)
{
    // The sum is not checked here; the offset has to lie within what ImportOffsetRange gives for
    // the same symbols.
    for (const auto &entry : symbols)
        if (const SymbolPtr symbol = AsSymbolData(entry); symbol && IsShiftedByImportOffset(*symbol))
            symbol->setID(symbol->ID() + offset);
}

bool ImportOffsetRange(const SymbolCollection &symbols, qint32 &minimum, qint32 &maximum)
{
    // The limits start crossed, and the first shifted symbol uncrosses them. If they are still
    // crossed after the loop no symbol qualified, and the caller's minimum and maximum stay as
    // they were.
    qint32 lowest = std::numeric_limits<qint32>::max(), highest = std::numeric_limits<qint32>::min();
    for (const auto &symbol : symbols) {
        if (!IsShiftedByImportOffset(*symbol))
            continue;
        lowest = std::min(lowest, symbol->ID());
        highest = std::max(highest, symbol->ID());
    }
    if (lowest > highest)
        return false;
    // For IDs from 5 to 20 the minimum is -4, which takes 5 down to 1, and the maximum is
    // MaxSymbolID - 20.
    minimum = 1 - lowest;
    maximum = MaxSymbolID - highest;
    return true;
}

qint32 DropDuplicateImports(const SymbolCollection &existing, SymbolCollection &symbols, LayerCollection *layers)
{
    qint32 dropped = 0;
    for (qint32 i = 1; i <= symbols.Count(); ++i) {
        const Symbol symbol = symbols.Item(i);
        const SymbolPtr data = AsSymbolData(symbol);
        // Symbols without a source file would otherwise all match one another through their empty
        // paths.
        if (!data || data->FilePathName().isEmpty())
            continue;
        Symbol match;
        for (const auto &candidate : existing) {
            const SymbolPtr other = AsSymbolData(candidate);
            if (other && other->FilePathName() == data->FilePathName() && sameType(*other, *data)) {
                // The first match in the open project's order wins.
                match = candidate;
                break;
            }
        }
        if (!match)
            continue;
        // The references have to move before the removal, or layers and holders would go on
        // showing a symbol that is no longer in the collection.
        RemapImportedSymbols(symbol, match, symbols, layers);
        RemoveImportedSymbol(symbols, i);
        --i;
        ++dropped;
    }
    return dropped;
}

void AppendImportedSymbols(SymbolCollection &library, const SymbolCollection &symbols, qint32 idMode,
                           const std::function<void()> &warnClash)
{
    if (idMode == 0) {
        for (const auto &entry : symbols) {
            // The ID is taken before the symbol is added and each symbol is added before the next
            // one asks, so two newcomers do not get the same free ID.
            if (const SymbolPtr symbol = AsSymbolData(entry); symbol && !isFolderOrClass(*symbol))
                symbol->setID(GetSymbolID(library));
            library.Add(entry);
        }
        return;
    }
    // All newcomers join before any ID is checked, so a replacement ID also avoids those that
    // later newcomers bring. With 1 and 2 in the library and 2 and 3 arriving, the clashing 2
    // becomes 4; checked one by one it would take 3 and clash again.
    const qint32 first = library.Count() + 1;
    for (const auto &entry : symbols) {
        library.Add(entry);
        // CheckID below is given this index along with the ID, so it has to be the symbol's place
        // in the library.
        entry->setIndex(library.Count());
    }
    bool warned = false;
    for (qint32 i = first; i <= library.Count(); ++i) {
        const SymbolPtr symbol = AsSymbolData(library.Item(i));
        if (!symbol || isFolderOrClass(*symbol) || CheckID(library, symbol->ID(), symbol->Index()))
            continue;
        // Without a warnClash function the IDs are changed silently.
        if (!warned && warnClash)
            warnClash();
        warned = true;
        symbol->setID(GetSymbolID(library));
    }
}

qint32 InsertImportedLayers(LayerCollection &timeline, const LayerCollection &layers)
{
    qint32 position = 0;
    for (const auto &layer : layers) {
        ++position;
        // Each layer goes in before the one now at position, which keeps the imported order.
        // Appending happens only when the timeline was empty: with even one layer there, Count is
        // always at least position.
        if (position <= timeline.Count())
            timeline.Add(layer, QString(), position);
        else
            timeline.Add(layer);
    }
    return position;
}

} // namespace vantor
