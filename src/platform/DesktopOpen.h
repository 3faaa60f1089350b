#pragma once
// Handing a file or an address to the desktop's opener. The desktop's own
// service answers "done" as soon as its opener has started, also when the
// opener then finds no program for the file; here the opener (xdg-open) is
// run and its answer awaited for a moment, so that the caller can tell the
// user when nothing could show the file, and why.
#include <QString>

namespace vantor {

// How long the opener's answer is awaited. An opener still running then is
// showing the file itself (the viewer runs under it) and counts as done.
constexpr int DesktopOpenWaitMs = 2000;

// What the opener answered.
struct DesktopOpenAnswer {
    enum class Outcome {
        Shown,     // shown, or a viewer is still busy with it
        NoProgram, // the desktop names no program for the target
        Failed,    // a program was there but did not show it
    };
    Outcome outcome = Outcome::Shown;
    // Failed: what went wrong, in the opener's own last words where it said
    // any, and its exit status.
    QString failure;

    bool shown() const { return outcome == Outcome::Shown; }
};

// Opens the target (a host path or an http(s) address). Without xdg-open
// the desktop service decides, which tells only shown or no program.
DesktopOpenAnswer openWithDesktop(const QString &target, int waitMs = DesktopOpenWaitMs);

} // namespace vantor
