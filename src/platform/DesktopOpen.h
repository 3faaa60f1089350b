#pragma once
// Handing a file or an address to the desktop's opener. The desktop's own
// service answers "done" as soon as its opener has started, also when the
// opener then finds no program for the file; here the opener (xdg-open) is
// run and its answer awaited for a moment, so that the caller can tell the
// user when nothing could show the file.
#include <QString>

namespace vantor {

// How long the opener's answer is awaited. An opener still running then is
// showing the file itself (the viewer runs under it) and counts as done.
constexpr int DesktopOpenWaitMs = 2000;

// True when the opener showed the target (a host path or an http(s)
// address) or is still busy with it; false when it answered that no program
// could, or cannot be started. Without xdg-open the desktop service decides.
bool openWithDesktop(const QString &target, int waitMs = DesktopOpenWaitMs);

} // namespace vantor
