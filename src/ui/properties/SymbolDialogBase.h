#pragma once
// What the symbol property dialogs share: the modal window with its OK and
// Cancel buttons, the number boxes bound to their controllers (all of them
// checked once more when OK is clicked, since clicking a button does not
// leave the box being typed in), the inputs the library window's commands
// set (the library, the font admin, the one symbol or the symbols of the
// multi-selection mode with its "-複数選択" caption and the name they
// share), OK's writing into those symbols, the ID box and the bars the
// dialogs make alike, and the property-dialog interface those commands use.
#include "model/library/clsSymbolData.h"
#include "ui/shell/NumberBoxDialog.h"
#include "ui/shell/SymbolPropertyDialog.h"

#include <QList>
#include <QString>
#include <functional>

class QLineEdit;
class QScrollBar;

namespace vantor {

class SymbolDialogBase : public NumberBoxDialog, public SymbolPropertyDialog {
    Q_OBJECT
public:
    explicit SymbolDialogBase(QWidget *owner, const QString &caption);

    bool blCancel() const override { return ModalDialog::blCancel(); }
    QDialog *dialog() override { return this; }
    // Kept, then fillFromLibrary() lets a dialog list the library's symbols.
    void setColSymbol(std::shared_ptr<SymbolCollection> symbols) final;
    void setFontAdmin(std::shared_ptr<clsFontAdmin> fontAdmin) final { m_fontAdmin = std::move(fontAdmin); }

    // True once colEditSymbol was set.
    bool isMultiSelection() const { return m_multi; }

protected:
    // The library was just set (it may be null).
    virtual void fillFromLibrary() {}
    // Keeps the symbols, appends "-複数選択" to the caption and enters
    // multi-selection mode.
    void enterMultiSelection(const QList<SymbolPtr> &symbols);
    // The definition of the first symbol of the multi-selection that has one
    // of type P, the one whose values the boxes start from; null when none.
    template <class P>
    std::shared_ptr<P> firstDefinition() const
    {
        for (const auto &symbol : m_symbols)
            if (auto definition = symbol->PropertyAs<P>())
                return definition;
        return nullptr;
    }
    // Multi-selection mode: the name box shows the name the symbols share,
    // empty where they differ.
    void showCommonName(QLineEdit *box, const QString &name);
    // Whether the name box is written into a symbol: always for one symbol;
    // for several only when they shared a name or one was typed, so that an
    // empty box leaves their different names alone.
    bool writesName(const QLineEdit *box) const;
    // OK's writing where nothing is refused: apply writes the dialog into
    // each symbol edited; the one symbol also takes the ID typed (kept when
    // the box holds no number).
    void applyToEdited(const QLineEdit *idBox, const std::function<void(clsSymbolData &)> &apply);
    // A horizontal bar over min to max, at least minimumWidth wide.
    QScrollBar *newBar(const QString &name, int min, int max, int minimumWidth);
    // The "txtID" box of the symbol's ID, 1 to MaxSymbolID.
    QLineEdit *newIDBox(QWidget *parent = nullptr);
    // What the boxes show now (filled from the model) counts as accepted: a
    // refused entry brings it back, and OK does not check it again.
    void acceptShownNumbers();

    std::shared_ptr<SymbolCollection> m_colSymbol;
    std::shared_ptr<clsFontAdmin> m_fontAdmin;
    // The one symbol edited, or the symbols of the multi-selection mode.
    SymbolPtr m_symbol;
    QList<SymbolPtr> m_symbols;

private:
    bool m_multi = false;
    QString m_commonName;
};

// Whole-number value of a box's text; fallback for an empty or foreign text
// (never raises).
qint32 boxLong(const QString &text, qint32 fallback = 0);
float boxSingle(const QString &text, float fallback = 0);
// The whole number in a box; a text that is no number raises (the handler
// shows it) with the focus on the box, before anything changed.
qint32 requireLong(QLineEdit *box);

} // namespace vantor
