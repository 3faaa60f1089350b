#pragma once
// A fresh program folder for each test, holding the test's "app.ini".
#include "TestFiles.h"
#include "foundation/AppFolder.h"
#include "foundation/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantor::testing {

class AppIniTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
    }
    void TearDown() override { setProgramFolder(QString()); }

    void put(const QByteArray &bytes) const { writeTestFile(AppIniPath(), bytes); }
    QByteArray bytes() const { return readTestFile(AppIniPath()); }

    QTemporaryDir dir;
};

} // namespace vantor::testing
