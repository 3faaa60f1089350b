#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vantor;

namespace {

// A program folder and a per-user folder of their own; the program folder
// is read-only when the test says so, whoever runs the test.
class WritableFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prog.isValid() && config.isValid() && cache.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        setProgramFolder(prog.path());
    }
    void TearDown() override
    {
        setFolderWritableCheck({});
        setProgramFolder(QString());
        qputenv("XDG_CONFIG_HOME", savedConfig);
        qputenv("XDG_CACHE_HOME", savedCache);
    }
    // Folders below the given one (host paths) take no files.
    void readOnly(const QString &folder)
    {
        setFolderWritableCheck([folder](const QString &f) { return !(f == folder || f.startsWith(folder + '/')); });
    }

    QTemporaryDir prog, config, cache;
    QByteArray savedConfig, savedCache;
};

} // namespace

TEST(DisplayPath, APersonReadsTheHostForm)
{
    setProgramFolder(QStringLiteral("/opt/vantor"));
    const std::pair<const char *, const char *> cases[] = {
        {"\\tmp\\work\\tone.wav", "/tmp/work/tone.wav"},
        {".\\img\\a.png", "./img/a.png"},
        {"..\\b\\a.png", "../b/a.png"},
        {"$(VANTORDIR)\\icons", "/opt/vantor/icons"},
        {"C:\\data\\a.png", "C:\\data\\a.png"},       // names nothing here: shown as stored
        {"\\\\server\\share\\a.png", "\\\\server\\share\\a.png"},
        {"/already/host.png", "/already/host.png"},
        {"", ""},
    };
    for (const auto &[stored, shown] : cases)
        EXPECT_EQ(toDisplayPath(QString::fromUtf8(stored)), QString::fromUtf8(shown)) << stored;
    setProgramFolder(QString());
}

TEST_F(WritableFolders, OneDecisionForEveryFileBesideTheProgram)
{
    const QString user = config.path() + QStringLiteral("/vantor");
    struct Case {
        const char *relative;
        QString writable, readOnly;
    } cases[] = {
        {"app.ini", prog.path() + "/app.ini", user + "/app.ini"},
        {"keyword\\keyword1.txt", prog.path() + "/keyword/keyword1.txt", user + "/keyword/keyword1.txt"},
        {"snippet/snippet.csv", prog.path() + "/snippet/snippet.csv", user + "/snippet/snippet.csv"},
        {"SyblPrev.swf", prog.path() + "/SyblPrev.swf", user + "/SyblPrev.swf"},
        {"_wav1-7.tmp", prog.path() + "/_wav1-7.tmp", user + "/_wav1-7.tmp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(writablePath(QString::fromLatin1(c.relative)), c.writable) << c.relative;
    EXPECT_EQ(writableFolder(), prog.path());
    readOnly(prog.path());
    EXPECT_EQ(writableFolder(), user);
    for (const Case &c : cases) {
        EXPECT_EQ(writablePath(QString::fromLatin1(c.relative)), c.readOnly) << c.relative;
        // The folders of the user copy are there for the writer.
        EXPECT_TRUE(QFileInfo(QFileInfo(c.readOnly).path()).isDir()) << c.relative;
    }
    EXPECT_EQ(AppIniPath(), user + "/app.ini");
}

TEST_F(WritableFolders, AReadOnlySubfolderSendsItsFilesToTheUserFolder)
{
    ASSERT_TRUE(QDir(prog.path()).mkpath(QStringLiteral("keyword")));
    readOnly(prog.path() + QStringLiteral("/keyword"));
    EXPECT_EQ(writablePath(QStringLiteral("keyword\\keyword1.txt")),
              config.path() + QStringLiteral("/vantor/keyword/keyword1.txt"));
    EXPECT_EQ(writablePath(QStringLiteral("app.ini")), prog.path() + QStringLiteral("/app.ini"));
    // A subfolder not made yet is judged by the folder it would go in.
    EXPECT_EQ(writablePath(QStringLiteral("snippet\\snippet.csv")), prog.path() + QStringLiteral("/snippet/snippet.csv"));
}

TEST_F(WritableFolders, SettingsKeptInTheUserFolderOverARestart)
{
    readOnly(prog.path());
    SetCanvasWidth(640);
    SetRecentFile(0, QStringLiteral("\\tmp\\a.vpj"));
    EXPECT_FALSE(QFile::exists(prog.path() + QStringLiteral("/app.ini")));
    // A new run: nothing is cached, the same decision finds the same file.
    setFolderWritableCheck({});
    readOnly(prog.path());
    EXPECT_EQ(GetCanvasWidth(), 640);
    EXPECT_EQ(GetRecentFile(0), QStringLiteral("\\tmp\\a.vpj"));
}

TEST_F(WritableFolders, TheFileSystemAnswersWithoutAForcedCheck)
{
    EXPECT_TRUE(folderTakesFiles(prog.path()));
    EXPECT_FALSE(folderTakesFiles(prog.path() + QStringLiteral("/missing")));
    ASSERT_TRUE(QFile::setPermissions(prog.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool enforced = ::access(QFile::encodeName(prog.path()).constData(), W_OK) != 0;
    if (enforced) {
        EXPECT_FALSE(folderTakesFiles(prog.path()));
        EXPECT_EQ(writablePath(QStringLiteral("app.ini")), config.path() + QStringLiteral("/vantor/app.ini"));
    }
    QFile::setPermissions(prog.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!enforced)
        GTEST_SKIP() << "permissions are not enforced for this user";
}

TEST_F(WritableFolders, TheCacheFolderIsThePerUserOne)
{
    EXPECT_EQ(userCacheFolder(), cache.path() + QStringLiteral("/vantor"));
    EXPECT_TRUE(QFileInfo(userCacheFolder()).isDir());
}
