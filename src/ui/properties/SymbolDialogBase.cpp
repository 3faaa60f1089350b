#include "ui/properties/SymbolDialogBase.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/shell/HandlerErrors.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>
#include <limits>

namespace vantor {

SymbolDialogBase::SymbolDialogBase(QWidget *owner, const QString &caption) : NumberBoxDialog(owner, caption)
{
    bindButtons(newOkButton(), newCancelButton());
}

void SymbolDialogBase::setColSymbol(std::shared_ptr<SymbolCollection> symbols)
{
    m_colSymbol = std::move(symbols);
    fillFromLibrary();
}

void SymbolDialogBase::enterMultiSelection(const QList<SymbolPtr> &symbols)
{
    m_symbols = symbols;
    m_multi = true;
    setWindowTitle(windowTitle() + QStringLiteral("-複数選択"));
}

void SymbolDialogBase::showCommonName(QLineEdit *box, const QString &name)
{
    m_commonName = name;
    box->setText(name);
}

bool SymbolDialogBase::writesName(const QLineEdit *box) const
{
    return !m_multi || !m_commonName.isEmpty() || !box->text().isEmpty();
}

void SymbolDialogBase::applyToEdited(const QLineEdit *idBox, const std::function<void(clsSymbolData &)> &apply)
{
    if (m_multi) {
        for (const auto &symbol : m_symbols)
            apply(*symbol);
        return;
    }
    apply(*m_symbol);
    m_symbol->setID(boxLong(idBox->text(), m_symbol->ID()));
}

QScrollBar *SymbolDialogBase::newBar(const QString &name, int min, int max, int minimumWidth)
{
    auto *bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName(name);
    bar->setRange(min, max);
    bar->setMinimumWidth(minimumWidth);
    return bar;
}

QLineEdit *SymbolDialogBase::newIDBox(QWidget *parent)
{
    return newNumBox(QStringLiteral("txtID"), 0, 1, MaxSymbolID, parent);
}

void SymbolDialogBase::acceptShownNumbers()
{
    for (clsNumTextBox *c : numBoxes())
        if (QLineEdit *box = c->TextObject())
            c->setDefaultString(box->text());
}

qint32 requireLong(QLineEdit *box)
{
    try {
        return vb::CLng(box->text());
    } catch (const VantorError &) {
        box->setFocus();
        throw;
    }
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
