#pragma once
// What the settings dialogs of the Tools and File menus share: the modal
// window with its OK and Cancel buttons, and the number boxes bound to their
// controllers. Clicking OK does not leave the box being typed in, so OK runs
// every enabled box's leave check once more before the dialog stores.
#include "ui/shell/ModalDialog.h"

#include <QList>
#include <QString>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace vantor {

class clsNumTextBox;

class OptionDialogBase : public ModalDialog {
    Q_OBJECT
public:
    OptionDialogBase(QWidget *owner, const QString &caption, const QString &okCaption = QStringLiteral("&OK"),
                     const QString &cancelCaption = QStringLiteral("キャンセル(&C)"));

    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    clsNumTextBox *controllerOf(QLineEdit *box) const;

protected:
    // A text box with its number controller.
    QLineEdit *newNumBox(const QString &name, int mode, int min, int max, QWidget *parent = nullptr);
    QLineEdit *newNumBox(const QString &name, int mode, float min, float max, QWidget *parent = nullptr);
    // The row of OK and Cancel, for the dialog's layout.
    QBoxLayout *buttonRow();
    // OK: false keeps the dialog open (after the dialog told why).
    virtual bool store() = 0;

private:
    void onOK();

    QPushButton *m_ok;
    QPushButton *m_cancelButton;
    QList<clsNumTextBox *> m_numBoxes;
};

} // namespace vantor
