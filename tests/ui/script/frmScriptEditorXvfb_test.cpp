// The script editor under a real window system: leaving the box commits,
// activation, the keys of the window itself.
#include "ScriptEditorFixture.h"
#include "WaitFor.h"
#include "ui/UserActs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace vantor;
using namespace vantor::scripttest;
using vantor::testing::pressBacktab;

namespace {

// The controls before the find box in the window's Tab order: OK, the
// docking button and "前面" (Cancel takes no focus).
constexpr int FocusStopsBeforeTheFindBox = 3;

// True when the platform is something other than xcb, that is, when the X server these tests need
// is not in use; they skip themselves in that case.
bool needsX()
{
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

} // namespace

// The time set with setActiveTime stands in for the moment the pop-up closed. Leaving the box
// right after that moment commits nothing; leaving it later does, and the edit passed over the
// first time is still handed on.
TEST_F(ScriptEditorTest, XvfbLeavingTheBoxCommitsUnlessThePopUpJustClosed)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("a"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    EXPECT_EQ(main->lastActivatedForm(), &e);
    clickIntoScript(e);
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    EXPECT_TRUE(e.blTBoxForcus());
    caretTo(e.rtxtScript(), 1);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("b"));
    // Just after the completion pop-up closed: no commit.
    e.setActiveTime(frmScriptEditor::now());
    clickIntoSeekBox(e);
    ASSERT_EVENTUALLY(!e.rtxtScript()->hasFocus());
    EXPECT_TRUE(host.scripts.isEmpty());
    // Later, leaving the box commits.
    e.setActiveTime(frmScriptEditor::now() - 1000);
    clickIntoScript(e);
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    clickIntoSeekBox(e);
    ASSERT_EVENTUALLY_EQ(host.scripts.size(), 1);
    EXPECT_EQ(host.scripts.last(), QStringLiteral("ab"));
}

// Docked, the editor is part of the main window, so that window has to be shown and activated
// before the box can have the focus. In place of a commit, the main window is asked to give the
// focus back.
TEST_F(ScriptEditorTest, XvfbDockedLeavingSoonAfterThePopUpAsksForTheFocusBack)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    main->mainWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->mainWidget()));
    frmScriptEditor &e = open(QStringLiteral("a"));
    QTest::mouseClick(e.cmdDocking(), Qt::LeftButton);
    ASSERT_TRUE(e.docking());
    main->mainWidget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->mainWidget()));
    clickIntoScript(e);
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    e.setActiveTime(frmScriptEditor::now());
    clickIntoSeekBox(e);
    // The fake main window just notes the request; the test does not wait for the focus to return.
    ASSERT_EVENTUALLY(main->m_refocusPending);
    EXPECT_TRUE(host.scripts.isEmpty());
}

TEST_F(ScriptEditorTest, XvfbKeysOfTheFloatingWindowGoToTheMainWindow)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("a"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    // The OK button reached with the keys, back from the find box.
    clickIntoSeekBox(e);
    ASSERT_EVENTUALLY(e.cboSeekText()->hasFocus() || e.cboSeekText()->lineEdit()->hasFocus());
    // Goes back through the Tab order until OK has the focus. The bound ends the loop if OK is not
    // reached, and the assertion below then reports it.
    for (int stop = 0; stop < FocusStopsBeforeTheFindBox && !e.cmdOK()->hasFocus(); ++stop)
        pressBacktab(QApplication::focusWidget());
    ASSERT_EVENTUALLY(e.cmdOK()->hasFocus());
    QTest::keyClick(&e, Qt::Key_F5);
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_S, Qt::ControlModifier);
    // 116 is F5, and 83 with 2 is S with Ctrl. Ctrl+V is missing because the window does not pass
    // it on. Comparing the whole list also catches a key that was sent twice.
    EXPECT_EQ(main->calls.filter(QStringLiteral("Form_KeyDown")),
              QStringList({QStringLiteral("Form_KeyDown(116,0)"), QStringLiteral("Form_KeyDown(83,2)")}));
}

