// The timeline as a person uses it in the started window: clicks pick
// frames, Shift extends, Ctrl adds a key frame, Alt and Ctrl+Alt shift the
// frames on release, the ruler scrubs the canvas, a double click puts the
// span into drag mode and a drag moves it, the pointer's key frame shows in
// a tip, the right button opens the menus, and the keys.
#include "TimelineFixture.h"

#include <QAction>
#include <QFile>

#include "../../model/timeline/LayerFixtures.h"
#include "foundation/LayerIconPictures.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LayerRowServices.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsUndoRedo.h"
#include "project/ProjectFile.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/main/EditMovieRender.h"
#include "ui/main/KeyFrameEditPanel.h"
#include "ui/main/MainMenus.h"
#include "ui/panels/FramePanelForm.h"
#include "ui/panels/FramePanels.h"
#include "ui/shell/FramePanel.h"
#include "WaitFor.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using namespace vantor;
using namespace vantor::testing;

namespace {
constexpr QRgb Red = 0xFF0000;

QStringList enabledItems(frmMain &w, const QString &menu)
{
    QStringList names;
    for (QAction *a : w.menus().menu(menu)->actions())
        if (!a->isSeparator() && a->isEnabled())
            names << a->objectName();
    return names;
}

class TimelineMouse : public TimelineWindowTest {
protected:
    frmMain &begin() { return TimelineWindowTest::begin(QSize(1024, 768)); }
    qint32 cell() const { return window->lineScale()->Value(); }
    void click(const QPoint &p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(window->picTimeLine(), button, mods, p);
    }
    // As the platform delivers it: press, release, double click, release.
    void doubleClick(const QPoint &p)
    {
        QWidget *box = window->picTimeLine();
        QTest::mouseClick(box, Qt::LeftButton, {}, p);
        QMouseEvent twice(QEvent::MouseButtonDblClick, p, box->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box, &twice);
        QTest::mouseRelease(box, Qt::LeftButton, {}, p);
    }
    qint32 steps() const { return window->activeUndoRedo() ? window->activeUndoRedo()->TotalHistory() : 0; }
    void closeMenus()
    {
        for (const char *name : {"mnuTimeLine", "mnuTimeLine2", "mnuDataTbl"})
            if (QMenu *menu = window->menus().menu(QString::fromLatin1(name)); menu->isVisible())
                EXPECT_TRUE(escapeMenu(menu)) << name;
    }
};
} // namespace

TEST_F(TimelineMouse, OpeningAProjectForgetsTheFramesPickedInTheOneBefore)
{
    frmMain &w = begin();
    putLayers(w, {test::layerOf(symbolOf(3, 1), {{1, 40}})});
    w.ChangeSelectIndex(1, 1, 1);
    click(frameAt(1, 10));
    click(frameAt(1, 30), Qt::ShiftModifier);
    ASSERT_EQ(w.lblSelFrame()->text(), QStringLiteral("10-30[21]"));

    // A damaged file opens nothing and leaves the pick with the open project.
    QFile broken(dir.filePath(QStringLiteral("broken.vpj")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a project");
    broken.close();
    w.ClearModifiedState();
    EXPECT_FALSE(w.OpenProject(toStoredPath(broken.fileName())));
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("10-30[21]"));

    ProjectState other;
    const QString path = toStoredPath(dir.filePath(QStringLiteral("other.vpj")));
    ASSERT_TRUE(SaveProjectFile(other, path));
    w.ClearModifiedState();
    ASSERT_TRUE(w.OpenProject(path));
    EXPECT_EQ(w.state().SelFrame1, 1);
    EXPECT_EQ(w.state().SelFrame2, 1);
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("1[1]"));

    // New forgets it too.
    click(frameAt(1, 5));
    click(frameAt(1, 9), Qt::ShiftModifier);
    ASSERT_EQ(w.lblSelFrame()->text(), QStringLiteral("5-9[5]"));
    w.ClearModifiedState();
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "新規作成(N)"}));
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("1[1]"));
}

