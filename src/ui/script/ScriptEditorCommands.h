#pragma once
// The main window's command that opens the script editor.
namespace vantor {

// Registers "mnuScriptEditor": shows the editor (made on first use); a
// newly made editor with no host shows an empty, read-only script until a
// key-frame panel hands it one.
void RegisterScriptEditorCommands();

} // namespace vantor
