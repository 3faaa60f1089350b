#include "ui/shell/WidgetShell.h"

#include "platform/DesktopOpen.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace vantor {

namespace {
QString startPath(const FileDialogOptions &o)
{
    if (o.file.isEmpty())
        return o.folder;
    if (QFileInfo(o.file).isAbsolute() || o.folder.isEmpty())
        return o.file;
    return QDir(o.folder).filePath(o.file);
}

QString selectedFilter(const FileDialogOptions &o)
{
    return o.filterIndex >= 0 && o.filterIndex < o.filters.size() ? o.filters[o.filterIndex] : QString();
}

// Each filter is "description (patterns)" with the patterns once: the
// dialog shows it whole, so the user sees which files are listed.
constexpr QFileDialog::Options kDialogOptions = {};
} // namespace

QStringList WidgetShell::openFiles(QObject *owner, const FileDialogOptions &o)
{
    QWidget *parent = qobject_cast<QWidget *>(owner);
    QString filter = selectedFilter(o);
    const QString filters = o.filters.join(QStringLiteral(";;"));
    if (o.multiSelect)
        return QFileDialog::getOpenFileNames(parent, o.title, startPath(o), filters, &filter, kDialogOptions);
    const QString file = QFileDialog::getOpenFileName(parent, o.title, startPath(o), filters, &filter, kDialogOptions);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString WidgetShell::saveFile(QObject *owner, const FileDialogOptions &o)
{
    QString filter = selectedFilter(o);
    QFileDialog::Options options = kDialogOptions;
    if (!o.confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(qobject_cast<QWidget *>(owner), o.title, startPath(o),
                                        o.filters.join(QStringLiteral(";;")), &filter, options);
}

QString WidgetShell::browseFolder(QObject *owner, const QString &title, const QString &initialFolder)
{
    return QFileDialog::getExistingDirectory(qobject_cast<QWidget *>(owner), title, initialFolder,
                                             QFileDialog::ShowDirsOnly);
}

bool WidgetShell::openUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("file") && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // The opener's own answer: the desktop service counts a started opener
    // that then found no program as done.
    return openWithDesktop(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

bool WidgetShell::startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

} // namespace vantor
