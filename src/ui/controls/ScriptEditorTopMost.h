#pragma once
// While a modal dialog is open, a floating script editor that stays on top
// would cover it: every dialog takes the editor out of the top-most layer as
// it opens and puts it back as it closes. The editor keeps its window state
// and stays on the screen, and so does the main window it belongs to.
#include <functional>

class QWidget;

namespace vantor {

// What the helpers need of the script editor; the editor registers itself
// when it loads and clears the registration when it unloads.
struct ScriptEditorHooks {
    QWidget *window = nullptr;
    std::function<bool()> docking;  // docked in the main window
    std::function<bool()> mostTop;  // its "always on top" box is ticked
    std::function<void()> setToolTipText; // makes its tool tips anew
};
void setScriptEditorHooks(ScriptEditorHooks hooks);
void clearScriptEditorHooks();

// The symbol library window's tool tips, made anew; it registers this when
// it loads and clears it (an empty function) when it unloads.
void setSymbolListToolTipHook(std::function<void()> setToolTipText);

// Tool tips follow the editor's top-most state: after its box changes, the
// editor's (when it is loaded) and the symbol list's are made anew.
void RecreateToolTips();

// Called by each modal dialog as it loads and as it unloads.
void SuspendScriptEditorTopMost();
void ResumeScriptEditorTopMost();

} // namespace vantor
