/*
 * Drives the helpers that open files, addresses and programs and that show file and folder
 * dialogs, using a recording shell in place of the desktop. A test installs its shell and message
 * sink through process-wide setters, calls a helper, then compares the requests that reached the
 * shell, the returned value and the message boxes with what it expects. Paths go in and come out
 * in the stored form with backslashes, while the shell gets native paths with slashes. The
 * previous shell and sink have to be put back before the next test runs.
 */
#include "TestFiles.h"
#include "foundation/AppFolder.h"
#include "foundation/ShellDialogs.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
// Installs a recording shell and message sink for one test.
struct Recorders {
    // Declaration order matters here: members initialise from top to bottom, so both recorders
    // exist before the two setters below install them and hand back the ones they replace.
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<Shell> oldShell = setShell(shell);
    std::shared_ptr<MessageSink> oldSink = setMessageSink(sink);
    // Runs also when an ASSERT returns early from the test, so a failed case cannot leave its
    // recorders installed for later tests.
    ~Recorders()
    {
        setShell(oldShell);
        setMessageSink(oldSink);
    }
};

// The separator inside filter texts. It is built from a QChar because a zero written inside a
// plain string literal would end the text when it is converted from const char *.
QString nul() { return QString(QChar(0)); }
} // namespace

TEST(ShellExecuteChecked, OpensFilesAndAddressesOrSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("help page.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString folder = toStoredPath(dir.path());
    const QString found = QStringLiteral("ファイルが見つかりません。");

    struct Case {
        QString verb, file;
        bool shellAccepts;
        QString url;     // what reaches the shell, empty: nothing
        QString message; // the box, empty: none
    } cases[] = {
        {"", folder + "\\help page.html", true, QUrl::fromLocalFile(dir.filePath("help page.html")).toString(), ""},
        {"Open", folder, true, QUrl::fromLocalFile(dir.path()).toString(), ""},
        {"Edit", folder + "\\help page.html", true, QUrl::fromLocalFile(dir.filePath("help page.html")).toString(), ""},
        {"Edit", folder + "\\help page.html", false, QUrl::fromLocalFile(dir.filePath("help page.html")).toString(),
         QStringLiteral("関連付けられているファイルがありません。")},
        {"print", folder + "\\help page.html", true, "", QStringLiteral("関連付けられているファイルがありません。")},
        {"", "https://example.com/vantor?x=1&y=2", true, "https://example.com/vantor?x=1&y=2", ""},
        {"", "HTTP://example.com/", true, "http://example.com/", ""},
        {"", folder + "\\missing.html", true, "", found},
        {"", folder + "\\no folder\\missing.html", true, "", QStringLiteral("パスが見つかりません。")},
        {"", "C:\\Program Files\\Vantor\\Vantor.chm", true, "", found},
        {"", "\\\\server\\share\\a.swf", true, "", found},
        {"", "", true, "", found},
        // text that is no file and no web address never reaches the shell
        {"", "javascript:alert(1)", true, "", found},
        {"", "mailto:a@example.com", true, "", found},
        {"", "file:///etc/passwd", true, "", QStringLiteral("パスが見つかりません。")},
        {"", "rm -rf ~; echo", true, "", found},
        {"", "http://", true, "", found},
    };
    for (const auto &c : cases) {
        // Fresh recorders for each case, so the requests and entries counted below come from this
        // one call.
        Recorders r;
        r.shell->accept = c.shellAccepts;
        const bool ok = ShellExecuteChecked(nullptr, c.verb, c.file, QString(), QString(), 1);
        const bool reached = !r.shell->requests.empty();
        EXPECT_EQ(reached, !c.url.isEmpty()) << qPrintable(c.file);
        if (reached) {
            // Editing is the desktop's editing action, never its opening one.
            const bool edit = c.verb.compare(QLatin1String("edit"), Qt::CaseInsensitive) == 0;
            EXPECT_EQ(r.shell->requests[0].kind, edit ? QStringLiteral("edit") : QStringLiteral("url"));
            EXPECT_EQ(r.shell->requests[0].url.toString(), c.url) << qPrintable(c.file);
        }
        EXPECT_EQ(ok, c.message.isEmpty()) << qPrintable(c.file);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(r.sink->entries.empty()) << qPrintable(c.file);
        } else {
            ASSERT_EQ(r.sink->entries.size(), 1u) << qPrintable(c.file);
            EXPECT_EQ(r.sink->entries[0].text, c.message) << qPrintable(c.file);
            EXPECT_EQ(r.sink->entries[0].style, Msg::Exclamation);
        }
    }
}

