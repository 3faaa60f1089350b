// The script editor under a real window system: leaving the box commits,
// activation, the keys of the window itself.
#include "ScriptEditorFixture.h"
#include "WaitFor.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

using namespace vantor;
using namespace vantor::scripttest;

namespace {

bool needsX()
{
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

} // namespace

TEST_F(ScriptEditorTest, XvfbLeavingTheBoxCommitsUnlessThePopUpJustClosed)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("a"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    EXPECT_EQ(main->lastActivatedForm(), &e);
    e.rtxtScript()->setFocus();
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    EXPECT_TRUE(e.blTBoxForcus());
    caretTo(e.rtxtScript(), 1);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("b"));
    // Just after the completion pop-up closed: no commit.
    e.setActiveTime(frmScriptEditor::now());
    e.cboSeekText()->setFocus();
    ASSERT_EVENTUALLY(!e.rtxtScript()->hasFocus());
    EXPECT_TRUE(host.scripts.isEmpty());
    // Later, leaving the box commits.
    e.setActiveTime(frmScriptEditor::now() - 1000);
    e.rtxtScript()->setFocus();
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    e.cboSeekText()->setFocus();
    ASSERT_EVENTUALLY_EQ(host.scripts.size(), 1);
    EXPECT_EQ(host.scripts.last(), QStringLiteral("ab"));
}

TEST_F(ScriptEditorTest, XvfbDockedLeavingSoonAfterThePopUpAsksForTheFocusBack)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    main->mainWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->mainWidget()));
    frmScriptEditor &e = open(QStringLiteral("a"));
    e.toggleDocking();
    ASSERT_TRUE(e.docking());
    main->mainWidget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->mainWidget()));
    e.rtxtScript()->setFocus();
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    e.setActiveTime(frmScriptEditor::now());
    e.cboSeekText()->setFocus();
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
    e.cmdOK()->setFocus();
    ASSERT_EVENTUALLY(e.cmdOK()->hasFocus());
    QTest::keyClick(&e, Qt::Key_F5);
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(main->calls.filter(QStringLiteral("Form_KeyDown")),
              QStringList({QStringLiteral("Form_KeyDown(116,0)"), QStringLiteral("Form_KeyDown(83,2)")}));
}

TEST_F(ScriptEditorTest, XvfbTheCompletionListShowsWithoutTakingTheFocusOrTheActivation)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("goto"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.rtxtScript()->setFocus();
    ASSERT_EVENTUALLY(e.rtxtScript()->hasFocus());
    caretTo(e.rtxtScript(), 4);
    QTest::keyClick(e.rtxtScript(), Qt::Key_Space, Qt::ControlModifier);
    QWidget *popup = e.findChild<QWidget *>(QStringLiteral("frmInputCandidate"));
    ASSERT_NE(popup, nullptr);
    ASSERT_EVENTUALLY(popup->isVisible());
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

TEST_F(ScriptEditorTest, XvfbASyntaxCheckCommitsNothingSoCancelStillReverts)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("stop();"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.rtxtScript()->setFocus();
    QTRY_VERIFY(e.rtxtScript()->hasFocus());
    e.setActiveTime(frmScriptEditor::now() - 1000);
    caretTo(e.rtxtScript(), 7);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("play();"));
    click(e, "picCmdCkScript");
    ASSERT_FALSE(messages->entries.empty());
    EXPECT_EQ(messages->entries.back().text, QStringLiteral("構文エラーはありません。"));
    EXPECT_TRUE(host.scripts.isEmpty());
    // Back in the box after the check; Cancel brings back what the editor was opened with.
    QTRY_VERIFY(e.rtxtScript()->hasFocus());
    QTest::mouseClick(e.cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(e.rtxtScript()->toPlainText(), QStringLiteral("stop();"));
    EXPECT_TRUE(host.scripts.isEmpty());
}

TEST_F(ScriptEditorTest, XvfbAnEditLeftOnTheCheckButtonIsCommittedWhenTheFocusMovesOn)
{
    if (needsX())
        GTEST_SKIP() << "needs an X server";
    frmScriptEditor &e = open(QStringLiteral("a"));
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.rtxtScript()->setFocus();
    QTRY_VERIFY(e.rtxtScript()->hasFocus());
    e.setActiveTime(frmScriptEditor::now() - 1000);
    caretTo(e.rtxtScript(), 1);
    QTest::keyClicks(e.rtxtScript(), QStringLiteral("b"));
    // Pressed on the check button and let go outside it: no check, no commit yet.
    PictureBox *check = e.findChild<PictureBox *>(QStringLiteral("picCmdCkScript"));
    ASSERT_NE(check, nullptr);
    QTest::mousePress(check, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!e.rtxtScript()->hasFocus());
    QTest::mouseRelease(check, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_TRUE(host.scripts.isEmpty());
    // The focus moving on from there commits the edit the box held.
    e.cboSeekText()->setFocus();
    QTRY_COMPARE(host.scripts.size(), 1);
    EXPECT_EQ(host.scripts.last(), QStringLiteral("ab"));
}
