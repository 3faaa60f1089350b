#include "ui/shell/WidgetShell.h"

#include "platform/DesktopOpen.h"
#include "ui/shell/FileDialogIconProvider.h"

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

// Qt's own dialog everywhere, so that every desktop gets the same dialog
// and the icon provider below. Each filter is "description (patterns)"
// with the patterns once: the dialog shows it whole, so the user sees
// which files are listed.
constexpr QFileDialog::Options kDialogOptions = QFileDialog::DontUseNativeDialog;

// Starts the dialog in the folder of the start path, the file (when the
// path names one) typed in, the chosen filter selected. The modes come
// first: the selection is read in the dialog's mode.
void prepare(QFileDialog &dialog, FileDialogIconProvider &icons, const FileDialogOptions &o)
{
    dialog.setIconProvider(&icons);
    if (!o.filters.isEmpty()) {
        dialog.setNameFilters(o.filters);
        if (const QString filter = selectedFilter(o); !filter.isEmpty())
            dialog.selectNameFilter(filter);
    }
    const QString start = startPath(o);
    if (start.isEmpty())
        return;
    const QFileInfo info(start);
    if (info.isDir()) {
        dialog.setDirectory(info.absoluteFilePath());
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
}

QStringList run(QFileDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}
} // namespace

QString WidgetShell::defaultSuffix(const QString &filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return QString();
    const QStringList patterns = filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (patterns.isEmpty() || !patterns.first().startsWith(QLatin1String("*.")))
        return QString();
    const QString suffix = patterns.first().mid(2);
    for (const QChar c : {QLatin1Char('*'), QLatin1Char('?'), QLatin1Char('['), QLatin1Char('/')})
        if (suffix.contains(c))
            return QString();
    return suffix;
}

QStringList WidgetShell::openFiles(QObject *owner, const FileDialogOptions &o)
{
    FileDialogIconProvider icons;
    QFileDialog dialog(qobject_cast<QWidget *>(owner), o.title);
    dialog.setOptions(kDialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(o.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    prepare(dialog, icons, o);
    const QStringList files = run(dialog);
    return o.multiSelect || files.isEmpty() ? files : QStringList{files.first()};
}

QString WidgetShell::saveFile(QObject *owner, const FileDialogOptions &o)
{
    FileDialogIconProvider icons;
    QFileDialog dialog(qobject_cast<QWidget *>(owner), o.title);
    dialog.setOptions(kDialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    prepare(dialog, icons, o);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !o.confirmOverwrite);
    // A name typed without an extension gets the chosen filter's, also after
    // another filter is chosen.
    dialog.setDefaultSuffix(defaultSuffix(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) { dialog.setDefaultSuffix(defaultSuffix(filter)); });
    const QStringList files = run(dialog);
    return files.isEmpty() ? QString() : files.first();
}

QString WidgetShell::browseFolder(QObject *owner, const QString &title, const QString &initialFolder)
{
    FileDialogIconProvider icons;
    QFileDialog dialog(qobject_cast<QWidget *>(owner), title);
    dialog.setOptions(kDialogOptions);
    FileDialogOptions o;
    o.folder = initialFolder;
    dialog.setFileMode(QFileDialog::Directory);
    prepare(dialog, icons, o);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QStringList folders = run(dialog);
    return folders.isEmpty() ? QString() : folders.first();
}

bool WidgetShell::openUrl(const QUrl &url)
{
    m_openFailure.clear();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("file") && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // The opener's own answer: the desktop service counts a started opener
    // that then found no program as done.
    const DesktopOpenAnswer answer = openWithDesktop(url.isLocalFile() ? url.toLocalFile() : url.toString());
    m_openFailure = answer.failure;
    return answer.shown();
}

bool WidgetShell::startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

} // namespace vantor
