#include "ui/options/frmTrace.h"

#include "foundation/LoadedForms.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/WidgetPlacement.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>

namespace vantor {

namespace {
const QString kFormName = QStringLiteral("frmTrace");
const QString kSection = QStringLiteral("Trace");
// Design places in pixels (the design's twips / 15).
constexpr int kButtonWidth = 49, kButtonHeight = 22;
constexpr int kTextTop = 23;
constexpr int kDesignWidth = 417, kDesignHeight = kTextTop + 225;

QPointer<frmTrace> &instance()
{
    static QPointer<frmTrace> p;
    return p;
}
} // namespace

frmTrace::frmTrace(QWidget *owner) : QWidget(owner, Qt::Window | Qt::Tool)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("トレース"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kDesignWidth, kDesignHeight);

    m_clearBox = new PictureBox(this);
    m_clearBox->setObjectName(QStringLiteral("picCmdClear"));
    m_clearBox->setScaleMode(PictureBox::Scale::Pixels);
    m_clearBox->setGeometry(0, 0, kButtonWidth, kButtonHeight);
    m_clear = new clsCmdPictureBox(this);
    m_clear->setPictureBox(m_clearBox);
    m_clear->setCaption(QStringLiteral("クリア"));
    connect(m_clear, &clsCmdPictureBox::Click, this,
            [this] { guarded(QStringLiteral("Sub m_CmdClear_Click()"), [this] { onClear(); }); });

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtTrace"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setGeometry(0, kTextTop, kDesignWidth, kDesignHeight - kTextTop);

    TraceLog(GetTraceText());
    RestoreWindowPlacement(this, kSection);
    RegisterLoadedForm(kFormName);
    setTraceView(this);
    instance() = this;
}

frmTrace::~frmTrace() { unloadOnce(); }

frmTrace *frmTrace::ShowTraceWindow()
{
    if (instance())
        return instance();
    MainWindowServices *main = mainWindow();
    auto *w = new frmTrace(main ? main->mainWidget() : nullptr);
    w->show();
    return w;
}

frmTrace *frmTrace::loaded() { return instance(); }

void frmTrace::TraceLog(const QString &text)
{
    // One repaint for the whole text, scrolled to its end.
    setUpdatesEnabled(false);
    m_text->setPlainText(text);
    m_text->moveCursor(QTextCursor::End);
    m_text->ensureCursorVisible();
    setUpdatesEnabled(true);
}

void frmTrace::appendTraceText(const QString &text)
{
    QTextCursor cursor = m_text->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    m_text->setTextCursor(cursor);
    m_text->ensureCursorVisible();
}

void frmTrace::onClear()
{
    InitTraceLog();
    m_text->setPlainText(QString());
}

void frmTrace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    m_text->setGeometry(0, kTextTop, width(), std::max(0, height() - kTextTop));
}

void frmTrace::closeEvent(QCloseEvent *event)
{
    unloadOnce();
    QWidget::closeEvent(event);
}

void frmTrace::unloadOnce()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    setTraceView(nullptr);
    if (instance() == this)
        instance() = nullptr;
    SaveWindowPlacement(this, kSection, true);
    UnregisterLoadedForm(kFormName);
}

} // namespace vantor
