#include "ui/library/frmSymbolID.h"

#include "model/library/clsSymbolData.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsNumTextBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vantor {

frmSymbolID::frmSymbolID(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmSymbolID"));
    setWindowTitle(QStringLiteral("ID編集"));
    setFixedSize(260, 178);
    m_picFraID = new PictureBox(this);
    m_picFraID->setObjectName(QStringLiteral("picFraID"));
    m_picFraID->setGeometry(6, 4, 248, 134);
    m_frame = std::make_unique<clsFrame>();
    m_frame->setPictureBox(m_picFraID);
    m_frame->setCaption(QStringLiteral("IDの処理方法"));

    m_opt[0] = new QRadioButton(QStringLiteral("順番に割り振る"), m_picFraID);
    m_opt[0]->setGeometry(10, 22, 200, 20);
    m_opt[0]->setChecked(true);
    auto *lblStart = new QLabel(QStringLiteral("開始ID："), m_picFraID);
    lblStart->setGeometry(30, 46, 70, 20);
    m_txtStartID = new QLineEdit(QStringLiteral("1"), m_picFraID);
    m_txtStartID->setObjectName(QStringLiteral("txtStartID"));
    m_txtStartID->setGeometry(100, 46, 70, 20);
    auto *corner = new QLabel(QStringLiteral("└"), m_picFraID);
    corner->setGeometry(30, 68, 16, 20);
    m_chkDescending = new QCheckBox(QStringLiteral("降順"), m_picFraID);
    m_chkDescending->setObjectName(QStringLiteral("chkDescendingOrder"));
    m_chkDescending->setGeometry(48, 68, 120, 20);
    m_opt[1] = new QRadioButton(QStringLiteral("IDに指定の値を加算"), m_picFraID);
    m_opt[1]->setGeometry(10, 90, 200, 20);
    auto *lblAdd = new QLabel(QStringLiteral("加算値："), m_picFraID);
    lblAdd->setGeometry(30, 110, 70, 20);
    m_txtAddID = new QLineEdit(QStringLiteral("0"), m_picFraID);
    m_txtAddID->setObjectName(QStringLiteral("txtAddID"));
    m_txtAddID->setGeometry(100, 110, 70, 20);
    for (QRadioButton *o : m_opt)
        connect(o, &QRadioButton::toggled, this, [this] { optID_Click(); });

    m_startBox = std::make_unique<clsNumTextBox>();
    m_startBox->setMode(0);
    m_startBox->setMin(1);
    m_startBox->setMax(MaxSymbolID);
    m_startBox->setTextObject(m_txtStartID);
    m_startBox->setDefaultString(QStringLiteral("1"));
    m_addBox = std::make_unique<clsNumTextBox>();
    m_addBox->setMode(1);
    m_addBox->setTextObject(m_txtAddID);
    m_addBox->setDefaultString(QStringLiteral("0"));

    QPushButton *ok = newOkButton();
    ok->setText(QStringLiteral("OK(&O)"));
    ok->setGeometry(96, 146, 76, 24);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    QPushButton *cancelButton = newCancelButton();
    cancelButton->setText(QStringLiteral("キャンセル(&C)"));
    cancelButton->setGeometry(178, 146, 76, 24);
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    optID_Click();
}

frmSymbolID::~frmSymbolID() = default;

void frmSymbolID::setMinID(qint32 value)
{
    m_addBox->setMin(1 - value);
}

void frmSymbolID::setMaxID(qint32 value)
{
    m_addBox->setMax(MaxSymbolID - value);
}

void frmSymbolID::setIDCount(qint32 value)
{
    m_startBox->setMax(MaxSymbolID + 1 - value);
}

void frmSymbolID::optID_Click()
{
    const bool add = m_opt[1]->isChecked();
    m_txtAddID->setEnabled(add);
    m_txtStartID->setEnabled(!add);
    const QString white = QStringLiteral("QLineEdit { background: rgb(255,255,255); }");
    const QString grey = QStringLiteral("QLineEdit { background: rgb(224,224,224); }");
    m_txtAddID->setStyleSheet(add ? white : grey);
    m_txtStartID->setStyleSheet(add ? grey : white);
}

void frmSymbolID::cmdOK_Click()
{
    clsNumTextBox &box = m_opt[1]->isChecked() ? *m_addBox : *m_startBox;
    // The box's own check refuses what lies outside its range.
    if (box.validate())
        return;
    bool ok = false;
    const qint32 value = box.TextObject()->text().toInt(&ok);
    if (!ok)
        return;
    m_mode = m_opt[1]->isChecked() ? 1 : 0;
    m_num = value;
    m_descending = m_chkDescending->isChecked();
    setBlCancel(false);
    accept();
}

} // namespace vantor
