// Saves go beside the target and are renamed over it: whatever fails, the
// file that was there stays, no temporary is left, and the reason is the
// system's, in words.
#include "TestFiles.h"
#include "ScratchMount.h"
#include "platform/SaveFile.h"
#include "platform/SaveFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <thread>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace vantor;
using vantor::test::ScratchMount;

namespace {

using vantor::testing::readTestFile;
using vantor::testing::writeTestFile;

mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Our temporary files beside a target, left over or not.
QStringList temporariesOf(const QString &folder, const QString &name)
{
    return QDir(folder).entryList({saveTemporaryPrefix(name) + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(SaveFile, WritesReplacesAndKeepsModeAndLinks)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("out.bin");
    ASSERT_EQ(saveFileBytes(target, "first"), 0);
    EXPECT_EQ(readTestFile(target), "first");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(target), 0666 & ~mask);

    ::chmod(QFile::encodeName(target).constData(), 0640);
    ASSERT_EQ(saveFileBytes(target, "second"), 0);
    EXPECT_EQ(readTestFile(target), "second");
    EXPECT_EQ(modeOf(target), mode_t(0640));

    // Through a link: the file it names changes, the link stays a link.
    const QString link = dir.filePath("link.bin");
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_EQ(saveFileBytes(link, "third"), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readTestFile(target), "third");
    EXPECT_TRUE(temporariesOf(dir.path(), "out.bin").isEmpty());
    EXPECT_TRUE(temporariesOf(dir.path(), "link.bin").isEmpty());

    ASSERT_EQ(saveFileBytes(target, QByteArray()), 0);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

TEST(SaveFile, RefusalsLeaveEverythingAsItWas)
{
    QTemporaryDir dir;
    const QString locked = dir.filePath("locked.bin");
    writeTestFile(locked, "kept");
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    QDir(dir.path()).mkdir("folder");
    struct Case {
        QString path;
        int err;
        const char *text;
    } cases[] = {
        {locked, EACCES, "書き込む権限がありません。"},
        {dir.filePath("folder"), EISDIR, "同じ名前のフォルダがあります。"},
        {dir.filePath("none/x.bin"), ENOENT, "保存先のフォルダがありません。"},
        {dir.filePath("locked.bin/x.bin"), ENOTDIR, "保存先のフォルダがありません。"},
        {QString(), ENOENT, "保存先のフォルダがありません。"},
        // A folder whose file system makes no files in it is there all the same.
        {QStringLiteral("/proc/vantor-save-test.bin"), EPERM, "書き込む権限がありません。"},
    };
    for (const Case &c : cases) {
        const int err = saveFileBytes(c.path, "new");
        EXPECT_EQ(err, c.err) << c.path.toStdString();
        EXPECT_EQ(systemErrorText(err), QString::fromUtf8(c.text)) << c.path.toStdString();
    }
    EXPECT_EQ(readTestFile(locked), "kept");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"folder", "locked.bin"}));
    // Other reasons in the system's words, never "Unknown error".
    EXPECT_FALSE(systemErrorText(EIO).isEmpty());
    EXPECT_FALSE(systemErrorText(EIO).contains("Unknown"));
}

// A save killed before its rename leaves its temporary file: the next save
// of the same file removes it, but never another writer's that is still at
// work, nor a file of the user's that only looks alike.
TEST(SaveFile, StrayTemporariesOfTheSameTargetAreRemoved)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("movie.swf");
    const QString stray = dir.filePath(saveTemporaryPrefix("movie.swf") + "a1B2c3");
    const QString busy = dir.filePath(saveTemporaryPrefix("movie.swf") + "zzzzzz");
    const QString otherTarget = dir.filePath(saveTemporaryPrefix("other.swf") + "a1B2c3");
    const QString users = dir.filePath("movie.swf.backup");
    for (const QString &p : {stray, busy, otherTarget, users})
        writeTestFile(p, "x");
    const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ASSERT_EQ(saveFileBytes(target, "movie"), 0);
    EXPECT_FALSE(QFileInfo::exists(stray));
    EXPECT_TRUE(QFileInfo::exists(busy));
    EXPECT_TRUE(QFileInfo::exists(otherTarget));
    EXPECT_TRUE(QFileInfo::exists(users));
    ::close(fd);
    ASSERT_EQ(saveFileBytes(target, "movie"), 0);
    EXPECT_FALSE(QFileInfo::exists(busy));
}

