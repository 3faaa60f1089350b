#include "ui/panels/frmFrameAction.h"

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsScriptData.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/panels/frmScriptSimpleEditor.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ScriptEditorLink.h"
#include "ui/shell/WindowCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vantor {

namespace {
constexpr int FrameActionKind = 0, ClassKind = 3, NoScriptKind = 4;
constexpr int MaxScriptModeCount = 999;
constexpr int GroupLeft = 6, GroupWidth = 376;
constexpr int RowHeight = 21, CommentLabelWidth = 64, Gap = 6;
constexpr int InnerLeft = 12, CheckTop = 22, CheckWidth = 120;
constexpr int BuilderGap = 3, BuilderRight = 5;
constexpr int BottomPixels = 7, ButtonBottom = 13;
constexpr int ButtonWidth = 150, ButtonHeight = 26;
} // namespace

frmFrameAction::frmFrameAction() : FramePanelForm(QStringLiteral("frmFrameAction"))
{
    const int commentTop = StripHeight;
    m_lblName = new QLabel(QStringLiteral("コメント："), picEdit());
    m_lblName->setObjectName(QStringLiteral("lblName"));
    m_lblName->setGeometry(GroupLeft + InnerLeft, commentTop, CommentLabelWidth, RowHeight);
    m_txtComment = new QLineEdit(picEdit());
    m_txtComment->setObjectName(QStringLiteral("txtFrameActionComment"));
    m_txtComment->setGeometry(GroupLeft + InnerLeft + CommentLabelWidth, commentTop,
                              GroupWidth - 2 * InnerLeft - CommentLabelWidth, RowHeight);
    m_txtComment->installEventFilter(this);
    connect(m_txtComment, &QLineEdit::editingFinished, this,
            [this] { guarded(QStringLiteral("Sub txtFrameActionComment_Validate()"), [this] { commitComment(); }); });

    const int groupTop = commentTop + RowHeight + Gap;
    m_group = addGroup(QStringLiteral("picFraScript"), QStringLiteral("スクリプト"),
                       QRect(GroupLeft, groupTop, GroupWidth, 240), m_groupFrame);
    m_chkSimple = new QCheckBox(QStringLiteral("簡易モード"), m_group);
    m_chkSimple->setObjectName(QStringLiteral("chkSimple"));
    m_chkSimple->setGeometry(InnerLeft, CheckTop, CheckWidth, RowHeight);
    connect(m_chkSimple, &QCheckBox::toggled, this,
            [this] { guarded(QStringLiteral("Sub chkSimple_Click()"), [this] { chkSimple_Click(); }); });

    // The builder stays hidden; its action group works inside this panel.
    m_frmScriptEditor = std::make_unique<frmScriptSimpleEditor>();
    PictureBox *simple = m_frmScriptEditor->picFraSimpleScript();
    simple->setParent(m_group);
    simple->move(GroupWidth - simple->width() - BuilderRight, CheckTop + RowHeight + BuilderGap);
    simple->hide();
    connect(m_frmScriptEditor.get(), &frmScriptSimpleEditor::ScriptChange, this,
            [this] { guarded(QStringLiteral("Sub m_frmScriptEditor_ScriptChange()"), [this] { scriptChanged(); }); });

    m_lblScript = new QLabel(m_group);
    m_lblScript->setObjectName(QStringLiteral("lblScript"));
    m_lblScript->setTextFormat(Qt::PlainText);
    m_lblScript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblScript->setWordWrap(true);
    m_lblScript->setAutoFillBackground(true);
    m_lblScript->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #a0a0a0; }"));
    m_lblScript->setGeometry(InnerLeft, simple->y() + simple->height() + Gap, GroupWidth - 2 * InnerLeft, 40);
    m_cmdEditScript = new QPushButton(QStringLiteral("スクリプトを編集(&E)"), m_group);
    m_cmdEditScript->setObjectName(QStringLiteral("cmdEditScript"));
    m_cmdEditScript->setAutoDefault(false);
    connect(m_cmdEditScript, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdEditScript_Click()"), [this] { cmdEditScript_Click(); }); });
    Resize(MinHeightTwips);
}

frmFrameAction::~frmFrameAction()
{
    // The builder's group goes back to its own window before both go.
    if (m_frmScriptEditor)
        m_frmScriptEditor->picFraSimpleScript()->setParent(m_frmScriptEditor.get());
}

void frmFrameAction::Resize(qint32 heightTwips)
{
    const int height = twipsToPixels(std::max(MinHeightTwips, heightTwips));
    PanelFrame().setHeight(height);
    m_group->resize(m_group->width(), height - m_group->y() - BottomPixels);
    m_groupFrame->Disp();
    layoutScriptGroup();
}

void frmFrameAction::layoutScriptGroup()
{
    // The preview sits under the builder's group while that is shown, else
    // right under the simple-mode box.
    const QWidget *simple = m_frmScriptEditor->picFraSimpleScript();
    const int top = simple->isHidden() ? m_chkSimple->y() + m_chkSimple->height() + Gap
                                       : simple->y() + simple->height() + Gap;
    m_lblScript->move(m_lblScript->x(), top);
    m_cmdEditScript->setGeometry(m_group->width() - InnerLeft - ButtonWidth,
                                 m_group->height() - ButtonHeight - ButtonBottom, ButtonWidth, ButtonHeight);
    m_lblScript->resize(m_lblScript->width(), std::max(1, m_group->height() - m_lblScript->y() - BottomPixels));
    m_cmdEditScript->raise();
}

std::shared_ptr<clsScriptData> frmFrameAction::script() const
{
    return inEditObject ? inEditObject->inScript() : nullptr;
}

void frmFrameAction::dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &,
                          bool classTimeline)
{
    if (auto object = span ? span->ObjectAs<clsObjFrameAction>() : nullptr)
        InitFraFrameAction(object, classTimeline);
}

