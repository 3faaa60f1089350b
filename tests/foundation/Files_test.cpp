#include "TestFiles.h"
#include "foundation/AppFolder.h"
#include "foundation/Files.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace vantor;

namespace {
// A temporary folder addressed in the stored form.
struct StoredDir {
    QTemporaryDir dir;
    QString stored(const QString &name) const { return toStoredPath(dir.filePath(name)); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        vantor::testing::writeTestFile(dir.filePath(name), bytes);
    }
    QByteArray read(const QString &name) const { return vantor::testing::readTestFile(dir.filePath(name), "<missing>"); }
};

QByteArray counting(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 7 + 1);
    return b;
}
} // namespace

TEST(Files, ExistenceTests)
{
    StoredDir d;
    d.write("a.txt", "x");
    ASSERT_TRUE(QDir(d.dir.path()).mkdir("sub"));
    struct Case {
        QString path;
        bool file, folder;
    } cases[] = {
        {d.stored("a.txt"), true, false},
        {d.stored("sub"), false, true},
        {d.stored("sub") + "\\", false, true},
        {d.stored("none.txt"), false, false},
        {QStringLiteral("C:\\Windows\\win.ini"), false, false},
        {QStringLiteral("C:\\"), false, false},
        {QStringLiteral("\\\\server\\share"), false, false},
        {QString(), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileExists(c.path), c.file) << qPrintable(c.path);
        EXPECT_EQ(FolderExists(c.path), c.folder) << qPrintable(c.path);
    }
}

TEST(Files, ReadFileHeadFillsWhatTheArrayHolds)
{
    StoredDir d;
    d.write("f.bin", "0123456789");
    QByteArray head(4, '\0');
    EXPECT_EQ(ReadFileHead(head, d.stored("f.bin")), 4);
    EXPECT_EQ(head, QByteArray("0123"));
    QByteArray big(2048, '\0');
    EXPECT_EQ(ReadFileHead(big, d.stored("f.bin")), 10);
    EXPECT_EQ(big.left(10), QByteArray("0123456789"));
    EXPECT_EQ(ReadFileHead(big, d.stored("none.bin")), 0);
    EXPECT_EQ(ReadFileHead(big, QStringLiteral("C:\\f.bin")), 0);
}

TEST(Files, ReadFileBytesChecksTheDimensions)
{
    StoredDir d;
    d.write("256.bin", counting(256));
    d.write("255.bin", counting(255));
    d.write("24.bin", counting(24));
    const QByteArray untouched("keep");
    struct Case {
        const char *file;
        int d1, d2, d3;
        bool ok;
    } cases[] = {
        {"256.bin", 15, 15, -1, true},
        {"255.bin", 15, 15, -1, false},
        {"24.bin", 1, 2, 3, true},   // 2 x 3 x 4
        {"24.bin", 1, 2, 2, false},
        {"24.bin", 23, -1, -1, true},
        {"24.bin", 22, -1, -1, false},
    };
    for (const auto &c : cases) {
        QByteArray bytes = untouched;
        EXPECT_EQ(ReadFileBytes(bytes, d.stored(c.file), c.d1, c.d2, c.d3), c.ok) << c.file << " " << c.d1;
        if (c.ok)
            EXPECT_EQ(bytes, d.read(c.file)) << c.file; // first index fastest = file order
        else
            EXPECT_EQ(bytes, untouched) << c.file;
    }
}

TEST(Files, ReadFileBytesSizesOrMatchesTheArray)
{
    StoredDir d;
    d.write("10.bin", counting(10));
    d.write("empty.bin", QByteArray());

    QByteArray fresh;
    EXPECT_TRUE(ReadFileBytes(fresh, d.stored("10.bin")));
    EXPECT_EQ(fresh, counting(10));

    QByteArray sized(10, '\0');
    EXPECT_TRUE(ReadFileBytes(sized, d.stored("10.bin")));
    EXPECT_EQ(sized, counting(10));

    QByteArray wrong(9, 'z');
    EXPECT_FALSE(ReadFileBytes(wrong, d.stored("10.bin")));
    EXPECT_EQ(wrong, QByteArray(9, 'z'));

    auto sink = std::make_shared<RecordingMessageSink>();
    auto old = setMessageSink(sink);
    QByteArray none;
    EXPECT_FALSE(ReadFileBytes(none, d.stored("empty.bin")));
    setMessageSink(old);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("インデックスが有効範囲にありません。"));
    EXPECT_EQ(sink->entries[0].style, Msg::OKOnly);

    for (const QString &missing : {d.stored("none.bin"), QStringLiteral("C:\\data\\a.bin")}) {
        try {
            ReadFileBytes(none, missing);
            ADD_FAILURE() << qPrintable(missing);
        } catch (const VantorError &e) {
            EXPECT_EQ(e.number(), ErrNo::FileNotFound);
        }
    }
}

