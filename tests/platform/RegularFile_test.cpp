// Reading outside files: only regular files, never waiting in the open, and
// never beyond the reader's limit whatever size the file system shows; and
// every reader of the platform layer reads through it.
#include "SpecialFiles.h"
#include "TestFiles.h"

#include "platform/RegularFile.h"
#include "platform/SusieBridge.h"
#include "platform/imaging.h"
#include "platform/profile.h"
#include "platform/sound/MidiEngine.h"
#include "platform/sound/SoundEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantor;

// One file of 1000 bytes is read under four limits. The limit is inclusive: 1000 lets the file
// through, while 999 refuses it as too large and hands back no bytes at all, not the first 999. A
// limit of 0 refuses any file that has content.
TEST(RegularFile, ReadsWholeFilesUpToTheLimitAndNoFurther)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    // A fatal assertion inside a helper leaves only the helper, so the wrapper is what ends this
    // test as well if one fires there.
    ASSERT_NO_FATAL_FAILURE(vantor::testing::writeTestFile(path, QByteArray(1000, 'x')));
    const struct {
        qint64 limit;
        FileRefusal refusal;
        qsizetype size;
    } cases[] = {{1000, FileRefusal::None, 1000}, {5000, FileRefusal::None, 1000}, {999, FileRefusal::TooLarge, 0},
                 {0, FileRefusal::TooLarge, 0}};
    for (const auto &c : cases) {
        const FileBytes read = readRegularFile(path, c.limit);
        EXPECT_EQ(read.refusal, c.refusal) << c.limit;
        EXPECT_EQ(read.bytes.size(), c.size) << c.limit;
    }
    // Reading a head cuts off where a whole read would refuse: 16 of the 1000 bytes come back. A
    // head longer than the file is just the file, so asking for 5000 gives 1000.
    EXPECT_EQ(readRegularFileHead(path, 16).bytes, QByteArray(16, 'x'));
    EXPECT_EQ(readRegularFileHead(path, 5000).bytes.size(), 1000);
    EXPECT_EQ(readRegularFile(dir.filePath("none"), 10).refusal, FileRefusal::Missing);
    // A folder exists and can be opened for reading, so it has to be told apart from a missing
    // path by its kind.
    EXPECT_EQ(readRegularFile(dir.path(), 10).refusal, FileRefusal::NotRegular);
}

TEST(RegularFile, APipeOrADeviceIsRefusedWithoutWaitingOrReading)
{
    test::SpecialFiles special;
    ASSERT_TRUE(special.ready());
    const QString pipe = special.pipe(QStringLiteral("pipe.bin"));
    const QString zero = special.zeroLink(QStringLiteral("zero.bin"));
    ASSERT_FALSE(pipe.isEmpty());
    ASSERT_FALSE(zero.isEmpty());
    for (const QString &path : {pipe, zero}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(isRegularFile(path));
        FileBytes whole, head;
        // 0 is a valid descriptor and None a valid reason, so the -1 and NotRegular expected below
        // can only come from the call itself.
        int fd = 0;
        FileRefusal why = FileRefusal::None;
        ASSERT_TRUE(special.finishes([&] {
            // With a limit of 2^40 bytes, size cannot be the ground for refusing. A reader that
            // started on the endless device would be at it far too long for the check around it.
            // The pipe has no writer, so a plain blocking open of it would not return either.
            whole = readRegularFile(path, qint64(1) << 40);
            head = readRegularFileHead(path, 16);
            fd = openRegularFile(path, &why);
        }));
        EXPECT_EQ(whole.refusal, FileRefusal::NotRegular);
        EXPECT_TRUE(whole.bytes.isEmpty());
        EXPECT_EQ(head.refusal, FileRefusal::NotRegular);
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(why, FileRefusal::NotRegular);
        EXPECT_EQ(refusalText(whole), QStringLiteral("通常のファイルではありません。"));
    }
}