// A list that took the focus or the activation would make the box lose the keys and look as if the
// user had left it. Both are checked while the list is open, and the focus again after a word was
// chosen.
TEST_F(ScriptEditorTest, XvfbTheCompletionListShowsWithoutTakingTheFocusOrTheActivation)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("goto"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    clickIntoScript(e);
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    caretTo(e.rtxtScript(), 4);
    QTest::keyClick(e.rtxtScript(), Qt::Key_Space, Qt::ControlModifier);
    QWidget *popup = e.findChild<QWidget *>(QStringLiteral("frmInputCandidate"));
    ASSERT_NE(popup, nullptr);
    ASSERT_EVENTUALLY(popup->isVisible());
    // Activation changes arrive from the window system with a delay, so a list that steals it
    // might do so only now. Checking at once could pass too early.
    QTest::qWait(100);
    EXPECT_TRUE(e.isActiveWindow());
    EXPECT_TRUE(e.rtxtScript()->hasFocus());
    // Typing goes on into the script; choosing commits nothing by itself.
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("AndP"));
    QTest::keyClick(e.rtxtScript(), Qt::Key_Return);
    ASSERT_EVENTUALLY(!popup->isVisible());
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("gotoAndPlay"));
    EXPECT_TRUE(e.rtxtScript()->hasFocus());
    EXPECT_TRUE(host.scripts.isEmpty());
}

