#include "ui/shell/SymbolPropertyDialog.h"

#include <QHash>

namespace vantor {

namespace {
QHash<qint32, SymbolPropertyDialogFactory> &factories()
{
    static QHash<qint32, SymbolPropertyDialogFactory> table;
    return table;
}
} // namespace

void registerSymbolPropertyDialog(qint32 symbolType, SymbolPropertyDialogFactory factory)
{
    if (factory)
        factories().insert(symbolType, std::move(factory));
    else
        factories().remove(symbolType);
}

bool hasSymbolPropertyDialog(qint32 symbolType) { return factories().contains(symbolType); }

std::unique_ptr<SymbolPropertyDialog> createSymbolPropertyDialog(qint32 symbolType, QWidget *owner)
{
    const auto factory = factories().value(symbolType);
    return factory ? factory(owner) : nullptr;
}

} // namespace vantor
