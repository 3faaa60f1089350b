#pragma once
// Runs one of the built command-line tools as a user would and keeps what a
// test looks at: the exit code and what the tool wrote to its error stream.
#include <QFile>
#include "TestFiles.h"
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vantor::testing {

struct ToolRun {
    int code = -1; // -1: did not finish in time, -2: crashed
    QString errors;
};

inline ToolRun runTool(const char *tool, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VANTOR_PROGRAM_DIR "/") + QLatin1String(tool), args);
    ToolRun run;
    if (!p.waitForFinished(60000))
        return run;
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    run.errors = QString::fromUtf8(p.readAllStandardError());
    return run;
}

inline QByteArray fileContents(const QString &path)
{
    return vantor::testing::readTestFile(path);
}

} // namespace vantor::testing
