#include "ui/properties/PropertyDialogs.h"

#include "model/library/clsSymbolData.h"
#include "ui/properties/frmPropertyBmp.h"
#include "ui/properties/frmPropertyButton.h"
#include "ui/properties/frmPropertyClass.h"
#include "ui/properties/frmPropertyEmpMovie.h"
#include "ui/properties/frmPropertyKoma.h"
#include "ui/properties/frmPropertyLinkSymbol.h"
#include "ui/properties/frmPropertyMovie.h"
#include "ui/properties/frmPropertySprite.h"
#include "ui/properties/frmPropertySound.h"
#include "ui/properties/frmPropertyText.h"
#include "ui/properties/frmPropertyVector.h"
#include "ui/shell/MainWindowServices.h"
#include "project/ProjectState.h"
#include "ui/shell/ModalDialog.h"
#include "ui/shell/SymbolPropertyDialog.h"

namespace vantor {

namespace {
template <class Dialog>
void registerDialog(qint32 type)
{
    registerSymbolPropertyDialog(type, [](QWidget *owner) -> std::unique_ptr<SymbolPropertyDialog> {
        return std::make_unique<Dialog>(owner);
    });
}
} // namespace

void registerPropertyDialogs()
{
    registerDialog<frmPropertyText>(SymbolTypeCode::Text);
    registerDialog<frmPropertySound>(SymbolTypeCode::Sound);
    registerDialog<frmPropertyEmpMovie>(SymbolTypeCode::MovieEmpty);
    registerDialog<frmPropertyClass>(SymbolTypeCode::Class);
    registerDialog<frmPropertyBmp>(SymbolTypeCode::Bitmap);
    registerDialog<frmPropertyKoma>(SymbolTypeCode::Koma);
    registerDialog<frmPropertyLinkSymbol>(SymbolTypeCode::LinkSymbol);
    registerDialog<frmPropertyMovie>(SymbolTypeCode::Movie);
    registerDialog<frmPropertySprite>(SymbolTypeCode::Sprite);
    registerDialog<frmPropertyVector>(SymbolTypeCode::Vector);
    registerDialog<frmPropertyButton>(SymbolTypeCode::Button);
}

TextSymbolDialog newTextSymbolDialog(QWidget *owner)
{
    return [owner](const SymbolCollection &, clsSymbolData &symbol) {
        frmPropertyText dialog(owner);
        if (MainWindowServices *main = mainWindow())
            dialog.setColSymbol(main->project().colSymbol());
        // The caller owns the symbol; the dialog only borrows it.
        dialog.setSymbolData(std::shared_ptr<clsSymbolData>(std::shared_ptr<clsSymbolData>(), &symbol));
        runModal(dialog);
        return !dialog.blCancel();
    };
}

} // namespace vantor
