#pragma once
// An exception that reached Qt's event loop would end the program. Every
// window handler that catches its errors runs its body through guarded():
// an error is shown as the program's error box, the heading ("Sub
// cmdOK_Click()"), "Err Number：" with the number, and the description.
#include <QString>
#include <functional>

namespace vantor {

// Shows the error box through the message sink in force.
void ShowHandlerError(const QString &heading, int number, const QString &description);

// Runs body; returns false when it raised (after showing the box).
bool guarded(const QString &heading, const std::function<void()> &body);

} // namespace vantor
