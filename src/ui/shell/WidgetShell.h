#pragma once
// The shell interface over Qt's file dialogs, the desktop services and
// directly started programs. The dialogs are Qt's own widget dialogs; they
// tell file types by name only (FileDialogIconProvider), and a save dialog
// adds the chosen filter's extension to a name typed without one.
#include "platform/Shell.h"

namespace vantor {

class WidgetShell : public Shell {
public:
    QStringList openFiles(QObject *owner, const FileDialogOptions &options) override;
    QString saveFile(QObject *owner, const FileDialogOptions &options) override;
    QString browseFolder(QObject *owner, const QString &title, const QString &initialFolder) override;
    bool openUrl(const QUrl &url) override;
    QString openFailure() const override { return m_openFailure; }
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder) override;

    // The extension a save adds for the filter "description (patterns)":
    // its first pattern's ("*.vpj" gives "vpj"); none for "*" or a pattern
    // that is not "*." and a plain extension.
    static QString defaultSuffix(const QString &filter);

private:
    QString m_openFailure;
};

} // namespace vantor