namespace {

// Renders the widget itself and not the screen, so windows lying over it do not show. The folder
// is made first, because saving does not create it.
void saveEditorShot(QWidget &w, const QString &name)
{
    const QString folder = QStringLiteral("/tmp/shots/w56b");
    QDir().mkpath(folder);
    w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QPoint centreOf(const QWidget *w) { return w->rect().center(); }

} // namespace

// Follows the focus flag of the script box through clicks and through a change of windows, after
// Enter has been tried in the find box. The script has "stop" twice, so two presses must give two
// different hits.
TEST_F(ScriptEditorTest, XvfbEnterInTheSearchBoxFindsTheNextHitAndTheBoxFocusIsTracked)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("stop();\r\nplay();\r\nstop();"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    QComboBox *seek = e.cboSeekText();
    QTest::mouseClick(seek->lineEdit(), Qt::LeftButton, {}, centreOf(seek->lineEdit()));
    ASSERT_EVENTUALLY(seek->hasFocus() || seek->lineEdit()->hasFocus());
    // The focus may be on the combo box or on the line edit inside it, so the keys go to whichever
    // has it, as a real keyboard's would.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("stop"));
    EXPECT_EQ(seek->currentText(), QStringLiteral("stop"));
    // Each Enter selects the next hit in the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTextCursor c = e.rtxtScript()->textCursor();
    EXPECT_EQ(c.selectedText(), QStringLiteral("stop"));
    const int first = c.selectionStart();
    // Key_Enter is the key of the number pad, Key_Return the one above; both have to start the
    // search.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    c = e.rtxtScript()->textCursor();
    EXPECT_EQ(c.selectedText(), QStringLiteral("stop"));
    EXPECT_NE(c.selectionStart(), first);
    EXPECT_EQ(seek->itemText(0), QStringLiteral("stop")) << "the searched text is kept in the list";
    EXPECT_EQ(host.scripts.size(), 0) << "Enter commits nothing";
    saveEditorShot(e, QStringLiteral("script-editor-find"));

    // The box's focus flag follows clicks and the window's activation.
    QTest::mouseClick(e.rtxtScript()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EVENTUALLY(e.blTBoxForcus());
    QTest::mouseClick(seek->lineEdit(), Qt::LeftButton, {}, centreOf(seek->lineEdit()));
    ASSERT_EVENTUALLY(!e.blTBoxForcus());
    // Another window in front, then the editor again: activation reads the
    // control that has the focus in the editor.
    auto other = std::make_unique<QWidget>();
    // A second window takes the activation away from the editor while the focus inside the editor
    // stays on the find box.
    other->resize(200, 100);
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    EXPECT_FALSE(e.blActivating());
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    // The flag must be false because the find box had the focus when the editor was left; coming
    // back must not count as entering the script box.
    EXPECT_FALSE(e.blTBoxForcus());
    EXPECT_EQ(main->lastActivatedForm(), &e);
    // The flag may still be set for a moment after the activation, so its end is waited for.
    ASSERT_EVENTUALLY(!e.blActivating());
    other.reset();
    QTest::mouseClick(e.rtxtScript()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EVENTUALLY(e.blTBoxForcus());
}

TEST_F(ScriptEditorTest, XvfbDockedTheFindButtonsNeverCoverTheRangeBoxes)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    QWidget *window = main->mainWidget();
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    frmScriptEditor &e = open(QStringLiteral("stop();"));
    QTest::mouseClick(e.cmdDocking(), Qt::LeftButton);
    ASSERT_TRUE(e.docking());
    QWidget *host = main->picFraScriptEditor();
    // Wide, narrow, then wider again, so that the buttons are checked after the host shrinks and
    // after it grows.
    for (const int width : {900, 560, 700}) {
        host->resize(width, 300);
        // The editor is two pixels narrower than its host. Waiting for that width makes sure the
        // resize has reached it before positions are compared.
        ASSERT_EVENTUALLY_EQ(e.width(), width - 2);
        for (const char *name : {"picCmdSeekTextNext", "picCmdSeekTextPrevious"}) {
            const QWidget *b = e.picFraSeek()->findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr);
            for (const QWidget *box : {static_cast<QWidget *>(e.chkSeekSprite()), static_cast<QWidget *>(e.chkSeekWhole()),
                                       static_cast<QWidget *>(e.chkChrUpLow())})
                EXPECT_FALSE(b->geometry().intersects(box->geometry())) << name << " at " << width;
        }
        saveEditorShot(*host, QStringLiteral("script-editor-docked-%1").arg(width));
    }
}

TEST_F(ScriptEditorTest, XvfbASyntaxCheckCommitsNothingSoCancelStillReverts)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("stop();"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    clickIntoScript(e);
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    // Moves the pop-up's closing well into the past, so that a missing commit below is due to the
    // check and not to the short time after the pop-up.
    e.setActiveTime(frmScriptEditor::now() - 1000);
    caretTo(e.rtxtScript(), 7);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("play();"));
    click(e, "picCmdCkScript");
    ASSERT_FALSE(messages->entries.empty());
    EXPECT_EQ(messages->entries.back().text, QStringLiteral("構文エラーはありません。"));
    EXPECT_TRUE(host.scripts.isEmpty());
    // Back in the box after the check; Cancel brings back what the editor was opened with.
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    // The script had grown to "stop();play();". Had the check committed it, the host would hold a
    // script by now, and the last line would fail.
    QTest::mouseClick(e.cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(e.rtxtScript()->toPlainText(), QStringLiteral("stop();"));
    EXPECT_TRUE(host.scripts.isEmpty());
}

// The box loses the focus to the check button without a commit, and no check follows. The edit
// must not be lost there: it is handed on when the button in turn loses the focus.
TEST_F(ScriptEditorTest, XvfbAnEditLeftOnTheCheckButtonIsCommittedWhenTheFocusMovesOn)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("a"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    clickIntoScript(e);
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    e.setActiveTime(frmScriptEditor::now() - 1000);
    caretTo(e.rtxtScript(), 1);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("b"));
    // Pressed on the check button and let go outside it: no check, no commit yet.
    PictureBox *check = e.findChild<PictureBox *>(QStringLiteral("picCmdCkScript"));
    ASSERT_NE(check, nullptr);
    QTest::mousePress(check, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EVENTUALLY(!e.rtxtScript()->hasFocus());
    // Letting go at (-50, -50) is outside the button, so the press does not become a click.
    QTest::mouseRelease(check, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_TRUE(host.scripts.isEmpty());
    // The focus moving on from there commits the edit the box held.
    clickIntoSeekBox(e);
    // The script box had already lost the focus, so this one commit comes from leaving the button.
    ASSERT_EVENTUALLY_EQ(host.scripts.size(), 1);
    EXPECT_EQ(host.scripts.last(), QStringLiteral("ab"));
}