TEST_F(TimelineMouse, ClicksPickFramesShiftExtendsCtrlAddsAKeyFrame)
{
    frmMain &w = begin();
    auto bitmap = test::layerOf(symbolOf(3, 1), {{1, 6}, {10, 14}});
    putLayers(w, {bitmap});
    w.ChangeSelectIndex(1, 1, 1);

    click(frameAt(1, 3));
    EXPECT_EQ(w.state().SelFrame1, 3);
    EXPECT_EQ(w.state().SelFrame2, 3);
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("3[1]"));
    EXPECT_EQ(bitmap->SelectIndex(), 1);

    click(frameAt(1, 8), Qt::ShiftModifier);
    EXPECT_EQ(w.state().SelFrame1, 3);
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("3-8[6]"));

    click(frameAt(1, 12));
    EXPECT_EQ(bitmap->SelectIndex(), 2);
    EXPECT_EQ(w.keyFramePanel().txtSFrame()->text(), QStringLiteral("10"));

    const qint32 before = steps();
    click(frameAt(1, 7), Qt::ControlModifier);
    ASSERT_EQ(bitmap->ObjectCount(), 3);
    EXPECT_EQ(bitmap->Object(2)->StartFrame(), 7);
    EXPECT_EQ(steps(), before + 1);
    // A key frame starts there already: nothing added, nothing recorded.
    click(frameAt(1, 7), Qt::ControlModifier);
    EXPECT_EQ(bitmap->ObjectCount(), 3);
    EXPECT_EQ(steps(), before + 1);

    // A press on another layer's row makes that layer current.
    click(frameAt(2, 2));
    EXPECT_EQ(w.state().SelIndex1, 2);
    EXPECT_EQ(w.EditLayer(), w.colEditLayer()->Item(2));
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("2[1]"));
    // Below every row the last shown layer is taken.
    click(frameAt(1, 4));
    click(QPoint(20, w.picTimeLine()->height() - 3));
    EXPECT_EQ(w.state().SelIndex1, 2);
}

TEST_F(TimelineMouse, AltAndCtrlAltOnReleaseShiftTheSelectedFrames)
{
    frmMain &w = begin();
    auto bitmap = test::layerOf(symbolOf(3, 1), {{1, 4}, {10, 14}});
    putLayers(w, {bitmap});
    w.ChangeSelectIndex(1, 1, 1);
    QWidget *box = w.picTimeLine();
    const qint32 before = steps();

    QTest::mousePress(box, Qt::LeftButton, {}, frameAt(1, 2));
    QTest::mouseMove(box, frameAt(1, 3));
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("2-3[2]"));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::AltModifier, frameAt(1, 3));
    EXPECT_EQ(bitmap->Object(2)->StartFrame(), 8) << "two frames deleted";
    EXPECT_EQ(steps(), before + 1);

    QTest::mousePress(box, Qt::LeftButton, {}, frameAt(1, 2));
    QTest::mouseMove(box, frameAt(1, 3));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, frameAt(1, 3));
    EXPECT_EQ(bitmap->Object(2)->StartFrame(), 10) << "two frames inserted";
    EXPECT_EQ(steps(), before + 2);

    // Shift+Alt does nothing more than select.
    QTest::mousePress(box, Qt::LeftButton, {}, frameAt(1, 2));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier, frameAt(1, 3));
    EXPECT_EQ(bitmap->Object(2)->StartFrame(), 10);
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(TimelineMouse, TheRulerDrawsTheRedLineAndRendersThatFrame)
{
    frmMain &w = begin();
    putLayers(w, {test::layerOf(std::make_shared<PseudoSymbol>(2), {{1, 100}})});
    w.ChangeSelectIndex(1, 1, 1);
    setLineScale(w, 8);
    ASSERT_TRUE(stepScrollBarTo(w.hscTimeLine(), 10));
    ASSERT_EQ(w.hscTimeLine()->value(), 10);
    QWidget *box = w.picTimeLine();

    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(40, 10));
    const QImage &image = w.picTimeLine()->image();
    EXPECT_EQ(at(image, 43, 12), Red);
    EXPECT_EQ(at(image, 43, 40), Red) << "the line runs the whole height";
    EXPECT_NE(at(image, 42, 12), Red);
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 15);

    // Moving on: the old line goes, the new one shows its frame.
    QTest::mouseMove(box, QPoint(80, 10));
    EXPECT_NE(at(w.picTimeLine()->image(), 43, 12), Red);
    EXPECT_EQ(at(w.picTimeLine()->image(), 83, 12), Red);
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 20);
    saveShot(*w.centralWidget(), QStringLiteral("ruler-scrub"));
    // Left of the picture the frame is the first one shown (the view scrolls one frame).
    QTest::mouseMove(box, QPoint(-6, 10));
    EXPECT_EQ(w.hscTimeLine()->value(), 9);
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 9);

    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-6, 10));
    const QImage &after = w.picTimeLine()->image();
    int red = 0;
    for (int x = 0; x < after.width(); ++x)
        red += at(after, x, 12) == Red;
    EXPECT_EQ(red, 0) << "the release redraws the timeline without the line";
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 1) << "back to the edited frame";
}

