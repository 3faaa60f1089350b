#pragma once
// The shell interface over Qt's file dialogs, the desktop services and
// directly started programs.
#include "platform/Shell.h"

namespace vantor {

class WidgetShell : public Shell {
public:
    QStringList openFiles(QObject *owner, const FileDialogOptions &options) override;
    QString saveFile(QObject *owner, const FileDialogOptions &options) override;
    QString browseFolder(QObject *owner, const QString &title, const QString &initialFolder) override;
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder) override;
};

} // namespace vantor
