#pragma once
// A file of the test's own bytes in its temporary folder, named as the
// project stores paths.
#include "TestFiles.h"
#include "foundation/AppFolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantor::swftest {

inline QString writeTemp(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    vantor::testing::writeTestFile(path, bytes);
    return toStoredPath(path);
}

} // namespace vantor::swftest
