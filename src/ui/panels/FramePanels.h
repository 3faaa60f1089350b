#pragma once
// The key-frame panels of the program: loaded hidden at start-up, in the
// order background, placed object, label, action, sound, and registered
// with the main window's panel registry; unloaded at exit.
#include "ui/shell/FramePanel.h"

namespace vantor {

void LoadFramePanels();
void UnloadFramePanels();

// The panels' part of the main window's docking: every editing area goes
// back to its form, then the panel of the selected span of the current
// layer is docked (the action panel for every span while a class is
// edited). With no current layer, or a folder layer, nothing is docked and
// a loaded script editor is cleared and disabled. Returns the panel docked,
// null for none. The main window resets its undo tag, shows its
// frame-number strip and renders the canvas around it.
FramePanel *DockSelectedSpan(bool classTimeline);
// Which panel serves a span type; false for types without one.
bool FramePanelOfType(qint32 symbolType, FramePanelKind &kind);

} // namespace vantor
