#include "ui/main/TimelineEvents.h"

#include "ui/main/frmMain.h"
#include "ui/shell/HandlerErrors.h"

#include <QCursor>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace vantor {

namespace {
// The key codes the handlers compare.
int keyCodeOf(int key)
{
    switch (key) {
    case Qt::Key_Delete: return 46;
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    default: return 0;
    }
}

// The layer table and the timeline hand the same events to handlers of the
// same shapes; only the handlers and their names in error reports differ.
struct BoxHandlers {
    const char *name;
    void (frmMain::*mouseDown)(int, int, float, float);
    void (frmMain::*mouseMove)(int, int, float, float);
    void (frmMain::*mouseUp)(int, int, float, float);
    void (frmMain::*dblClick)();
    void (frmMain::*keyDown)(int, int);
};

const BoxHandlers DataTblHandlers{"picDataTbl", &frmMain::picDataTbl_MouseDown, &frmMain::picDataTbl_MouseMove,
                                  &frmMain::picDataTbl_MouseUp, &frmMain::picDataTbl_DblClick,
                                  &frmMain::picDataTbl_KeyDown};
const BoxHandlers TimeLineHandlers{"picTimeLine", &frmMain::picTimeLine_MouseDown, &frmMain::picTimeLine_MouseMove,
                                   &frmMain::picTimeLine_MouseUp, &frmMain::picTimeLine_DblClick,
                                   &frmMain::picTimeLine_KeyDown};

QString handlerName(const BoxHandlers &h, const char *event)
{
    return QStringLiteral("Sub %1_%2()").arg(QLatin1String(h.name), QLatin1String(event));
}

// Mouse, double click and keys of one box; false for what the box does not take.
bool boxEvent(frmMain &main, const BoxHandlers &h, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        const float x = float(e->position().x()), y = float(e->position().y());
        const int shift = TimelineEvents::shiftMask(e->modifiers());
        if (event->type() == QEvent::MouseButtonPress)
            guarded(handlerName(h, "MouseDown"),
                    [&] { (main.*h.mouseDown)(TimelineEvents::buttonOf(e->button()), shift, x, y); });
        else if (event->type() == QEvent::MouseMove)
            guarded(handlerName(h, "MouseMove"),
                    [&] { (main.*h.mouseMove)(TimelineEvents::buttonsOf(e->buttons()), shift, x, y); });
        else
            guarded(handlerName(h, "MouseUp"),
                    [&] { (main.*h.mouseUp)(TimelineEvents::buttonOf(e->button()), shift, x, y); });
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            guarded(handlerName(h, "DblClick"), [&] { (main.*h.dblClick)(); });
        return true;
    case QEvent::KeyPress: {
        const auto *e = static_cast<QKeyEvent *>(event);
        const int code = keyCodeOf(e->key());
        if (code == 0)
            return false;
        guarded(handlerName(h, "KeyDown"),
                [&] { (main.*h.keyDown)(code, TimelineEvents::shiftMask(e->modifiers())); });
        return true;
    }
    default:
        return false;
    }
}
} // namespace

TimelineEvents::TimelineEvents(frmMain &main, QWidget *dataTbl, QWidget *timeLine, QWidget *lineScale,
                               QWidget *lineScaleBox)
    : QObject(&main), m_main(main), m_dataTbl(dataTbl), m_timeLine(timeLine), m_lineScale(lineScale),
      m_lineScaleBox(lineScaleBox)
{
    for (QWidget *w : {dataTbl, timeLine}) {
        w->setFocusPolicy(Qt::ClickFocus);
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // Files from the desktop may be dropped on the layer table.
    dataTbl->setAcceptDrops(true);
    for (QWidget *w : {lineScale, lineScaleBox}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

int TimelineEvents::shiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int TimelineEvents::buttonOf(Qt::MouseButton button)
{
    return button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 4 : 0;
}

int TimelineEvents::buttonsOf(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

bool TimelineEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dataTbl)
        return tableEvent(event) || QObject::eventFilter(watched, event);
    if (watched == m_timeLine)
        return timeLineEvent(event) || QObject::eventFilter(watched, event);
    if (watched == m_lineScale || watched == m_lineScaleBox)
        lineScaleEvent(watched, event);
    return QObject::eventFilter(watched, event);
}

QStringList TimelineEvents::desktopFiles(const QDropEvent &event)
{
    // Our own drags never travel as drop events; only the desktop's files do.
    QStringList paths;
    if (event.source() || !event.mimeData() || !event.mimeData()->hasUrls())
        return paths;
    for (const QUrl &url : event.mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

bool TimelineEvents::tableEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (desktopFiles(*drag).isEmpty())
            return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        const QPoint p = drag->position().toPoint();
        guarded(QStringLiteral("Sub picDataTbl_OLEDragOver()"), [&] { m_main.picDataTbl_DragOver(p.x(), p.y(), 0); });
        return true;
    }
    case QEvent::DragLeave:
        guarded(QStringLiteral("Sub picDataTbl_OLEDragOver()"), [&] { m_main.picDataTbl_DragOver(0, 0, 1); });
        return false;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = desktopFiles(*drop);
        if (paths.isEmpty())
            return false;
        const QPoint p = drop->position().toPoint();
        guarded(QStringLiteral("Sub picDataTbl_OLEDragDrop()"),
                [&] { m_main.DropFilesOnLayerTable(paths, p.x(), p.y()); });
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return boxEvent(m_main, DataTblHandlers, event);
    }
}

bool TimelineEvents::timeLineEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut: {
        // A pop-up menu or another window taking the keys is no loss of focus here.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            guarded(QStringLiteral("Sub picTimeLine_LostFocus()"), [&] { m_main.picTimeLine_LostFocus(); });
        return false;
    }
    default:
        return boxEvent(m_main, TimeLineHandlers, event);
    }
}

bool TimelineEvents::lineScaleEvent(QObject *watched, QEvent *event)
{
    const bool box = watched == m_lineScaleBox;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        QPointF p = e->position();
        if (box)
            p += m_lineScaleBox->pos();
        const int buttons = event->type() == QEvent::MouseMove ? buttonsOf(e->buttons()) : 0;
        guarded(QStringLiteral("Sub picLineScale_MouseMove()"),
                [&] { m_main.picLineScale_MouseMove(buttons, float(p.x()), float(p.y())); });
        return false;
    }
    case QEvent::Leave: {
        const QPoint p = m_lineScale->mapFromGlobal(QCursor::pos());
        guarded(QStringLiteral("Sub picLineScale_MouseMove()"),
                [&] { m_main.picLineScale_MouseMove(0, float(p.x()), float(p.y())); });
        return false;
    }
    default:
        return false;
    }
}

} // namespace vantor
