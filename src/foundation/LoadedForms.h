#pragma once
// Which windows are loaded, by form name ("frmTrace"), so that code below
// the windows can ask without loading one. Each window registers itself when
// it loads and unregisters when it unloads; names compare without case.
#include <QString>

namespace vantor {

void RegisterLoadedForm(const QString &name);
void UnregisterLoadedForm(const QString &name);
// True while at least one loaded window of that name has not unloaded.
bool IsFormLoaded(const QString &name);

} // namespace vantor
