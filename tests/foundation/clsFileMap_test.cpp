/*
 * Maps real files from a temporary directory and checks the caller's span together with the map's
 * own state. One test follows a ten-byte file through open, read, flush, close and reopen. The
 * other passes in paths that must be refused and expects an empty span and a closed map each time.
 */
#include "foundation/AppFolder.h"
#include "foundation/clsFileMap.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

TEST(clsFileMap, MapsAnExistingFileInPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray content("0123456789");
    QFile f(dir.filePath("ten.flv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    // QFile buffers writes, so the file is closed before mapping to get all ten bytes out.
    f.close();
    // read-only media still opens
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::ReadUser));

    clsFileMap map;
    std::span<const std::uint8_t> data;
    ASSERT_TRUE(map.FileMapOpen(data, toStoredPath(f.fileName())));
    ASSERT_EQ(data.size(), 10u);
    EXPECT_EQ(map.size(), 10u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(data.data()), 10), content);
    EXPECT_EQ(map.bytes(), content);
    EXPECT_EQ(data[0], '0');
    EXPECT_EQ(data[9], '9');
    map.Flush();

    map.FileMapClose(data);
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(map.isOpen());
    map.FileMapClose(data); // twice is harmless
    EXPECT_TRUE(data.empty());

    // opens again after a close; a second open releases the first mapping
    ASSERT_TRUE(map.FileMapOpen(data, toStoredPath(f.fileName())));
    ASSERT_TRUE(map.FileMapOpen(data, toStoredPath(f.fileName())));
    EXPECT_EQ(data.size(), 10u);
}

TEST(clsFileMap, RefusesWhatCannotBeMapped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile empty(dir.filePath("empty.bin"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The drive-letter path goes in without toStoredPath, and the last entry is a null string.
    const QString cases[] = {
        toStoredPath(empty.fileName()),
        toStoredPath(dir.filePath("missing.bin")),
        toStoredPath(dir.path()),
        QStringLiteral("C:\\media\\a.flv"),
        QString(),
    };
    for (const QString &path : cases) {
        clsFileMap map;
        // The span starts with two elements, so finding it empty shows that a failed open clears
        // what the caller passed in.
        static const std::uint8_t stale[2] = {1, 2};
        std::span<const std::uint8_t> data(stale);
        EXPECT_FALSE(map.FileMapOpen(data, path)) << qPrintable(path);
        EXPECT_TRUE(data.empty()) << qPrintable(path);
        EXPECT_FALSE(map.isOpen());
    }
}
