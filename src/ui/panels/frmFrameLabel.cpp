/*
 * Shows the name and the named-anchor flag of one frame-label object and writes edits straight
 * back into that shared object. dock takes the object out of the span and InitFraFrameLabel fills
 * the controls from it. From then on commitName and chkAnchor_Click carry changes the other way.
 * Both handlers follow the same order: store the value, warn if an anchor's name has double-byte
 * characters, then redraw the timeline and add undo data.
 */
#include "ui/panels/frmFrameLabel.h"

#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace vantor {

namespace {
constexpr int ScriptKindNone = 4;
constexpr int GroupLeft = 6, GroupWidth = 376, GroupHeight = 60;
constexpr int BoxLeft = 12, BoxTop = 26, BoxWidth = 352, BoxHeight = 21;
constexpr int AnchorLeft = 12, AnchorWidth = 200, AnchorHeight = 20, AnchorGap = 6;
} // namespace

frmFrameLabel::frmFrameLabel() : FramePanelForm(QStringLiteral("frmFrameLabel"))
{
    m_group = addGroup(QStringLiteral("picFraLabel"), QStringLiteral("ラベル名"),
                       QRect(GroupLeft, StripHeight, GroupWidth, GroupHeight), m_groupFrame);
    m_txtFrameLabel = new QLineEdit(m_group);
    m_txtFrameLabel->setObjectName(QStringLiteral("txtFrameLabel"));
    m_txtFrameLabel->setGeometry(BoxLeft, BoxTop, BoxWidth, BoxHeight);
    m_txtFrameLabel->installEventFilter(this);
    m_chkAnchor = new QCheckBox(QStringLiteral("名前付きアンカー"), picEdit());
    m_chkAnchor->setObjectName(QStringLiteral("chkAnchor"));
    m_chkAnchor->setGeometry(GroupLeft + AnchorLeft, StripHeight + GroupHeight + AnchorGap, AnchorWidth,
                             AnchorHeight);
    connect(m_chkAnchor, &QCheckBox::toggled, this,
            [this] { guarded(QStringLiteral("Sub chkAnchor_Click()"), [this] { chkAnchor_Click(); }); });
    // editingFinished comes both on Enter and when the box loses focus, so commitName can run more
    // than once for one edit; it returns early when the name is already stored.
    connect(m_txtFrameLabel, &QLineEdit::editingFinished, this,
            [this] { guarded(QStringLiteral("Sub txtFrameLabel_Validate()"), [this] { commitName(); }); });
}

frmFrameLabel::~frmFrameLabel() = default;

bool frmFrameLabel::HasDoubleByte(const QString &name)
{
    // Compares encoded bytes with UTF-16 units: "abc" gives 3 and 3, so false, while "あb" in a
    // Japanese code page gives 3 bytes against 2 units, so true.
    return codepage::toAnsi(name).size() != name.size();
}

void frmFrameLabel::dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &, bool)
{
    // A null span, or one that holds no frame label, leaves the panel and its current object
    // untouched.
    if (auto object = span ? span->ObjectAs<clsObjFrameLabel>() : nullptr)
        InitFraFrameLabel(object);
}

void frmFrameLabel::InitFraFrameLabel(const std::shared_ptr<clsObjFrameLabel> &object)
{
    beginDock(true);
    // Must be replaced before the controls are filled: setChecked can raise toggled, and
    // chkAnchor_Click would otherwise write the new flag into the previously docked object.
    inEditObject = object;
    setFrameCaption(layerCaption());
    m_txtFrameLabel->setText(object->LabelName());
    m_chkAnchor->setChecked(object->blAnchor());
    handOverScriptEditor(ScriptKindNone, QString());
    endDock();
}

void frmFrameLabel::warnFullWidth() const
{
    MsgBox(QStringLiteral("アンカー名に全角文字は使用できません"), Msg::OKOnly | Msg::Exclamation);
}

void frmFrameLabel::chkAnchor_Click()
{
    if (!panelShown() || !inEditObject)
        return;
    inEditObject->setBlAnchor(m_chkAnchor->isChecked());
    // The warning only informs; the flag has been stored by then and the redraw and undo data
    // still follow.
    if (inEditObject->blAnchor() && HasDoubleByte(inEditObject->LabelName()))
        warnFullWidth();
    if (MainWindowServices *main = mainWindow()) {
        main->DispEditTimeLine();
        main->AddUndoRedoData(1, keyedTag(QStringLiteral("lbl:chkAnchor")));
    }
}

void frmFrameLabel::commitName()
{
    if (!inEditObject)
        return;
    QString text = m_txtFrameLabel->text();
    if (text == inEditObject->LabelName())
        return;
    text.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // setText moves the cursor to the end and drops the selection, so the box is rewritten only
    // when a tab or line break was really removed, as when "a", tab, "b" becomes "ab".
    if (m_txtFrameLabel->text() != text)
        m_txtFrameLabel->setText(text);
    inEditObject->setLabelName(text);
    if (inEditObject->blAnchor() && HasDoubleByte(text))
        warnFullWidth();
    if (MainWindowServices *main = mainWindow()) {
        main->DispEditTimeLine();
        main->AddUndoRedoData(1, QString());
    }
}

bool frmFrameLabel::eventFilter(QObject *watched, QEvent *event)
{
    // Enter commits the name and goes no further (editingFinished follows
    // from the box itself).
    if (watched == m_txtFrameLabel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(QStringLiteral("Sub txtFrameLabel_KeyPress()"), [this] { commitName(); });
            return true;
        }
    }
    return FramePanelForm::eventFilter(watched, event);
}

} // namespace vantor
