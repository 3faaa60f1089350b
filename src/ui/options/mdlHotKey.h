#pragma once
// Binding the shortcut records to menu items: each bound item shows its
// combination after a TAB in its caption, and the record gets the command
// id by which the main window's hot keys run the command while the main or
// the library window is active.
#include "ui/options/ShortCutRecord.h"

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;

namespace vantor {

class ShortCutTables;

// The combination as the menu shows it: "Ctrl+", "Shift+", "Alt+" (in this
// order) and the key's name; empty for key code 0.
QString MenuShortCutText(const ShortCutRecord &record);
// The combination as the shortcut editor shows it: "Shift+", "Ctrl+", "Alt+"
// and the key's name; "なし" for key code 0.
QString EditorShortCutText(const ShortCutRecord &record);
// The Qt key sequence of a record; empty for key code 0 or a key Qt lacks.
QKeySequence ShortCutKeySequence(const ShortCutRecord &record);

// Binds a record to a menu item: reads the keys of its section (the
// caption up to the TAB, then suffix), sets the caption and gives the
// record its command id (0 without a key). name
// replaces the item's own object name when not empty.
void SetMenuShortCut(ShortCutRecord &record, QAction *menuItem, const QString &name, const QString &suffix);

// Binds every table: InitShortCutIniPath, then each record of each group
// to the action actionOf gives for its name (records without an action keep
// their keys, read all the same). The layer group's property command is
// also read from its section without suffix when the suffixed one is
// missing, as older files stored it.
void InitShortCutMenus(ShortCutTables &tables, const std::function<QAction *(const QString &name)> &actionOf);

} // namespace vantor
