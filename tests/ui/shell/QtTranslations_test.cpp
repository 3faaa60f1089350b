/*
 * Opens the real file dialogs, message boxes and input box and checks that what they show is
 * Japanese once the translations are installed. The calls under test block until their window
 * closes, so each test first arms whenModalOpens, whose timer fires inside the dialog's own event
 * loop, copies the texts out and ends the dialog. The comparisons follow after the call has
 * returned, on those copies. englishIn decides what counts as leftover English, with the program's
 * own Latin texts passed in as exceptions. Pictures of most windows are saved on the way.
 */
#include "ui/ensureApplication.h"
#include "ui/shell/InputBox.h"
#include "ui/shell/QtTranslations.h"
#include "ui/shell/WidgetMessageSink.h"
#include "ui/shell/WidgetShell.h"
#include "ui/activateAsUser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QDate>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vantor;

namespace {

// Escape as the person presses it: in the dialog in front, to its focused
// control.
void pressEscapeIn(QWidget *dialog)
{
    // A window that is already active is left alone; otherwise it is brought forward first, and a
    // failure to do so is reported but the key is still sent.
    if (!dialog->isActiveWindow())
        EXPECT_TRUE(vantor::test::activateAsUser(dialog)) << "the dialog did not come to the front";
    QWidget *focused = dialog->focusWidget();
    // Qt passes an Escape the focused control ignores up to the dialog, which rejects. With no
    // control in focus the key goes to the dialog itself.
    QTest::keyClick(focused ? focused : dialog, Qt::Key_Escape);
}

// Counted from the moment whenModalOpens is called, not from when the window appears.
constexpr int kDialogWaitMs = 5000;
const QString kShotFolder = QStringLiteral("/tmp/shots/d57");

// Acts on the modal window the next call opens, once it is shown; a window
// still open past the bound is closed, so a failing test cannot hang.
void whenModalOpens(std::function<void(QWidget *)> act)
{
    // Nothing here blocks: the function returns at once and the timers run later, inside the loop
    // of the modal window. The deadline is a child of the timer, so deleting the timer ends both.
    auto *timer = new QTimer;
    auto *deadline = new QTimer(timer);
    deadline->setSingleShot(true);
    // The polling stops as well, so that a late window of a following call is not acted on by this
    // one. Only a QDialog can be rejected; any other modal widget is left open.
    QObject::connect(deadline, &QTimer::timeout, [timer] {
        timer->stop();
        timer->deleteLater();
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    // act is copied into the lambda because the caller's function object may be gone by the time
    // the window opens. Whatever act itself refers to must live until the blocking call has
    // returned.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            // Stopped before act runs, because act may process events while it types or waits, and
            // a further tick would then act on the same window twice.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(20);
    deadline->start(kDialogWaitMs);
}

// What a person reads on the window: labels, button captions and the tips
// of the tool buttons.
QStringList shownTexts(QWidget *window)
{
    QStringList texts;
    // isVisibleTo leaves out the parts a dialog has hidden, whose texts nobody reads and which may
    // be untranslated.
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisibleTo(window) && !l->text().isEmpty())
            texts << l->text();
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(window))
            continue;
        // Caption and tip are taken separately, since a tool button with only an icon still has a
        // tip to read.
        if (!b->text().isEmpty())
            texts << b->text();
        if (!b->toolTip().isEmpty())
            texts << b->toolTip();
    }
    return texts;
}

// An English word left in a text, after the mnemonics "(&X)" and "OK",
// which Japanese Windows shows too; the given texts are the program's own.
QString englishIn(const QString &text, const QStringList &own)
{
    // The program's own texts go first, while they are still whole. "ファイル名(&N):" then becomes
    // "ファイル名:" and passes, while "Cancel" has nothing removed and is returned as the word found.
    QString rest = text;
    for (const QString &o : own)
        rest.remove(o);
    rest.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z]\\)")));
    rest.remove(QStringLiteral("OK"));
    // At least two letters in a row are needed, so a single Latin letter does not count as
    // English.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("[A-Za-z]{2,}")).match(rest);
    return m.hasMatch() ? m.captured(0) : QString();
}

void expectOnlyJapanese(const QStringList &texts, const QStringList &own = {})
{
    // EXPECT keeps the loop going, so one run reports every text that is still English.
    for (const QString &t : texts)
        EXPECT_TRUE(englishIn(t, own).isEmpty()) << qPrintable(t);
}

void saveShot(QWidget *window, const QString &name)
{
    // The folder is made with its parents if need be. Neither result is checked, so a picture that
    // cannot be written does not fail a test.
    QDir().mkpath(kShotFolder);
    window->grab().save(kShotFolder + QLatin1Char('/') + name);
}

QString labelText(QWidget *window, const char *name)
{
    const auto *l = window->findChild<QLabel *>(QLatin1String(name));
    // A missing or hidden label gives an empty string, which then fails the comparison with the
    // Japanese text instead of crashing inside the dialog.
    return l && l->isVisibleTo(window) ? l->text() : QString();
}

