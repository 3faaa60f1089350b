#pragma once
// How a loop of sprites and buttons (a symbol that contains itself through
// the sprites and buttons nested in it) is told to the user, wherever it is
// met: the warning titled "循環参照" whose text is "循環参照になります。",
// what cannot be done, an empty line, "「" the symbol's name "」" and the
// chain of names that the loop check gives, as the placing of a symbol
// has it.
#include <QString>

namespace vantor {

class clsSymbolData;

QString LoopTitle();
QString LoopText(const QString &refused, const QString &name, const QString &chain);

// The loop check (CkHasLoop) of the sprite or button definition of
// symbol: true, with the chain filled, when it contains itself; false for
// every other kind of symbol.
bool SymbolHasLoop(const clsSymbolData &symbol, QString &chain);

} // namespace vantor
