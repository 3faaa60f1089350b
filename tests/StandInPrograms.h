#pragma once
// A folder put first on PATH for as long as a test needs it, holding the
// programs the test stands in for the desktop's own (its opener, a movie
// player): each one writes every argument it is handed as a line of its
// record, then answers by the script the test gives it.
#include "ScopedEnvironment.h"
#include "TestFiles.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vantor::testing {

class StandInPrograms {
public:
    StandInPrograms() : m_searchPath("PATH", m_folder.path().toUtf8() + ':' + qgetenv("PATH")) {}

    bool isValid() const { return m_folder.isValid(); }

    // The program called name, with a fresh record: it records its argument,
    // then runs body.
    void write(const QString &name, const QByteArray &body = QByteArray())
    {
        QFile::remove(recordPath(name));
        writeTestProgram(path(name),
                         "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + recordPath(name).toUtf8() + "'\n" + body + "\n");
    }

    // Where the program called name stands (a test may link another there).
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // What the program was handed, a line a call, as it wrote it.
    QByteArray record(const QString &name) const { return readTestFile(recordPath(name)); }

    // The arguments the program was handed, in order.
    QStringList asked(const QString &name) const
    {
        QStringList lines = QString::fromUtf8(record(name)).split(QLatin1Char('\n'));
        lines.removeLast(); // the end of the last line
        return lines;
    }

private:
    QString recordPath(const QString &name) const { return path(name) + QStringLiteral(".asked"); }

    QTemporaryDir m_folder;
    ScopedEnvironment m_searchPath;
};

} // namespace vantor::testing