// Holds copies of the texts and no widget pointers, so the tests can compare after the dialog call
// has returned.
struct FileDialogSeen {
    QString lookIn, fileName, fileType, accept, cancel;
    QStringList texts;
};

FileDialogSeen readFileDialog(QWidget *w, const QString &shot)
{
    FileDialogSeen seen;
    auto *d = qobject_cast<QFileDialog *>(w);
    // A window of another kind leaves every field empty, and the test's comparisons then fail.
    if (!d)
        return seen;
    seen.lookIn = labelText(d, "lookInLabel");
    seen.fileName = labelText(d, "fileNameLabel");
    seen.fileType = labelText(d, "fileTypeLabel");
    if (auto *box = d->findChild<QDialogButtonBox *>()) {
        for (QAbstractButton *b : box->buttons()) {
            // The buttons are told apart by role, as their captions are the very thing under test:
            // Open and Save both have the accept role, Cancel the reject role.
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                seen.accept = b->text();
            else if (box->buttonRole(b) == QDialogButtonBox::RejectRole)
                seen.cancel = b->text();
        }
    }
    seen.texts = shownTexts(d);
    saveShot(d, shot);
    return seen;
}

class QtTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        // A skip in SetUp also keeps the test body from running, so a machine without the
        // catalogue reports skipped tests and not failures.
        if (!InstallQtTranslations(*QCoreApplication::instance()))
            GTEST_SKIP() << "Qt's Japanese catalogue is not installed";
        ASSERT_TRUE(dir.isValid());
        // The one file in the folder, which the file list test expects in its first row. It stays
        // empty and is closed when f goes out of scope.
        QFile f(dir.filePath(QStringLiteral("作品.vpj")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // A file dialog's options on the fixture's folder, with its one filter.
    FileDialogOptions options(const QString &title) const
    {
        FileDialogOptions o;
        o.title = title;
        // The same filter text is later passed to expectOnlyJapanese as the program's own, since
        // its Latin letters would otherwise be reported.
        o.filters = {filter};
        o.folder = dir.path();
        return o;
    }
    // What the file dialog that open brings up shows (its picture saved as
    // shot), closed again with Escape.
    FileDialogSeen seenIn(const QString &shot, const std::function<void()> &open)
    {
        FileDialogSeen seen;
        // Armed before open is called, because open does not return until the dialog has closed.
        // The references to seen and shot stay valid, as both outlive that call.
        whenModalOpens([&](QWidget *w) {
            seen = readFileDialog(w, shot);
            pressEscapeIn(w);
        });
        open();
        return seen;
    }

    QTemporaryDir dir;
    const QString filter = QStringLiteral("Vantorプロジェクト (*.vpj)");
};

} // namespace

TEST_F(QtTranslationsTest, OpenDialogSpeaksJapanese)
{
    WidgetShell shell;
    const FileDialogSeen seen = seenIn(QStringLiteral("open-dialog.png"), [&] {
        // Escape closes the dialog, so the shell must answer with an empty list.
        EXPECT_TRUE(shell.openFiles(nullptr, options(QStringLiteral("ファイルを開く"))).isEmpty());
    });
    EXPECT_EQ(seen.lookIn, QStringLiteral("アドレス:"));
    EXPECT_EQ(seen.fileName, QStringLiteral("ファイル名(&N):"));
    EXPECT_EQ(seen.fileType, QStringLiteral("ファイルの種類:"));
    EXPECT_EQ(seen.accept, QStringLiteral("開く(&O)"));
    EXPECT_EQ(seen.cancel, QStringLiteral("キャンセル"));
    // An empty list of texts would let the language check below pass without having looked at
    // anything.
    ASSERT_FALSE(seen.texts.isEmpty());
    expectOnlyJapanese(seen.texts, {filter});
}

TEST_F(QtTranslationsTest, SaveDialogSpeaksJapanese)
{
    WidgetShell shell;
    const FileDialogSeen seen = seenIn(QStringLiteral("save-dialog.png"), [&] {
        EXPECT_TRUE(shell.saveFile(nullptr, options(QStringLiteral("名前を付けて保存"))).isEmpty());
    });
    EXPECT_EQ(seen.fileName, QStringLiteral("ファイル名(&N):"));
    EXPECT_EQ(seen.fileType, QStringLiteral("ファイルの種類:"));
    EXPECT_EQ(seen.accept, QStringLiteral("保存(&S)"));
    EXPECT_EQ(seen.cancel, QStringLiteral("キャンセル"));
    expectOnlyJapanese(seen.texts, {filter});
}

