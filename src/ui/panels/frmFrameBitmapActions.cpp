// The placed-object panel's script group: the clip actions of the layer that
// holds a sprite, the button actions (free text or a simple action with its
// event) of the layer that holds a button.
#include "ui/panels/frmFrameBitmap.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsScriptData.h"
#include "platform/MessageSink.h"
#include "project/ProjectState.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/panels/frmScriptSimpleEditor.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ModalDialog.h"
#include "ui/shell/ScriptEditorLink.h"
#include "ui/shell/WindowCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace vantor {

namespace {
constexpr int px(int twips) { return (twips + ScreenTwipsPerPixel / 2) / ScreenTwipsPerPixel; }
constexpr int ButtonActionKind = 1, ClipActionKind = 2, NoScriptKind = 4;
constexpr int FreeText = -1;
constexpr int PreviewLength = 1024;
constexpr int ClipActionsFromSwfVersion = 5;
constexpr int GroupWidth = px(5580), GroupDefaultTop = px(3945), GroupDefaultHeight = px(975);
constexpr int InnerLeft = 8, ComboTop = 18, RowHeight = 22, ButtonWidth = 128, ButtonHeight = 24;
constexpr int BottomGap = 7, ButtonBottom = 13, PreviewGap = 3;
} // namespace

const std::array<std::pair<const char *, qint32>, 7> &frmFrameBitmap::ButtonEvents()
{
    static const std::array<std::pair<const char *, qint32>, 7> events = {{
        {"press", 0x400}, {"release", 0x800}, {"releaseOutside", 0x1000}, {"rollout", 0x4000},
        {"rollover", 0x2000}, {"dragout", 0x10000}, {"dragover", 0x8000},
    }};
    return events;
}

void frmFrameBitmap::buildClipScript()
{
    m_fraClipBox = new PictureBox(picEdit());
    m_fraClipBox->setObjectName(QStringLiteral("picFraClipScript"));
    m_fraClipBox->setGeometry(px(105), GroupDefaultTop, GroupWidth, GroupDefaultHeight);
    m_fraClip = std::make_unique<clsFrame>();
    m_fraClip->setPictureBox(m_fraClipBox);
    m_fraClip->setCaption(QStringLiteral("スクリプト（クリップアクション）"));
    m_lblOnEvent = new QLabel(QStringLiteral("onイベント："), m_fraClipBox);
    m_lblOnEvent->setObjectName(QStringLiteral("lblOnEvent"));
    m_lblOnEvent->setGeometry(InnerLeft, ComboTop, 76, RowHeight);
    m_cboOnEvent = new QComboBox(m_fraClipBox);
    m_cboOnEvent->setObjectName(QStringLiteral("cboOnEvent"));
    for (const auto &[name, code] : ButtonEvents())
        m_cboOnEvent->addItem(QString::fromLatin1(name), code);
    m_cboOnEvent->setGeometry(InnerLeft + 78, ComboTop, 130, RowHeight);
    m_chkSimple = new QCheckBox(QStringLiteral("簡易モード"), m_fraClipBox);
    m_chkSimple->setObjectName(QStringLiteral("chkSimple"));
    m_chkSimple->setGeometry(GroupWidth - ButtonWidth - InnerLeft, ComboTop, ButtonWidth, RowHeight);
    m_cmdEditClipScript = new QPushButton(QStringLiteral("スクリプトを編集(&E)"), m_fraClipBox);
    m_cmdEditClipScript->setObjectName(QStringLiteral("cmdEditClipScript"));
    m_cmdEditClipScript->setAutoDefault(false);
    m_lblClipScript = new QLabel(m_fraClipBox);
    m_lblClipScript->setObjectName(QStringLiteral("lblClipScript"));
    m_lblClipScript->setTextFormat(Qt::PlainText);
    m_lblClipScript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblClipScript->setWordWrap(true);
    m_lblClipScript->setAutoFillBackground(true);
    m_lblClipScript->setStyleSheet(QStringLiteral("QLabel { background-color: white; }"));
    m_fraClip->setVisible(false);
    connect(m_chkSimple, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkSimple_Click()"), [this] { chkSimple_Click(); }); });
    connect(m_cboOnEvent, &QComboBox::activated, this,
            [this] { guarded(QStringLiteral("Sub cboOnEvent_Click()"), [this] { cboOnEvent_Click(); }); });
    connect(m_cmdEditClipScript, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Sub cmdEditClipScript_Click()"), [this] { cmdEditClipScript_Click(); });
    });
}

