#include "foundation/AppFolder.h"

#include "foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

bool isForeignPath(const QString &p)
{
    const bool drive = p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter();
    return drive || p.startsWith(QLatin1String("\\\\"));
}

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

void setProgramFolder(const QString &hostPath)
{
    QString p = hostPath;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    overrideFolder() = p;
}

QString userFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/vantor");
}

namespace {
std::function<bool(const QString &)> &writableCheck()
{
    static std::function<bool(const QString &)> check;
    return check;
}

// The file system asked straight, as QFileInfo would answer (a link is
// followed, the user's right is access(2)'s): every settings read and every
// canvas step asks where "app.ini" is, and QFileInfo's paths and caches cost
// more than the calls themselves.
bool isFolder(const QString &hostPath)
{
    struct stat st {};
    return ::stat(QFile::encodeName(hostPath).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool takesFiles(const QString &hostFolder, bool knownFolder)
{
    if (writableCheck())
        return writableCheck()(QDir::cleanPath(hostFolder));
    const QByteArray name = QFile::encodeName(hostFolder);
    struct stat st {};
    if (!knownFolder && (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return false;
    return ::access(name.constData(), W_OK) == 0;
}

// A file that does not exist, or one that exists and may be written.
bool missingOrWritable(const QString &hostFile)
{
    const QByteArray name = QFile::encodeName(hostFile);
    struct stat st {};
    return ::stat(name.constData(), &st) != 0 || ::access(name.constData(), W_OK) == 0;
}

// The deepest folder of the path that exists, up to the root folder.
QString deepestExisting(const QString &hostFolder, const QString &root)
{
    QString folder = QDir::cleanPath(hostFolder);
    const QString top = QDir::cleanPath(root);
    while (!isFolder(folder) && folder.size() > top.size() && folder.startsWith(top))
        folder = QFileInfo(folder).path();
    return folder;
}
} // namespace

bool folderTakesFiles(const QString &hostFolder)
{
    return takesFiles(hostFolder, false);
}

void setFolderWritableCheck(std::function<bool(const QString &)> check)
{
    writableCheck() = std::move(check);
}

QString userCacheFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    const QString folder = base + QStringLiteral("/vantor");
    QDir().mkpath(folder);
    return folder;
}

QString writablePath(const QString &relative)
{
    const QString rel = toHostPath(relative);
    const QString prog = programFolder();
    const QFileInfo target(prog + QLatin1Char('/') + rel);
    if (isFolder(prog)) {
        // A file straight in the program folder (app.ini) is judged by that
        // folder, just found to be one.
        const QString folder = target.path();
        const bool inProgram = QDir::cleanPath(folder) == QDir::cleanPath(prog);
        const bool takes = inProgram ? takesFiles(folder, true)
                                     : folderTakesFiles(deepestExisting(folder, prog));
        // A file that exists read-only in the program folder still sends
        // the write to the user folder.
        if (takes && missingOrWritable(target.filePath()))
            return target.filePath();
    }
    const QString user = userFolder() + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(user).path());
    return user;
}

QString writableFolder()
{
    const QString prog = programFolder();
    if (QFileInfo(prog).isDir() && folderTakesFiles(prog))
        return prog;
    QDir().mkpath(userFolder());
    return userFolder();
}

QString toHostPath(const QString &stored)
{
    if (isForeignPath(stored))
        return stored;
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString toDisplayPath(const QString &stored)
{
    QString p = stored;
    p.replace(QStringLiteral("$(VANTORDIR)"), toStoredPath(programFolder()), Qt::CaseSensitive);
    return toHostPath(p);
}

QString toStoredPath(const QString &host)
{
    QString p = host;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p;
}

namespace {
const QString kAppDirMacro = QStringLiteral("$(VANTORDIR)");
}

QString ExpandAppDirMacro(const QString &path)
{
    QString p = path;
    p.replace(kAppDirMacro, toStoredPath(programFolder()), Qt::CaseSensitive);
    return AddBackslash(p);
}

QString CollapseAppDirMacro(const QString &path)
{
    QString p = path;
    const QString host = programFolder();
    const QString stored = toStoredPath(host);
    if (stored.isEmpty())
        return p;
    p.replace(stored, kAppDirMacro, Qt::CaseSensitive);
    if (host != stored)
        p.replace(host, kAppDirMacro, Qt::CaseSensitive);
    return p;
}

} // namespace vantor
