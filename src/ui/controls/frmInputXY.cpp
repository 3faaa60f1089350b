#include "ui/controls/frmInputXY.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "ui/controls/ScriptEditorTopMost.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/controls/clsUpDown.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vantor {

frmInputXY::frmInputXY(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    SuspendScriptEditorTopMost();
    setWindowTitle(QStringLiteral("座標値入力"));
    auto *grid = new QGridLayout(this);
    auto *lx = new QLabel(QStringLiteral("X："), this);
    auto *ly = new QLabel(QStringLiteral("Y："), this);
    lx->setObjectName(QStringLiteral("lblBmp"));
    ly->setObjectName(QStringLiteral("lblBmp"));
    m_txtX = new QLineEdit(this);
    m_txtX->setObjectName(QStringLiteral("txtX"));
    m_txtY = new QLineEdit(this);
    m_txtY->setObjectName(QStringLiteral("txtY"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    grid->addWidget(lx, 0, 0);
    grid->addWidget(m_txtX, 0, 1);
    grid->addWidget(ly, 1, 0);
    grid->addWidget(m_txtY, 1, 1);
    grid->addWidget(m_ok, 2, 0);
    grid->addWidget(m_cancelButton, 2, 1);
    m_ntxtX = new clsNumTextBox(this);
    m_ntxtY = new clsNumTextBox(this);
    for (auto [box, edit] : {std::pair{m_ntxtX, m_txtX}, std::pair{m_ntxtY, m_txtY}}) {
        box->setTextObject(edit);
        box->setMode(3);
        box->setMin(-10000.0f);
        box->setMax(10000.0f);
    }
    connect(m_ok, &QPushButton::clicked, this, &frmInputXY::onOK);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        m_cancel = true;
        reject();
    });
}

frmInputXY::~frmInputXY()
{
    release();
}

void frmInputXY::setX(float v)
{
    m_x = v;
    const QString t = vb::CStr(v);
    m_ntxtX->setDefaultString(t);
    m_txtX->setText(t);
}

void frmInputXY::setY(float v)
{
    m_y = v;
    const QString t = vb::CStr(v);
    m_ntxtY->setDefaultString(t);
    m_txtY->setText(t);
}

void frmInputXY::onOK()
{
    // Clicking a button does not leave the box here: run both leave checks
    // so that OK never reads an empty, "-" or out-of-range text.
    if (m_ntxtX->validate() || m_ntxtY->validate())
        return;
    try {
        m_x = vb::CSng(m_txtX->text());
        m_y = vb::CSng(m_txtY->text());
    } catch (const VantorError &) {
        return;
    }
    accept();
}

void frmInputXY::release()
{
    if (m_released)
        return;
    m_released = true;
    if (clsUpDown *u = inUpDown(); u && u->Buddy())
        u->setBuddy(nullptr);
    ResumeScriptEditorTopMost();
}

void frmInputXY::closeEvent(QCloseEvent *event)
{
    // The title bar's close button ends without OK.
    m_cancel = true;
    QDialog::closeEvent(event);
}

void frmInputXY::done(int result)
{
    if (result != QDialog::Accepted)
        m_cancel = true;
    QDialog::done(result);
    release();
}

} // namespace vantor
