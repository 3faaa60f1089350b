/*
 * Keeps a flat, 1-based list of entries in step with the folders inside it while entries come and
 * go. Insertion and removal are each written once as a template, and a small struct of static
 * functions tells the template how a library symbol or a layer answers the folder questions.
 * Insertion sets the new entry's parent and raises that folder's count before the list itself
 * grows. Removal first lowers the parent's count, then takes out the entry together with the
 * members that follow it.
 */
#include "project/FolderMembership.h"

#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"

namespace vantor {

namespace {

// What the one insertion and removal need of symbols and of layers.
struct SymbolEntries {
    using Entry = std::shared_ptr<TimelineSymbol>;
    using List = SymbolCollection;
    static std::shared_ptr<clsPropertySymbolFolder> folderOf(const Entry &e)
    {
        const SymbolPtr s = AsSymbolData(e);
        return s && s->eType() == SymbolTypeCode::SymbolFolder ? s->PropertyAs<clsPropertySymbolFolder>() : nullptr;
    }
    static bool isFolder(const Entry &e) { return folderOf(e) != nullptr; }
    // Valid only for an entry that passes isFolder, as is expand: for others folderOf gives null,
    // which is not checked here.
    static qint32 count(const Entry &e) { return folderOf(e)->LayerCount(); }
    static bool expand(const Entry &e) { return folderOf(e)->Expand(); }
    static Entry parent(const Entry &e) { return e->ParentFolder(); }
    static void setParent(const Entry &e, const Entry &folder) { e->setParentFolder(folder); }
    static void addInFolder(const Entry &folder, qint32 n) { AsSymbolData(folder)->AddInFolder(n); }
};

struct LayerEntries {
    using Entry = std::shared_ptr<clsLayer>;
    using List = LayerCollection;
    // The folder object is tested too, because count and expand go through it unchecked.
    static bool isFolder(const Entry &e) { return e->isFolderLayer() && e->Folder(); }
    static qint32 count(const Entry &e) { return e->Folder()->LayerCount(); }
    static bool expand(const Entry &e) { return e->Folder()->Expand(); }
    static Entry parent(const Entry &e) { return e->ParentFolder(); }
    static void setParent(const Entry &e, const Entry &folder) { e->setParentFolder(folder); }
    static void addInFolder(const Entry &folder, qint32 n) { folder->AddInFolder(n); }
};

template <typename T>
qint32 insertEntry(typename T::List &items, qint32 position, const typename T::Entry &entry,
                   bool intoFolder, bool &after)
{
    // An append has no parent, so no count changes, and after stays as the caller set it.
    if (items.isEmpty() || position > items.Count()) {
        T::setParent(entry, nullptr);
        items.Add(entry);
        return items.Count();
    }
    const typename T::Entry target = items.Item(position);
    auto joinParentOf = [&entry](const typename T::Entry &of) {
        const typename T::Entry parent = T::parent(of);
        T::setParent(entry, parent);
        if (parent)
            T::addInFolder(parent, 1);
    };
    if (!T::isFolder(target)) {
        joinParentOf(target);
    } else if (intoFolder) {
        // The first member sits directly behind the folder's own entry, so position stays the
        // folder's and after is forced on.
        T::setParent(entry, target);
        T::addInFolder(target, 1);
        after = true;
    } else {
        // With a closed folder at 3 holding 2 entries, position becomes 5 and the new entry ends
        // up at 6.
        if (after && !T::expand(target))
            position += T::count(target);
        joinParentOf(target);
    }
    if (after) {
        items.Add(entry, QString(), 0, position);
        return position + 1;
    }
    items.Add(entry, QString(), position);
    return position;
}

// The number of entries the one at position stands for: itself and, for a
// folder, its members; its parent's count loses them.
template <typename T>
qint32 detachEntry(const typename T::List &items, qint32 position)
{
    const typename T::Entry entry = items.Item(position);
    // Nested members are already in the count: a folder holding 4 entries gives 5, which is also
    // what its parent loses.
    const qint32 n = T::isFolder(entry) ? T::count(entry) + 1 : 1;
    if (const typename T::Entry parent = T::parent(entry))
        T::addInFolder(parent, -n);
    return n;
}

} // namespace

qint32 AddSymbolData(SymbolCollection &symbols, qint32 index, const std::shared_ptr<TimelineSymbol> &symbol,
                     bool blFolder, bool &blAfter)
{
    return insertEntry<SymbolEntries>(symbols, index, symbol, blFolder, blAfter);
}

void RemoveSymbolData(SymbolCollection &symbols, qint32 index, bool blDeleteInLayer,
                      const RemoveSymbolEverywhere &removeEverywhere)
{
    const qint32 n = detachEntry<SymbolEntries>(symbols, index);
    // Going from the last member back to the folder keeps index + k valid. The main window's
    // deletion gets the same index each time instead, since the next entry moves up into it.
    for (qint32 k = n - 1; k >= 0; --k) {
        if (blDeleteInLayer && removeEverywhere)
            removeEverywhere(index);
        else
            symbols.Remove(index + k);
    }
}

qint32 InsertLayerAt(LayerCollection &layers, qint32 position, const std::shared_ptr<clsLayer> &layer,
                     bool intoFolder, bool &after)
{
    return insertEntry<LayerEntries>(layers, position, layer, intoFolder, after);
}

qint32 RemoveLayerAt(LayerCollection &layers, qint32 position)
{
    const qint32 n = detachEntry<LayerEntries>(layers, position);
    for (qint32 k = 0; k < n; ++k)
        layers.Remove(position);
    return n;
}

} // namespace vantor
