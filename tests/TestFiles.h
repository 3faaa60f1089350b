#pragma once
// A file a test makes for the code under test to read.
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

} // namespace vantor::testing
