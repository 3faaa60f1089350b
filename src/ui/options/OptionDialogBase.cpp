#include "ui/options/OptionDialogBase.h"

#include "ui/controls/clsNumTextBox.h"
#include "ui/shell/HandlerErrors.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace vantor {

OptionDialogBase::OptionDialogBase(QWidget *owner, const QString &caption, const QString &okCaption,
                                   const QString &cancelCaption)
    : ModalDialog(owner), m_ok(new QPushButton(okCaption, this)), m_cancelButton(new QPushButton(cancelCaption, this))
{
    setWindowTitle(caption);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_ok->setDefault(true);
    // A click on OK or Cancel leaves the focus in the box being typed in:
    // OK then runs the boxes' checks itself, and a refused value keeps the
    // dialog open instead of being replaced behind the click's back.
    m_ok->setFocusPolicy(Qt::TabFocus);
    m_cancelButton->setFocusPolicy(Qt::TabFocus);
    connect(m_ok, &QPushButton::clicked, this, &OptionDialogBase::onOK);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

QLineEdit *OptionDialogBase::newNumBox(const QString &name, int mode, int min, int max, QWidget *parent)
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

QLineEdit *OptionDialogBase::newNumBox(const QString &name, int mode, float min, float max, QWidget *parent)
{
    QLineEdit *box = newNumBox(name, mode, 0, 0, parent);
    clsNumTextBox *controller = m_numBoxes.last();
    controller->setMin(min);
    controller->setMax(max);
    return box;
}

clsNumTextBox *OptionDialogBase::controllerOf(QLineEdit *box) const
{
    for (clsNumTextBox *c : m_numBoxes)
        if (c->TextObject() == box)
            return c;
    return nullptr;
}

QBoxLayout *OptionDialogBase::buttonRow()
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_ok);
    row->addWidget(m_cancelButton);
    return row;
}

void OptionDialogBase::onOK()
{
    guarded(QStringLiteral("Sub cmdOK_Click()"), [this] {
        for (clsNumTextBox *c : m_numBoxes)
            if (QLineEdit *box = c->TextObject(); box && box->isEnabled() && c->validate())
                return;
        if (store())
            accept();
    });
}

} // namespace vantor
