#pragma once
// Activating a window as a person does by clicking it. A program's own
// request may be refused by the window manager (openbox turns it into a
// demand for attention when another window of the program was given the
// focus just before), where the person would simply click again.
#include "WaitFor.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace vantor::test {

constexpr int ActivationRetryMs = 500;

// True once the window is the window system's focus window.
inline bool activateAsUser(QWidget *window, int boundMs = WaitBoundMs)
{
    const QDeadlineTimer deadline(boundMs);
    do {
        window->activateWindow();
        if (waitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, ActivationRetryMs))
            return true;
    } while (!deadline.hasExpired());
    return false;
}

} // namespace vantor::test
