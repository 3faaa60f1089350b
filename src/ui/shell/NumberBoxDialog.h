#pragma once
// A modal dialog with OK and Cancel whose number boxes are bound to their
// controllers. Clicking a button does not leave the box being typed in, so
// OK runs every enabled box's leave check once more before the dialog
// stores; a refused box keeps the dialog open.
#include "ui/shell/ModalDialog.h"

#include <QList>
#include <QString>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace vantor {

class clsNumTextBox;

class NumberBoxDialog : public ModalDialog {
    Q_OBJECT
public:
    NumberBoxDialog(QWidget *owner, const QString &caption);

    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    clsNumTextBox *controllerOf(QLineEdit *box) const;

protected:
    // The dialog's OK and Cancel: OK checks the boxes, then stores.
    void bindButtons(QPushButton *ok, QPushButton *cancel);
    // A text box with its number controller (mode and range as the
    // controller takes them), on parent or the dialog.
    QLineEdit *newNumBox(const QString &name, int mode, int min, int max, QWidget *parent = nullptr);
    QLineEdit *newNumBox(const QString &name, int mode, float min, float max, QWidget *parent = nullptr);
    const QList<clsNumTextBox *> &numBoxes() const { return m_numBoxes; }
    // The row of OK and Cancel, for the dialog's layout.
    QBoxLayout *buttonRow();
    // Runs the leave check of every enabled number box; false when one refused.
    bool validateNumBoxes();
    // OK: false keeps the dialog open (after the dialog told why).
    virtual bool store() = 0;

private:
    void onOK();

    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QList<clsNumTextBox *> m_numBoxes;
};

} // namespace vantor
