#pragma once
// The icons and type names of the file dialogs, told from a file's name
// and kind alone. Qt's own provider reads a file's first bytes to tell its
// type, which hangs the dialog on files whose reading blocks (/proc/kmsg)
// and slows it on slow file systems; a dialog must list any folder at once.
#include <QFileIconProvider>

namespace vantor {

class FileDialogIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

} // namespace vantor
