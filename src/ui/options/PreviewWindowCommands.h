#pragma once
// The Window menu's preview and trace commands ("mnuPreView",
// "mnuTraceShow"), registered so that the main window's menu items run them.
namespace vantor {

void RegisterPreviewWindowCommands();

} // namespace vantor
