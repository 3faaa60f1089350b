/*
 * Turns a drop on a grid row into a place and carries the dragged entries there. MoveSymbols cuts
 * the range into units, takes them out of the collection and puts them back in order: the first by
 * the target, each later one behind the unit before it. Positions shift on the way, so entries are
 * held by shared pointer and looked up again with positionOf. A refused move returns before
 * anything is changed.
 */
#include "ui/library/SymbolMove.h"

#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "project/FolderMembership.h"

#include <vector>

namespace vantor {

namespace {
using Entry = std::shared_ptr<TimelineSymbol>;

std::shared_ptr<clsPropertySymbolFolder> folderOf(const Entry &e)
{
    const SymbolPtr s = AsSymbolData(e);
    return s && s->eType() == SymbolTypeCode::SymbolFolder ? s->PropertyAs<clsPropertySymbolFolder>() : nullptr;
}

qint32 blockOf(const Entry &e)
{
    const auto folder = folderOf(e);
    return folder ? std::max(0, folder->LayerCount()) : 0;
}

qint32 positionOf(const SymbolCollection &symbols, const Entry &e)
{
    for (qint32 i = 1; i <= symbols.Count(); ++i)
        if (symbols.Item(i) == e)
            return i;
    return 0;
}
} // namespace

SymbolDropPlace SymbolDropPlaceFor(const SymbolCollection &symbols, qint32 target, int quarter, bool belowSelection)
{
    SymbolDropPlace place;
    place.target = target;
    if (target < 1 || target > symbols.Count()) {
        place.target = 0;
        return place;
    }
    const auto folder = folderOf(symbols.Item(target));
    // The defaults stand for directly before the target.
    if (quarter == 1)
        return place;
    // The middle half of a row goes into a folder. On a plain entry it lands on the side away from
    // the dragged rows: after a row below them, otherwise before it.
    if (quarter == 2 || quarter == 3) {
        if (folder)
            place.intoFolder = true;
        else
            place.after = belowSelection;
        return place;
    }
    // Under an open folder's row come its members, so the lowest quarter means inside; a closed or
    // empty folder is passed.
    if (folder && folder->Expand() && folder->LayerCount() != 0)
        place.intoFolder = true;
    else
        place.after = true;
    return place;
}

bool MoveSymbols(SymbolCollection &symbols, qint32 first, qint32 last, const SymbolDropPlace &place)
{
    first = std::max(1, first);
    last = std::min(last, symbols.Count());
    if (first > last)
        return false;
    // The trailing folder's block must be in the range before the target is checked, or a folder
    // could be dropped among its own members.
    last = std::min(symbols.Count(), last + blockOf(symbols.Item(last)));
    if (place.target >= first && place.target <= last)
        return false;
    const Entry anchor = place.target >= 1 ? symbols.Item(place.target) : nullptr;

    // The units in order: a folder with its block, or one entry.
    std::vector<std::vector<Entry>> units;
    for (qint32 i = first; i <= last; ++i) {
        const qint32 block = blockOf(symbols.Item(i));
        std::vector<Entry> unit;
        for (qint32 k = 0; k <= block && i + k <= symbols.Count(); ++k)
            unit.push_back(symbols.Item(i + k));
        units.push_back(unit);
        // The block is already in this unit; its members must not start units of their own.
        i += block;
    }
    for (auto it = units.rbegin(); it != units.rend(); ++it)
        RemoveSymbolData(symbols, positionOf(symbols, it->front()), false);

    Entry previous;
    for (const auto &unit : units) {
        const Entry head = unit.front();
        qint32 at = 0;
        bool after = true;
        if (previous) {
            // Behind the previous unit's whole block, at its level.
            const auto folder = folderOf(previous);
            const bool open = folder && folder->Expand();
            if (folder)
                folder->setExpand(false);
            at = AddSymbolData(symbols, positionOf(symbols, previous), head, false, after);
            if (folder)
                folder->setExpand(open);
        } else if (anchor) {
            after = place.after;
            at = AddSymbolData(symbols, positionOf(symbols, anchor), head, place.intoFolder, after);
        } else {
            at = AddSymbolData(symbols, symbols.Count() + 1, head, false, after);
        }
        if (unit.size() > 1) {
            if (const SymbolPtr parent = AsSymbolData(head->ParentFolder()))
                parent->AddInFolder(qint32(unit.size()) - 1);
            // With the head at 5, the members are added after 5, 6, 7 and so on, which keeps their
            // order.
            for (std::size_t k = 1; k < unit.size(); ++k)
                symbols.Add(unit[k], QString(), 0, at + qint32(k) - 1);
        }
        previous = head;
    }
    for (qint32 i = 1; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
    return true;
}

} // namespace vantor
