#include "model/library/SymbolPreviewFile.h"

#include "foundation/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <limits>
#include <signal.h>
#include <sys/types.h>

namespace vantor {

namespace {

// The process a preview name ("SyblPrev-" pid ".swf") belongs to; 0 for
// another name.
qint64 ownerOf(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^SyblPrev-(\\d+)\\.swf$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

bool isRunning(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString SymbolPreviewPath()
{
    return writablePath(QStringLiteral("SyblPrev-%1.swf").arg(QCoreApplication::applicationPid()));
}

void RemoveSymbolPreviewFiles()
{
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &folder : {programFolder(), userFolder()}) {
        QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("SyblPrev-*.swf")}, QDir::Files)) {
            const qint64 owner = ownerOf(name);
            if (owner != 0 && (owner == self || !isRunning(owner)))
                dir.remove(name);
        }
    }
}

} // namespace vantor