TEST_F(TimelineMouse, ADoubleClickPutsTheSpanInDragModeAndADragMovesItByWholeFrames)
{
    frmMain &w = begin();
    setLineScale(w, 8);
    auto bitmap = test::layerOf(symbolOf(3, 1), {{1, 4}, {10, 14}});
    putLayers(w, {bitmap});
    w.ChangeSelectIndex(1, 1, 1);
    QWidget *box = w.picTimeLine();

    doubleClick(frameAt(1, 11));
    EXPECT_TRUE(bitmap->blMouseEdit());
    EXPECT_EQ(bitmap->SelectIndex(), 2);
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("10-14[5]"));
    const qint32 before = steps();

    QTest::mousePress(box, Qt::LeftButton, {}, frameAt(1, 12));
    EXPECT_EQ(w.timeLineGesture(), frmMain::TimeLineGesture::SelBounds);
    // A little over three cells still moves three frames.
    QTest::mouseMove(box, frameAt(1, 15) + QPoint(3, 0));
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("13-17[5]"));
    EXPECT_EQ(bitmap->Object(2)->StartFrame(), 10) << "the span moves on release";
    saveShot(*w.centralWidget(), QStringLiteral("span-drag"));
    QTest::mouseRelease(box, Qt::LeftButton, {}, frameAt(1, 15) + QPoint(3, 0));
    EXPECT_EQ(bitmap->Object(2)->StartFrame(), 13);
    EXPECT_EQ(bitmap->Object(2)->endFrame(), 17);
    EXPECT_EQ(w.keyFramePanel().txtSFrame()->text(), QStringLiteral("13"));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(bitmap->blMouseEdit()) << "the span can be dragged again";

    // Released where it started: nothing recorded.
    QTest::mousePress(box, Qt::LeftButton, {}, frameAt(1, 14));
    QTest::mouseRelease(box, Qt::LeftButton, {}, frameAt(1, 14));
    EXPECT_EQ(steps(), before + 1);

    // The end edge stretches the span only up to where the timeline allows.
    // Escape leaves span-drag mode; the next press selects frames again.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(bitmap->blMouseEdit());
    QTest::mousePress(box, Qt::LeftButton, {}, frameAt(1, 14));
    EXPECT_EQ(w.timeLineGesture(), frmMain::TimeLineGesture::SelRow);
    QTest::mouseRelease(box, Qt::LeftButton, {}, frameAt(1, 14));
}

