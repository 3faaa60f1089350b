#pragma once
// What the symbol property dialogs share: the modal window with its OK and
// Cancel buttons, the number boxes bound to their controllers (all of them
// checked once more when OK is clicked, since clicking a button does not
// leave the box being typed in), the "-複数選択" caption of the
// multi-selection mode, and the property-dialog interface the library
// window's commands use.
#include "ui/shell/NumberBoxDialog.h"
#include "ui/shell/SymbolPropertyDialog.h"

#include <QList>
#include <QString>

namespace vantor {

class SymbolDialogBase : public NumberBoxDialog, public SymbolPropertyDialog {
    Q_OBJECT
public:
    explicit SymbolDialogBase(QWidget *owner, const QString &caption);

    bool blCancel() const override { return ModalDialog::blCancel(); }
    QDialog *dialog() override { return this; }

    // True once colEditSymbol was set.
    bool isMultiSelection() const { return m_multi; }

protected:
    // Appends "-複数選択" to the caption and enters multi-selection mode.
    void enterMultiSelection();
    // What the boxes show now (filled from the model) counts as accepted: a
    // refused entry brings it back, and OK does not check it again.
    void acceptShownNumbers();

private:
    bool m_multi = false;
};

// Whole-number value of a box's text; fallback for an empty or foreign text
// (never raises).
qint32 boxLong(const QString &text, qint32 fallback = 0);
float boxSingle(const QString &text, float fallback = 0);

} // namespace vantor
