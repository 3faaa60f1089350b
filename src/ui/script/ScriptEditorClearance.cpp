#include "ui/script/ScriptEditorClearance.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <utility>

namespace vantor {

ScriptEditorClearance::ScriptEditorClearance(QWidget *editor, std::function<bool()> keptInFront)
    : QObject(editor), m_editor(editor), m_keptInFront(std::move(keptInFront))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

QRect ScriptEditorClearance::ClearOf(const QRect &frame, const QRect &editor, const QRect &area)
{
    if (!frame.intersects(editor))
        return frame;
    // The coordinate along the editor's side stays, as far as area allows.
    const auto keptTop = [&](QRect r) {
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height())));
        return r;
    };
    const auto keptLeft = [&](QRect r) {
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() + 1 - r.width())));
        return r;
    };
    QRect left = frame, right = frame, above = frame, below = frame;
    left.moveRight(editor.left() - 1);
    right.moveLeft(editor.right() + 1);
    above.moveBottom(editor.top() - 1);
    below.moveTop(editor.bottom() + 1);
    const std::array<QRect, 4> places{keptTop(left), keptTop(right), keptLeft(above), keptLeft(below)};
    QRect best = frame;
    int least = INT_MAX;
    for (const QRect &r : places) {
        if (!area.contains(r) || r.intersects(editor))
            continue;
        const int moved = std::abs(r.left() - frame.left()) + std::abs(r.top() - frame.top());
        if (moved < least) {
            least = moved;
            best = r;
        }
    }
    return best;
}

bool ScriptEditorClearance::moves(const QWidget *window) const
{
    if (!window->isWindow() || window == m_editor || window->isModal() || qobject_cast<const QMainWindow *>(window))
        return false;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
        return false;
    const Qt::WindowFlags flags = window->windowFlags();
    if (flags & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint))
        return false;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return false;
    // The editor's own pop-ups (completion, target paths) stand by its text.
    const QWidget *owner = window->parentWidget();
    return !(owner && owner->window() == m_editor);
}

void ScriptEditorClearance::placeClear(QWidget *window) const
{
    // Not mapped yet, the window has no frame of its own: it gets the one
    // the window manager gave the editor.
    const QRect editorFrame = m_editor->frameGeometry();
    const QRect editorInner = m_editor->geometry();
    const QMargins frameMargins(editorInner.left() - editorFrame.left(), editorInner.top() - editorFrame.top(),
                                editorFrame.right() - editorInner.right(), editorFrame.bottom() - editorInner.bottom());
    const QRect inner = window->geometry();
    const QRect frame = inner.marginsAdded(frameMargins);
    const QScreen *screen = m_editor->screen();
    if (!screen)
        return;
    const QRect clear = ClearOf(frame, editorFrame, screen->availableGeometry());
    if (clear != frame)
        window->setGeometry(clear.marginsRemoved(frameMargins));
}

bool ScriptEditorClearance::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!m_editor->isVisible() || !m_editor->isWindow() || m_editor->isMinimized() || !m_keptInFront())
        return false;
    if (moves(window))
        placeClear(window);
    return false;
}

} // namespace vantor
