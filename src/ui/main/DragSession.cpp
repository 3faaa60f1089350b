#include "ui/main/DragSession.h"

#include "ui/shell/HandlerErrors.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace vantor {

DragSession::DragSession(QWidget *source, bool copy) : QObject(source), m_source(source), m_copy(copy)
{
    m_last = QCursor::pos();
    source->installEventFilter(this);
    source->grabMouse();
    source->grabKeyboard();
    QApplication::setOverrideCursor(copy ? Qt::DragCopyCursor : Qt::ArrowCursor);
}

DragSession::~DragSession()
{
    if (!m_done) {
        m_done = true;
        QApplication::restoreOverrideCursor();
        if (m_source) {
            m_source->releaseMouse();
            m_source->releaseKeyboard();
        }
    }
}

void DragSession::setCopy(bool copy)
{
    if (copy == m_copy)
        return;
    m_copy = copy;
    QApplication::changeOverrideCursor(copy ? Qt::DragCopyCursor : Qt::ArrowCursor);
    if (moved)
        guarded(QStringLiteral("Sub DragOver()"), [&] { moved(m_last, m_copy); });
}

void DragSession::cancel()
{
    finish(false);
}

void DragSession::finish(bool dropped)
{
    if (m_done)
        return;
    m_done = true;
    QApplication::restoreOverrideCursor();
    if (m_source) {
        m_source->removeEventFilter(this);
        m_source->releaseMouse();
        m_source->releaseKeyboard();
    }
    if (ended)
        guarded(QStringLiteral("Sub DragDrop()"), [&] { ended(m_last, dropped, m_copy); });
    deleteLater();
}

bool DragSession::eventFilter(QObject *watched, QEvent *event)
{
    if (m_done || watched != m_source)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *e = static_cast<QMouseEvent *>(event);
        m_last = e->globalPosition().toPoint();
        m_copy = e->modifiers() == Qt::ControlModifier;
        QApplication::changeOverrideCursor(m_copy ? Qt::DragCopyCursor : Qt::ArrowCursor);
        if (moved)
            guarded(QStringLiteral("Sub DragOver()"), [&] { moved(m_last, m_copy); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return true;
        m_last = e->globalPosition().toPoint();
        m_copy = e->modifiers() == Qt::ControlModifier;
        finish(true);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *e = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress && e->key() == Qt::Key_Escape) {
            finish(false);
            return true;
        }
        // The modifiers as they are after this key.
        Qt::KeyboardModifiers mods = e->modifiers();
        if (e->key() == Qt::Key_Control)
            mods = event->type() == QEvent::KeyPress ? (mods | Qt::ControlModifier) : (mods & ~Qt::ControlModifier);
        setCopy(mods == Qt::ControlModifier);
        return true;
    }
    case QEvent::Hide:
        finish(false);
        return false;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantor
