#pragma once
// Modal dialogs shown through the program's one modal runner, answered by
// the test instead of a person.
#include "ui/shell/ModalDialog.h"

#include <QDialog>

#include <functional>

namespace vantor::testing {

// Every modal show runs action on the shown dialog and counts itself in
// shows (which must outlive the hook); a dialog left open is closed
// (Cancel), and the show returns the dialog's result.
inline void answerEveryModal(int &shows, std::function<void(QDialog &)> action)
{
    setRunModalHook([&shows, action](QDialog &dialog) {
        dialog.show();
        ++shows;
        action(dialog);
        if (dialog.isVisible())
            dialog.close();
        return dialog.result();
    });
}

} // namespace vantor::testing
