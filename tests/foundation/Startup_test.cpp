/*
 * Tests what the program does at start: version and command line texts, the hand-off of a file to
 * a running window, the program folder macro, file filters, image plugins, and the checks that can
 * stop the start. The fixture points the program folder at a temporary folder and collects message
 * boxes in a recorder. PrepareStartup ties several parts together: it loads the outside libraries
 * through the installed loader, collects the class names and deletes an obsolete keyword file.
 * After a start that succeeds the tests call FreeOutsideLibraries, before the fixture takes the
 * loader away.
 */
#include "foundation/AppFolder.h"
#include "foundation/ProgramVersion.h"
#include "foundation/SettingKeys.h"
#include "foundation/Startup.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


using namespace vantor;

namespace {

// A fresh program folder and a message recorder for each test.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        previous = setMessageSink(sink);
    }
    // Undoes process-wide settings, since the sink, loader, registrar, patterns and folder would
    // otherwise reach into the next test. gtest calls it even when an ASSERT ended the test body
    // early.
    void TearDown() override
    {
        setMessageSink(previous);
        setOutsideLibraryLoader(nullptr);
        setImagePluginRegistrar(nullptr);
        setImagePluginPatterns(QString());
        setProgramFolder(QString());
    }
    // Creates an empty file below the program folder, together with the folders on its way. A
    // failed ASSERT in here returns only from this helper, not from the test that called it.
    void touch(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previous;
};

// Records what start-up asks of the libraries; fails the one named.
class RecordingLoader : public OutsideLibraryLoader {
public:
    // With no name given, failing is empty and matches none of the libraries, so their loads
    // succeed.
    explicit RecordingLoader(QString failing = QString()) : failing(std::move(failing)) {}
    bool load(const QString &name) override
    {
        // Noted before the result is known, so a load that fails appears in the list too.
        calls << QStringLiteral("load ") + name;
        if (name == QLatin1String("throw"))
            raiseError(7, QStringLiteral("x"), QStringLiteral("メモリが不足しています。"));
        return name != failing;
    }
    void free(const QString &name) override { calls << QStringLiteral("free ") + name; }
    void vbmp3Init() override { calls << QStringLiteral("init"); }
    void vbmp3Stop() override { calls << QStringLiteral("stop"); }
    void vbmp3Close() override { calls << QStringLiteral("close"); }
    void vbmp3Free() override { calls << QStringLiteral("vfree"); }
    QString failing;
    QStringList calls;
};

} // namespace

