// The program installed in a folder the user cannot write: the window
// starts, opens and saves a project, and its settings go to the per-user
// folder and come back at the next start. The program folder is made
// read-only through the folder check, so that the test holds for root too.
#include "MainWindowFixture.h"
#include "ui/MenuPath.h"

#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyVector.h"
#include "ui/main/EditMovieRender.h"
#include "ui/options/mdlShortCutMenu.h"
#include "ui/properties/TextSampleMovie.h"
#include "ui/properties/frmButtonMatrix.h"
#include "ui/script/KeywordList.h"
#include "ui/script/SnippetFile.h"

#include "ScopedEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

using namespace vantor;
using vantor::testing::RecordingShellWindowTest;

namespace {
// The movie project with the picture it draws.
const std::initializer_list<const char *> MovieFixture = {"authoring/movie.vpj", "authoring/box.svg"};

class ReadOnlyProgramFolder : public RecordingShellWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid() && cache.isValid() && docs.isValid());
        configHome.emplace("XDG_CONFIG_HOME", config.path().toUtf8());
        cacheHome.emplace("XDG_CACHE_HOME", cache.path().toUtf8());
        RecordingShellWindowTest::SetUp();
        const QString program = QDir::cleanPath(dir.path());
        setFolderWritableCheck([program](const QString &f) { return !(f == program || f.startsWith(program + '/')); });
    }
    void TearDown() override
    {
        RecordingShellWindowTest::TearDown();
        setFolderWritableCheck({});
        cacheHome.reset();
        configHome.reset();
    }
    QString user(const QString &name) const { return config.path() + QStringLiteral("/vantor/") + name; }

    QTemporaryDir config, cache, docs;
    std::optional<vantor::testing::ScopedEnvironment> configHome, cacheHome;
};
} // namespace

TEST_F(ReadOnlyProgramFolder, OpensSavesAndKeepsItsSettingsOverARestart)
{
    frmMain &w = start();
    ASSERT_TRUE(started);
    // A project never saved draws its canvas movie in the user folder.
    EXPECT_EQ(toHostPath(w.state().EditSwfPath), user(QStringLiteral("_edit.swf")));
    EXPECT_TRUE(QFile::exists(user(QStringLiteral("_edit.swf"))));

    ASSERT_TRUE(w.OpenProject(toStoredPath(vantor::testing::copiedFixture(docs.path(), MovieFixture))));
    const QString saved = docs.filePath(QStringLiteral("banner.vpj"));
    answer(saved);
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"ファイル(F)", "名前を付けて保存(A)"}));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(sink->entries.empty()) << qPrintable(sink->entries.empty() ? QString() : sink->entries[0].text);
    EXPECT_EQ(w.editNameCaption(), QStringLiteral("メイン(SWF6,200*150,12)"));
    EXPECT_TRUE(w.close());
    window.reset();

    // Nothing was written beside the program; the settings are the user's.
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        EXPECT_FALSE(name == QLatin1String("app.ini") || name.startsWith(QLatin1Char('_'))) << qPrintable(name);
    EXPECT_TRUE(QFile::exists(user(QStringLiteral("app.ini"))));
    EXPECT_EQ(AppIniPath(), user(QStringLiteral("app.ini")));
    EXPECT_EQ(GetRecentFile(0), toStoredPath(saved));

    // The next start reads them back: a new movie takes the last one's size.
    frmMain &again = start();
    ASSERT_TRUE(started);
    EXPECT_EQ(again.editNameCaption(), QStringLiteral("メイン(SWF6,200*150,12)"));
    ASSERT_TRUE(again.OpenProject(toStoredPath(saved)));
    EXPECT_TRUE(sink->entries.empty()) << qPrintable(sink->entries.empty() ? QString() : sink->entries[0].text);
    screenshot(again, QStringLiteral("read_only_program_folder"));
}

TEST_F(ReadOnlyProgramFolder, EveryWriterBesideTheProgramWritesToTheUserFolder)
{
    const QString folder = config.path() + QStringLiteral("/vantor");
    const std::pair<const char *, QString> writers[] = {
        {"settings", AppIniPath()},
        {"shortcut copy", ShortCutUserPath()},
        {"keyword copy", KeywordUserFilePath(QStringLiteral("keyword1.txt"))},
        {"snippet copy", SnippetUserFilePath()},
        {"text sample movie", TextSamplePath()},
        {"button sample movie", frmButtonMatrix::SamplePath()},
        {"vector preview", clsPropertyVector::PreviewPath()},
        {"sprite preview", clsPropertySprite::PreviewPath()},
        {"movie preview", clsPropertyMovie::PreviewPath()},
        {"sound work file", SoundWorkFilePath(1)},
        {"canvas movie", toHostPath(EditMovieRender::GetWorkFolder(QString(), true))},
    };
    for (const auto &[what, path] : writers) {
        EXPECT_TRUE(path.startsWith(folder + QLatin1Char('/'))) << what << ": " << qPrintable(path);
        EXPECT_TRUE(QFileInfo(QFileInfo(path).path()).isDir()) << what;
    }
    // With the program folder writable again, the same writers go there.
    setFolderWritableCheck({});
    EXPECT_EQ(AppIniPath(), dir.path() + QStringLiteral("/app.ini"));
    EXPECT_EQ(TextSamplePath(), dir.path() + QStringLiteral("/textEdit.swf"));
}
