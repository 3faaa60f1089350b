// The library window's share of the shortcuts: the symbol-list group of the
// shortcut tables bound to the window's items, and the item a hot key's id
// names run under the object menu's own enabling rules.
#include "ui/library/frmSymbolList.h"

#include "ui/options/ShortCutTables.h"
#include "ui/options/mdlHotKey.h"

#include <QAction>

namespace vantor {

void frmSymbolList::HotKeyInit()
{
    constexpr int Group = ShortCutTables::SymbolList;
    // The sort items' names carry their index ("mnuSortSymbolSelID_0"), as
    // the records name them.
    for (ShortCutRecord &record : ShortCutTables::instance().table(Group))
        SetMenuShortCut(record, action(record.Name), record.Name, ShortCutTables::Suffix(Group));
}

bool frmSymbolList::RunShortCut(qint32 commandId)
{
    if (commandId == 0)
        return false;
    for (const ShortCutRecord &record : ShortCutTables::instance().table(ShortCutTables::SymbolList)) {
        if (record.CommandID != commandId)
            continue;
        // A key runs its item exactly when the object menu would offer it:
        // a symbol row for placing, copying and removing, a file for the
        // file commands, a readable type for reload, any symbol for the ID
        // and property commands; the add and sort items always.
        refreshObjectMenu();
        if (QAction *item = action(record.Name); item && item->isEnabled())
            item->trigger();
        return true;
    }
    return false;
}

} // namespace vantor
