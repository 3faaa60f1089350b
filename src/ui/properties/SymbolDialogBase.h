#pragma once
// What the symbol property dialogs share: the modal window with its OK and
// Cancel buttons, the number boxes bound to their controllers (all of them
// checked once more when OK is clicked, since clicking a button does not
// leave the box being typed in), the "-複数選択" caption of the
// multi-selection mode, and the property-dialog interface the library
// window's commands use.
#include "ui/shell/ModalDialog.h"
#include "ui/shell/SymbolPropertyDialog.h"

#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QBoxLayout;

namespace vantor {

class clsNumTextBox;

class SymbolDialogBase : public ModalDialog, public SymbolPropertyDialog {
    Q_OBJECT
public:
    explicit SymbolDialogBase(QWidget *owner, const QString &caption);

    bool blCancel() const override { return ModalDialog::blCancel(); }
    QDialog *dialog() override { return this; }

    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    // True once colEditSymbol was set.
    bool isMultiSelection() const { return m_multi; }

protected:
    // A text box with its number controller (mode and range as the
    // controller takes them).
    QLineEdit *newNumBox(const QString &name, int mode, int min, int max);
    QLineEdit *newNumBox(const QString &name, int mode, float min, float max);
    clsNumTextBox *controllerOf(QLineEdit *box) const;
    // Appends "-複数選択" to the caption and enters multi-selection mode.
    void enterMultiSelection();
    // The row of OK and Cancel, for the dialog's layout.
    QBoxLayout *buttonRow();
    // Runs the leave check of every enabled number box; false when one refused.
    bool validateNumBoxes();
    // What the boxes show now (filled from the model) counts as accepted: a
    // refused entry brings it back, and OK does not check it again.
    void acceptShownNumbers();
    // OK: false keeps the dialog open (after the dialog told why).
    virtual bool store() = 0;

private:
    void onOK();

    QPushButton *m_ok;
    QPushButton *m_cancelButton;
    QList<clsNumTextBox *> m_numBoxes;
    bool m_multi = false;
};

// Whole-number value of a box's text; fallback for an empty or foreign text
// (never raises).
qint32 boxLong(const QString &text, qint32 fallback = 0);
float boxSingle(const QString &text, float fallback = 0);

} // namespace vantor