// A save clears the folder of the leftovers of other files' killed saves
// too, but only what is surely ours and surely left: named as our
// temporaries are, a regular file, unlocked and unchanged for a while.
TEST(SaveFile, StaleStraysOfOtherFilesInTheFolderAreRemovedToo)
{
    QTemporaryDir dir;
    const auto at = [&](const QString &name) { return dir.filePath(name); };
    const auto age = [](const QString &path, qint64 seconds) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - seconds;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
    };
    const struct {
        QString name;
        qint64 ageSeconds;
        bool goes;
    } files[] = {
        {saveTemporaryPrefix("other.vpj") + "Qw3rt9", 3600, true},
        {saveTemporaryPrefix("画像.png") + "000000", 120, true},
        {saveTemporaryPrefix("other.vpj") + "Fresh1", 0, false},   // a save of it may be under way
        {saveTemporaryPrefix("other.vpj") + "Lock3d", 3600, false}, // its writer holds it
        {saveTemporaryPrefix("other.vpj") + "abc12", 3600, false},  // five letters: not ours
        {saveTemporaryPrefix("other.vpj") + "ab-123", 3600, false},
        {QStringLiteral("other.vpj.vantor-Qw3rt9"), 3600, false},   // no leading dot
        {QStringLiteral("other.vpj"), 3600, false},
    };
    for (const auto &f : files) {
        writeTestFile(at(f.name), "x");
        ASSERT_TRUE(age(at(f.name), f.ageSeconds));
    }
    // A pipe and a folder named like ours are no leftovers of a save.
    const QString pipe = at(saveTemporaryPrefix("p.vpj") + "Pipe00");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = at(saveTemporaryPrefix("d.vpj") + "Fold3r");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(age(pipe, 3600) && age(folder, 3600));
    const int fd = ::open(QFile::encodeName(at(saveTemporaryPrefix("other.vpj") + "Lock3d")).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    ASSERT_EQ(saveFileBytes(at("movie.swf"), "movie"), 0);
    for (const auto &f : files)
        EXPECT_EQ(QFileInfo::exists(at(f.name)), !f.goes) << f.name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pipe));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(readTestFile(at("movie.swf")), QByteArray("movie"));
    ::close(fd);
}

// A save killed in an earlier run leaves its temporary: the next run takes
// it away when it opens the folder, however young, as long as it dates from
// before this run and its writer is gone. What this run may be writing, a
// held one and anything not ours stay.
TEST(SaveFile, TemporariesOfEarlierRunsGoWhenTheFolderIsOpened)
{
    QTemporaryDir dir;
    const auto at = [&](const QString &name) { return dir.filePath(name); };
    const auto setTime = [](const QString &path, time_t when) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = when;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
    };
    // This test program began before now: a file of a second before it
    // began is of an earlier run.
    const time_t earlier = ::time(nullptr) - 3600 * 24;
    const struct {
        QString name;
        bool ofEarlierRun;
        bool goes;
    } files[] = {
        {saveTemporaryPrefix("big.vpj") + "Qw3rt9", true, true},
        {saveTemporaryPrefix("画像.png") + "000000", true, true},
        {saveTemporaryPrefix("big.vpj") + "Fresh1", false, false}, // a save of this run may be under way
        {saveTemporaryPrefix("big.vpj") + "Lock3d", true, false},  // its writer holds it
        {saveTemporaryPrefix("big.vpj") + "abc12", true, false},   // not ours
        {QStringLiteral("big.vpj"), true, false},
    };
    for (const auto &f : files) {
        writeTestFile(at(f.name), QByteArray(1 << 20, 'x'));
        if (f.ofEarlierRun)
            ASSERT_TRUE(setTime(at(f.name), earlier));
    }
    const int fd = ::open(QFile::encodeName(at(saveTemporaryPrefix("big.vpj") + "Lock3d")).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    removeEarlierRunsTemporaries(dir.path());
    for (const auto &f : files)
        EXPECT_EQ(QFileInfo::exists(at(f.name)), !f.goes) << f.name.toStdString();
    ::close(fd);
}

