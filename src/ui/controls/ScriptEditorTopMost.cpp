#include "ui/controls/ScriptEditorTopMost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <set>

namespace vantor {

namespace {

struct State {
    ScriptEditorHooks hooks;
    QPointer<QWidget> window;
    // In force only while the editor's top-most placement is dropped, so
    // that a dialog that found the editor elsewhere leaves it alone.
    bool suspended = false;
    int depth = 0; // dialogs opened while suspended
    std::function<void()> symbolListToolTips;
};

State &state()
{
    static State s;
    return s;
}

// Not only the program's own dialogs: the shell's file dialogs and message
// boxes are modal windows too, and the editor would cover them (the save
// dialog's name box and buttons under it) while the dialog blocks the
// editor's own close box. Every modal window that shows takes the editor
// out of the top-most layer until it is hidden or goes. The dialogs that
// call the pair themselves nest harmlessly: the calls are counted.
class ModalWindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || window == state().window)
            return false;
        if (type == QEvent::Show && window->isModal() && !m_open.count(window)) {
            m_open.insert(window);
            connect(window, &QObject::destroyed, this, &ModalWindowWatcher::gone);
            SuspendScriptEditorTopMost();
        } else if (type == QEvent::Hide && m_open.count(window)) {
            disconnect(window, &QObject::destroyed, this, &ModalWindowWatcher::gone);
            m_open.erase(window);
            ResumeScriptEditorTopMost();
        }
        return false;
    }

private:
    void gone(QObject *window)
    {
        if (m_open.erase(window))
            ResumeScriptEditorTopMost();
    }

    std::set<QObject *> m_open;
};

void watchModalWindows()
{
    static QPointer<ModalWindowWatcher> watcher;
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new ModalWindowWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

} // namespace

void setScriptEditorHooks(ScriptEditorHooks hooks)
{
    State &s = state();
    s.window = hooks.window;
    s.hooks = std::move(hooks);
    s.suspended = false;
    s.depth = 0;
    if (s.window)
        watchModalWindows();
}

void clearScriptEditorHooks()
{
    setScriptEditorHooks(ScriptEditorHooks{});
}

void setSymbolListToolTipHook(std::function<void()> setToolTipText)
{
    state().symbolListToolTips = std::move(setToolTipText);
}

void RecreateToolTips()
{
    State &s = state();
    if (s.window && s.hooks.setToolTipText)
        s.hooks.setToolTipText();
    if (s.symbolListToolTips)
        s.symbolListToolTips();
}

void SuspendScriptEditorTopMost()
{
    State &s = state();
    if (s.suspended) {
        ++s.depth;
        return;
    }
    if (!s.window)
        return;
    const bool docked = s.hooks.docking && s.hooks.docking();
    const bool mostTop = s.hooks.mostTop && s.hooks.mostTop();
    if (docked || !mostTop)
        return;
    s.suspended = true;
    s.depth = 1;
    // The editor is a tool window of the main window: minimising it would
    // take the whole window group off the screen with it, so it only leaves
    // the top-most layer while the dialog is up. The native window's flags
    // change on their own: the widget's would hide and map it anew.
    if (QWindow *handle = s.window->windowHandle())
        handle->setFlags(handle->flags() & ~Qt::WindowStaysOnTopHint);
}

void ResumeScriptEditorTopMost()
{
    State &s = state();
    if (!s.suspended || --s.depth > 0)
        return;
    s.suspended = false;
    if (!s.window)
        return;
    // The widget keeps the placement its box asks for.
    if (QWindow *handle = s.window->windowHandle())
        handle->setFlags((handle->flags() & ~Qt::WindowStaysOnTopHint)
                         | (s.window->windowFlags() & Qt::WindowStaysOnTopHint));
}

} // namespace vantor