// Program and folder are turned into native paths, but the parameter text is handed on untouched:
// its backslashes, blanks and semicolon stay in one argument, so nothing in it is split.
TEST(ShellExecuteChecked, StartsAProgramWithTheParameterTextAsOneArgument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString player = dir.filePath("player");
    vantor::testing::writeTestProgram(player, QByteArray());
    const QString movie = QStringLiteral("\\home\\me\\my movie.swf; rm -rf ~");

    Recorders r;
    EXPECT_TRUE(ShellExecuteChecked(nullptr, "", toStoredPath(player), movie,
                                    toStoredPath(dir.path()), 1));
    ASSERT_EQ(r.shell->requests.size(), 1u);
    EXPECT_EQ(r.shell->requests[0].kind, QStringLiteral("program"));
    EXPECT_EQ(r.shell->requests[0].program, player);
    EXPECT_EQ(r.shell->requests[0].arguments, QStringList{movie});
    EXPECT_EQ(r.shell->requests[0].workingFolder, dir.path());

    r.shell->accept = false;
    EXPECT_FALSE(ShellExecuteChecked(nullptr, "", toStoredPath(player), movie, QString(), 1));
    ASSERT_EQ(r.sink->entries.size(), 1u);
    EXPECT_EQ(r.sink->entries[0].text, QStringLiteral("実行できませんでした。"));
}

// A desktop whose program for the file failed is told apart from one that
// names no program: the failure and why, after the file.
TEST(ShowDocumentChecked, AProgramThatFailedIsToldWithWhyAndNoProgramOnlyWhenThereIsNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath("index.html");
    vantor::testing::writeTestFile(page, "<html></html>");
    const QString why = QStringLiteral("firefox: cannot open display\r\n終了コード：4");
    // An empty failure stands for a desktop that names no program. A filled one switches the first
    // sentence and adds the reason as a third paragraph, so the text runs sentence, path, reason
    // with blank lines between. The path is shown in native form although the call passes the
    // stored one.
    struct Case {
        QString failure, message;
    } const cases[] = {
        {QString(), QStringLiteral("このファイルを表示できるプログラムがありません。\r\n\r\n") + page},
        {why, QStringLiteral("このファイルを表示するプログラムが起動できませんでした。\r\n\r\n") + page +
                  QStringLiteral("\r\n\r\n") + why},
    };
    for (const Case &c : cases) {
        Recorders r;
        r.shell->accept = false;
        r.shell->failure = c.failure;
        EXPECT_FALSE(ShowDocumentChecked(nullptr, toStoredPath(page)));
        ASSERT_EQ(r.sink->entries.size(), 1u);
        EXPECT_EQ(r.sink->entries[0].text, c.message);
        EXPECT_EQ(r.sink->entries[0].style, Msg::Exclamation);
    }
    // The same failure through the shell's open action.
    Recorders r;
    r.shell->accept = false;
    r.shell->failure = why;
    EXPECT_FALSE(ShellExecuteChecked(nullptr, QString(), toStoredPath(page), QString(), QString(), 1));
    ASSERT_EQ(r.sink->entries.size(), 1u);
    EXPECT_EQ(r.sink->entries[0].text, QStringLiteral("実行できませんでした。\r\n\r\n") + why);
}

