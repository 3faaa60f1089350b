#pragma once
// Qt draws some windows of its own: the file dialogs, the message boxes'
// buttons, the input boxes and the edit boxes' menus. The program speaks
// Japanese whatever the locale, so these speak it too: Qt's Japanese
// catalogue, with the few texts it lacks given by the program.

class QCoreApplication;

namespace vantor {

// Loads Qt's Japanese catalogue from Qt's translations folder and the
// program's own supplement, once per application; later calls do nothing.
// False when Qt's catalogue is not there (the supplement is still loaded,
// and Qt's own texts stay English where it does not cover them).
bool InstallQtTranslations(QCoreApplication &app);

} // namespace vantor
