/*
 * Edits the name, base class and export flags of one class symbol. Loading fills the base class
 * list with the names of the other classes, and storing uses that same list to refuse a name that
 * is already taken, so the list must hold nothing but taken names. Input is trimmed and checked in
 * full before the symbol is written.
 */
#include "ui/properties/frmPropertyClass.h"

#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "platform/MessageSink.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/properties/TriCheckBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace vantor {

namespace {
// Prefix that linked class symbols may carry in front of the class path; it is removed before the
// name is listed.
const QString PackagesPrefix = QStringLiteral("__Packages.");
} // namespace

// Each part between dots needs at least one character and must not start with a digit: "$ui.Item2"
// passes, while "9ball", "a..b" and an empty name fail.
bool IsClassPath(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*(\\.[A-Za-z_$][A-Za-z0-9_$]*)*$"));
    return pattern.match(name).hasMatch();
}

frmPropertyClass::frmPropertyClass(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("クラスのプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertyClass"));
    m_className = new QLineEdit(this);
    m_className->setObjectName(QStringLiteral("txtClassName"));
    m_extends = new QComboBox(this);
    m_extends->setObjectName(QStringLiteral("cboExtends"));
    m_extends->setEditable(true);
    // Without this, Enter would add the typed base class to the list, and store would then treat
    // it as a name in use.
    m_extends->setInsertPolicy(QComboBox::NoInsert);
    SetComboDropHeight(m_extends, ComboDropItems);
    m_export = new TriCheckBox(QStringLiteral("書き出す"), this);
    m_export->setObjectName(QStringLiteral("chkExport"));
    m_exportTop = new TriCheckBox(QStringLiteral("最初のフレームへ"), this);
    m_exportTop->setObjectName(QStringLiteral("chkExportTop"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("クラス名："), this), 0, 0);
    grid->addWidget(m_className, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("　　継承："), this), 1, 0);
    grid->addWidget(m_extends, 1, 1);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_export);
    flags->addWidget(m_exportTop);
    flags->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(flags);
    layout->addLayout(buttonRow());
    setMinimumWidth(360);
}

// Relies on the library being set beforehand; without one, the base class list offers just
// "MovieClip".
void frmPropertyClass::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    m_export->setTicked(m_symbol->blExport());
    m_exportTop->setTicked(m_symbol->blExportTop());
    const auto cls = m_symbol->PropertyAs<clsPropertyClass>();
    m_className->setText(cls ? cls->className() : QString());
    const QString own = m_className->text();
    m_extends->clear();
    m_extends->addItem(QStringLiteral("MovieClip"));
    if (m_colSymbol)
        for (const auto &item : *m_colSymbol) {
            const SymbolPtr s = AsSymbolData(item);
            if (!s || s == m_symbol)
                continue;
            QString name;
            if (s->eType() == SymbolTypeCode::Class) {
                if (auto other = s->PropertyAs<clsPropertyClass>())
                    name = other->className();
                else
                    continue;
            } else if (s->eType() == SymbolTypeCode::LinkSymbol && s->eTypeEx() == SymbolTypeCode::Class) {
                if (auto link = s->PropertyAs<clsPropertyLinkSymbol>()) {
                    name = link->SymbolName();
                    if (name.startsWith(PackagesPrefix))
                        name = name.mid(PackagesPrefix.size());
                } else {
                    continue;
                }
            } else {
                continue;
            }
            // The class's own name stays out, both because a class cannot extend itself and
            // because store would refuse to save it under an unchanged name.
            if (name != own)
                m_extends->addItem(name);
        }
    // Has to follow the filling: the first item added becomes the current text, so a class without
    // a base would otherwise show "MovieClip".
    m_extends->setEditText(cls ? cls->Extends() : QString());
}

// Each refused entry puts the focus on its field and returns false with the symbol unchanged.
bool frmPropertyClass::store()
{
    const QString name = m_className->text().trimmed();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("クラス名を設定して下さい。"), Msg::Exclamation);
        m_className->setFocus();
        return false;
    }
    // The comparison is exact, including case. "MovieClip" is in the list too, so it cannot be
    // used as a class name.
    for (int i = 0; i < m_extends->count(); ++i)
        if (m_extends->itemText(i) == name) {
            MsgBox(QStringLiteral("クラス名[%1]は既に使用されています。").arg(name), Msg::Exclamation);
            m_className->setFocus();
            return false;
        }
    if (!IsClassPath(name)) {
        MsgBox(QStringLiteral("クラス名[%1]はクラス名として使えません。\r\n"
                              "英字、数字、アンダースコア( _ )、$ と、区切りの \".\" だけを使い、"
                              "数字で始めないで下さい。")
                   .arg(name),
               Msg::Exclamation);
        m_className->setFocus();
        return false;
    }
    const QString base = m_extends->currentText().trimmed();
    // An empty base is accepted and stored as such, meaning no base class; any other text has to
    // be a class path, whether picked or typed.
    if (!base.isEmpty() && !IsClassPath(base)) {
        MsgBox(QStringLiteral("継承クラス名[%1]はクラス名として使えません。\r\n"
                              "英字、数字、アンダースコア( _ )、$ と、区切りの \".\" だけを使い、"
                              "数字で始めないで下さい。")
                   .arg(base),
               Msg::Exclamation);
        m_extends->setFocus();
        return false;
    }
    if (auto cls = m_symbol->PropertyAs<clsPropertyClass>()) {
        cls->setClassName(name);
        cls->setExtends(base);
    }
    // A grey check holds no definite value, so the symbol keeps its flag.
    if (!m_export->isGrey())
        m_symbol->setblExport(m_export->isTicked());
    if (!m_exportTop->isGrey())
        m_symbol->setblExportTop(m_exportTop->isTicked());
    return true;
}

} // namespace vantor
