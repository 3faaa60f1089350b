#include "ui/controls/ScriptEditorTopMost.h"

#include <QPointer>
#include <QWidget>

namespace vantor {

namespace {

struct State {
    ScriptEditorHooks hooks;
    QPointer<QWidget> window;
    // The state to give back, kept only while a suspension is in force, so
    // that a dialog that did not minimise the editor leaves it alone.
    bool suspended = false;
    int depth = 0; // dialogs opened while suspended
    Qt::WindowStates savedState;
    std::function<void()> symbolListToolTips;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void setScriptEditorHooks(ScriptEditorHooks hooks)
{
    State &s = state();
    s.window = hooks.window;
    s.hooks = std::move(hooks);
    s.suspended = false;
    s.depth = 0;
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
    s.savedState = s.window->windowState();
    s.suspended = true;
    s.depth = 1;
    s.window->setWindowState((s.savedState & ~(Qt::WindowMaximized | Qt::WindowFullScreen)) | Qt::WindowMinimized);
}

void ResumeScriptEditorTopMost()
{
    State &s = state();
    if (!s.suspended || --s.depth > 0)
        return;
    s.suspended = false;
    if (!s.window || (s.savedState & Qt::WindowMinimized))
        return;
    s.window->setWindowState(s.savedState);
}

} // namespace vantor
