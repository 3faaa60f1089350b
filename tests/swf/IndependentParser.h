#pragma once
// Runs the independent SWF parser (yaswfp's swfparser) on a movie file and
// checks that it read every tag it knows as long as the tag's header says.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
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

} // namespace vantor::swftest