TEST(SaveFile, ASaveWrittenInPiecesIsPutInPlaceOnlyByItsCommit)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("p.vpj");
    writeTestFile(target, "old");
    {
        SaveFileWriter file;
        ASSERT_EQ(file.open(target), 0);
        ASSERT_EQ(file.write("abc", 3), 0);
        ASSERT_EQ(file.write("defg", 4), 0);
        QByteArray back;
        ASSERT_TRUE(file.readBack(back));
        EXPECT_EQ(back, QByteArray("abcdefg"));
        // Another save of the target meanwhile leaves this one's file alone.
        ASSERT_EQ(saveFileBytes(target, "other"), 0);
        EXPECT_EQ(temporariesOf(dir.path(), "p.vpj").size(), 1);
        EXPECT_EQ(readTestFile(target), QByteArray("other"));
        // Gone without a commit: its file goes with it.
    }
    EXPECT_EQ(readTestFile(target), QByteArray("other"));
    EXPECT_TRUE(temporariesOf(dir.path(), "p.vpj").isEmpty());

    SaveFileWriter file;
    ASSERT_EQ(file.open(target), 0);
    ASSERT_EQ(file.write("new", 3), 0);
    EXPECT_EQ(readTestFile(target), QByteArray("other"));
    ASSERT_EQ(file.commit(), 0);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readTestFile(target), QByteArray("new"));
    EXPECT_TRUE(temporariesOf(dir.path(), "p.vpj").isEmpty());
}

TEST(SaveFile, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    ScratchMount disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small disk";
    const QString target = disk.filePath("p.vpj");
    ASSERT_EQ(saveFileBytes(target, "old"), 0);
    const int err = saveFileBytes(target, QByteArray(1024 * 1024, 'x'));
    EXPECT_EQ(err, ENOSPC);
    EXPECT_EQ(systemErrorText(err), QStringLiteral("ディスクの空き容量が足りません。"));
    EXPECT_EQ(readTestFile(target), "old");
    EXPECT_TRUE(temporariesOf(disk.path(), "p.vpj").isEmpty());
}

TEST(SaveFile, AReadOnlyDiskSaysSo)
{
    ScratchMount disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small disk";
    const QString target = disk.filePath("p.vpj");
    ASSERT_EQ(saveFileBytes(target, "old"), 0);
    ASSERT_TRUE(disk.makeReadOnly());
    for (const QString &path : {target, disk.filePath("new.vpj")}) {
        const int err = saveFileBytes(path, "new");
        EXPECT_EQ(err, EROFS) << path.toStdString();
        EXPECT_EQ(systemErrorText(err), QStringLiteral("読み取り専用の場所には書き込めません。"));
    }
    EXPECT_EQ(readTestFile(target), "old");
}

namespace {

// The descriptors the process has open.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

} // namespace

// The file a save replaces is let go of after the save, not during it: the
// replaced files are all freed soon after, however many saves there were,
// and a reader who had the old file open still reads the old bytes.
TEST(SaveFile, ReplacedFilesAreFreedAfterTheSave)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("often.bin");
    ASSERT_EQ(saveFileBytes(target, "old"), 0);
    QFile reader(target);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    const int before = openDescriptors();
    constexpr int kSaves = 40;
    for (int i = 0; i < kSaves; ++i)
        ASSERT_EQ(saveFileBytes(target, QByteArray::number(i)), 0);
    EXPECT_EQ(readTestFile(target), QByteArray::number(kSaves - 1));
    EXPECT_EQ(reader.readAll(), "old");
    constexpr int kWaitMs = 5000;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (openDescriptors() > before && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_LE(openDescriptors(), before);
    EXPECT_TRUE(temporariesOf(dir.path(), QStringLiteral("often.bin")).isEmpty());
}

// A pipe of the target's name is replaced as a file is, the save never
// waiting for a writer to come to the pipe.
TEST(SaveFile, APipeOfTheTargetsNameIsReplacedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
    ASSERT_EQ(saveFileBytes(target, "bytes"), 0);
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(readTestFile(target), "bytes");
}

// A save of some megabytes, handed over in pieces that fall across the
// points where the disk is asked to start on what came so far, and in one
// piece: every byte in place, in order.
TEST(SaveFile, ASaveOfMegabytesComesOutWhole)
{
    QTemporaryDir dir;
    constexpr qsizetype kBytes = (qsizetype(7) << 19) + 123; // 3.5 MB and a bit
    constexpr qsizetype kPiece = 700001;
    QByteArray bytes(kBytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < kBytes; ++i)
        bytes[i] = char((i * 131) >> 3);
    const QString inPieces = dir.filePath("pieces.bin");
    SaveFileWriter file;
    ASSERT_EQ(file.open(inPieces), 0);
    for (qsizetype at = 0; at < kBytes; at += kPiece)
        ASSERT_EQ(file.write(bytes.constData() + at, std::min(kPiece, kBytes - at)), 0);
    EXPECT_EQ(file.written(), kBytes);
    ASSERT_EQ(file.commit(), 0);
    EXPECT_EQ(readTestFile(inPieces), bytes);

    const QString whole = dir.filePath("whole.bin");
    ASSERT_EQ(saveFileBytes(whole, bytes), 0);
    EXPECT_EQ(readTestFile(whole), bytes);
}
