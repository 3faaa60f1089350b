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

QString writablePath(const QString &relative)
{
    const QString rel = toHostPath(relative);
    const QString prog = programFolder();
    const QFileInfo folder(prog);
    if (folder.isDir() && folder.isWritable()) {
        // A file that exists read-only in the program folder still sends
        // the write to the user folder.
        const QFileInfo target(prog + QLatin1Char('/') + rel);
        if (!target.exists() || target.isWritable())
            return target.filePath();
    }
    return userFolder() + QLatin1Char('/') + rel;
}

QString toHostPath(const QString &stored)
{
    if (isForeignPath(stored))
        return stored;
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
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
