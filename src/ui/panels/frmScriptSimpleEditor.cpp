#include "ui/panels/frmScriptSimpleEditor.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsScriptData.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/script/CompletionText.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vantor {

namespace {
constexpr int JumpMode = 2, URLMode = 5;
constexpr int GroupWidth = 346, GroupHeight = 158;
constexpr int Margin = 6;
constexpr int RowHeight = 22;
constexpr int PanelLeft = 8, PanelTop = 80, PanelWidth = 330, PanelHeight = 72;
constexpr int PreviewHeight = 44;
constexpr int ButtonWidth = 84, ButtonHeight = 26;
const char *const ModeTexts[] = {"再生", "停止", "ジャンプ", "前のフレームへ移動して停止", "次のフレームへ移動して停止",
                                 "URLを取得"};

QComboBox *editableCombo(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    return combo;
}

QLabel *caption(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}
} // namespace

frmScriptSimpleEditor::frmScriptSimpleEditor(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmScriptSimpleEditor"));
    setWindowTitle(QStringLiteral("スクリプト簡易編集"));
    m_group = new PictureBox(this);
    m_group->setObjectName(QStringLiteral("picFraSimpleScript"));
    m_group->setScaleMode(PictureBox::Scale::Pixels);
    m_group->setGeometry(Margin, Margin, GroupWidth, GroupHeight);
    m_frame = std::make_unique<clsFrame>();
    m_frame->setPictureBox(m_group);
    m_frame->setCaption(QStringLiteral("アクション"));

    m_mode = new QComboBox(m_group);
    m_mode->setObjectName(QStringLiteral("cboFScriptMode"));
    for (const char *text : ModeTexts)
        m_mode->addItem(QString::fromUtf8(text));
    m_mode->setCurrentIndex(-1);
    m_mode->setGeometry(12, 24, 220, RowHeight);
    caption(m_group, QStringLiteral("ターゲットパス："), QRect(12, 52, 100, RowHeight));
    m_targetPath = editableCombo(m_group, QStringLiteral("cboTargetPath"),
                                 {QStringLiteral("this"), QStringLiteral("_parent"), QStringLiteral("_root")});
    m_targetPath->setGeometry(112, 52, 222, RowHeight);

    m_picJump = new QWidget(m_group);
    m_picJump->setObjectName(QStringLiteral("picJump"));
    m_picJump->setGeometry(PanelLeft, PanelTop, PanelWidth, PanelHeight);
    auto *group1 = new QButtonGroup(this);
    auto *group2 = new QButtonGroup(this);
    const QString prm1Texts[] = {QStringLiteral("フレーム番号"), QStringLiteral("フレームラベル")};
    const QString prm2Texts[] = {QStringLiteral("移動後に再生"), QStringLiteral("移動後に停止")};
    for (int i = 0; i < 2; ++i) {
        m_prm1[size_t(i)] = new QRadioButton(prm1Texts[i], m_picJump);
        m_prm1[size_t(i)]->setObjectName(QStringLiteral("optJumpPrm1_%1").arg(i));
        m_prm1[size_t(i)]->setGeometry(4 + i * 112, 0, 108, RowHeight);
        group1->addButton(m_prm1[size_t(i)], i);
        m_prm2[size_t(i)] = new QRadioButton(prm2Texts[i], m_picJump);
        m_prm2[size_t(i)]->setObjectName(QStringLiteral("optJumpPrm2_%1").arg(i));
        m_prm2[size_t(i)]->setGeometry(4 + i * 112, 48, 108, RowHeight);
        group2->addButton(m_prm2[size_t(i)], i);
    }
    m_prm1[0]->setChecked(true);
    m_prm2[0]->setChecked(true);
    m_text1 = new QLineEdit(m_picJump);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(4, 24, 220, RowHeight);
    m_combo1 = editableCombo(m_picJump, QStringLiteral("Combo1"), {});
    m_combo1->setGeometry(4, 24, 220, RowHeight);
    connect(group1, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            guarded(QStringLiteral("Sub optJumpPrm1_Click()"), [&] { jumpTarget(id); });
    });
    connect(group2, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            guarded(QStringLiteral("Sub optJumpPrm2_Click()"), [&] { afterJump(id); });
    });

    m_picGetURL = new QWidget(m_group);
    m_picGetURL->setObjectName(QStringLiteral("picGetURL"));
    m_picGetURL->setGeometry(PanelLeft, PanelTop, PanelWidth, PanelHeight);
    caption(m_picGetURL, QStringLiteral("URL："), QRect(4, 2, 70, RowHeight));
    m_txtURL = new QLineEdit(m_picGetURL);
    m_txtURL->setObjectName(QStringLiteral("txtURL"));
    m_txtURL->setGeometry(76, 2, 250, RowHeight);
    caption(m_picGetURL, QStringLiteral("ターゲット："), QRect(4, 30, 70, RowHeight));
    m_cboTarget = editableCombo(m_picGetURL, QStringLiteral("cboTarget"),
                                {QStringLiteral("_self"), QStringLiteral("_blank"), QStringLiteral("_parent"),
                                 QStringLiteral("_top")});
    m_cboTarget->setGeometry(76, 30, 150, RowHeight);
    m_picJump->hide();
    m_picGetURL->hide();

    m_lblScript = new QLabel(this);
    m_lblScript->setObjectName(QStringLiteral("lblScript"));
    m_lblScript->setTextFormat(Qt::PlainText);
    m_lblScript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblScript->setWordWrap(true);
    m_lblScript->setFrameShape(QFrame::StyledPanel);
    m_lblScript->setGeometry(Margin, Margin * 2 + GroupHeight, GroupWidth, PreviewHeight);
    const int buttonTop = Margin * 3 + GroupHeight + PreviewHeight;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAutoDefault(false);
    m_ok->setGeometry(Margin + GroupWidth - 2 * ButtonWidth - Margin, buttonTop, ButtonWidth, ButtonHeight);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setGeometry(Margin + GroupWidth - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
    setFixedSize(GroupWidth + 2 * Margin, buttonTop + ButtonHeight + Margin);

    connect(m_mode, &QComboBox::currentIndexChanged, this,
            [this] { guarded(QStringLiteral("Sub cboFScriptMode_Click()"), [this] { modeChanged(); }); });
    for (QWidget *box : {static_cast<QWidget *>(m_text1), static_cast<QWidget *>(m_txtURL),
                         static_cast<QWidget *>(m_combo1->lineEdit()), static_cast<QWidget *>(m_cboTarget->lineEdit()),
                         static_cast<QWidget *>(m_targetPath->lineEdit())})
        box->installEventFilter(this);
    connect(m_combo1, &QComboBox::activated, this, [this] { apply(Entry::Combo1); });
    connect(m_cboTarget, &QComboBox::activated, this, [this] { apply(Entry::Target); });
    connect(m_targetPath, &QComboBox::activated, this, [this] { apply(Entry::TargetPath); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The focused entry is applied as the focus moves, before closing.
        m_ok->setFocus(Qt::OtherFocusReason);
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

frmScriptSimpleEditor::~frmScriptSimpleEditor() = default;

QString frmScriptSimpleEditor::captionOf(const QString &script)
{
    QString s = script;
    s.replace(QLatin1Char('\t'), QStringLiteral("    "));
    s.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return s;
}

QString frmScriptSimpleEditor::shownText(const QString &caption)
{
    QString s = caption;
    return s.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void frmScriptSimpleEditor::SetLabelTbl(const LayerCollection &layers)
{
    m_combo1->clear();
    QStringList names;
    for (qint32 i = 1; i <= layers.Count(); ++i) {
        const std::shared_ptr<clsLayer> &layer = layers.Item(i);
        if (!layer || !layer->SymbolData() || layer->SymbolData()->eType() != SymbolTypeCode::FrameLabel)
            continue;
        for (qint32 k = 1; k <= layer->ObjectCount(); ++k)
            if (auto label = layer->Object(k)->ObjectAs<clsObjFrameLabel>())
                if (!label->LabelName().isEmpty())
                    names << label->LabelName();
    }
    // The list sorts as the editor's other lists do, without regard to case;
    // equal names stay.
    std::stable_sort(names.begin(), names.end(), CompletionText::lessThan);
    m_combo1->addItems(names);
    m_combo1->setCurrentIndex(-1);
}

void frmScriptSimpleEditor::setInScript(std::shared_ptr<clsScriptData> script)
{
    m_script = std::move(script);
    if (!m_script)
        return;
    m_ready = true;
    m_targetPath->setEditText(m_script->TargetPath());
    const int mode = m_script->eScriptMode();
    if (m_mode->currentIndex() == mode)
        modeChanged();
    else
        m_mode->setCurrentIndex(mode);
    if (m_script && m_script->eScriptMode() != -1)
        m_lblScript->setText(shownText(captionOf(m_script->Script())));
}

void frmScriptSimpleEditor::modeChanged()
{
    if (!m_script)
        return;
    m_script->setEScriptMode(m_mode->currentIndex());
    m_picJump->hide();
    m_picGetURL->hide();
    m_text1->hide();
    m_combo1->hide();
    m_ready = false;
    const int mode = m_script->eScriptMode();
    if (mode == JumpMode) {
        const int prm1 = m_script->nPrm1() == 1 ? 1 : 0;
        const int prm2 = m_script->nPrm2() == 1 ? 1 : 0;
        m_prm2[size_t(prm2)]->setChecked(true);
        if (m_prm1[size_t(prm1)]->isChecked())
            jumpTarget(prm1);
        else
            m_prm1[size_t(prm1)]->setChecked(true);
        m_picJump->show();
    } else if (mode == URLMode) {
        m_txtURL->setText(m_script->strPrm1());
        m_cboTarget->setEditText(m_script->strPrm2());
        m_picGetURL->show();
    }
    m_ready = true;
    if (isVisible()) {
        showPreview();
    } else {
        Q_EMIT ModeChange(m_script->eScriptMode());
        Q_EMIT ScriptChange(m_script->Script());
    }
}

void frmScriptSimpleEditor::jumpTarget(int position)
{
    if (!m_script)
        return;
    if (m_ready) {
        m_script->setNPrm1(position);
        refresh();
    }
    if (position == 1) {
        m_combo1->setEditText(m_script->strPrm1());
        m_text1->hide();
        m_combo1->show();
    } else {
        m_text1->setText(m_script->strPrm1());
        m_combo1->hide();
        m_text1->show();
    }
}

void frmScriptSimpleEditor::afterJump(int position)
{
    if (m_ready && m_script) {
        m_script->setNPrm2(position);
        refresh();
    }
}

QWidget *frmScriptSimpleEditor::entryWidget(Entry entry) const
{
    switch (entry) {
    case Entry::Text1: return m_text1;
    case Entry::Combo1: return m_combo1->lineEdit();
    case Entry::URL: return m_txtURL;
    case Entry::Target: return m_cboTarget->lineEdit();
    case Entry::TargetPath: return m_targetPath->lineEdit();
    }
    return nullptr;
}

void frmScriptSimpleEditor::apply(Entry entry)
{
    guarded(QStringLiteral("Sub Validate()"), [&] {
        if (!m_script)
            return;
        const bool jump = m_script->eScriptMode() == JumpMode;
        switch (entry) {
        case Entry::Text1:
            if (jump)
                m_script->setStrPrm1(m_text1->text());
            break;
        case Entry::Combo1:
            if (jump)
                m_script->setStrPrm1(m_combo1->currentText());
            break;
        case Entry::URL: m_script->setStrPrm1(m_txtURL->text()); break;
        case Entry::Target: m_script->setStrPrm2(m_cboTarget->currentText()); break;
        case Entry::TargetPath: m_script->setTargetPath(m_targetPath->currentText()); break;
        }
        refresh();
    });
}

void frmScriptSimpleEditor::showPreview()
{
    if (m_script)
        m_lblScript->setText(shownText(captionOf(m_script->Script())));
}

void frmScriptSimpleEditor::refresh()
{
    if (!m_script)
        return;
    if (isVisible())
        showPreview();
    else
        Q_EMIT ScriptChange(m_script->Script());
}

bool frmScriptSimpleEditor::eventFilter(QObject *watched, QEvent *event)
{
    for (Entry entry : {Entry::Text1, Entry::Combo1, Entry::URL, Entry::Target, Entry::TargetPath}) {
        if (watched != entryWidget(entry))
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The target path takes no Enter; the others apply it.
                if (entry != Entry::TargetPath)
                    apply(entry);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            apply(entry);
        } else if (event->type() == QEvent::FocusIn) {
            if (MainWindowServices *main = mainWindow())
                main->setLastActivatedForm(this);
        }
        break;
    }
    return ModalDialog::eventFilter(watched, event);
}

} // namespace vantor
