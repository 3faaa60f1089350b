#include "ui/shell/NumberBoxDialog.h"

#include "ui/controls/clsNumTextBox.h"
#include "ui/shell/HandlerErrors.h"

#include <QLineEdit>
#include <QPushButton>

namespace vantor {

NumberBoxDialog::NumberBoxDialog(QWidget *owner, const QString &caption) : ModalDialog(owner)
{
    setWindowTitle(caption);
}

void NumberBoxDialog::bindButtons(QPushButton *ok, QPushButton *cancel)
{
    m_ok = ok;
    m_cancelButton = cancel;
    connect(m_ok, &QPushButton::clicked, this, &NumberBoxDialog::onOK);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { this->cancel(); });
}

QLineEdit *NumberBoxDialog::newNumBox(const QString &name, int mode, int min, int max, QWidget *parent)
{
    auto *box = new QLineEdit(parent ? parent : this);
    box->setObjectName(name);
    auto *controller = new clsNumTextBox(this);
    controller->setTextObject(box);
    controller->setMode(mode);
    controller->setMin(min);
    controller->setMax(max);
    m_numBoxes << controller;
    return box;
}

QLineEdit *NumberBoxDialog::newNumBox(const QString &name, int mode, float min, float max, QWidget *parent)
{
    QLineEdit *box = newNumBox(name, mode, 0, 0, parent);
    clsNumTextBox *controller = m_numBoxes.last();
    controller->setMin(min);
    controller->setMax(max);
    return box;
}

clsNumTextBox *NumberBoxDialog::controllerOf(QLineEdit *box) const
{
    for (clsNumTextBox *c : m_numBoxes)
        if (c->TextObject() == box)
            return c;
    return nullptr;
}

QBoxLayout *NumberBoxDialog::buttonRow() { return okCancelRow(m_ok, m_cancelButton); }

bool NumberBoxDialog::validateNumBoxes()
{
    for (clsNumTextBox *c : m_numBoxes)
        if (QLineEdit *box = c->TextObject(); box && box->isEnabled() && c->validate())
            return false;
    return true;
}

void NumberBoxDialog::onOK()
{
    guarded(QStringLiteral("Sub cmdOK_Click()"), [this] {
        if (!validateNumBoxes())
            return;
        if (store())
            accept();
    });
}

} // namespace vantor
