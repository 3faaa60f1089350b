#include "ui/main/CanvasEvents.h"

#include "ui/shell/HandlerErrors.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace vantor {

namespace {
constexpr int WheelNotch = 120;
}

CanvasEvents::CanvasEvents(QWidget *canvas) : QObject(canvas)
{
    canvas->setMouseTracking(true);
    canvas->installEventFilter(this);
}

bool CanvasEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->buttons() == Qt::NoButton && hover) {
            const QPointF p = e->position();
            guarded(QStringLiteral("Sub picCanvas_MouseMove()"), [&] { hover(float(p.x()), float(p.y())); });
        }
        break;
    }
    case QEvent::Leave:
        if (leave)
            guarded(QStringLiteral("Sub picCanvas_LostFocus()"), [&] { leave(); });
        break;
    case QEvent::Wheel: {
        const auto *e = static_cast<QWheelEvent *>(event);
        // Fine-grained wheels add up to whole notches.
        m_wheelRest += e->angleDelta().y();
        const int notches = m_wheelRest / WheelNotch;
        m_wheelRest -= notches * WheelNotch;
        if (notches != 0 && wheel)
            guarded(QStringLiteral("Sub WndProc()"), [&] { wheel(notches); });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantor
