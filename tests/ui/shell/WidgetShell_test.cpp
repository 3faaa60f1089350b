/*
 * Drives the real save and open dialogs as a person would and checks which web and file addresses
 * the shell passes on. WhenModalOpens is set up before each blocking dialog call, waits until
 * readyShowing holds, then types into whatever has the focus. The typing helpers name no target
 * widget, so they depend on that check having found the name box focused. What the dialog showed
 * is copied out before Return or Escape closes it and compared afterwards.
 */
#include "StandInPrograms.h"
#include "ui/WhenModalOpens.h"
#include "ui/ensureApplication.h"
#include "ui/shell/WidgetShell.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// The names the dialog's file list shows for its current folder.
QStringList listedNames(QFileDialog *d)
{
    QStringList names;
    auto *list = d->findChild<QListView *>(QStringLiteral("listView"));
    // Without a list or model the answer is empty, so readyShowing keeps waiting as long as it has
    // a file to look for.
    if (!list || !list->model())
        return names;
    // The view's root is the folder on show, and its rows are counted beneath that index; the
    // model itself also holds the folders above.
    const QModelIndex folder = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(folder); ++row)
        names << list->model()->index(row, 0, folder).data().toString();
    return names;
}

// A file dialog is fit to use once it is the active window with the typing
// focus in its name box, and its list (filled by another thread) shows the
// files the folder holds: what a person waits for before typing.
bool readyShowing(QFileDialog *d, const QStringList &files)
{
    // Keys are sent to the application's focus widget, so typing any earlier could land in another
    // control.
    if (!d->isActiveWindow() || !qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        return false;
    const QStringList names = listedNames(d);
    // Each wanted name must be there, but further entries are allowed.
    for (const QString &file : files)
        if (!names.contains(file))
            return false;
    return true;
}

// Puts the condition of readyShowing into words; the two have to be changed together.
QString readyText(const QStringList &files)
{
    return QStringLiteral("the file dialog to be active, its name box focused and its list showing \"%1\"")
        .arg(files.join(QStringLiteral("\", \"")));
}

// Types into the focused widget: ASCII as keys, other characters as an
// input method delivers them (committed text).
void typeText(const QString &text)
{
    // Collects a run of non-ASCII characters so that it arrives as one commit. For "新規.vpj" that
    // is one input method event with "新規", then four key presses.
    QString composed;
    const auto commit = [&] {
        if (composed.isEmpty())
            return;
        QInputMethodEvent event;
        event.setCommitString(composed);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
        composed.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            // The pending run goes out before the key, or the characters would arrive out of
            // order.
            commit();
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        } else {
            composed += c;
        }
    }
    // Text that ends in non-ASCII characters has no key after it to flush the last run.
    commit();
}

// Replaces the name box's text with what is typed, then presses Return.
void typeNameAndReturn(const QString &typed)
{
    // Selecting all first makes the first character typed replace a name the dialog already holds,
    // such as the "b.swf" of the open test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeText(typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The ASSERT leaves only this function, so a caller carries on after a failure. The file is left
// empty, and closed on return.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
}

} // namespace

TEST(WidgetShell, SaveDialogTakesANewFileName)
{
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath(QStringLiteral("既存.vpj")));
    FileDialogOptions o;
    o.title = QStringLiteral("名前を付けて保存");
    o.filters = {QStringLiteral("Vantorプロジェクト (*.vpj)")};
    o.folder = dir.path();
    // The file already in the folder serves as the sign that the list has been filled before
    // anything is typed.
    const QStringList listed{QStringLiteral("既存.vpj")};
    QString title;
    WhenModalOpens<QFileDialog> user(
        readyText(listed), [&](QFileDialog *d) { return readyShowing(d, listed); },
        [&](QFileDialog *d) {
            title = d->windowTitle();
            typeNameAndReturn(QStringLiteral("新規.vpj"));
        });
    WidgetShell shell;
    // The name typed belongs to no existing file, and the save dialog must still accept it and
    // return its full path.
    EXPECT_EQ(shell.saveFile(nullptr, o), dir.filePath(QStringLiteral("新規.vpj")));
    // An empty text means the script ran without trouble; as a std::string it is printed readably
    // when it is not.
    EXPECT_EQ(user.failure().toStdString(), "");
    EXPECT_EQ(title, QStringLiteral("名前を付けて保存"));
}

