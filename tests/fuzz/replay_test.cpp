// Every fuzz target over its committed inputs: the seeds, the regression
// corpus (inputs that once crashed, hung or ran out of memory) and the
// files its "seed-folders" list names. Each input must return; the
// sanitizers are the fuzz build's business, here a crash or a hang fails.
#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

const QString kSourceFolder = QStringLiteral(VANTOR_TEST_DATA "/../..");

// The inputs of a target: its seeds and regressions, then the files of each
// "folder pattern" line of its seed-folders list (folders relative to the
// source tree, searched with their subfolders).
QStringList inputsOf(const QString &name)
{
    QStringList files;
    const QString dir = kSourceFolder + QStringLiteral("/fuzz/") + name;
    for (const char *sub : {"seeds", "regressions"}) {
        QDirIterator it(dir + QLatin1Char('/') + QLatin1String(sub), QDir::Files);
        while (it.hasNext())
            files << it.next();
    }
    QFile list(dir + QStringLiteral("/seed-folders"));
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!list.atEnd()) {
            const QStringList parts = QString::fromUtf8(list.readLine()).simplified().split(QLatin1Char(' '));
            if (parts.size() != 2)
                continue;
            QDirIterator it(kSourceFolder + QLatin1Char('/') + parts[0], {parts[1]}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        }
    }
    files.sort();
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {
protected:
    void TearDown() override { QDir(fuzz::scratchFolder()).removeRecursively(); }
};

TEST_P(FuzzReplay, EveryCommittedInputReturns)
{
    const fuzz::Target target = GetParam();
    const QStringList files = inputsOf(QLatin1String(target.name));
    EXPECT_FALSE(files.isEmpty()) << "no seeds for " << target.name;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())), 0);
    }
    // The empty input and a lone byte reach every target's shortest road.
    const std::uint8_t one = 0;
    EXPECT_EQ(target.run(&one, 0), 0);
    EXPECT_EQ(target.run(&one, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::targets()),
                         [](const ::testing::TestParamInfo<fuzz::Target> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
