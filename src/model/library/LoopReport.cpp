#include "model/library/LoopReport.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"

namespace vantor {

QString LoopTitle()
{
    return QStringLiteral("循環参照");
}

QString LoopText(const QString &refused, const QString &name, const QString &chain)
{
    return QStringLiteral("循環参照になります。\r\n") + refused + QStringLiteral("\r\n\r\n「") + name
           + QStringLiteral("」\r\n") + chain;
}

bool SymbolHasLoop(const clsSymbolData &symbol, QString &chain)
{
    chain.clear();
    if (const auto sprite = symbol.PropertyAs<clsPropertySprite>())
        return sprite->CkHasLoop(chain);
    if (const auto button = symbol.PropertyAs<clsPropertyButton>())
        return button->CkHasLoop(chain);
    return false;
}

} // namespace vantor