TEST(Files, WriteFileBytesReplacesTheFileOrKeepsIt)
{
    StoredDir d;
    d.write("out.bin", "old content that is longer");
    QFile::setPermissions(d.dir.filePath("out.bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    EXPECT_TRUE(WriteFileBytes("new", d.stored("out.bin"), 1));
    EXPECT_EQ(d.read("out.bin"), QByteArray("new"));
    const auto unixBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup
                        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(d.dir.filePath("out.bin")).permissions() & unixBits,
              QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup); // kept across the rename
    EXPECT_TRUE(WriteFileBytes(counting(24), d.stored("fresh.bin"), 3));
    EXPECT_EQ(d.read("fresh.bin"), counting(24));

    // refused: nothing written, the old file as it was
    EXPECT_FALSE(WriteFileBytes("x", d.stored("out.bin"), 0));
    EXPECT_FALSE(WriteFileBytes("x", d.stored("out.bin"), 4));
    EXPECT_FALSE(WriteFileBytes("x", d.stored("no\\such\\folder\\a.bin"), 1));
    ASSERT_TRUE(QDir(d.dir.path()).mkdir("folder"));
    EXPECT_FALSE(WriteFileBytes("x", d.stored("folder"), 1));
    EXPECT_TRUE(QFileInfo(d.dir.filePath("folder")).isDir());
    EXPECT_EQ(d.read("out.bin"), QByteArray("new"));

    // a drive path names nothing here and is not made in the working folder
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(d.dir.path());
    EXPECT_FALSE(WriteFileBytes("x", QStringLiteral("C:\\a.bin"), 1));
    QDir::setCurrent(cwd);
    EXPECT_EQ(QDir(d.dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 3);
}

TEST(Files, WriteFileBytesReportsAShortWriteAndKeepsTheOldFile)
{
    StoredDir d;
    d.write("project.vpjz", "previous project");
    // The file-size limit makes the write fail half-way, as a full disk does.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = WriteFileBytes(counting(100000), d.stored("project.vpjz"), 1);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(d.read("project.vpjz"), QByteArray("previous project"));
    EXPECT_EQ(QDir(d.dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"project.vpjz"}); // no temporary left behind
}

TEST(Files, MakeDirectoriesWalksThePath)
{
    StoredDir d;
    const QString chain = d.stored("a\\b\\c");
    EXPECT_TRUE(MakeDirectories(chain));
    EXPECT_TRUE(QFileInfo(d.dir.filePath("a/b/c")).isDir());
    EXPECT_TRUE(MakeDirectories(chain + "\\"));   // all there already
    EXPECT_TRUE(MakeDirectories(d.stored("a\\b\\d\\")));
    EXPECT_TRUE(QFileInfo(d.dir.filePath("a/b/d")).isDir());

    // a file in the way: the level before it stays, False
    d.write("a/file", "x");
    EXPECT_FALSE(MakeDirectories(d.stored("a\\file\\e\\f")));
    EXPECT_FALSE(QFileInfo::exists(d.dir.filePath("a/file/e")));
    d.write("x", "x");
    EXPECT_FALSE(MakeDirectories(d.stored("x\\new")));

    // relative to the working folder; network and drive paths are never made
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(d.dir.path());
    EXPECT_TRUE(MakeDirectories(QStringLiteral(".\\rel\\one")));
    EXPECT_TRUE(QFileInfo(d.dir.filePath("rel/one")).isDir());
    EXPECT_FALSE(MakeDirectories(QStringLiteral("\\\\server")));
    EXPECT_FALSE(MakeDirectories(QStringLiteral("\\\\server\\share\\a\\b")));
    EXPECT_FALSE(MakeDirectories(QStringLiteral("C:\\data\\new")));
    QDir::setCurrent(cwd);
    EXPECT_EQ(QDir(d.dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{"a", "rel", "x"}));
}

TEST(Files, VersionOfTheProgramFileIsTheConstant)
{
    QTemporaryDir prog;
    ASSERT_TRUE(prog.isValid());
    const QString saved = programFolder();
    setProgramFolder(prog.path());
    const QString folder = toStoredPath(prog.path());
    for (const QString &name : {QStringLiteral("\\vantor.exe"), QStringLiteral("\\Vantor.EXE"), QStringLiteral("\\vantor")}) {
        EXPECT_EQ(GetFileVersionNumber(folder + name), (FileVersionNumber{8, 1u << 16})) << qPrintable(name);
        EXPECT_EQ(GetFileVersionText(folder + name), QStringLiteral("0.8.1.0"));
    }
    for (const QString &other : {folder + "\\riched20.dll", folder + "\\sub\\vantor.exe",
                                 QStringLiteral("C:\\Windows\\System32\\riched20.dll"), QString()}) {
        EXPECT_EQ(GetFileVersionNumber(other), FileVersionNumber{}) << qPrintable(other);
        EXPECT_EQ(GetFileVersionText(other), QString());
    }
    setProgramFolder(saved);
}
