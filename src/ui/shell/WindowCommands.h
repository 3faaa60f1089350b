#pragma once
// The windows that the main window and the library window open are built
// apart from them. Each window registers the command that opens it, under
// the name of the menu item that runs it ("mnuOption", "mnuPreView" ...);
// a menu item whose command is not registered stays disabled.
#include <QString>
#include <functional>

namespace vantor {

using WindowCommand = std::function<void()>;

void registerWindowCommand(const QString &name, WindowCommand command);
// The registered command, or an empty function.
WindowCommand windowCommand(const QString &name);
bool hasWindowCommand(const QString &name);
// Runs the command when it is registered; false otherwise.
bool runWindowCommand(const QString &name);
// Drops every registration (tests).
void clearWindowCommands();

} // namespace vantor
