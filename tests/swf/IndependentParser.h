#pragma once
// Runs the independent SWF parser (yaswfp's swfparser) on a movie file and
// checks that it read every tag it knows as long as the tag's header says.
#include "foundation/AppFolder.h"
#include "swf/clsSWFAdmin.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantor::swftest {

inline QString swfparserPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("swfparser"));
}

// The parser's dump of the movie; failures are reported to the test.
inline QString parseIndependently(const QString &path)
{
    QProcess p;
    p.start(swfparserPath(), {QStringLiteral("-e"), path});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("FailingObject"))) << out.toStdString();
    return out;
}

// The movie saved as a file and dumped by the parser; a null text when the
// parser is not installed.
inline QString dumpIndependently(clsSWFAdmin &movie, const QString &name)
{
    if (swfparserPath().isEmpty())
        return QString();
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    movie.Save(toStoredPath(path));
    return parseIndependently(path);
}

} // namespace vantor::swftest