TEST(Startup, VersionTextAndCommandLine)
{
    EXPECT_EQ(GetVersionString(ProgramVersionNumber{1, 2, 3, 0}), QStringLiteral("1.2.3"));
    EXPECT_EQ(GetVersionString(ProgramVersionNumber{1, 2, 3, 4}), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(GetVersionString(ProgramVersionNumber{10, 0, 0, 0}), QStringLiteral("10.0.0"));
    EXPECT_EQ(GetVersionString(), QStringLiteral("0.8.1"));
    int major = -1, minor = -1;
    GetComCtlVersion(major, minor);
    EXPECT_GE(major, 6);

    // Arguments are joined with blanks, and one that contains a blank is put in quotes so that it
    // still reads as one argument.
    EXPECT_EQ(CommandLineText({}), QString());
    EXPECT_EQ(CommandLineText({QStringLiteral("/home/me/a.vpj")}), QStringLiteral("/home/me/a.vpj"));
    EXPECT_EQ(CommandLineText({QStringLiteral("/home/me/my file.vpj"), QStringLiteral("x")}),
              QStringLiteral("\"/home/me/my file.vpj\" x"));
}

TEST(Startup, HandOffSendsOnlyTheFileNamedAbsolute)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QDir(work.path()).mkdir(QStringLiteral("sub dir"));
    // The file -x really exists, yet the cases expect it to be skipped: a leading dash makes an
    // argument an option, whatever is on disk.
    for (const char *name : {"a.vpj", "sub dir/b c.vpj", "-x"}) {
        QFile f(QDir(work.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString root = QDir(work.path()).absolutePath();
    // Relative names are resolved against the folder given as second argument and cleaned of dots,
    // so ./sub dir/../a.vpj becomes root/a.vpj. Just the first argument that is no option is sent,
    // in quotes when its path holds a blank; with none left the text is empty.
    struct Case {
        const char *what;
        QStringList arguments;
        QString sent;
    } cases[] = {
        {"nothing", {}, QString()},
        {"relative", {QStringLiteral("a.vpj")}, root + QStringLiteral("/a.vpj")},
        {"dotted", {QStringLiteral("./sub dir/../a.vpj")}, root + QStringLiteral("/a.vpj")},
        {"blank inside", {QStringLiteral("sub dir/b c.vpj")}, QLatin1Char('"') + root + QStringLiteral("/sub dir/b c.vpj\"")},
        {"options skipped", {QStringLiteral("--check"), QStringLiteral("-x"), QStringLiteral("a.vpj")},
         root + QStringLiteral("/a.vpj")},
        {"only the first file", {QStringLiteral("a.vpj"), QStringLiteral("sub dir/b c.vpj")}, root + QStringLiteral("/a.vpj")},
        // What no file is goes too: the running window says why it cannot open it.
        {"missing file", {QStringLiteral("none.vpj")}, root + QStringLiteral("/none.vpj")},
        {"a folder", {QStringLiteral("sub dir")}, QLatin1Char('"') + root + QStringLiteral("/sub dir\"")},
        {"options only", {QStringLiteral("--check"), QStringLiteral("-x")}, QString()},
        {"absolute", {root + QStringLiteral("/a.vpj")}, root + QStringLiteral("/a.vpj")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HandOffText(c.arguments, work.path()), c.sent) << c.what;
}

TEST_F(StartupTest, AppDirMacro)
{
    setProgramFolder(QStringLiteral("/opt/vantor"));
    // Expanding replaces each occurrence of the macro with the folder in stored form and makes
    // sure the whole text ends in a backslash. A missing final backslash is added, an existing one
    // is not doubled, and an empty text becomes a lone backslash. The macro name must match in
    // case, so $(vantordir) stays as it is.
    struct Case {
        const char *in, *expanded;
    } cases[] = {
        {"$(VANTORDIR)\\icons", "\\opt\\vantor\\icons\\"},
        {"$(VANTORDIR)\\icons\\", "\\opt\\vantor\\icons\\"},
        {"$(vantordir)\\icons", "$(vantordir)\\icons\\"},
        {"$(VANTORDIR)\\a;$(VANTORDIR)\\b", "\\opt\\vantor\\a;\\opt\\vantor\\b\\"},
        {"", "\\"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandAppDirMacro(QString::fromLatin1(c.in)), QString::fromLatin1(c.expanded)) << c.in;
    // Collapsing recognises the folder written with backslashes or slashes, but only in its exact
    // case, and keeps the rest of the text.
    EXPECT_EQ(CollapseAppDirMacro(QStringLiteral("\\opt\\vantor\\skin")), QStringLiteral("$(VANTORDIR)\\skin"));
    EXPECT_EQ(CollapseAppDirMacro(QStringLiteral("/opt/vantor/skin")), QStringLiteral("$(VANTORDIR)/skin"));
    EXPECT_EQ(CollapseAppDirMacro(QStringLiteral("\\OPT\\vantor\\skin")), QStringLiteral("\\OPT\\vantor\\skin"));
    // A round trip is not an identity: the backslash added by expanding remains.
    EXPECT_EQ(CollapseAppDirMacro(ExpandAppDirMacro(QStringLiteral("$(VANTORDIR)\\skin"))),
              QStringLiteral("$(VANTORDIR)\\skin\\"));
}

TEST_F(StartupTest, DialogFilters)
{
    const QChar nul(0);
    EXPECT_EQ(GetImageFileFilter(),
              QStringLiteral("画像ファイル (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.swf;*.pdr;*.svg;*.svgz)") + nul
                  + QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.swf;*.pdr;*.svg;*.svgz") + nul);
    EXPECT_EQ(GetBitmapFileFilter(), QStringLiteral("ビットマップ画像ファイル (*.bmp;*.jpg;*.jpeg;*.png;*.gif)") + nul
                                         + QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif") + nul);
    // Plugin patterns are appended to both the visible description and the pattern part, so the
    // two keep agreeing.
    setImagePluginPatterns(QStringLiteral("*.pi;*.mag"));
    EXPECT_EQ(GetBitmapFileFilter(), QStringLiteral("ビットマップ画像ファイル (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.pi;*.mag)")
                                         + nul + QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.pi;*.mag") + nul);
    EXPECT_TRUE(GetImageFileFilter().endsWith(QStringLiteral("*.svgz;*.pi;*.mag") + nul));
}

TEST_F(StartupTest, ImagePluginsOnlyWhenSwitchedOnAndTheFolderExists)
{
    int calls = 0;
    setImagePluginRegistrar([&](const QString &) {
        ++calls;
        return QStringLiteral("*.pi");
    });
    RegisterImagePlugins(); // off by default
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ImagePluginPatterns(), QString());
    // The switch alone is not enough: the folder has to exist as well, so the registrar stays
    // uncalled until spi is made below.
    SetFlgLoadSusie(true);
    SetSusiePath(toStoredPath(dir.filePath(QStringLiteral("none"))));
    RegisterImagePlugins();
    EXPECT_EQ(calls, 0);
    QDir().mkpath(dir.filePath(QStringLiteral("spi")));
    SetSusiePath(toStoredPath(dir.filePath(QStringLiteral("spi"))));
    RegisterImagePlugins();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ImagePluginPatterns(), QStringLiteral("*.pi"));
}

TEST_F(StartupTest, ScreenSize)
{
    // Both limits count as large enough: 640x480 passes, and one pixel less in either direction
    // fails.
    struct Case {
        int w, h;
        bool ok;
    } cases[] = {{640, 480, true}, {639, 480, false}, {640, 479, false}, {1920, 1080, true}, {0, 0, false}};
    for (const auto &c : cases) {
        sink->entries.clear();
        EXPECT_EQ(CheckScreenSize(QSize(c.w, c.h)), c.ok) << c.w << "x" << c.h;
        ASSERT_EQ(sink->entries.size(), c.ok ? 0u : 1u);
        if (!c.ok) {
            EXPECT_EQ(sink->entries[0].text, QStringLiteral("本ソフトは640x480以上の解像度を要求します。\r\n起動できません。"));
            EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
        }
    }
}

TEST_F(StartupTest, OutsideLibrariesLoadInOrderAndStopAtAMissingOne)
{
    // The fourth library fails. The three loaded before it are freed again in the order they were
    // loaded, while the missing one, never loaded, is not freed.
    auto loader = std::make_shared<RecordingLoader>(QStringLiteral("susiectl.dll"));
    setOutsideLibraryLoader(loader);
    EXPECT_FALSE(PrepareStartup());
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("Dll読込エラー"));
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("susiectl.dll が見つかりません。"));
    EXPECT_EQ(loader->calls, (QStringList{"load aclib.dll", "load zlib.dll", "load imgctl.dll", "load susiectl.dll",
                                          "free aclib.dll", "free zlib.dll", "free imgctl.dll"}));

    // VBMP3.dll needs more than a load: it is initialised right after loading, and stopped, closed
    // and released through its own calls before it is freed.
    auto all = std::make_shared<RecordingLoader>();
    setOutsideLibraryLoader(all);
    sink->entries.clear();
    EXPECT_TRUE(PrepareStartup());
    EXPECT_TRUE(sink->entries.empty());
    FreeOutsideLibraries();
    FreeOutsideLibraries(); // a second call frees nothing twice
    EXPECT_EQ(all->calls,
              (QStringList{"load aclib.dll", "load zlib.dll", "load imgctl.dll", "load susiectl.dll", "load VBMP3.dll",
                           "init", "load stools.dll", "free aclib.dll", "free zlib.dll", "free imgctl.dll",
                           "free susiectl.dll", "stop", "close", "vfree", "free VBMP3.dll", "free stools.dll"}));
}

TEST_F(StartupTest, AFailureInsideTheStartShowsSubMain)
{
    // Fails with an error instead of returning false, which leads to a different message: where it
    // happened, the error number and its description, instead of the name of a missing library.
    class Throwing : public RecordingLoader {
    public:
        bool load(const QString &name) override
        {
            if (name == QLatin1String("imgctl.dll"))
                raiseError(7, QStringLiteral("imgctl"), QStringLiteral("メモリが不足しています。"));
            return true;
        }
    };
    setOutsideLibraryLoader(std::make_shared<Throwing>());
    EXPECT_FALSE(PrepareStartup());
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("Sub Main()\r\nErr Number：7\r\nメモリが不足しています。"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
    FreeOutsideLibraries();
}

TEST_F(StartupTest, ClassNamesAndTheObsoleteKeywordFile)
{
    CollectClassNames(); // no class folder
    EXPECT_EQ(ClassNameList().Count(), 0);

    // These entries try the collecting rules: the extension may be in capitals, a text file and a
    // folder named sub.as are left out, and Menu and menu count as one class, leaving three names.
    touch(QStringLiteral("class/Button.as"));
    touch(QStringLiteral("class/Menu.as"));
    touch(QStringLiteral("class/menu.as")); // the same class where names have no case
    touch(QStringLiteral("class/Tween.AS"));
    touch(QStringLiteral("class/readme.txt"));
    QDir().mkpath(dir.filePath(QStringLiteral("class/sub.as")));
    touch(QStringLiteral("keyword/default/keyword5.txt"));
    touch(QStringLiteral("keyword/default/keyword1.txt"));

    EXPECT_TRUE(PrepareStartup());
    EXPECT_TRUE(sink->entries.empty());
    QStringList names;
    for (const QString &n : ClassNameList())
        names << n;
    EXPECT_EQ(names, (QStringList{"Button", "Menu", "Tween"}));
    EXPECT_TRUE(ClassNameList().Contains(QStringLiteral("menu")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("keyword/default/keyword5.txt"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("keyword/default/keyword1.txt"))));
    FreeOutsideLibraries();

    // A keyword5.txt that cannot be deleted (here: a folder by that name,
    // which no remove takes, even for root) does not stop the start.
    touch(QStringLiteral("keyword/default/keyword5.txt/inside"));
    EXPECT_TRUE(PrepareStartup());
    EXPECT_TRUE(sink->entries.empty());
    // A second start does not add the names again.
    EXPECT_EQ(ClassNameList().Count(), 3);
    FreeOutsideLibraries();
}

// A missing icon picture used to give blank icons without a word; the start
// names every missing file once.
TEST_F(StartupTest, MissingResourceFilesAreNamedAtStart)
{
    // TearDown does not touch the skin path, so the test keeps the old one and sets it back
    // itself.
    const QString before = GetSkinPath();
    SetSkinPath(QStringLiteral("$(VANTORDIR)\\icons\\"));
    const QString commandIcons = SkinFilePath(QStringLiteral("commandicons.bmp"));
    const QString symbolIcons = SkinFilePath(QStringLiteral("symbolicons.bmp"));
    EXPECT_EQ(commandIcons, dir.filePath(QStringLiteral("icons/commandicons.bmp")));

    EXPECT_EQ(MissingResourceFiles(), QStringList({commandIcons, symbolIcons}));
    touch(QStringLiteral("icons/commandicons.bmp"));
    QDir().mkpath(symbolIcons); // a folder by the name is no picture
    // One picture now exists, so the message must name just the other.
    EXPECT_FALSE(ReportMissingResourceFiles());
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_TRUE(sink->entries[0].text.contains(symbolIcons)) << sink->entries[0].text.toStdString();
    EXPECT_FALSE(sink->entries[0].text.contains(commandIcons));
    EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("次のファイルが見つかりません。")));

    // The folder has to go first, or touch could not create a file of that name; rmdir works
    // because the folder is empty.
    QDir().rmdir(symbolIcons);
    touch(QStringLiteral("icons/symbolicons.bmp"));
    EXPECT_TRUE(ReportMissingResourceFiles());
    EXPECT_EQ(sink->entries.size(), 1u);
    SetSkinPath(before);
}