TEST(ShellExecuteChecked, AFailureInsideTheShellShowsItsDescription)
{
    struct Throwing : RecordingShell {
        bool openUrl(const QUrl &) override { raiseError(ErrNo::FileIO, "Shell", QStringLiteral("デバイス I/O エラーです。")); }
    };
    // Recorders creates a plain RecordingShell, so this test installs and restores its throwing
    // shell by hand.
    auto shell = std::make_shared<Throwing>();
    auto sink = std::make_shared<RecordingMessageSink>();
    auto oldShell = setShell(shell);
    auto oldSink = setMessageSink(sink);
    const bool ok = ShellExecuteChecked(nullptr, "", "https://example.com/", "", "", 1);
    // Restored before the checks, because the ASSERT below may return from the test and would
    // otherwise leave the throwing shell installed.
    setShell(oldShell);
    setMessageSink(oldSink);
    EXPECT_FALSE(ok);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("デバイス I/O エラーです。"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
}

TEST(FileDialogs, FiltersBecomeDialogFilters)
{
    // The filter text is a run of description and pattern pairs with a zero character after each
    // part. Patterns are rewritten with blanks between them, and *.* becomes a single *. Brackets
    // that already list the patterns are replaced, as in (*.vpj;*.vpjz) to (*.vpj *.vpjz); other
    // brackets stay and the patterns are appended, as in 画像 (静止画) (*.png). Blanks around
    // semicolons are dropped, and a description without a pattern part yields no filter.
    struct Case {
        QString filter;
        QStringList filters;
    } cases[] = {
        {"Vantorプロジェクト (*.vpj;*.vpjz)" + nul() + "*.vpj;*.vpjz" + nul() + "全てのファイル (*.*)" + nul() + "*.*" + nul(),
         {"Vantorプロジェクト (*.vpj *.vpjz)", "全てのファイル (*)"}},
        // A description without its patterns, and brackets that name no pattern.
        {"VPJファイル (*.vpj)" + nul() + "*.vpj" + nul() + "画像 (静止画)" + nul() + "*.png" + nul(),
         {"VPJファイル (*.vpj)", "画像 (静止画) (*.png)"}},
        {"画像" + nul() + "*.bmp; *.png ;*.jpg" + nul(), {"画像 (*.bmp *.png *.jpg)"}},
        {"", {}},
        {"lonely description", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dialogFilters(c.filter), c.filters) << qPrintable(c.filters.join("|"));
}

TEST(FileDialogs, OpenDialogAsksTheShellAndAnswersInTheStoredForm)
{
    const QString filter = "SWF (*.swf)" + nul() + "*.swf" + nul() + "全て" + nul() + "*.*" + nul();
    Recorders r;
    // One answer list per dialog, taken in call order: a single file, two files, a single file
    // again, and an empty list for a cancelled dialog.
    r.shell->fileAnswers = {{"/home/me/a.swf"}, {"/home/me/a.swf", "/home/me/b c.swf"}, {"/home/me/one.swf"}, {}};

    EXPECT_EQ(ShowOpenFileDialog(nullptr, filter, "a.swf", "\\home\\me", "", 1, 0), QStringLiteral("\\home\\me\\a.swf"));
    // With multi-select the form depends on the number of files picked. Two files give the folder
    // once and then bare names, separated by zero characters; one file gives its full path, just
    // as without the flag, so a caller has to look for the separator before splitting.
    EXPECT_EQ(ShowOpenFileDialog(nullptr, filter, "", "\\home\\me", "SWF選択", 0, OFN::AllowMultiSelect),
              "\\home\\me" + nul() + "a.swf" + nul() + "b c.swf");
    EXPECT_EQ(ShowOpenFileDialog(nullptr, filter, "", "", "", 0, OFN::AllowMultiSelect),
              QStringLiteral("\\home\\me\\one.swf"));
    EXPECT_EQ(ShowOpenFileDialog(nullptr, filter, "", "C:\\movies", "", 0, 0), QString()); // cancelled
    EXPECT_TRUE(r.sink->entries.empty());

    ASSERT_EQ(r.shell->requests.size(), 4u);
    const FileDialogOptions &first = r.shell->requests[0].options;
    EXPECT_EQ(r.shell->requests[0].kind, QStringLiteral("open"));
    // The call passed an empty title, so the default one is used; the second call's own title goes
    // through unchanged.
    EXPECT_EQ(first.title, QStringLiteral("ファイルを開く"));
    EXPECT_EQ(first.filters, (QStringList{"SWF (*.swf)", "全て (*)"}));
    EXPECT_EQ(first.filterIndex, 1);
    EXPECT_EQ(first.folder, QStringLiteral("/home/me"));
    EXPECT_EQ(first.file, QStringLiteral("a.swf"));
    EXPECT_FALSE(first.multiSelect);
    EXPECT_EQ(r.shell->requests[1].options.title, QStringLiteral("SWF選択"));
    EXPECT_TRUE(r.shell->requests[1].options.multiSelect);
    EXPECT_EQ(r.shell->requests[3].options.folder, QString()); // a drive folder is nowhere here
}

TEST(FileDialogs, SaveDialogAcceptsANewFileName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath("新しいムービー.vpj");
    Recorders r;
    r.shell->fileAnswers = {{fresh}, {}};
    const QString filter = "VPJ" + nul() + "*.vpj" + nul();
    // the file-must-exist flag of an open dialog does not make the save refuse new names
    EXPECT_EQ(ShowSaveFileDialog(nullptr, filter, "movie.vpj", toStoredPath(dir.path()), "", 0, OFN::FileMustExist),
              toStoredPath(fresh));
    EXPECT_EQ(ShowSaveFileDialog(nullptr, filter, "", "", "書き出し", 0, 0), QString());
    ASSERT_EQ(r.shell->requests.size(), 2u);
    EXPECT_EQ(r.shell->requests[0].kind, QStringLiteral("save"));
    EXPECT_EQ(r.shell->requests[0].options.title, QStringLiteral("名前を付けて保存"));
    // The call passed only the file-must-exist flag, so the question before overwriting is
    // switched on by the helper itself.
    EXPECT_TRUE(r.shell->requests[0].options.confirmOverwrite);
    EXPECT_EQ(r.shell->requests[0].options.folder, dir.path());
    EXPECT_EQ(r.shell->requests[1].options.title, QStringLiteral("書き出し"));
    EXPECT_TRUE(r.sink->entries.empty());
}

TEST(FileDialogs, FolderBrowser)
{
    Recorders r;
    r.shell->folderAnswers = {"/home/me/icons", ""};
    EXPECT_EQ(BrowseForFolder(nullptr, "\\home\\me"), QStringLiteral("\\home\\me\\icons"));
    EXPECT_EQ(BrowseForFolder(nullptr, "C:\\skins"), QString());
    ASSERT_EQ(r.shell->requests.size(), 2u);
    EXPECT_EQ(r.shell->requests[0].title, QStringLiteral("フォルダの選択"));
    EXPECT_EQ(r.shell->requests[0].folder, QStringLiteral("/home/me"));
    // A start folder on a drive letter has no native counterpart, so the browser opens with no
    // folder preset.
    EXPECT_EQ(r.shell->requests[1].folder, QString());
    EXPECT_TRUE(r.sink->entries.empty());
}

// With no shell installed the three dialogs act as if cancelled and stay silent, while opening an
// address is reported as having no association. The single entry at the end therefore belongs to
// the last call.
TEST(FileDialogs, WithoutAShellDialogsCancelAndNothingOpens)
{
    auto sink = std::make_shared<RecordingMessageSink>();
    auto oldSink = setMessageSink(sink);
    auto oldShell = setShell(nullptr);
    EXPECT_EQ(ShowOpenFileDialog(nullptr, "", "", "", "", 0, 0), QString());
    EXPECT_EQ(ShowSaveFileDialog(nullptr, "", "", "", "", 0, 0), QString());
    EXPECT_EQ(BrowseForFolder(nullptr, ""), QString());
    EXPECT_FALSE(ShellExecuteChecked(nullptr, "", "https://example.com/", "", "", 1));
    setShell(oldShell);
    setMessageSink(oldSink);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("関連付けられているファイルがありません。"));
}
