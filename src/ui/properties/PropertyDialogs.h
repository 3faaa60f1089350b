#pragma once
// Registers the symbol property dialogs built so far with the per-type
// registry, so that the library window's commands find them; the program
// runs it once at start, window tests before they open a dialog.
#include "project/ProjectSymbolServices.h"

class QWidget;

namespace vantor {

void registerPropertyDialogs();

// The text dialog as the main window's new-text command shows it (owned by
// owner), for AddNewTextSymbol.
TextSymbolDialog newTextSymbolDialog(QWidget *owner);

} // namespace vantor
