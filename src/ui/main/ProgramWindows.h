#pragma once

namespace vantor {

// The windows the main window's menus and the library window's commands
// open, registered with the commands that open them, and the key-frame
// panels loaded (hidden until a span of their kind is selected; unloaded
// with UnloadFramePanels while the application still stands).
void RegisterProgramWindows();

} // namespace vantor