QString frmFrameBitmap::clipScriptCaption() const
{
    return m_fraClip->Caption();
}

void frmFrameBitmap::layoutClipScript()
{
    // A sprite's script sits below the effect group, a button's in its place.
    const int effectTop = m_fraEffectBox->y();
    const int top = m_symbolType == SymbolTypeCode::Sprite ? effectTop + m_fraEffectBox->height() + PreviewGap
                    : m_symbolType == SymbolTypeCode::Button ? effectTop
                                                             : m_fraClipBox->y();
    const int panelHeight = PanelFrame().height();
    const int height = std::max(ButtonHeight + 2 * BottomGap, panelHeight - top - BottomGap);
    m_fraClipBox->setGeometry(m_fraClipBox->x(), top, GroupWidth, height);
    const int previewTop = m_symbolType == SymbolTypeCode::Button ? m_cboOnEvent->y() + m_cboOnEvent->height() + 6
                                                                  : m_cboOnEvent->y();
    const int y = m_symbolType == SymbolTypeCode::Button ? m_chkSimple->y() + m_chkSimple->height()
                                                         : m_chkSimple->y() + 2;
    int buttonTop = height - ButtonHeight - ButtonBottom;
    int buttonHeight = ButtonHeight;
    if (y + 1 > buttonTop) {
        buttonTop = y + 1;
        buttonHeight = std::max(1, height - buttonTop - 4);
    } else if (ButtonBottom > buttonTop - y) {
        buttonTop = y + (height - y - ButtonHeight) / 2;
    }
    m_cmdEditClipScript->setGeometry(GroupWidth - ButtonWidth - InnerLeft, buttonTop, ButtonWidth, buttonHeight);
    const int previewWidth = GroupWidth - ButtonWidth - 3 * InnerLeft;
    m_lblClipScript->setGeometry(InnerLeft, previewTop, previewWidth, std::max(1, height - previewTop - PreviewGap));
    m_fraClip->Disp();
}

void frmFrameBitmap::showClipPreview()
{
    const std::shared_ptr<clsLayer> layer = editLayer();
    m_lblClipScript->setText(layer && layer->inScript() ? layer->inScript()->PrevScript(PreviewLength) : QString());
}

void frmFrameBitmap::fillClipScript()
{
    const std::shared_ptr<clsLayer> layer = editLayer();
    const qint32 type = m_element ? m_element->eType() : 0;
    ScriptEditorLink *editor = scriptEditorLink();
    if (!layer || !SymbolTypeCode::HasLayerScript(type)) {
        m_fraClip->setVisible(false);
        if (editor) {
            editor->setFrmFrame(this);
            editor->SetScriptText(NoScriptKind, QString());
        }
        return;
    }
    bool toEditor = true;
    if (type == SymbolTypeCode::Sprite) {
        m_fraClip->setCaption(QStringLiteral("スクリプト（クリップアクション）"));
        m_chkSimple->setChecked(false);
        m_chkSimple->hide();
        m_cboOnEvent->hide();
        m_lblOnEvent->hide();
    } else {
        const bool simple = layer->inScript()->eScriptMode() != FreeText;
        m_chkSimple->setChecked(simple);
        m_chkSimple->show();
        const int at = m_cboOnEvent->findData(layer->eOnEvent());
        if (at >= 0)
            m_cboOnEvent->setCurrentIndex(at);
        m_cboOnEvent->setVisible(simple);
        m_lblOnEvent->setVisible(simple);
        m_fraClip->setCaption(QStringLiteral("スクリプト（ボタンアクション）"));
        toEditor = !simple;
    }
    showClipPreview();
    m_fraClip->setVisible(true);
    if (editor) {
        editor->setFrmFrame(this);
        if (toEditor)
            editor->SetScriptText(type == SymbolTypeCode::Sprite ? ClipActionKind : ButtonActionKind, layer->Script());
        else
            editor->SetScriptText(NoScriptKind, QString());
    }
}

