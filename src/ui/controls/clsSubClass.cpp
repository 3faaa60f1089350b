#include "ui/controls/clsSubClass.h"

#include <QCoreApplication>
#include <QEvent>

namespace vantor {

clsSubClass::clsSubClass(QObject *parent) : QObject(parent) {}

clsSubClass::~clsSubClass()
{
    UnSubClass();
}

void clsSubClass::SubClass(QObject *target)
{
    UnSubClass();
    m_target = target;
    if (target)
        target->installEventFilter(this);
}

void clsSubClass::UnSubClass()
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = nullptr;
}

int clsSubClass::CallOldWindowProc(QEvent *event)
{
    if (!m_target || !event)
        return 0;
    // Sent again with this filter stepping aside for this one event, so
    // that the rest of the chain and the object's own handler run.
    QEvent *outer = m_passing;
    m_passing = event;
    const bool taken = QCoreApplication::sendEvent(m_target, event);
    m_passing = outer;
    return taken ? 1 : 0;
}

int clsSubClass::WindowProcDispatch(QObject *target, QEvent *event)
{
    int result = 0;
    bool handled = false;
    Q_EMIT WndProc(target, event, result, handled);
    if (!handled)
        result = CallOldWindowProc(event);
    Q_EMIT WndProcPostAfter(target, event);
    return result;
}

bool clsSubClass::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target || event == m_passing)
        return false;
    // Destruction is not the window's to answer.
    if (event->type() == QEvent::Destroy || event->type() == QEvent::DeferredDelete)
        return false;
    m_lastResult = WindowProcDispatch(watched, event);
    // The inner send already carried an input event on to the parents.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        event->setAccepted(true);
        break;
    default:
        break;
    }
    return true;
}

} // namespace vantor
