#pragma once
// The commands of the settings and information windows, registered so that
// the main window's menu items run them: "mnuOption" (options),
// "mnuPrjProperty" (movie properties), "mnuEditHTML" (HTML page options),
// "mnuTextViewShow" (timeline text view), "mnuVersionShow" (version) and
// "mnuEditShortCut" (shortcut editor).
namespace vantor {

void RegisterOptionWindowCommands();

// The commands one by one (tests, and the toolbar buttons that share them).
void RunOptionCommand();
void RunPrjPropertyCommand();
void RunEditHTMLCommand();
void RunTextViewCommand();
void RunVersionCommand();
void RunShortCutEditCommand();

} // namespace vantor
