#include "ui/properties/LinkageGroup.h"

#include "model/library/clsSymbolData.h"
#include "ui/properties/TriCheckBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vantor {

LinkageGroup::LinkageGroup(const QString &tooltip, QWidget *parent) : QGroupBox(QStringLiteral("書き出し"), parent)
{
    setObjectName(QStringLiteral("picFraLinkage"));
    m_export = new TriCheckBox(QStringLiteral("このシンボルを書き出す"), this);
    m_export->setObjectName(QStringLiteral("chkExport"));
    m_exportTop = new TriCheckBox(QStringLiteral("最初のフレームへ"), this);
    m_exportTop->setObjectName(QStringLiteral("chkExportTop"));
    m_objectName = new QLineEdit(this);
    m_objectName->setObjectName(QStringLiteral("txtObjectName"));
    if (!tooltip.isEmpty())
        m_objectName->setToolTip(tooltip);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_export, 0, 0, 1, 2);
    grid->addWidget(m_exportTop, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("識別子："), this), 2, 0);
    grid->addWidget(m_objectName, 2, 1);
}

void LinkageGroup::fill(const clsSymbolData &symbol)
{
    m_export->setTicked(symbol.blExport());
    m_exportTop->setTicked(symbol.blExportTop());
    m_objectName->setText(symbol.ObjectName());
}

void LinkageGroup::fillMulti(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    int exported = 0, top = 0;
    for (const auto &s : symbols) {
        exported += s->blExport() ? 1 : 0;
        top += s->blExportTop() ? 1 : 0;
    }
    SetMultiCheck(m_export, exported, int(symbols.size()));
    SetMultiCheck(m_exportTop, top, int(symbols.size()));
    m_objectName->clear();
    m_objectName->setEnabled(false);
}

void LinkageGroup::store(clsSymbolData &symbol, bool withName) const
{
    if (!m_export->isGrey())
        symbol.setblExport(m_export->isTicked());
    if (!m_exportTop->isGrey())
        symbol.setblExportTop(m_exportTop->isTicked());
    if (withName)
        symbol.setObjectName(m_objectName->text());
}

} // namespace vantor
