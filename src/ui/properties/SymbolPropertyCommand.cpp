#include "ui/properties/SymbolPropertyCommand.h"

#include "foundation/LoadRefusal.h"

#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/timeline/clsLayer.h"
#include "platform/MessageSink.h"
#include "project/ProjectState.h"
#include "project/ProjectSymbolServices.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ModalDialog.h"
#include "ui/shell/SymbolPropertyDialog.h"

#include <QDialog>
#include <algorithm>

namespace vantor {

namespace {
constexpr qint32 ClassSymbolID = -5;
constexpr qint32 NewEmptyMovieWidth = 160;
constexpr qint32 NewEmptyMovieHeight = 120;

SymbolPtr symbolAt(const SymbolCollection &symbols, qint32 index)
{
    if (index < 1 || index > symbols.Count())
        return nullptr;
    return AsSymbolData(symbols.Item(index));
}

// Class symbols and the link symbols of the class kind share the ID -5:
// none of them takes part in the ID check.
bool sharesClassID(const clsSymbolData &symbol)
{
    return symbol.eType() == SymbolTypeCode::Class
           || (symbol.eType() == SymbolTypeCode::LinkSymbol && symbol.ID() == ClassSymbolID);
}

void refreshByType(MainWindowServices &main, const QList<SymbolPtr> &edited, const SymbolPtr &current)
{
    switch (current->eType()) {
    case SymbolTypeCode::Bitmap:
        // A file that no longer reads is told; the definition keeps what it had.
        for (const auto &symbol : edited)
            if (auto bitmap = symbol->PropertyAs<clsPropertyBmp>())
                if (!main.SetBitmapData(*bitmap, symbol->FilePathName()))
                    MsgBox(TakeLoadFailureText(symbol->FilePathName()), Msg::Critical, QStringLiteral("読み込みエラー"));
        break;
    case SymbolTypeCode::Text: {
        main.RefreshFontAdmin();
        for (const auto &symbol : edited)
            if (auto text = symbol->PropertyAs<clsPropertyText>())
                main.SetTextSize(*text);
        if (const auto layer = main.EditLayer(); layer && layer->SymbolData() == current)
            main.ShowEditFrame();
        break;
    }
    case SymbolTypeCode::Sprite:
        // The sprite whose timeline is open may be any of the edited ones,
        // not only the row the command started from.
        for (const auto &symbol : edited) {
            if (symbol->Index() != main.editIndex())
                continue;
            if (auto sprite = symbol->PropertyAs<clsPropertySprite>()) {
                main.SetCanvasSize(sprite->Width(), sprite->height());
                main.setEditNameCaption(sprite->SpriteName() + QStringLiteral(" (ID：%1)").arg(symbol->ID()));
            }
            break;
        }
        break;
    case SymbolTypeCode::Class:
        if (current->Index() == main.editIndex())
            if (auto cls = current->PropertyAs<clsPropertyClass>()) {
                QString caption = cls->className();
                if (!cls->Extends().isEmpty())
                    caption += QStringLiteral(" extends ") + cls->Extends();
                main.setEditNameCaption(caption);
            }
        break;
    default:
        break;
    }
}
} // namespace

bool EditsSeveralSymbols(qint32 type)
{
    return SymbolTypeCode::IsPlaced(type) || type == SymbolTypeCode::Sound;
}

QList<SymbolPtr> GatherPropertySymbols(const SymbolCollection &symbols, qint32 currentIndex, qint32 otherEndIndex)
{
    const SymbolPtr current = symbolAt(symbols, currentIndex);
    if (!current)
        return {};
    if (!EditsSeveralSymbols(current->eType()) || otherEndIndex == currentIndex)
        return {current};
    const qint32 from = std::max(1, std::min(currentIndex, otherEndIndex));
    const qint32 to = std::min(symbols.Count(), std::max(currentIndex, otherEndIndex));
    QList<SymbolPtr> gathered;
    for (qint32 i = from; i <= to; ++i)
        if (const SymbolPtr symbol = symbolAt(symbols, i); symbol && symbol->eType() == current->eType())
            gathered << symbol;
    return gathered;
}

bool ShowSymbolPropertyDialog(MainWindowServices &main, QWidget *owner, const QList<SymbolPtr> &symbols,
                              qint32 currentIndex)
{
    if (symbols.isEmpty())
        return false;
    auto dialog = createSymbolPropertyDialog(symbols.first()->eType(), owner);
    if (!dialog)
        return false;
    ProjectState &project = main.project();
    dialog->setColSymbol(project.colSymbol());
    dialog->setFontAdmin(project.inFontAdmin());
    dialog->setMorphFPS(project.ProjectFrameRate());
    dialog->setIndex(symbols.size() == 1 ? currentIndex : -1);
    if (symbols.size() == 1)
        dialog->setSymbolData(symbols.first());
    else
        dialog->setColEditSymbol(symbols);
    runModal(*dialog->dialog());
    return !dialog->blCancel();
}

void RepairSymbolID(const SymbolCollection &symbols, clsSymbolData &symbol)
{
    if (sharesClassID(symbol))
        return;
    if (!CheckID(symbols, symbol.ID(), symbol.Index())) {
        MsgBox(QStringLiteral("IDが重複しています。\r\n空いているIDへ変更します。"), Msg::Exclamation);
        symbol.setID(GetSymbolID(symbols));
    }
}

bool RunSymbolPropertyCommand(MainWindowServices &main, QWidget *owner, qint32 currentIndex, qint32 otherEndIndex,
                              const LibraryRefresh &refreshLibrary)
{
    const SymbolCollection &symbols = *main.project().colSymbol();
    const QList<SymbolPtr> edited = GatherPropertySymbols(symbols, currentIndex, otherEndIndex);
    if (edited.isEmpty() || !hasSymbolPropertyDialog(edited.first()->eType()))
        return false;
    if (!ShowSymbolPropertyDialog(main, owner, edited, currentIndex))
        return false;
    const SymbolPtr current = symbolAt(symbols, currentIndex);
    if (edited.size() == 1)
        RepairSymbolID(symbols, *current);
    refreshByType(main, edited, current);
    if (refreshLibrary)
        refreshLibrary(edited.size() > 1);
    else
        main.RefreshFgrdSymbol();
    main.DispDataTbl();
    main.ShowEditSWFBitmap(0);
    main.markProjectModified();
    return true;
}

void AddSymbolToLibrary(MainWindowServices &main, const SymbolPtr &symbol, qint32 index)
{
    SymbolCollection &symbols = *main.project().colSymbol();
    if (index >= 1 && index <= symbols.Count())
        symbols.Add(symbol, QString(), index);
    else
        symbols.Add(symbol);
    for (qint32 i = 1; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
    main.RefreshFgrdSymbol();
}

bool RunAddSymbolCommand(MainWindowServices &main, QWidget *owner, const SymbolPtr &symbol, qint32 index,
                         const LibraryAdd &add)
{
    ModalScope modal(&main);
    if (!ShowSymbolPropertyDialog(main, owner, {symbol}, -1))
        return false;
    RepairSymbolID(*main.project().colSymbol(), *symbol);
    if (add)
        add(symbol, index);
    else
        AddSymbolToLibrary(main, symbol, index);
    main.markProjectModified();
    return true;
}

SymbolPtr NewEmptyMovieSymbol(const SymbolCollection &symbols)
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setFilePathName(QString());
    symbol->setEType(SymbolTypeCode::MovieEmpty);
    symbol->setID(GetSymbolID(symbols));
    if (auto movie = symbol->PropertyAs<clsPropertyMovieEmp>()) {
        movie->setWidth(NewEmptyMovieWidth);
        movie->setHeight(NewEmptyMovieHeight);
        movie->setMovieName(GetSymbolDefName(symbols, SymbolTypeCode::MovieEmpty, QStringLiteral("空動画")));
    }
    return symbol;
}

} // namespace vantor
