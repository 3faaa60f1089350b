#pragma once
// A file a test makes for the code under test to read, and one it wrote.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <initializer_list>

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

// Fixture files of tests/data (paths below it) copied into folder; the path
// of the first. A project is opened from such a copy, never from the source
// tree: the window writes its canvas movie beside the project, which would
// write into the sources (read-only for another user) and race with other
// tests opening the same fixture.
inline QString copiedFixture(const QString &folder, std::initializer_list<const char *> names)
{
    QString first;
    for (const char *name : names) {
        const QString from = QStringLiteral(VANTOR_TEST_DATA "/") + QString::fromUtf8(name);
        const QString to = folder + QLatin1Char('/') + QString::fromUtf8(name).section(QLatin1Char('/'), -1);
        EXPECT_TRUE(QFile::copy(from, to)) << from.toStdString() << " -> " << to.toStdString();
        if (first.isEmpty())
            first = to;
    }
    return first;
}

} // namespace vantor::testing
