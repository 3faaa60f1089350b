// The frame label panel docked in the fake main window's key-frame area.
#include "model/timeline/clsObjFrameLabel.h"
#include "ui/panels/frmFrameLabel.h"
#include "PanelFixture.h"
#include "WaitFor.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace vantor;

namespace {

// Docks the frame label panel on a label span, works it with mouse and key events, and checks two
// results: what the label object now holds and which calls the fake main window recorded. The
// constructor prepares the span and shows the host, and a test then calls dock(), which loads the
// label into the panel. Whatever a test sets on the label or the panel before dock() is therefore
// starting state, and calls recorded after it come from the test's own actions.
class LabelPanel : public PanelTest {
protected:
    LabelPanel()
    {
        span = useLayer(symbolOfType(2), QStringLiteral("ラベル1"));
        label = span->ObjectAs<clsObjFrameLabel>();
        label->setLabelName(QStringLiteral("start"));
        showHost();
    }
    // Events still queued by the docking are run before the calls are cleared. In the other order
    // a late call would be counted as an edit made by the test.
    void dock()
    {
        panel.dock(span, nullptr, false);
        QCoreApplication::processEvents();
        main.calls.clear();
    }
    void clickAnchor() { QTest::mouseClick(panel.chkAnchor(), Qt::LeftButton, {}, QPoint(6, 10)); }

    frmFrameLabel panel;
    std::shared_ptr<clsLayerObject> span;
    std::shared_ptr<clsObjFrameLabel> label;
};

TEST_F(LabelPanel, DockingShowsTheLabelUnderTheLayersCaption)
{
    label->setBlAnchor(true);
    dock();
    EXPECT_EQ(panel.FrameCaption(), QStringLiteral("ﾗﾍﾞﾙ: ラベル1"));
    EXPECT_EQ(panel.txtFrameLabel()->text(), QStringLiteral("start"));
    EXPECT_TRUE(panel.chkAnchor()->isChecked());
    // The anchor's click ran while the area was hidden: nothing written.
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(panel.DockCount(), 1);
    dockedShot(panel, QStringLiteral("label"));
}

TEST_F(LabelPanel, ANameIsCommittedWithoutTabsAndLineBreaksAtEnter)
{
    dock();
    QLineEdit *box = panel.txtFrameLabel();
    clickInto(box);
    retype(box, QStringLiteral("a"));
    box->insert(QStringLiteral("\t")); // a pasted tab
    QTest::keyClicks(box, QStringLiteral("b"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(label->LabelName(), QStringLiteral("ab"));
    EXPECT_EQ(box->text(), QStringLiteral("ab"));
    // The commit redraws the timeline and then records an untagged step. main.calls holds both
    // calls in order, while records() counts the undo entry alone, hence the 1 below.
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("DispEditTimeLine()"), QStringLiteral("AddUndoRedoData(1,)")}));
    // The same text again records nothing.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(records().size(), 1);
    // A text that differs only by a line break is still a step.
    box->insert(QStringLiteral("\n"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(records().size(), 2);
    // The break is stripped before the name is stored, so the name is "ab" again. The step is
    // still recorded because the raw box text "ab" plus break differs from the stored name.
    EXPECT_EQ(label->LabelName(), QStringLiteral("ab"));
}

TEST_F(LabelPanel, LeavingTheBoxCommitsTheName)
{
    dock();
    QLineEdit *box = panel.txtFrameLabel();
    clickInto(box);
    retype(box, QStringLiteral("loop"));
    EXPECT_EQ(label->LabelName(), QStringLiteral("start")); // not yet
    // Tab moves the focus away, and losing it is what commits the name; Enter is not needed.
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(label->LabelName(), QStringLiteral("loop"));
    EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,)")});
}

TEST_F(LabelPanel, AnchorTogglesOfOneDockingShareTheKeyedTag)
{
    // Docking counts up by one, so 11 becomes 12, and that number is the prefix of the tag
    // expected below.
    panel.setDockCount(11);
    dock();
    for (int i = 0; i < 3; ++i)
        clickAnchor();
    // Three clicks on an anchor that starts off go on, off, on.
    EXPECT_TRUE(label->blAnchor());
    EXPECT_EQ(records(), QStringList(3, QStringLiteral("AddUndoRedoData(1,12lbl:chkAnchor)")));
    EXPECT_EQ(main.count(QStringLiteral("DispEditTimeLine")), 3);
    // A new docking opens a new key.
    dock();
    clickAnchor();
    // dock() emptied the calls, so just the one new step is left, with the count moved from 12 to
    // 13.
    EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,13lbl:chkAnchor)")});
}

TEST_F(LabelPanel, TheCountWrapsAfter511)
{
    panel.setDockCount(511);
    dock();
    // The count stays within 0 to 511: one more than 511 starts again at 0.
    EXPECT_EQ(panel.DockCount(), 0);
}

TEST_F(LabelPanel, AFullWidthAnchorNameIsWarnedButKept)
{
    label->setLabelName(QStringLiteral("ａｎｃｈｏｒ"));
    dock();
    clickAnchor();
    // Setting the name directly and docking gave no message; it is the click on the anchor that
    // warns. This is an ASSERT because entry 0 is read next.
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("アンカー名に全角文字は使用できません"));
    // The mask drops the other style bits, so the check holds whatever else the message is shown
    // with.
    EXPECT_EQ(sink->entries[0].style & 0x30, Msg::Exclamation);
    EXPECT_TRUE(label->blAnchor());
    EXPECT_EQ(records().size(), 1);

    QLineEdit *box = panel.txtFrameLabel();
    clickInto(box);
    vantor::testing::eraseAndType(box, QStringLiteral("名前")); // committed by the input method
    QTest::keyClick(box, Qt::Key_Return);
    // The entries are not cleared in between, so 2 means one further warning. The anchor is still
    // on, and this time the name is what changed.
    EXPECT_EQ(sink->entries.size(), 2u);
    EXPECT_EQ(label->LabelName(), QStringLiteral("名前"));
    // Half-width katakana are one byte each: no warning.
    vantor::testing::eraseAndType(box, QStringLiteral("ｱﾝｶｰ"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(sink->entries.size(), 2u);
}

} // namespace

namespace {

// Neither Enter nor Tab is pressed here: the commit has to come from the host window losing its
// activation to another one. That needs a window system that really passes activation between
// windows.
TEST_F(LabelPanel, XvfbANameTypedBeforeAnotherWindowIsActivatedIsCommitted)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    dock();
    QWidget *host = main.mainWidget();
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    QLineEdit *box = panel.txtFrameLabel();
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_EVENTUALLY(box->hasFocus());
    vantor::testing::eraseAndType(box, QStringLiteral("intro"));
    EXPECT_EQ(panel.fraEdit()->isAncestorOf(box), true);
    EXPECT_EQ(main.lastActivatedForm(), panel.fraEdit());
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The X server reports the change of activation asynchronously, so the name is waited for and
    // not read at once.
    ASSERT_EVENTUALLY_EQ(label->LabelName(), QStringLiteral("intro"));
    EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,)")});
}

} // namespace