TEST_F(QtTranslationsTest, TheFileListWritesSizesAndDatesInJapanese)
{
    const FileDialogOptions o = options(QStringLiteral("ファイルを開く"));
    QStringList cells;
    bool listed = false;
    whenModalOpens([&](QWidget *w) {
        auto *view = w->findChild<QTreeView *>(QStringLiteral("treeView"));
        // Without the view listed stays false, and the ASSERT after the call reports it.
        if (view) {
            // The folder is read in another thread: its one file shows when it is done.
            listed = QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 5000);
            // The cells are copied out while the dialog is up; each is the display text of one
            // column in the first row.
            if (listed)
                for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column)
                    cells << view->model()->index(0, column, view->rootIndex()).data().toString();
        }
        // Pressed whether or not the file was listed, since openFiles returns only when the dialog
        // closes.
        pressEscapeIn(w);
    });
    WidgetShell shell;
    EXPECT_TRUE(shell.openFiles(nullptr, o).isEmpty());
    ASSERT_TRUE(listed) << "the dialog never listed the folder's file";
    // Columns up to index 3 are read below, so fewer than four must stop the test here.
    ASSERT_GE(cells.size(), 4);
    EXPECT_EQ(cells[0], QStringLiteral("作品.vpj"));
    EXPECT_TRUE(cells[1].contains(QStringLiteral("バイト"))) << qPrintable(cells[1]);
    // The date as Japanese writes it, year first; no English month.
    EXPECT_TRUE(cells[3].startsWith(QString::number(QDate::currentDate().year()))) << qPrintable(cells[3]);
    // Without its extension the name is just "作品.", while a type column such as "vpj File" would
    // still be reported for "File".
    expectOnlyJapanese(cells, {QStringLiteral("vpj")});
}

TEST_F(QtTranslationsTest, QuestionButtonsSpeakJapanese)
{
    struct Case {
        int style;
        QStringList buttons;
    };
    const Case cases[] = {
        {Msg::YesNoCancel, {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"), QStringLiteral("キャンセル")}},
        {Msg::YesNo, {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}},
        {Msg::OKCancel, {QStringLiteral("OK"), QStringLiteral("キャンセル")}},
        {Msg::AbortRetryIgnore, {QStringLiteral("中止"), QStringLiteral("再試行"), QStringLiteral("無視")}},
        {Msg::RetryCancel, {QStringLiteral("再試行"), QStringLiteral("キャンセル")}},
    };
    for (const Case &c : cases) {
        QStringList buttons;
        QStringList texts;
        // References to this round's lists are enough, as sink.show blocks until the click below
        // has ended the box.
        whenModalOpens([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box)
                for (QAbstractButton *b : box->buttons())
                    buttons << b->text();
            texts = shownTexts(w);
            // The style number in the name keeps the cases from overwriting each other's picture.
            saveShot(w, QStringLiteral("question-%1.png").arg(c.style));
            // Any of its buttons ends the box.
            if (box && !box->buttons().isEmpty())
                QTest::mouseClick(box->buttons().constLast(), Qt::LeftButton);
        });
        WidgetMessageSink sink;
        // The style carries the icon as well as the buttons, so Question is added to each case
        // here. The answer must be the positive code of some button; which one is not tested.
        EXPECT_GT(sink.show(QStringLiteral("変更を保存しますか？"), c.style | Msg::Question, QStringLiteral("確認")), 0);
        // The order of the buttons depends on the platform's layout, so both lists are sorted and
        // only the set of captions is compared.
        std::sort(buttons.begin(), buttons.end());
        QStringList wanted = c.buttons;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(buttons, wanted) << c.style;
        expectOnlyJapanese(texts);
    }
}

TEST_F(QtTranslationsTest, InputBoxButtonsSpeakJapanese)
{
    QStringList buttons;
    QStringList texts;
    whenModalOpens([&](QWidget *w) {
        if (auto *box = w->findChild<QDialogButtonBox *>())
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
        texts = shownTexts(w);
        saveShot(w, QStringLiteral("input-box.png"));
        // Escape must count as cancel: no value comes back, even though the box was opened with a
        // default text.
        pressEscapeIn(w);
    });
    EXPECT_FALSE(InputBox(nullptr, QStringLiteral("名前を入力してください"), QStringLiteral("名前"),
                          QStringLiteral("新規"))
                     .has_value());
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
    expectOnlyJapanese(texts);
}

TEST_F(QtTranslationsTest, TextsTheCatalogueLacksComeFromTheProgram)
{
    // Context and source together are the key Qt looks a text up by, so both must match Qt's own
    // spelling exactly, markup and "%1" included.
    struct Case {
        const char *context;
        const char *source;
        const char *japanese;
    };
    const Case cases[] = {
        {"QPlatformTheme", "Don't Save", "保存しない"},
        {"QFileSystemModel",
         "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation marks.",
         "<b>名前 \"%1\" は使用できません。</b><p>文字数を減らすか、記号を含まない別の名前にしてください。"},
        // The catalogue's own texts are left to it.
        {"QPlatformTheme", "&Yes", "はい(&Y)"},
        {"QFileDialog", "Look in:", "アドレス:"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.japanese)) << c.source;
    // A second call loads nothing twice and keeps the answer.
    EXPECT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
}