TEST_F(TimelineMouse, ADoubleClickOnAFolderRowOpensOrClosesIt)
{
    frmMain &w = begin();
    auto folder = test::layerOf(std::make_shared<PseudoSymbol>(16), {{1, 1}});
    folder->Folder()->setLayerCount(1);
    folder->Folder()->setExpand(true);
    putLayers(w, {folder, test::layerOf(symbolOf(3, 1), {{1, 4}})});
    w.ChangeSelectIndex(1, 1, 1);
    const qint32 before = steps();
    doubleClick(frameAt(1, 2));
    EXPECT_FALSE(folder->Folder()->Expand());
    EXPECT_EQ(w.colEditLayer()->Item(2)->row(), 0);
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(TimelineMouse, TheMenusEnableTheirItemsAsTabled)
{
    frmMain &w = begin();
    auto folder = test::layerOf(std::make_shared<PseudoSymbol>(16), {{1, 1}});
    putLayers(w, {test::layerOf(symbolOf(3, 1), {{1, 4}}), folder});
    w.ChangeSelectIndex(1, 1, 1);
    const QString rightAll = QStringLiteral("mnuShiftRightAll"), leftAll = QStringLiteral("mnuShiftLeftAll");

    click(frameAt(1, 6), {}, Qt::RightButton);
    QMenu *menu = w.menus().menu(QStringLiteral("mnuTimeLine"));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(enabledItems(w, QStringLiteral("mnuTimeLine")),
              (QStringList{QStringLiteral("mnuCutKeyFrames"), QStringLiteral("mnuCopyKeyFrames"),
                           QStringLiteral("mnuRemoveKeyFrames"), QStringLiteral("mnuAddKeyFrame"),
                           QStringLiteral("mnuShiftRight"), QStringLiteral("mnuShiftLeft"), rightAll, leftAll}));
    saveShot(*menu, QStringLiteral("menu-timeline"));
    closeMenus();

    // On the key frame itself no key frame can be added.
    click(frameAt(1, 1), {}, Qt::RightButton);
    EXPECT_FALSE(w.menus().action(QStringLiteral("mnuAddKeyFrame"))->isEnabled());
    closeMenus();

    click(frameAt(2, 1), {}, Qt::RightButton);
    EXPECT_EQ(w.EditLayer(), folder);
    EXPECT_EQ(enabledItems(w, QStringLiteral("mnuTimeLine")),
              (QStringList{QStringLiteral("mnuShiftRight"), QStringLiteral("mnuShiftLeft"), rightAll, leftAll}));
    closeMenus();

    click(frameAt(3, 1), {}, Qt::RightButton);
    EXPECT_EQ(enabledItems(w, QStringLiteral("mnuTimeLine")), (QStringList{rightAll, leftAll}));
    closeMenus();

    click(QPoint(30, 10), {}, Qt::RightButton);
    QMenu *ruler = w.menus().menu(QStringLiteral("mnuTimeLine2"));
    EXPECT_TRUE(ruler->isVisible());
    ASSERT_EQ(ruler->actions().size(), 1);
    EXPECT_EQ(ruler->actions().first()->objectName(), QStringLiteral("mnuJump"));
    EXPECT_FALSE(menu->isVisible());
    closeMenus();
}

TEST_F(TimelineMouse, ARightPressInsideTheSelectedFramesKeepsThem)
{
    frmMain &w = begin();
    putLayers(w, {test::layerOf(symbolOf(3, 1), {{1, 10}})});
    w.ChangeSelectIndex(1, 1, 1);
    click(frameAt(1, 2));
    click(frameAt(1, 6), Qt::ShiftModifier);
    click(frameAt(1, 4), {}, Qt::RightButton);
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("2-6[5]"));
    closeMenus();
}