TEST(WidgetShell, OpenDialogStartsAtTheInitialFileAndFilter)
{
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only the files the chosen filter lets through are waited for. "c.png" is made as well but
    // kept out of this list, as the wait would otherwise never end.
    const QStringList listed{QStringLiteral("a.swf"), QStringLiteral("b.swf")};
    for (const QString &name : listed)
        touch(dir.filePath(name));
    touch(dir.filePath(QStringLiteral("c.png")));
    FileDialogOptions o;
    o.title = QStringLiteral("ファイルを開く");
    o.filters = {QStringLiteral("画像 (*.png)"), QStringLiteral("SWF (*.swf)")};
    // Index 1 is the SWF filter, so a dialog that ignored the index would show the PNG file and
    // fail below.
    o.filterIndex = 1;
    o.folder = dir.path();
    o.file = QStringLiteral("b.swf");
    o.multiSelect = true;
    QString filter, startName;
    QStringList shown;
    {
        WhenModalOpens<QFileDialog> user(
            readyText(listed), [&](QFileDialog *d) { return readyShowing(d, listed); },
            [&](QFileDialog *d) {
                filter = d->selectedNameFilter();
                // readyShowing has already found a line edit in focus, which is why the cast is
                // used without a check.
                startName = qobject_cast<QLineEdit *>(QApplication::focusWidget())->text();
                shown = listedNames(d);
                // Several files are typed as quoted names with spaces between them, which the
                // dialog takes apart into two paths.
                typeNameAndReturn(QStringLiteral("\"a.swf\" \"b.swf\""));
            });
        WidgetShell shell;
        const QStringList chosen = shell.openFiles(nullptr, o);
        EXPECT_EQ(user.failure().toStdString(), "");
        EXPECT_EQ(filter, QStringLiteral("SWF (*.swf)")); // the patterns shown once
        EXPECT_EQ(startName, QStringLiteral("b.swf"));
        EXPECT_FALSE(shown.contains(QStringLiteral("c.png"))); // only the chosen filter's files
        EXPECT_EQ(chosen, (QStringList{dir.filePath("a.swf"), dir.filePath("b.swf")}));
    }
    {
        // The same options again, but left with Escape: the preselected "b.swf" must not come back
        // as an answer.
        WhenModalOpens<QFileDialog> user(
            readyText(listed), [&](QFileDialog *d) { return readyShowing(d, listed); },
            [](QFileDialog *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        WidgetShell shell;
        EXPECT_TRUE(shell.openFiles(nullptr, o).isEmpty());
        EXPECT_EQ(user.failure().toStdString(), "");
    }
}

TEST(WidgetShell, OpensOnlyFileAndWebAddresses)
{
    ensureApplication();
    // The desktop's opener, stood in for: it records what it is handed.
    vantor::testing::StandInPrograms programs;
    ASSERT_TRUE(programs.isValid());
    const QString opener = QStringLiteral("xdg-open");
    // Puts a recording program under the opener's name before the shell is first asked to open
    // anything.
    programs.write(opener);

    WidgetShell shell;
    // The upper-case scheme shows that case does not matter, as QUrl turns it into lower case. The
    // local file has a space in its name to show that it arrives as a single plain path.
    const QUrl allowed[] = {QUrl::fromLocalFile("/tmp/a b.swf"), QUrl("http://example.com/"), QUrl("HTTPS://example.com/x")};
    for (const QUrl &u : allowed)
        EXPECT_TRUE(shell.openUrl(u)) << qPrintable(u.toString());
    for (const char *refused : {"javascript:alert(1)", "ftp://example.com/a", "mailto:a@example.com"})
        EXPECT_FALSE(shell.openUrl(QUrl(QString::fromLatin1(refused)))) << refused;
    // One line per address opened, in order. The refused ones must leave no line at all, which the
    // false results above would not prove by themselves.
    EXPECT_EQ(programs.record(opener), QByteArray("/tmp/a b.swf\nhttp://example.com/\nhttps://example.com/x\n"));
}

