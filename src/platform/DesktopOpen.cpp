#include "platform/DesktopOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

namespace vantor {

namespace {
constexpr int StartWaitMs = 3000;
// xdg-open's exit status when it found no program for the target.
constexpr int NoProgramStatus = 3;
// Only the end of what the opener wrote is read: its last line says why.
constexpr qint64 ErrorTailBytes = 4096;

QUrl urlOf(const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

// The last line the opener (or the program it started) wrote to its error
// output; empty when it wrote none.
QString lastErrorLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    if (f.size() > ErrorTailBytes)
        f.seek(f.size() - ErrorTailBytes);
    const QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (const QString line = it->trimmed(); !line.isEmpty())
            return line;
    return QString();
}

DesktopOpenAnswer failed(const QString &failure)
{
    return {DesktopOpenAnswer::Outcome::Failed, failure};
}
} // namespace

DesktopOpenAnswer openWithDesktop(const QString &target, int waitMs)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (QDesktopServices::openUrl(urlOf(target)))
            return {};
        return {DesktopOpenAnswer::Outcome::NoProgram, QString()};
    }
    // The opener's error output goes to a file rather than a pipe: the
    // program it starts inherits it and may write to it long after this
    // call, which a pipe closed by then would end with SIGPIPE.
    QTemporaryFile errors(QDir::tempPath() + QStringLiteral("/vantor-open-XXXXXX.txt"));
    errors.setAutoRemove(true);
    const bool keepsErrors = errors.open();
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({target});
    // Nothing of the opener's talk reaches the program's terminal or waits
    // on a full pipe.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(keepsErrors ? errors.fileName() : QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(StartWaitMs)) {
        delete process;
        return failed(QStringLiteral("%1 を起動できませんでした。").arg(QFileInfo(opener).fileName()));
    }
    if (process->waitForFinished(waitMs)) {
        const bool crashed = process->exitStatus() != QProcess::NormalExit;
        const int status = process->exitCode();
        delete process;
        if (!crashed && status == 0)
            return {};
        if (!crashed && status == NoProgramStatus)
            return {DesktopOpenAnswer::Outcome::NoProgram, QString()};
        const QString said = keepsErrors ? lastErrorLine(errors.fileName()) : QString();
        const QString how = crashed ? QStringLiteral("%1 が異常終了しました。").arg(QFileInfo(opener).fileName())
                                    : QStringLiteral("終了コード：%1").arg(status);
        return failed(said.isEmpty() ? how : said + QStringLiteral("\r\n") + how);
    }
    // The viewer runs under the opener: it goes on after this call and the
    // process object goes when it ends. Its error file is unlinked here; what
    // it writes there goes nowhere.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return {};
}

} // namespace vantor
