/*
 * Holds the one shell in force and supplies two implementations of it: a base that declines
 * requests and a recorder that answers from queues. Callers reach the installed object through
 * shell(), and setShell swaps it. The recorder notes a request before it looks for an answer, so
 * refused and cancelled requests are in the list too.
 */
#include "platform/Shell.h"

namespace vantor {

QStringList Shell::openFiles(QObject *, const FileDialogOptions &) { return {}; }
QString Shell::saveFile(QObject *, const FileDialogOptions &) { return {}; }
QString Shell::browseFolder(QObject *, const QString &, const QString &) { return {}; }
bool Shell::openUrl(const QUrl &) { return false; }
QString Shell::openFailure() const { return QString(); }
bool Shell::editFile(const QUrl &) { return false; }
bool Shell::startProgram(const QString &, const QStringList &, const QString &) { return false; }

namespace {
std::shared_ptr<Shell> &current()
{
    // Made on first use, so shell() has an object to return even before setShell was called.
    static std::shared_ptr<Shell> s = std::make_shared<Shell>();
    return s;
}
} // namespace

Shell &shell() { return *current(); }

std::shared_ptr<Shell> setShell(std::shared_ptr<Shell> s)
{
    auto old = current();
    // A null argument puts a plain Shell back, which keeps the dereference in shell() valid.
    current() = s ? std::move(s) : std::make_shared<Shell>();
    return old;
}

QStringList RecordingShell::nextFiles()
{
    // Open and save dialogs draw on this one queue, so answers must be queued in the order the
    // dialogs appear.
    if (fileAnswers.empty())
        return {};
    QStringList a = fileAnswers.front();
    fileAnswers.erase(fileAnswers.begin());
    return a;
}

QStringList RecordingShell::openFiles(QObject *, const FileDialogOptions &options)
{
    requests.push_back({QStringLiteral("open"), options, {}, {}, {}, {}, {}, {}});
    return nextFiles();
}

QString RecordingShell::saveFile(QObject *, const FileDialogOptions &options)
{
    requests.push_back({QStringLiteral("save"), options, {}, {}, {}, {}, {}, {}});
    const QStringList a = nextFiles();
    // One queue entry is used up per dialog: an entry of "a" and "b" answers "a", and "b" is
    // dropped.
    return a.isEmpty() ? QString() : a.first();
}

QString RecordingShell::browseFolder(QObject *, const QString &title, const QString &initialFolder)
{
    requests.push_back({QStringLiteral("folder"), {}, title, initialFolder, {}, {}, {}, {}});
    if (folderAnswers.empty())
        return {};
    QString a = folderAnswers.front();
    folderAnswers.erase(folderAnswers.begin());
    return a;
}

bool RecordingShell::openUrl(const QUrl &url)
{
    requests.push_back({QStringLiteral("url"), {}, {}, {}, url, {}, {}, {}});
    return accept;
}

bool RecordingShell::editFile(const QUrl &url)
{
    requests.push_back({QStringLiteral("edit"), {}, {}, {}, url, {}, {}, {}});
    return accept;
}

bool RecordingShell::startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    requests.push_back({QStringLiteral("program"), {}, {}, {}, {}, program, arguments, workingFolder});
    return accept;
}

} // namespace vantor
