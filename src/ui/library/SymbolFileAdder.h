#pragma once
// Media files become library symbols: the type comes from the extension,
// the type's reader fills the definition, failures are told in the
// "読み込みエラー" boxes, and the new symbol gets the smallest free ID.
#include "model/library/clsSymbolData.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace vantor {

class MainWindowServices;

// The symbol type an extension makes (lower case, without the dot): 3, 4,
// 5, 6 or 8; 3 for an extension an image plug-in lists; 0 for none.
qint32 SymbolTypeForExtension(const QString &extension);
// The text after the path's last "." in lower case (the whole path when it
// has none).
QString SymbolFileExtension(const QString &path);

// Inserts a new symbol at the library grid's cursor (position 0 of
// AddSymbolItem_File): the library window's AddSymbol.
using AddSymbolAtCursor = std::function<void(const SymbolPtr &symbol)>;

// Reads the file (stored path) into a new symbol. position 0 adds it at the
// cursor through addAtCursor; any other position inserts it there into the
// library without touching the grid and hands back where it went, or one
// less than given when it failed, so that a caller adding 1 after each file
// goes on at the right place. True when the symbol was added. The dialog of
// a text file is owned by owner.
bool AddSymbolItem_File(MainWindowServices &main, QWidget *owner, const QString &path, qint32 &position,
                        const AddSymbolAtCursor &addAtCursor);

// The add-file dialog's filter list (NUL-separated pairs).
QString AddSymbolFileFilter();

} // namespace vantor
