#include "ui/library/SymbolCreation.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "project/ProjectState.h"
#include "project/ProjectSymbolServices.h"
#include "ui/properties/SymbolPropertyCommand.h"

namespace vantor {

SymbolPtr NewLibrarySymbol(const ProjectState &project, qint32 type)
{
    const SymbolCollection &symbols = *project.colSymbol();
    if (type == SymbolTypeCode::MovieEmpty)
        return NewEmptyMovieSymbol(symbols);
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setFilePathName(QString());
    symbol->setEType(type);
    const auto name = [&](const QString &base) { return GetSymbolDefName(symbols, type, base); };
    switch (type) {
    case SymbolTypeCode::Button:
        symbol->PropertyAs<clsPropertyButton>()->setButtonName(name(QStringLiteral("ボタン")));
        break;
    case SymbolTypeCode::Class:
        symbol->PropertyAs<clsPropertyClass>()->setClassName(name(QStringLiteral("Class")));
        symbol->setblExport(true);
        return symbol;
    case SymbolTypeCode::Koma:
        symbol->PropertyAs<clsPropertyKoma>()->setKomaName(name(QStringLiteral("コマ動画")));
        break;
    case SymbolTypeCode::LinkSymbol: {
        auto link = symbol->PropertyAs<clsPropertyLinkSymbol>();
        link->setWidth(project.MainWidth());
        link->setHeight(project.MainHeight());
        break;
    }
    case SymbolTypeCode::Sprite: {
        auto sprite = symbol->PropertyAs<clsPropertySprite>();
        sprite->setSpriteName(name(QStringLiteral("スプライト")));
        sprite->setWidth(project.MainWidth());
        sprite->setHeight(project.MainHeight());
        break;
    }
    case SymbolTypeCode::SymbolFolder:
        symbol->PropertyAs<clsPropertySymbolFolder>()->setFolderName(name(QStringLiteral("フォルダ")));
        return symbol;
    default:
        return nullptr;
    }
    symbol->setID(GetSymbolID(symbols));
    return symbol;
}

} // namespace vantor
