#include "foundation/AppFolder.h"

#include "foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

// The deepest folder of the path that exists, up to the root folder.
QString deepestExisting(const QString &hostFolder, const QString &root)
{
    QString folder = QDir::cleanPath(hostFolder);
    const QString top = QDir::cleanPath(root);
    while (!QFileInfo(folder).isDir() && folder.size() > top.size() && folder.startsWith(top))
        folder = QFileInfo(folder).path();
    return folder;
}
} // namespace

bool folderTakesFiles(const QString &hostFolder)
{
    if (writableCheck())
        return writableCheck()(QDir::cleanPath(hostFolder));
    const QFileInfo folder(hostFolder);
    return folder.isDir() && folder.isWritable();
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
    if (QFileInfo(prog).isDir() && folderTakesFiles(deepestExisting(target.path(), prog))) {
        // A file that exists read-only in the program folder still sends
        // the write to the user folder.
        if (!target.exists() || target.isWritable())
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