TEST_F(TimelineMouse, HoveringAKeyFrameShowsItsTip)
{
    frmMain &w = begin();
    auto actions = test::layerOf(std::make_shared<PseudoSymbol>(10), {{1, 1}, {5, 5}});
    actions->Object(2)->ObjectAs<clsObjFrameAction>()->setComment(QStringLiteral("stop"));
    auto bitmapSymbol = symbolOf(3, 1);
    auto bitmap = test::layerOf(bitmapSymbol, {{1, 4}});
    bitmap->Object(1)->Element()->setX(5);
    bitmap->Object(1)->Element()->setY(20.5f);
    putLayers(w, {actions, bitmap});
    w.ChangeSelectIndex(1, 1, 1);
    QWidget *box = w.picTimeLine();

    // On a real X server the pointer moves a little later than asked.
    QTest::mouseMove(box, frameAt(1, 5));
    ASSERT_EVENTUALLY_EQ(w.timeLineTipText(), QStringLiteral("ｱｸｼｮﾝ [5(1)]\n[") +
                                                  actions->Object(2)->ObjectAs<clsObjFrameAction>()->TimeLineText() +
                                                  QLatin1Char(']'));
    EXPECT_EQ(box->toolTip(), w.timeLineTipText());
    QTest::mouseMove(box, frameAt(2, 1));
    ASSERT_EVENTUALLY_EQ(w.timeLineTipText(), bitmapSymbol->TypeTextEx() + QStringLiteral(" [1(4)]\nX：5 Y：20.5"));
    QTest::mouseMove(box, frameAt(2, 3));
    ASSERT_EVENTUALLY_EQ(w.timeLineTipText(), QString()); // no key frame starts there
    QTest::mouseMove(box, frameAt(2, 1));
    ASSERT_EVENTUALLY(!w.timeLineTipText().isEmpty());
    QTest::mouseMove(box, frameAt(3, 1));
    ASSERT_EVENTUALLY_EQ(w.timeLineTipText(), QString()); // the background has no tip
}

TEST_F(TimelineMouse, KeysOnTheTimeline)
{
    frmMain &w = begin();
    auto bitmap = test::layerOf(symbolOf(3, 1), {{1, 4}, {10, 14}});
    auto label = test::layerOf(std::make_shared<PseudoSymbol>(2), {{1, 4}});
    putLayers(w, {label, bitmap});
    w.ChangeSelectIndex(2, 1, 1);
    QWidget *box = w.picTimeLine();
    click(frameAt(2, 2));

    QTest::keyClick(box, Qt::Key_Right);
    EXPECT_EQ(w.state().SelFrame1, 3);
    EXPECT_EQ(w.state().SelFrame2, 3);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(w.state().SelFrame1, 1) << "never before frame 1";

    // Enter selects the span holding the selected frame.
    w.SetSelFrame(0, 11);
    w.SetSelFrame(1, 11);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(bitmap->SelectIndex(), 2);
    EXPECT_EQ(w.keyFramePanel().txtSFrame()->text(), QStringLiteral("10"));

    // Delete removes the key frames that start in the selected frames.
    const qint32 before = steps();
    w.SetSelFrame(0, 10);
    w.SetSelFrame(1, 10);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(bitmap->ObjectCount(), 1);
    EXPECT_EQ(steps(), before + 1);

    // Up and down step through the layer rows.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(w.EditLayer(), label);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(w.EditLayer(), label) << "no row above the first";
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(w.EditLayer(), bitmap);

    // In span-drag mode an arrow leaves the mode, so the next press drags nothing shifted.
    doubleClick(frameAt(2, 2));
    ASSERT_TRUE(bitmap->blMouseEdit());
    QTest::keyClick(box, Qt::Key_Right);
    EXPECT_FALSE(bitmap->blMouseEdit());
}

TEST_F(TimelineMouse, AClassTimelineOpensNoMenuAndDragsNoSpan)
{
    frmMain &w = begin();
    auto bitmap = test::layerOf(symbolOf(3, 1), {{1, 4}});
    putLayers(w, {bitmap});
    w.ChangeSelectIndex(1, 1, 1);
    w.state().blCanvasHidden = true;
    click(frameAt(1, 6), {}, Qt::RightButton);
    EXPECT_FALSE(w.menus().menu(QStringLiteral("mnuTimeLine"))->isVisible());
    doubleClick(frameAt(1, 2));
    EXPECT_FALSE(bitmap->blMouseEdit());
    w.state().blCanvasHidden = false;
}

