#include "foundation/AppFolder.h"
#include "foundation/VantorError.h"
#include "swf/SWFWorkFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace vantor;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Movies of every length one after another, longer and shorter than the one
// before, and of the length of the one before that (which the spare holds
// then): each time the file holds exactly the new bytes, keeps its rights,
// and beside it lies at most the one spare, which goes with the writer.
TEST(SWFWorkFile, EachWriteLeavesExactlyItsBytesAndOneSpareThatGoesWithTheWriter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_edit.swf"));
    const QByteArray lengths[] = {QByteArray("first"), QByteArray(100000, 'x'), QByteArray(20, 'y'), QByteArray(),
                                  QByteArray(4096, 'z'), QByteArray(70001, 'w'), QByteArray(4096, 'u'),
                                  QByteArray(70001, 'v'), QByteArray("last")};
    auto file = std::make_unique<SWFWorkFile>();
    bool rightsSet = false;
    for (const QByteArray &bytes : lengths) {
        SCOPED_TRACE(bytes.size());
        file->Write(toStoredPath(path), bytes);
        EXPECT_EQ(contentOf(path), bytes);
        EXPECT_EQ(QFileInfo(path).size(), bytes.size());
        EXPECT_LE(filesIn(dir.path()).size(), 2);
        if (rightsSet)
            EXPECT_EQ(QFile::permissions(path) & QFileDevice::Permissions(0x7077),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        if (!rightsSet) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
            rightsSet = true;
        }
    }
    // From the second write on the bytes came by way of the spare.
    ASSERT_FALSE(file->SparePath().isEmpty());
    EXPECT_TRUE(QFileInfo(file->SparePath()).isFile());
    EXPECT_EQ(QFileInfo(file->SparePath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    file.reset();
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("_edit.swf")});
    EXPECT_EQ(contentOf(path), QByteArray("last"));
}

// A reader that opened the movie before a write reads the old movie whole;
// one opening it after reads the new one.
TEST(SWFWorkFile, AReaderHoldingTheOldMovieReadsItWholeAfterTheWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.swf"));
    SWFWorkFile file;
    file.Write(toStoredPath(path), QByteArray(5000, 'a'));
    file.Write(toStoredPath(path), QByteArray(6000, 'b'));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    file.Write(toStoredPath(path), QByteArray(3000, 'c'));
    EXPECT_EQ(before.readAll(), QByteArray(6000, 'b'));
    EXPECT_EQ(contentOf(path), QByteArray(3000, 'c'));
}

// What the writer cannot trade places with is written as a plain work file
// is, with its errors: no movie yet, a spare someone deleted or replaced,
// another path, a folder where the movie should be, a missing folder.
TEST(SWFWorkFile, WhereNoTradeCanBeMadeTheWriteGoesThePlainWayWithItsErrors)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.swf")), b = dir.filePath(QStringLiteral("b.swf"));
    SWFWorkFile file;
    file.Write(toStoredPath(a), "one");
    file.Write(toStoredPath(a), "two");
    ASSERT_FALSE(file.SparePath().isEmpty());
    // The spare deleted behind the writer's back.
    ASSERT_TRUE(QFile::remove(file.SparePath()));
    file.Write(toStoredPath(a), "three");
    EXPECT_EQ(contentOf(a), QByteArray("three"));
    // The spare replaced by a folder: left alone, a new spare made.
    const QString taken = file.SparePath();
    ASSERT_FALSE(taken.isEmpty());
    ASSERT_TRUE(QFile::remove(taken));
    ASSERT_TRUE(QDir().mkdir(taken));
    file.Write(toStoredPath(a), "four");
    EXPECT_EQ(contentOf(a), QByteArray("four"));
    EXPECT_TRUE(QFileInfo(taken).isDir());
    ASSERT_TRUE(QDir().rmdir(taken));
    // Another path: the first path's spare goes.
    const QString first = file.SparePath();
    file.Write(toStoredPath(b), "five");
    file.Write(toStoredPath(b), "six");
    EXPECT_EQ(contentOf(b), QByteArray("six"));
    EXPECT_EQ(contentOf(a), QByteArray("four"));
    if (!first.isEmpty())
        EXPECT_FALSE(QFileInfo::exists(first));
    file.RemoveSpare();
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("a.swf"), QStringLiteral("b.swf")}));

    // A folder of the movie's name stays, with nothing beside it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.swf")));
    EXPECT_THROW(file.Write(toStoredPath(dir.filePath(QStringLiteral("taken.swf"))), "x"), VantorError);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken.swf"))).isDir());
    EXPECT_THROW(file.Write(toStoredPath(dir.filePath(QStringLiteral("missing/w.swf"))), "x"), VantorError);
    EXPECT_EQ(filesIn(dir.path()),
              (QStringList{QStringLiteral("a.swf"), QStringLiteral("b.swf"), QStringLiteral("taken.swf")}));
}
