#pragma once
// A file a test makes for the code under test to read, and one it wrote.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace vantor::testing {

// Writes bytes to path, failing the test where the file cannot be made.
inline void writeTestFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

// A script a test puts in place of a program (an opener, a player): written,
// then made for its owner to run.
inline void writeTestProgram(const QString &path, const QByteArray &script)
{
    writeTestFile(path, script);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner)) << path.toStdString();
}

// The bytes of a file the code under test wrote, or missing where there is none.
inline QByteArray readTestFile(const QString &path, const QByteArray &missing = QByteArray())
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : missing;
}

} // namespace vantor::testing