TEST_F(TimelineMouse, ADockedPanelsCaptionStaysAboveTheStrip)
{
    loadFramePanels();
    frmMain &w = begin();
    w.ChangeSelectIndex(1, 1, 1); // the background span
    QApplication::processEvents();
    FramePanel *panel = framePanel(FramePanelKind::BackGround);
    ASSERT_TRUE(panel);
    QWidget *area = panel->fraEdit();
    ASSERT_EQ(area->parentWidget(), w.picEditFrame());
    panel->setFrameCaption(QStringLiteral("背景: 背景"));
    // Shown again, the strip goes where the caption's border now says.
    w.ShowEditFrame();
    const QWidget &strip = *w.keyFramePanel().picEditFrameNum();
    EXPECT_FALSE(strip.isHidden());
    EXPECT_GE(strip.y(), area->y() + QFontMetrics(area->font()).height()) << "the caption is not covered";
    EXPECT_LE(strip.y() + strip.height(), area->y() + FramePanelForm::StripHeight)
        << "the panel's own fields start below the strip";
    saveShot(*w.picEditFrame(), QStringLiteral("key-frame-strip"));
    window.reset();
    UnloadFramePanels();
}

TEST_F(TimelineMouse, TheRowsAndTheTimeRulerTakeTheProjectsFrameRate)
{
    frmMain &w = begin();
    w.project().setProjectFrameRate(24);
    EXPECT_DOUBLE_EQ(layerRowServices().MovieFrameRate(), 24.0);
    clickTimeMode(w);
    ASSERT_TRUE(w.chkTimeMode()->isChecked());
    // Five pixels a frame, 24 frames a second: the second's line is at 119.
    const QImage &timed = w.picTimeLine()->image();
    EXPECT_EQ(at(timed, 119, 12), TimeText);
    EXPECT_NE(at(timed, 59, 12), TimeText);
    window.reset();
    EXPECT_DOUBLE_EQ(layerRowServices().MovieFrameRate(), 12.0) << "a closed window leaves the default rate";
}

TEST_F(TimelineMouse, TheLineScalePanelClosesWhenThePointerLeavesIt)
{
    frmMain &w = begin();
    QTest::mouseClick(w.m_CmdShowLineScale()->pictureBox(), Qt::LeftButton);
    QWidget *panel = w.picLineScale();
    ASSERT_TRUE(panel->isVisible());
    QTest::mouseMove(panel, QPoint(5, 5));
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseMove(panel, QPoint(panel->width() + 10, 5));
    ASSERT_EVENTUALLY(!panel->isVisible());
    EXPECT_TRUE(w.m_CmdShowLineScale()->blSetCapture());
}

TEST_F(TimelineMouse, SelectingFramesPastTheRightEdgeScrollsTheTimeline)
{
    frmMain &w = begin();
    putLayers(w, {test::layerOf(symbolOf(3, 1), {{1, 4}})});
    w.ChangeSelectIndex(1, 1, 1);
    QWidget *box = w.picTimeLine();
    const QPoint edge(w.picTimeLine()->innerWidth() - 4, frameAt(1, 1).y());
    QTest::mousePress(box, Qt::LeftButton, {}, frameAt(1, 2));
    QTest::mouseMove(box, edge);
    QTest::mouseMove(box, edge);
    EXPECT_EQ(w.hscTimeLine()->value(), 3);
    EXPECT_EQ(w.state().SelFrame2, (edge.x() / cell()) + 3);
    QTest::mouseRelease(box, Qt::LeftButton, {}, edge);
    EXPECT_EQ(w.state().SelFrame1, 2);
}