void frmFrameBitmap::chkSimple_Click()
{
    const qint32 type = m_element ? m_element->eType() : 0;
    if (ScriptEditorLink *editor = scriptEditorLink())
        editor->setScriptType(m_chkSimple->isChecked()            ? NoScriptKind
                              : type == SymbolTypeCode::Sprite ? ClipActionKind
                                                               : ButtonActionKind);
    if (type == SymbolTypeCode::Button) {
        m_cboOnEvent->setVisible(m_chkSimple->isChecked());
        m_lblOnEvent->setVisible(m_chkSimple->isChecked());
    }
}

void frmFrameBitmap::cboOnEvent_Click()
{
    const std::shared_ptr<clsLayer> layer = editLayer();
    if (!editable() || !layer || m_cboOnEvent->currentIndex() < 0)
        return;
    const qint32 code = m_cboOnEvent->currentData().toInt();
    if (code == layer->eOnEvent())
        return;
    layer->setEOnEvent(code);
    showClipPreview();
    record(QStringLiteral("Bmp:cboOnEvent"));
}

void frmFrameBitmap::cmdEditClipScript_Click()
{
    MainWindowServices *main = mainWindow();
    const std::shared_ptr<clsLayer> layer = editLayer();
    const qint32 type = m_element ? m_element->eType() : 0;
    if (!main || !layer)
        return;
    const qint32 version = main->project().SWFVersion();
    if (type == SymbolTypeCode::Sprite && version < ClipActionsFromSwfVersion)
        MsgBox(QStringLiteral("クリップアクションはSWF5以降の機能です。\r\nSWF") + QString::number(version) +
                   QStringLiteral("では使用できません。\r\n編集した内容はSWFファイル生成時に参照されません。"),
               Msg::Exclamation);
    if (!m_chkSimple->isChecked()) {
        ScriptEditorLink *editor = scriptEditorLink();
        if (!editor) {
            // Loading the editor is its own window's command.
            runWindowCommand(QStringLiteral("mnuScriptEditor"));
            editor = scriptEditorLink();
        }
        if (editor) {
            editor->setFrmFrame(this);
            editor->SetScriptText(type == SymbolTypeCode::Sprite ? ClipActionKind : ButtonActionKind, layer->Script());
            editor->bringToFront();
        }
        return;
    }
    std::shared_ptr<clsScriptData> edited;
    {
        ModalScope modal(main);
        frmScriptSimpleEditor simple(main->mainWidget());
        if (main->colEditLayer())
            simple.SetLabelTbl(*main->colEditLayer());
        simple.setInScript(layer->inScript()->Copy());
        runModal(simple);
        if (!simple.blCancel())
            edited = simple.inScript();
    }
    // The records decide, not their texts: the layer's text is wrapped in
    // its button event.
    if (edited && (!edited->Compare(*layer->inScript()) || layer->inScript()->eScriptMode() == FreeText)) {
        layer->setInScript(edited);
        showClipPreview();
        record(QString());
    }
}

void frmFrameBitmap::setScript(const QString &text)
{
    guarded(QStringLiteral("Property Let Script()"), [&] {
        const std::shared_ptr<clsLayer> layer = editLayer();
        const qint32 type = m_element ? m_element->eType() : 0;
        if (!layer || !SymbolTypeCode::HasLayerScript(type))
            return;
        if (text == layer->Script() && layer->inScript()->eScriptMode() == FreeText)
            return;
        layer->inScript()->setEScriptMode(FreeText);
        layer->inScript()->setScript(text);
        showClipPreview();
        record(QString());
    });
}

} // namespace vantor
