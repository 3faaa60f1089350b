// The whole-file readers of the foundation: pipes and devices are refused
// without waiting, every read stays within its limit, and a refusal says
// why in the system's words (a read failure never claims it cannot write).
#include "RaisedError.h"
#include "SpecialFiles.h"
#include "TestFiles.h"

#include "foundation/AppFolder.h"
#include "foundation/Compression.h"
#include "foundation/Files.h"
#include "foundation/TextEncoding.h"
#include "foundation/VantorError.h"
#include "foundation/clsCSV.h"
#include "foundation/clsFileMap.h"
#include "platform/MessageSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vantor;
using vantor::test::errorOf;

namespace {

// The text counterpart of errorOf: gives the description of the VantorError the call raises, or an
// empty string when it returns. Other exception types are not caught here and reach the test.
QString descriptionOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const VantorError &e) {
        return e.description();
    }
    return QString();
}

} // namespace

TEST(OutsideReads, EveryWholeFileReaderRefusesPipesAndDevices)
{
    test::SpecialFiles special;
    ASSERT_TRUE(special.ready());
    // Each entry turns its reader's own way of reporting failure into one bool, true for a
    // refusal. The conventions differ: InflateFileToBytes fails with a nonzero result, while
    // GunzipFileToBytes and ReadFileHead fail with 0. Where the output is checked too, a refusal
    // that leaves partial data behind does not count.
    const struct {
        const char *name;
        std::function<bool(const QString &)> refuses;
    } readers[] = {
        {"ReadFileBytes",
         [](const QString &p) {
             QByteArray b;
             return !ReadFileBytes(b, p) && b.isEmpty();
         }},
        {"ReadFileBytes sized",
         [](const QString &p) {
             // An array that already has a size must come back with the same 16 bytes, not emptied
             // or partly overwritten.
             QByteArray b(16, 'k');
             return !ReadFileBytes(b, p) && b == QByteArray(16, 'k');
         }},
        {"ReadFileBytesUpTo",
         [](const QString &p) {
             QByteArray b;
             return !ReadFileBytesUpTo(b, p, 1 << 20);
         }},
        {"ReadFileHead",
         [](const QString &p) {
             QByteArray b(16, '\0');
             return ReadFileHead(b, p) == 0;
         }},
        {"InflateFileToBytes",
         [](const QString &p) {
             QByteArray b;
             return InflateFileToBytes(b, p, 1 << 20) != 0 && b.isEmpty();
         }},
        {"GunzipFileToBytes",
         [](const QString &p) {
             QByteArray b;
             return GunzipFileToBytes(b, p, 1 << 20) == 0 && b.isEmpty();
         }},
        {"clsCSV", [](const QString &p) { return !clsCSV().LoadFromFile(p); }},
        {"clsFileMap",
         [](const QString &p) {
             clsFileMap map;
             std::span<const std::uint8_t> data;
             return !map.FileMapOpen(data, p) && data.empty();
         }},
        {"ReadTextFile",
         [](const QString &p) {
             QString text;
             return !ReadTextFile(p, text, TextEncodingCode::Detect) && text.isEmpty();
         }},
    };
    int n = 0;
    for (const auto &r : readers) {
        // The counter goes up here and is used again for the link below, so the first reader gets
        // p1.vpj and z1.vpj, the second p2.vpj and z2.vpj, and no reader meets a pipe another one
        // has touched.
        const QString pipe = special.pipe(QStringLiteral("p%1.vpj").arg(++n));
        const QString zero = special.zeroLink(QStringLiteral("z%1.vpj").arg(n));
        for (const QString &path : {pipe, zero}) {
            SCOPED_TRACE(std::string(r.name) + " " + path.toStdString());
            // Starts false, so that a call which never sets it fails the second check as well as
            // the first.
            bool refused = false;
            // Coming back at all and refusing are checked apart, so the output tells a reader that
            // hangs from one that accepts the path.
            EXPECT_TRUE(special.finishes([&] { refused = r.refuses(toStoredPath(path)); })) << "waited in the open";
            EXPECT_TRUE(refused);
        }
    }
}

TEST(OutsideReads, AWholeFileReadStaysWithinItsLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    ASSERT_NO_FATAL_FAILURE(vantor::testing::writeTestFile(path, QByteArray(100, 'a')));
    // The file holds 100 bytes and the limit is inclusive: 99 refuses, 100 reads. A limit of 0
    // refuses too; it does not mean unlimited.
    const struct {
        qint64 limit;
        bool read;
    } cases[] = {{99, false}, {100, true}, {101, true}, {0, false}};
    for (const auto &c : cases) {
        // A refused read must leave the caller's bytes alone, so those cases keep this marker,
        // while the cases that read start empty.
        QByteArray bytes("untouched");
        if (c.read)
            bytes.clear();
        EXPECT_EQ(ReadFileBytesUpTo(bytes, toStoredPath(path), c.limit), c.read) << c.limit;
        EXPECT_EQ(bytes, c.read ? QByteArray(100, 'a') : QByteArray("untouched")) << c.limit;
    }
    // A text file past the reader's limit is not read either.
    QString text = QStringLiteral("old");
    // The limit of 50 is below the 100 bytes in the file. Unlike ReadFileBytesUpTo, this reader
    // empties its output on refusal, so "old" must be gone.
    EXPECT_FALSE(ReadTextFile(toStoredPath(path), text, TextEncodingCode::ShiftJIS, 50));
    EXPECT_TRUE(text.isEmpty());
}

TEST(OutsideReads, AReadFailureSaysItCannotReadAndWhy)
{
    // A regular file whose reads fail: this process's memory at address 0.
    const QString failing = QStringLiteral("/proc/self/mem");
    clsCSV csv;
    // Text set beforehand shows whether a failed load disturbs the table; it is compared again
    // after both loads below.
    csv.setText(QStringLiteral("keep\r\n"));
    EXPECT_EQ(errorOf([&] { csv.LoadFromFile(failing); }), ErrNo::FileIO);
    // The load runs a second time because each helper returns only one part of the error, the
    // number or the description.
    const QString why = descriptionOf([&] { csv.LoadFromFile(failing); });
    EXPECT_TRUE(why.startsWith(QStringLiteral("ファイルを読み込めませんでした。デバイス I/O エラーです。"))) << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("書き込"))) << why.toStdString();
    EXPECT_EQ(csv.Text(), QStringLiteral("keep\r\n"));
}

TEST(OutsideReads, ARefusedTableSaveGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("locked.vpj"));
    ASSERT_NO_FATAL_FAILURE(vantor::testing::writeTestFile(target, "old"));
    // With no write permission left on the file, the save has to be refused while reading stays
    // possible for the check at the end.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    clsCSV csv;
    csv.setText(QStringLiteral("VPJ\r\n"));
    EXPECT_EQ(errorOf([&] { csv.SaveToFile(target); }), ErrNo::PermissionDenied);
    EXPECT_EQ(descriptionOf([&] { csv.SaveToFile(target); }),
              QStringLiteral("書き込む権限がありません。 (%1)").arg(target));
    // A folder of the name gives its own reason.
    EXPECT_EQ(descriptionOf([&] { csv.SaveToFile(dir.path()); }),
              QStringLiteral("同じ名前のフォルダがあります。 (%1)").arg(dir.path()));
    // Neither refused save may have truncated or replaced the file, so its old bytes are read
    // back.
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}