TEST(RegularFile, ABoundedReadStopsAtTheLimitWhateverTheSizeShown)
{
    // A device shows size 0 and never ends: the read stops one byte past the limit.
    const int fd = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const qint64 limit : {qint64(0), qint64(1), qint64(100000), qint64(3) << 20}) {
        // The hint is the size the file system claims, tried as nothing, a little and 1 GiB. It
        // may steer the allocation but not the result: with limit 0 and a hint of 1 GiB, one byte
        // is read and the capacity may be at most 2 * 1 + 65536 = 65538 bytes.
        for (const qint64 hint : {qint64(0), qint64(10), qint64(1) << 30}) {
            QByteArray out;
            // Passing the limit is no failure here: the call still succeeds, and the one byte too
            // many is how a caller can tell an oversized source from one of exactly the limit.
            ASSERT_TRUE(readBounded(fd, hint, limit, out));
            EXPECT_EQ(out.size(), limit + 1) << limit << " " << hint;
            // What was allocated follows what was read, never the size shown.
            EXPECT_LE(out.capacity(), 2 * (limit + 1) + (qint64(64) << 10)) << limit << " " << hint;
        }
    }
    ::close(fd);
}

TEST(RegularFile, UnreadableFilesTellTheSystemsReason)
{
    // A regular file whose reads fail: the memory of this process at address 0.
    const FileBytes failing = readRegularFile(QStringLiteral("/proc/self/mem"), 100);
    // The kernel shows this file as a regular one and lets the process open it, so the refusal
    // comes from the read and not from the check of its kind. Nothing is mapped at address 0,
    // which makes the read fail with EIO.
    EXPECT_EQ(failing.refusal, FileRefusal::Unreadable);
    EXPECT_EQ(failing.systemError, EIO);
    EXPECT_EQ(refusalText(failing), QStringLiteral("デバイス I/O エラーです。"));
    // Root passes over permission bits, so the mode 0 file below would be read without trouble.
    // The check above holds for every user and therefore comes first.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.bin");
    ASSERT_NO_FATAL_FAILURE(vantor::testing::writeTestFile(path, "abc"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    const FileBytes read = readRegularFile(path, 100);
    EXPECT_EQ(read.refusal, FileRefusal::Unreadable);
    EXPECT_EQ(read.systemError, EACCES);
    EXPECT_EQ(refusalText(read), QStringLiteral("読み込む権限がありません。"));
}

// Each reader of the platform layer, given a pipe or a link to /dev/zero,
// answers "nothing read" at once.
TEST(RegularFile, EveryPlatformReaderRefusesPipesAndDevices)
{
    test::SpecialFiles special;
    ASSERT_TRUE(special.ready());
    const struct {
        const char *name;
        const char *extension;
        std::function<bool(const QString &)> refuses;
    } readers[] = {
        {"BMP", "bmp", [](const QString &p) { return !imaging::BMPtoDIB(p); }},
        {"PNG", "png", [](const QString &p) { return !imaging::PNGtoDIB(p); }},
        {"JPEG", "jpg", [](const QString &p) { return !imaging::JPGtoDIB(p); }},
        {"GIF", "gif", [](const QString &p) { return !imaging::GIFtoDIB(p); }},
        {"picture", "bmp", [](const QString &p) { return imaging::ReadImageFile(p).isNull(); }},
        {"file kind", "bin", [](const QString &p) { return imaging::GetFileInformation(p) == -1; }},
        {"sound kind", "wav", [](const QString &p) { return sound::soundEngine().getFileType(p) == 3; }},
        {"sound", "mp3",
         [](const QString &p) {
             sound::SoundOpenInfo info;
             return !sound::soundEngine().open(p, info);
         }},
        {"MIDI", "mid", [](const QString &p) { return !sound::midiEngine().readFile(p); }},
        {"settings", "ini",
         [](const QString &p) {
             // The default handed in comes back when the file yields no value for the key.
             return GetPrivateProfileString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("none"), 100, p)
                    == QStringLiteral("none");
         }},
        {"plug-in block", "spi", [](const QString &p) { return susie::LoadFile(p) == 0; }},
    };
    int n = 0;
    for (const auto &r : readers) {
        const QString ext = QString::fromLatin1(r.extension);
        // The counter goes up here and is reused for the link, so the first reader gets p1.bmp and
        // z1.bmp. The number keeps names apart where readers share an extension, as BMP and
        // picture do.
        const QString pipe = special.pipe(QStringLiteral("p%1.%2").arg(++n).arg(ext));
        const QString zero = special.zeroLink(QStringLiteral("z%1.%2").arg(n).arg(ext));
        for (const QString &path : {pipe, zero}) {
            SCOPED_TRACE(std::string(r.name) + " " + path.toStdString());
            // Starts as false, so a reader has to come back with its refusal to pass.
            bool refused = false;
            EXPECT_TRUE(special.finishes([&] { refused = r.refuses(path); })) << "waited in the open";
            EXPECT_TRUE(refused);
        }
    }
}

// A plug-in entry point must never be handed a pipe or a device to open:
// every call that reads a source answers the plug-in's "could not read"
// without calling it, and -1 without an entry point, with no handle given back.
TEST(RegularFile, PlugInCallsOfASourceRefusePipesWithoutCallingThePlugIn)
{
    test::SpecialFiles special;
    ASSERT_TRUE(special.ready());
    // Static, so that the lambda below can set it without a capture: only a lambda that captures
    // nothing converts to the plain function pointer a plug-in entry is.
    static bool called = false;
    // Stands where a plug-in's entry point would: it only notes the call.
    void *const entry = reinterpret_cast<void *>(+[]() -> int {
        called = true;
        return 0;
    });
    constexpr int CouldNotRead = 6;
    const susie::Source pipe {special.pipe(QStringLiteral("source.bin")), nullptr, 0};
    // A call that gives handles back gives none when refused.
    auto noHandles = [](std::initializer_list<HLOCAL> handles) {
        for (HLOCAL h : handles)
            EXPECT_EQ(h, HLOCAL(0));
    };
    const struct {
        const char *name;
        std::function<int(void *, const susie::Source &)> call;
    } calls[] = {
        {"GetPictureInfo",
         [](void *fn, const susie::Source &src) {
             SusiePictureInfo info {};
             return susie::GetPictureInfo(fn, src, info);
         }},
        {"GetPicture",
         [&](void *fn, const susie::Source &src) {
             // The handles start as 1, not 0, so the zeros checked afterwards show that the
             // refused call cleared them.
             HLOCAL info = 1, bits = 1;
             const int r = susie::GetPicture(fn, src, info, bits, nullptr, 0);
             noHandles({info, bits});
             return r;
         }},
        {"GetArchiveInfo",
         [&](void *fn, const susie::Source &src) {
             HLOCAL info = 1;
             const int r = susie::GetArchiveInfo(fn, src, info);
             noHandles({info});
             return r;
         }},
        {"GetFileInfo",
         [](void *fn, const susie::Source &src) {
             SusieFileInfo info {};
             return susie::GetFileInfo(fn, src, QByteArray("a.bmp"), 0, info);
         }},
        {"GetFileToMemory",
         [&](void *fn, const susie::Source &src) {
             HLOCAL out = 1;
             const int r = susie::GetFileToMemory(fn, src, out, nullptr, 0);
             noHandles({out});
             return r;
         }},
        {"GetFileToFolder",
         [](void *fn, const susie::Source &src) {
             return susie::GetFileToFolder(fn, src, QStringLiteral("/nowhere"), nullptr, 0);
         }},
    };
    for (const auto &c : calls) {
        SCOPED_TRACE(c.name);
        int answer = 0;
        EXPECT_TRUE(special.finishes([&] { answer = c.call(entry, pipe); })) << "waited in the open";
        EXPECT_EQ(answer, CouldNotRead);
        // The flag is not reset between rows, so once a call has reached the entry, every later
        // row fails here too.
        EXPECT_FALSE(called);
        // The same pipe now gives -1 instead of 6, so a missing entry point takes precedence over
        // an unreadable source. The handle checks inside the calls run again for this case.
        EXPECT_EQ(c.call(nullptr, pipe), -1);
    }
}
