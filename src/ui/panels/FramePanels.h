#pragma once
// The key-frame panels of the program: loaded hidden at start-up, in the
// order background, placed object, label, action, sound, and registered
// with the main window's panel registry; unloaded at exit.
namespace vantor {

void LoadFramePanels();
void UnloadFramePanels();

} // namespace vantor
