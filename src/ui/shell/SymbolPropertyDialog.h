#pragma once
// The one interface of the symbol property dialogs: the library window's
// property and add commands set the inputs by these names, in the order
// colSymbol, FontAdmin, MorphFPS, Index, then SymbolData (one symbol) or
// colEditSymbol (several of one type), show the dialog modally and read
// blCancel. A dialog ignores the list inputs it does not use. Each dialog
// registers a factory for the symbol types it edits.
#include "model/timeline/TimelineSymbol.h"

#include <QList>
#include <QtGlobal>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace vantor {

class clsFontAdmin;
class clsSymbolData;

class SymbolPropertyDialog {
public:
    virtual ~SymbolPropertyDialog() = default;

    virtual void setColSymbol(std::shared_ptr<SymbolCollection>) {}
    virtual void setFontAdmin(std::shared_ptr<clsFontAdmin>) {}
    virtual void setMorphFPS(float) {}
    virtual void setIndex(qint32) {}
    // Fills every control from the one symbol.
    virtual void setSymbolData(std::shared_ptr<clsSymbolData> symbol) = 0;
    // Multi-selection mode; only for the types whose dialog edits several.
    virtual void setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &) {}
    // True when the dialog was cancelled (or closed by its close box).
    virtual bool blCancel() const = 0;
    // The dialog window itself, to be shown modally by the caller.
    virtual QDialog *dialog() = 0;
};

using SymbolPropertyDialogFactory = std::function<std::unique_ptr<SymbolPropertyDialog>(QWidget *owner)>;

void registerSymbolPropertyDialog(qint32 symbolType, SymbolPropertyDialogFactory factory);
bool hasSymbolPropertyDialog(qint32 symbolType);
// A new dialog for the type, or null when none is registered.
std::unique_ptr<SymbolPropertyDialog> createSymbolPropertyDialog(qint32 symbolType, QWidget *owner);

} // namespace vantor
