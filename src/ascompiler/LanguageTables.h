#pragma once
// The words the compiler knows, for the script editor's keyword lists: its
// reserved words, the global functions it compiles, the clip properties it
// reads and writes, and the objects it names itself. Each sorted without
// regard to case.
#include <QStringList>

namespace vantor::asc {

QStringList statementWords();
QStringList globalFunctionNames();
QStringList propertyNames();
QStringList objectNames();

} // namespace vantor::asc
