#include "ui/properties/SymbolDialogBase.h"

#include "foundation/VBConvert.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/shell/HandlerErrors.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

namespace vantor {

SymbolDialogBase::SymbolDialogBase(QWidget *owner, const QString &caption) : ModalDialog(owner)
{
    setWindowTitle(caption);
    m_ok = newOkButton();
    m_cancelButton = newCancelButton();
    connect(m_ok, &QPushButton::clicked, this, &SymbolDialogBase::onOK);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

QLineEdit *SymbolDialogBase::newNumBox(const QString &name, int mode, int min, int max)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    auto *controller = new clsNumTextBox(this);
    controller->setTextObject(box);
    controller->setMode(mode);
    controller->setMin(min);
    controller->setMax(max);
    m_numBoxes << controller;
    return box;
}

QLineEdit *SymbolDialogBase::newNumBox(const QString &name, int mode, float min, float max)
{
    QLineEdit *box = newNumBox(name, mode, 0, 0);
    clsNumTextBox *controller = m_numBoxes.last();
    controller->setMin(min);
    controller->setMax(max);
    return box;
}

clsNumTextBox *SymbolDialogBase::controllerOf(QLineEdit *box) const
{
    for (clsNumTextBox *c : m_numBoxes)
        if (c->TextObject() == box)
            return c;
    return nullptr;
}

void SymbolDialogBase::enterMultiSelection()
{
    m_multi = true;
    setWindowTitle(windowTitle() + QStringLiteral("-複数選択"));
}

QBoxLayout *SymbolDialogBase::buttonRow()
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_ok);
    row->addWidget(m_cancelButton);
    return row;
}

bool SymbolDialogBase::validateNumBoxes()
{
    for (clsNumTextBox *c : m_numBoxes)
        if (QLineEdit *box = c->TextObject(); box && box->isEnabled() && c->validate())
            return false;
    return true;
}

void SymbolDialogBase::acceptShownNumbers()
{
    for (clsNumTextBox *c : m_numBoxes)
        if (QLineEdit *box = c->TextObject())
            c->setDefaultString(box->text());
}

void SymbolDialogBase::onOK()
{
    guarded(QStringLiteral("Sub cmdOK_Click()"), [this] {
        if (!validateNumBoxes())
            return;
        if (store())
            accept();
    });
}

qint32 boxLong(const QString &text, qint32 fallback)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        return fallback;
    return qint32(std::lround(v));
}

float boxSingle(const QString &text, float fallback)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return fallback;
    return float(v);
}

} // namespace vantor
