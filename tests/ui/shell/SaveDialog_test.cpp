// The save dialog as a person uses it: a name typed into the file-name box
// and Return. A name typed without an extension gets the chosen filter's;
// a folder of a special file system (/proc) is listed without reading its
// files.
#include "TestFiles.h"
#include "ui/FileDialogScript.h"
#include "ui/ensureApplication.h"
#include "ui/shell/FileDialogIconProvider.h"
#include "ui/shell/WidgetShell.h"

#include <QTest>
#include <QComboBox>
#include <QMimeDatabase>
#include <QTemporaryDir>

using namespace vantor;
using namespace vantor::testing;

namespace {

void touch(const QString &path)
{
    writeTestFile(path, QByteArray());
}

} // namespace

TEST(WidgetShellSaveDialog, TheDefaultSuffixIsTheFirstPatternsExtension)
{
    struct Case {
        const char *filter, *suffix;
    } cases[] = {
        {"VPJファイル (*.vpj)", "vpj"},
        {"VPJファイル (*.vpj *.vpjz)", "vpj"},
        {"SWFファイル (*.swf)", "swf"},
        {"HTML (*.html *.htm)", "html"},
        {"圧縮 (*.tar.gz)", "tar.gz"},
        {"全てのファイル (*)", ""},
        {"何でも (*.*)", ""},
        {"設定 (shortCutKey.ini)", ""},
        {"画像 (*.pn?)", ""},
        {"説明だけ", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WidgetShell::defaultSuffix(QString::fromUtf8(c.filter)), QString::fromUtf8(c.suffix)) << c.filter;
}

TEST(WidgetShellSaveDialog, ANameTypedWithoutAnExtensionGetsTheChosenFilters)
{
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One file for each extension the filters name, so the list the script waits for has an entry
    // whichever filter is in force.
    touch(dir.filePath(QStringLiteral("existing.vpj")));
    touch(dir.filePath(QStringLiteral("existing.vpjz")));
    touch(dir.filePath(QStringLiteral("existing.swf")));
    const QStringList project = {QStringLiteral("VPJファイル (*.vpj)"), QStringLiteral("VPJZファイル (*.vpjz)")};
    // Each row is one visit to the dialog. With the project filters, index 0 and one press down,
    // "mybanner" ends as "mybanner.vpjz", so the suffix follows the filter chosen in the dialog
    // and not the one it opened with. A name that already has a dot, such as "v1.2", is left as
    // typed, and so is "mybanner.vpj" under the vpjz filter.
    struct Case {
        QStringList filters;
        int filterIndex;
        int downs; // Down presses in the file type box before the name is typed
        const char *typed, *saved;
    } cases[] = {
        {project, 0, 0, "mybanner", "mybanner.vpj"},
        {project, 1, 0, "mybanner", "mybanner.vpjz"},
        {project, 0, 1, "mybanner", "mybanner.vpjz"},
        {project, 0, 0, "mybanner.vpj", "mybanner.vpj"},
        {project, 1, 0, "mybanner.vpj", "mybanner.vpj"},
        {project, 0, 0, "v1.2", "v1.2"},
        {project, 0, 0, "新しい作品", "新しい作品.vpj"},
        {{QStringLiteral("SWFファイル (*.swf)")}, 0, 0, "movie", "movie.swf"},
        {{QStringLiteral("全てのファイル (*)")}, 0, 0, "notes", "notes"},
    };
    WidgetShell shell;
    for (const Case &c : cases) {
        // Names the row in every failure below, including those raised inside the script.
        SCOPED_TRACE(std::string(c.typed) + " -> " + c.saved);
        FileDialogOptions o;
        o.title = QStringLiteral("名前を付けて保存");
        o.filters = c.filters;
        o.filterIndex = c.filterIndex;
        o.folder = dir.path();
        QString shownFilter;
        // The first function says when the dialog is ready, the second does the typing. The script
        // has to exist before saveFile is called, as that call blocks until the dialog closes.
        DialogScript script([&](QFileDialog &d) { return folderListed(d, dir.path(), 1); },
                            [&](QFileDialog &d) {
                                auto *types = d.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                                // This leaves only the lambda; the test itself goes on after
                                // saveFile returns.
                                ASSERT_NE(types, nullptr);
                                // Counted from the row the dialog opened on, so the result also
                                // depends on filterIndex having been applied.
                                if (c.downs > 0)
                                    EXPECT_TRUE(pickInComboAt(types, types->currentIndex() + c.downs));
                                // Read after the pick and before Return, while the dialog is still
                                // up.
                                shownFilter = d.selectedNameFilter();
                                typeName(d, QString::fromUtf8(c.typed));
                                pressReturnUntilClosed(d);
                            });
        const QString chosen = shell.saveFile(nullptr, o);
        // Tells a script that never ran from a dialog that gave the wrong name.
        EXPECT_TRUE(script.acted());
        EXPECT_EQ(chosen, dir.filePath(QString::fromUtf8(c.saved)));
        // The expected row is the starting one plus the presses, held to the last filter: 0 + 1
        // with two filters gives row 1.
        EXPECT_EQ(shownFilter, c.filters.at(std::min(c.filterIndex + c.downs, int(c.filters.size()) - 1)));
    }
}

// A file whose first bytes say one type and whose name another: the
// dialog's types follow the name, so the dialog never opened the file.
TEST(WidgetShellSaveDialog, TheDialogTellsTypesByNameWithoutReadingFiles)
{
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pngAsText = dir.filePath(QStringLiteral("picture.txt"));
    const QString pdfNoName = dir.filePath(QStringLiteral("document"));
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end. The 16 bytes are the 8 of the PNG signature, 4 of the chunk length and 4 of the
    // chunk name.
    for (const auto &[path, bytes] : {std::pair{pngAsText, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                                      std::pair{pdfNoName, QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")}}) {
        writeTestFile(path, bytes);
    }
    // The two checks that follow are the control: they prove the contents can be recognised, so a
    // different answer from the dialog means it did not look inside.
    const QMimeDatabase mimes;
    // Content sniffing would tell these.
    ASSERT_EQ(mimes.mimeTypeForFile(pngAsText, QMimeDatabase::MatchContent).name(), QStringLiteral("image/png"));
    ASSERT_EQ(mimes.mimeTypeForFile(pdfNoName, QMimeDatabase::MatchContent).name(), QStringLiteral("application/pdf"));

    QString textType, noNameType;
    bool nameOnlyProvider = false;
    FileDialogOptions o;
    o.title = QStringLiteral("名前を付けて保存");
    o.filters = {QStringLiteral("全てのファイル (*)")};
    o.folder = dir.path();
    DialogScript script([&](QFileDialog &d) { return folderListed(d, dir.path(), 2); },
                        [&](QFileDialog &d) {
                            // The cast gives null when the dialog uses some other provider, and
                            // the flag then stays false.
                            nameOnlyProvider = dynamic_cast<FileDialogIconProvider *>(d.iconProvider()) != nullptr;
                            QFileSystemModel *model = modelOf(d);
                            // The model asks its icon provider for the type text, so this is what
                            // the dialog's type column shows. It is read here because the model
                            // belongs to the open dialog.
                            textType = model->type(model->index(pngAsText));
                            noNameType = model->type(model->index(pdfNoName));
                            // The test only needs to look, so the dialog is cancelled and saveFile
                            // answers with an empty path.
                            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
                        });
    WidgetShell shell;
    EXPECT_TRUE(shell.saveFile(nullptr, o).isEmpty());
    ASSERT_TRUE(script.acted());
    EXPECT_TRUE(nameOnlyProvider);
    // Both sides take the wording from the MIME database, so the comparison holds in whatever
    // language it answers.
    EXPECT_EQ(textType, mimes.mimeTypeForName(QStringLiteral("text/plain")).comment());
    // With no extension the name says nothing about the type, so the exact wording is left open:
    // it must be something, and not the PDF text the contents would give.
    EXPECT_NE(noNameType, mimes.mimeTypeForName(QStringLiteral("application/pdf")).comment());
    EXPECT_FALSE(noNameType.isEmpty());
    // The folder browser and the open dialog list folders the same way.
    FileDialogIconProvider icons;
    // For a folder the provider must give the same text as Qt's standard one; only the way files
    // are typed differs.
    EXPECT_EQ(icons.type(QFileInfo(dir.path())), QFileIconProvider().type(QFileInfo(dir.path())));
}

TEST(WidgetShellSaveDialog, TypingProcListsItAndTheNameIsTaken)
{
    ensureApplication();
    // Only some systems have /proc; elsewhere the test is skipped, not failed.
    if (!QFileInfo(QStringLiteral("/proc/self")).exists())
        GTEST_SKIP() << "no /proc";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath(QStringLiteral("existing.vpj")));
    FileDialogOptions o;
    o.title = QStringLiteral("名前を付けて保存");
    o.filters = {QStringLiteral("VPJファイル (*.vpj)")};
    o.folder = dir.path();
    bool procListed = false;
    // The completer lists /proc as the folder is typed; then the name.
    DialogScript typeFolder([&](QFileDialog &d) { return folderListed(d, dir.path(), 1); },
                            [&](QFileDialog &d) {
                                // procListed is filled in while the folder is being typed, so the
                                // test can tell a listing that never came from a wrong final name.
                                typeFolderThenName(d, QStringLiteral("/proc/"), 10, QStringLiteral("banner"),
                                                   &procListed);
                            });
    WidgetShell shell;
    const QString chosen = shell.saveFile(nullptr, o);
    EXPECT_TRUE(typeFolder.acted());
    EXPECT_TRUE(procListed);
    // The filter's extension is added in a folder other than the starting one too: "/proc/" and
    // "banner" give "/proc/banner.vpj".
    EXPECT_EQ(chosen, QStringLiteral("/proc/banner.vpj"));
}

// The folder browser and the open dialog are the same dialog: a folder or
// a file typed in and Return.
TEST(WidgetShellSaveDialog, TheFolderBrowserAndTheOpenDialogTakeWhatIsTyped)
{
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One folder and one file: the browser's script waits for a count of one, the open dialog's
    // for two.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("素材")));
    touch(dir.filePath(QStringLiteral("a.swf")));
    WidgetShell shell;
    {
        // Each dialog has its script in a block of its own, so the first is destroyed before the
        // second dialog opens.
        DialogScript script([&](QFileDialog &d) { return folderListed(d, dir.path(), 1); },
                            [&](QFileDialog &d) {
                                EXPECT_EQ(d.windowTitle(), QStringLiteral("フォルダの選択"));
                                typeName(d, QStringLiteral("素材"));
                                pressReturnUntilClosed(d);
                            });
        // A bare name typed into the box is taken relative to the starting folder and comes back
        // as a full path.
        EXPECT_EQ(shell.browseFolder(nullptr, QStringLiteral("フォルダの選択"), dir.path()),
                  dir.filePath(QStringLiteral("素材")));
        EXPECT_TRUE(script.acted());
    }
    {
        FileDialogOptions o;
        o.title = QStringLiteral("ファイルを開く");
        o.filters = {QStringLiteral("SWF (*.swf)")};
        o.folder = dir.path();
        DialogScript script([&](QFileDialog &d) { return folderListed(d, dir.path(), 2); },
                            [&](QFileDialog &d) {
                                typeName(d, QStringLiteral("a.swf"));
                                pressReturnUntilClosed(d);
                            });
        // The open dialog answers with a list even for a single file, here the full path of the
        // name typed.
        EXPECT_EQ(shell.openFiles(nullptr, o), QStringList{dir.filePath(QStringLiteral("a.swf"))});
        EXPECT_TRUE(script.acted());
    }
}
