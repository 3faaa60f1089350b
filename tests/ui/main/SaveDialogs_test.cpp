// Save As and the movie's save as a person runs them, in the program's real
// file dialog: a name typed without an extension is saved with the chosen
// filter's, so that the open dialog lists it again.
#include "MainWindowFixture.h"

#include "model/timeline/clsLayer.h"
#include "ui/FileDialogScript.h"
#include "ui/main/MainMenus.h"
#include "ui/shell/WidgetShell.h"

#include <QAction>
#include <QComboBox>

using namespace vantor;
using vantor::testing::MainWindowTest;
using namespace vantor::testing;

namespace {

class SaveDialogsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        previousShell = setShell(std::make_shared<WidgetShell>());
    }
    void TearDown() override
    {
        window.reset();
        setShell(previousShell);
        MainWindowTest::TearDown();
    }
    // The window with a saved project of the test's folder open, so that
    // the dialogs start there.
    frmMain &startInFolder()
    {
        ProjectState project;
        return startWithProjectFile(project, QStringLiteral("a.vpj"));
    }
    // The File menu's item that runs the command, as it reads.
    static QString fileMenuCaption(const QString &command)
    {
        return command == QLatin1String("mnuAuthoring") ? QStringLiteral("SWFファイル生成(M)")
                                                        : QStringLiteral("名前を付けて保存(A)");
    }
    // Runs the menu command; in its dialog chooses the file type downs rows
    // lower and types the name, once the folder lists at least one file.
    void saveThroughDialog(frmMain &w, const QString &command, int downs, const QString &typed)
    {
        saveThroughDialog(w, command, downs, QString(), typed);
    }
    // The same with a folder typed first and listed before the name is typed.
    void saveThroughDialog(frmMain &w, const QString &command, int downs, const QString &folder, const QString &typed)
    {
        DialogScript script([this](QFileDialog &d) { return folderListed(d, dir.path(), 1); },
                            [&](QFileDialog &d) {
                                auto *types = d.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                                ASSERT_NE(types, nullptr);
                                for (int i = 0; i < downs; ++i)
                                    QTest::keyClick(types, Qt::Key_Down);
                                if (!folder.isEmpty()) {
                                    typeFolderThenName(d, folder, 10, typed, &folderShown);
                                    return;
                                }
                                typeName(d, typed);
                                QDir().mkpath(QStringLiteral("/tmp/shots/h54a"));
                                d.grab().save(QStringLiteral("/tmp/shots/h54a/save-dialog-") + command
                                              + QStringLiteral(".png"));
                                pressReturnUntilClosed(d);
                            });
        ASSERT_TRUE(chooseMenu(w, {QStringLiteral("ファイル(F)"), fileMenuCaption(command)}));
        EXPECT_TRUE(script.acted());
    }
    QByteArray head(const QString &name, int bytes) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
    }

    std::shared_ptr<Shell> previousShell;
    bool folderShown = false;
};

} // namespace

TEST_F(SaveDialogsTest, SaveAsAddsTheChosenFilesTypeToANameTypedWithoutOne)
{
    frmMain &w = startInFolder();
    struct Case {
        int downs;
        const char *typed, *saved, *head;
    } cases[] = {
        {0, "mybanner", "mybanner.vpj", "VPJ,"},
        {1, "packed", "packed.vpjz", "VPJZ"},
        {0, "named.vpj", "named.vpj", "VPJ,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        saveThroughDialog(w, QStringLiteral("mnuSaveNew"), c.downs, QString::fromUtf8(c.typed));
        const QString saved = dir.filePath(QString::fromUtf8(c.saved));
        EXPECT_TRUE(QFile::exists(saved));
        EXPECT_EQ(head(QString::fromUtf8(c.saved), 4), QByteArray(c.head));
        if (qstrcmp(c.typed, c.saved) != 0)
            EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromUtf8(c.typed))));
        EXPECT_EQ(w.windowTitle(), frmMain::ProjectCaption(toStoredPath(saved)));
        EXPECT_EQ(w.project().ProjectPath(), toStoredPath(saved));
    }
}

TEST_F(SaveDialogsTest, TheMovieAndItsPageTakeTheTypedNameWithTheirExtensions)
{
    putIni("[Setting]\r\nflgMakeHTML=1\r\n");
    QFile::copy(QStringLiteral(VANTOR_PROGRAM_DIR "/template.txt"), dir.filePath(QStringLiteral("template.txt")));
    frmMain &w = startInFolder();
    {
        // The movie dialog lists the folder's movies.
        QFile f(dir.filePath(QStringLiteral("existing.swf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    saveThroughDialog(w, QStringLiteral("mnuAuthoring"), 0, QStringLiteral("movie"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("movie"))));
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("movie.swf"))));
    const QByteArray signature = head(QStringLiteral("movie.swf"), 3);
    EXPECT_TRUE(signature == "FWS" || signature == "CWS") << signature.toStdString();
    if (QFile::exists(dir.filePath(QStringLiteral("template.txt"))))
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("movie.html"))));
}

// A folder of a special file system is listed like any other, and the save
// that it refuses says why.
TEST_F(SaveDialogsTest, ASaveIntoProcSaysTheSystemsReason)
{
    if (!QFileInfo(QStringLiteral("/proc/self")).exists())
        GTEST_SKIP() << "no /proc";
    frmMain &w = startInFolder();
    w.markProjectModified();
    saveThroughDialog(w, QStringLiteral("mnuSaveNew"), 0, QStringLiteral("/proc/"), QStringLiteral("banner"));
    EXPECT_TRUE(folderShown);
    ASSERT_EQ(sink->entries.size(), 1u);
    const QString text = sink->entries[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("保存できませんでした。"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("書き込む権限がありません。"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("保存先のフォルダがありません。"))) << qPrintable(text);
    // The project keeps its file and its changes.
    EXPECT_EQ(w.project().ProjectPath(), toStoredPath(dir.filePath(QStringLiteral("a.vpj"))));
    EXPECT_TRUE(w.IsProjectModified());
}