void frmFrameAction::InitFraFrameAction(const std::shared_ptr<clsObjFrameAction> &object, bool classMode)
{
    beginDock(true);
    inEditObject = object;
    setFrameCaption(layerCaption());
    bool simple = false;
    if (classMode) {
        m_editScriptKind = ClassKind;
        m_chkSimple->hide();
    } else {
        m_editScriptKind = FrameActionKind;
        m_chkSimple->show();
        if (MainWindowServices *main = mainWindow(); main && main->colEditLayer())
            m_frmScriptEditor->SetLabelTbl(*main->colEditLayer());
        m_frmScriptEditor->setInScript(object->inScript());
        simple = object->inScript()->eScriptMode() != -1;
    }
    if (m_chkSimple->isChecked() == simple)
        chkSimple_Click();
    else
        m_chkSimple->setChecked(simple);
    if (ScriptEditorLink *editor = scriptEditorLink()) {
        editor->setFrmFrame(this);
        if (simple)
            editor->SetScriptText(NoScriptKind, QString());
        else
            editor->SetScriptText(m_editScriptKind, object->inScript()->Script());
    }
    m_txtComment->setText(object->Comment());
    endDock();
}

void frmFrameAction::chkSimple_Click()
{
    const std::shared_ptr<clsScriptData> s = script();
    if (!s)
        return;
    QWidget *area = m_frmScriptEditor->picFraSimpleScript();
    if (m_chkSimple->isChecked()) {
        area->show();
        s->setEScriptMode(m_frmScriptEditor->cboFScriptMode()->currentIndex());
        m_cmdEditScript->hide();
        layoutScriptGroup();
        if (ScriptEditorLink *editor = scriptEditorLink())
            editor->setScriptType(NoScriptKind);
    } else {
        m_scriptModeCount = m_scriptModeCount < MaxScriptModeCount ? m_scriptModeCount + 1 : 0;
        area->hide();
        s->setEScriptMode(-1);
        m_cmdEditScript->show();
        layoutScriptGroup();
        if (ScriptEditorLink *editor = scriptEditorLink())
            editor->setScriptType(m_editScriptKind);
    }
    scriptChanged();
}

void frmFrameAction::setPreview(const QString &caption)
{
    m_previewCaption = caption;
    m_lblScript->setText(frmScriptSimpleEditor::shownText(caption));
}

void frmFrameAction::scriptChanged()
{
    const std::shared_ptr<clsScriptData> s = script();
    if (!s)
        return;
    const QString preview = s->PrevScript(PreviewLength);
    if (preview == m_previewCaption)
        return;
    setPreview(preview);
    if (!panelShown())
        return;
    if (MainWindowServices *main = mainWindow()) {
        main->DispEditTimeLine();
        main->AddUndoRedoData(1, keyedTag(QStringLiteral("FA:ScriptChange") + QString::number(m_scriptModeCount)));
    }
}

void frmFrameAction::cmdEditScript_Click()
{
    ScriptEditorLink *editor = scriptEditorLink();
    if (!editor) {
        // Loading the editor is its own window's command.
        runWindowCommand(QStringLiteral("mnuScriptEditor"));
        editor = scriptEditorLink();
        if (editor)
            editor->setFrmFrame(this);
    }
    if (editor && script()) {
        editor->SetScriptText(m_editScriptKind, script()->Script());
        editor->bringToFront();
    }
}

void frmFrameAction::setScript(const QString &text)
{
    guarded(QStringLiteral("Property Let Script()"), [&] {
        // The editor is modeless and may hand back after the selection
        // moved on: only a selected frame action takes the text.
        MainWindowServices *main = mainWindow();
        const std::shared_ptr<clsLayer> layer = main ? main->EditLayer() : nullptr;
        const std::shared_ptr<clsLayerObject> span = layer ? layer->SelectObject() : nullptr;
        const std::shared_ptr<clsObjFrameAction> action = span ? span->ObjectAs<clsObjFrameAction>() : nullptr;
        if (!action || !action->inScript())
            return;
        const std::shared_ptr<clsScriptData> &s = action->inScript();
        if (text == s->Script() && s->eScriptMode() == -1)
            return;
        s->setEScriptMode(-1);
        s->setScript(text);
        setPreview(s->PrevScript(PreviewLength));
        main->AddUndoRedoData(1, QString());
    });
}

void frmFrameAction::commitComment()
{
    if (!inEditObject || m_txtComment->text() == inEditObject->Comment())
        return;
    inEditObject->setComment(m_txtComment->text());
    if (MainWindowServices *main = mainWindow()) {
        main->DispEditTimeLine();
        main->AddUndoRedoData(1, QString());
    }
}

bool frmFrameAction::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtComment && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(QStringLiteral("Sub txtFrameActionComment_KeyPress()"), [this] { commitComment(); });
            return true;
        }
    }
    return FramePanelForm::eventFilter(watched, event);
}

} // namespace vantor
