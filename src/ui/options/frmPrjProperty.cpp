/*
 * Builds a form of three number boxes and a column of SWF version options, and moves values
 * between those widgets and plain members. The setters write both the member and its widget, while
 * the getters return the member, so what the user types becomes visible to the caller through
 * store(). Versions go through OptionVersion() first, which keeps the checked option and the
 * stored number in step. Leaving the frame rate box rounds its text to two decimals.
 */
#include "ui/options/frmPrjProperty.h"

#include "foundation/EntryRanges.h"
#include "foundation/VBConvert.h"
#include "ui/controls/clsNumTextBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantor {

namespace {
// The mode handed to newNumBox(): both size boxes take this one, the frame rate box the next.
constexpr int TextMode = 0;
constexpr int DecimalMode = 2;
// OptionVersion() lands on these, so each must have a button made from SWFVersions; otherwise
// setSWFVersion() would store a version and check nothing.
constexpr int FirstOption = 4, SecondOption = 6, LastOption = 8;
} // namespace

frmPrjProperty::frmPrjProperty(QWidget *owner) : OptionDialogBase(owner, QStringLiteral("プロジェクトのプロパティ"))
{
    setObjectName(QStringLiteral("frmPrjProperty"));
    auto *base = new QGroupBox(QStringLiteral("基本設定"), this);
    base->setObjectName(QStringLiteral("picFraBase"));
    using namespace entryrange;
    m_txtWidth = newNumBox(QStringLiteral("txtCanvasWidth"), TextMode, MinCanvasSize, MaxCanvasSize, base);
    m_txtHeight = newNumBox(QStringLiteral("txtCanvasHeight"), TextMode, MinCanvasSize, MaxCanvasSize, base);
    m_txtFrameRate = newNumBox(QStringLiteral("txtFrameRate"), DecimalMode, MinFrameRate, MaxFrameRate, base);
    // The signal comes from the controller attached to the box, not from the QLineEdit.
    connect(controllerOf(m_txtFrameRate), &clsNumTextBox::Validate, this, &frmPrjProperty::onFrameRateValidate);
    auto *grid = new QGridLayout(base);
    grid->addWidget(new QLabel(QStringLiteral("幅　："), base), 0, 0);
    grid->addWidget(m_txtWidth, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("高さ："), base), 1, 0);
    grid->addWidget(m_txtHeight, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("FPS ："), base), 2, 0);
    grid->addWidget(m_txtFrameRate, 2, 1);

    auto *versions = new QGroupBox(QStringLiteral("SWFﾊﾞｰｼﾞｮﾝ"), this);
    versions->setObjectName(QStringLiteral("picFraSWFVer"));
    auto *column = new QVBoxLayout(versions);
    m_versions = new QButtonGroup(this);
    for (int v : SWFVersions) {
        auto *option = new QRadioButton(QStringLiteral("SWF%1").arg(v), versions);
        option->setObjectName(QStringLiteral("optSWFVer%1").arg(v));
        // A plain tooltip stays up while the pointer rests on the option.
        option->setToolTip(ToolTipText(v));
        // The SWF version itself is the button id, so checkedId() and button() work with versions
        // directly and need no lookup table.
        m_versions->addButton(option, v);
        column->addWidget(option);
    }

    auto *groups = new QHBoxLayout;
    groups->addWidget(base);
    groups->addWidget(versions);
    auto *layout = new QVBoxLayout(this);
    // addLayout() takes over the parentless row, so the dialog's layout owns it from here.
    layout->addLayout(groups);
    layout->addLayout(buttonRow());
}

// A version without a case, such as 5, leaves the list empty and gives an empty text.
QString frmPrjProperty::ToolTipText(int version)
{
    QStringList lines;
    switch (version) {
    case 4:
        lines << QStringLiteral("***** SWF4 [FLASH4 相当] *****") << QStringLiteral("クリップアクションが使用できません")
              << QStringLiteral("ダイナミックテキストの自動サイズが使用できません")
              << QStringLiteral("アクションスクリプトが特殊です（FLASH4及びFlash Liteの書式と異なります）");
        break;
    case 6:
        lines << QStringLiteral("***** SWF6 [FLASH MX 相当] *****") << QStringLiteral("アクションスクリプト Ver.1");
        break;
    case 7:
        lines << QStringLiteral("***** SWF7 [FLASH MX 2004 相当] *****") << QStringLiteral("アクションスクリプト Ver.2");
        break;
    case 8:
        lines << QStringLiteral("***** SWF8 [FLASH8 相当] *****") << QStringLiteral("アクションスクリプト Ver.2")
              << QStringLiteral("フィルタエフェクト等のアクションスクリプトを使用することができます");
        break;
    default:
        break;
    }
    return lines.join(QStringLiteral("\r\n"));
}

QRadioButton *frmPrjProperty::optSWFVer(int version) const
{
    // button() returns null for an id not in the group, and the cast passes null on, so callers
    // have to test the result.
    return qobject_cast<QRadioButton *>(m_versions->button(version));
}

void frmPrjProperty::setCanvasWidth(qint32 value)
{
    m_width = value;
    m_txtWidth->setText(QString::number(value));
}

void frmPrjProperty::setCanvasHeight(qint32 value)
{
    m_height = value;
    m_txtHeight->setText(QString::number(value));
}

void frmPrjProperty::setFrameRate(float value)
{
    m_frameRate = value;
    m_txtFrameRate->setText(vb::CStr(value));
}

// 3 gives 4, 5 falls into the gap and gives 6, 7 passes through qMin(7, 8) unchanged, and 12 is
// cut to 8.
qint32 frmPrjProperty::OptionVersion(qint32 version)
{
    if (version <= FirstOption)
        return FirstOption;
    if (version < SecondOption)
        return SecondOption;
    return qMin(version, LastOption);
}

void frmPrjProperty::setSWFVersion(qint32 value)
{
    // The mapped version is stored, not the given one: after setting 5, SWFVersion() returns 6.
    m_version = OptionVersion(value);
    if (QRadioButton *option = optSWFVer(m_version))
        option->setChecked(true);
}

// The cancel argument is unnamed and left alone, so this handler does not hold the user in the
// box.
void frmPrjProperty::onFrameRateValidate(bool &)
{
    const float rate = vb::CSng(m_txtFrameRate->text());
    // Format rounds to two decimals and the second conversion drops padding zeros: 29.976 becomes
    // "29.98", while 24 goes through "24.00" back to "24".
    m_txtFrameRate->setText(vb::CStr(vb::CSng(vb::Format(rate, QStringLiteral("#0.00")))));
}

bool frmPrjProperty::store()
{
    m_width = vb::CLng(m_txtWidth->text());
    m_height = vb::CLng(m_txtHeight->text());
    m_frameRate = vb::CSng(m_txtFrameRate->text());
    // checkedId() is -1 while no option is checked; the version set earlier then stays.
    if (m_versions->checkedId() > 0)
        m_version = m_versions->checkedId();
    // Nothing here refuses the input, so the result is true in every case.
    return true;
}

} // namespace vantor
