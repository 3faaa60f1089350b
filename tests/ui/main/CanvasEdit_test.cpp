// Editing on the canvas of the real window, driven with the mouse: the
// selection overlay of a bitmap, the pointers and status texts of its parts,
// moving, scaling and rotating by drag with one undo step on release, Esc,
// panning, zooming around the pointer, selecting another layer's object,
// and the movement points of a tween with their menu and dialog; the
// authored movie then plays the edited motion.
#include "CanvasFixture.h"
#include "MainWindowFixture.h"
#include "ui/MenuPath.h"
#include "ui/UserActs.h"

#include "foundation/AppFolder.h"
#include "model/library/clsPropertyBmp.h"
#include "model/timeline/clsTweenPointData.h"
#include "model/timeline/clsUndoRedo.h"
#include "player/SwfPlayer.h"
#include "project/ProjectFile.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/frmInputXY.h"
#include "ui/main/CanvasView.h"
#include "ui/main/MainMenus.h"
#include "ui/main/clsEditBounds.h"
#include "ui/panels/FramePanels.h"
#include "ui/panels/frmCustomEdging.h"
#include "ui/panels/frmFrameBitmap.h"
#include "ui/shell/ModalDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cmath>

using namespace vantor;
using namespace vantor::testing;

namespace {

constexpr QRgb Green = 0xFF00C000;
constexpr QRgb White = 0xFFFFFFFF, Black = 0xFF000000;

QRgb xorWith(QRgb c, QRgb by)
{
    return 0xFF000000u | ((c ^ by) & 0xFFFFFFu);
}

// The canvas project with its front layer showing a 100 x 60 green bitmap
// placed at (110, 110) with its base point at its centre, so that it covers
// the stage from (60, 80) to (160, 140); the blue square of the layer
// behind stays at (50, 30).
void bitmapProject(ProjectState &p, const QString &folder)
{
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(Green));
    const QString png = folder + QStringLiteral("/green.png");
    picture.save(png, "PNG");
    auto bitmap = std::make_shared<clsSymbolData>();
    bitmap->setEType(SymbolTypeCode::Bitmap);
    bitmap->setID(3);
    bitmap->setFilePathName(toStoredPath(png));
    bitmap->PropertyAs<clsPropertyBmp>()->setWidth(100);
    bitmap->PropertyAs<clsPropertyBmp>()->setHeight(60);
    p.colSymbol()->Add(bitmap);
    bitmap->setIndex(p.colSymbol()->Count());
    auto layer = p.colMainLayer()->Item(1);
    layer->setSymbolData(bitmap);
    layer->setLayerName(QStringLiteral("緑"));
    auto e = layer->Object(1)->Element();
    e->setX(110);
    e->setY(110);
    e->setOffsetX(50);
    e->setOffsetY(30);
    p.colMainLayer()->Item(2)->setLayerName(QStringLiteral("青"));
}

// A tween of the bitmap from frame 1 to frame 11, where it stands at (110, 40).
void tweened(ProjectState &p)
{
    auto layer = p.colMainLayer()->Item(1);
    layer->Object(1)->setBlTween(true);
    const qint32 i = layer->Add(11);
    layer->Object(i)->setEndFrame(11);
    auto e = layer->Object(i)->Element();
    e->setX(110);
    e->setY(40);
    e->setOffsetX(50);
    e->setOffsetY(30);
    for (qint32 k = 2; k <= p.colMainLayer()->Count(); ++k)
        p.colMainLayer()->Item(k)->Object(1)->setEndFrame(11);
}

class CanvasEdit : public MainWindowTest {
protected:
    frmMain &open(bool tween = false)
    {
        ProjectState fixture;
        buildCanvasProject(fixture, dir.path());
        bitmapProject(fixture, dir.path());
        if (tween)
            tweened(fixture);
        frmMain &w = startWithProjectFile(fixture, QStringLiteral("edit.vpj"));
        for (const auto &e : sink->entries)
            ADD_FAILURE() << e.text.toStdString();
        return w;
    }
    std::shared_ptr<clsLayerObjElement> element(frmMain &w, qint32 layer = 1, qint32 span = 1)
    {
        return w.state().colEditLayer->Item(layer)->Object(span)->Element();
    }
    QRgb at(frmMain &w, QPoint p) { return w.picCanvas()->image().pixel(p) | 0xFF000000u; }
    QPoint onCanvas(frmMain &w, double x, double y)
    {
        const CanvasGeometry g = w.canvasGeometry();
        return QPoint(g.StageOriginX() + int(std::lround(x * g.ZoomFactor())),
                      g.StageOriginY() + int(std::lround(y * g.ZoomFactor())));
    }
    static void send(frmMain &w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers mods)
    {
        QMouseEvent e(type, QPointF(p), w.picCanvas()->mapToGlobal(QPointF(p)), button, buttons, mods);
        QApplication::sendEvent(w.picCanvas(), &e);
    }
    static void hover(frmMain &w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, mods);
    }
    // A left drag with the mouse: press, moves on the way, release. Alt is
    // taken only after the press (Alt with the press is the zoom click).
    static void dragTo(frmMain &w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier,
                       bool release = true)
    {
        hover(w, from);
        QTest::mousePress(w.picCanvas(), Qt::LeftButton, mods & ~Qt::AltModifier, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint p = from + (to - from) * step / 4;
            send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
        }
        if (release)
            QTest::mouseRelease(w.picCanvas(), Qt::LeftButton, mods, to);
    }
    qint32 undoSteps(frmMain &w) { return w.activeUndoRedo() ? w.activeUndoRedo()->EntryCount() : 0; }
    // The window, and the stage of the canvas three times enlarged.
    static void shot(frmMain &w, const QString &name)
    {
        screenshot(w, QStringLiteral("edit-") + name);
        const QString folder = QStringLiteral("/tmp/shots/canvasedit/");
        QDir().mkpath(folder);
        w.grab().save(folder + name + QStringLiteral(".png"));
        const CanvasGeometry g = w.canvasGeometry();
        const QRect stage(g.StageOriginX() - 10, g.StageOriginY() - 10, g.StageWidth() + 20, g.StageHeight() + 20);
        const QImage part = w.picCanvas()->image().copy(stage);
        part.scaled(part.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(folder + name + QStringLiteral("-stage.png"));
    }
};

TEST_F(CanvasEdit, TheSelectedBitmapShowsItsFrameHandlesRotateHandleAndControlPoint)
{
    frmMain &w = open();
    ASSERT_EQ(w.state().SelIndex1, 1);
    ASSERT_NE(w.editBounds().Element(), nullptr);
    // The frame inverts the picture's edge with dark grey.
    EXPECT_EQ(at(w, onCanvas(w, 85, 80)), xorWith(Green, 0x404040));
    EXPECT_EQ(at(w, onCanvas(w, 60, 125)), xorWith(Green, 0x404040));
    EXPECT_EQ(at(w, onCanvas(w, 85, 81)), Green);
    // Eight white handles with black edges at the corners and edge middles.
    for (auto [x, y] : {std::pair{60, 80}, std::pair{160, 80}, std::pair{160, 140}, std::pair{60, 140},
                        std::pair{110, 80}, std::pair{160, 110}, std::pair{110, 140}, std::pair{60, 110}}) {
        EXPECT_EQ(at(w, onCanvas(w, x, y)), White) << x << "," << y;
        EXPECT_EQ(at(w, onCanvas(w, x - 2, y)), Black) << x << "," << y;
    }
    // The grey rotate handle 20 pixels above the control point, its stem,
    // and the control point's white cross around a small black box.
    EXPECT_EQ(at(w, onCanvas(w, 110, 90)), 0xFFAAAAAAu);
    EXPECT_EQ(at(w, onCanvas(w, 110, 100)), xorWith(Green, 0xC0C0C0));
    EXPECT_EQ(at(w, onCanvas(w, 110, 110)), White);
    EXPECT_EQ(at(w, onCanvas(w, 109, 109)), Black);
    EXPECT_EQ(at(w, onCanvas(w, 113, 110)), xorWith(Green, 0xFFFFFF));
    EXPECT_EQ(at(w, onCanvas(w, 110, 113)), xorWith(Green, 0xFFFFFF));
    shot(w, QStringLiteral("overlay"));

    // Rotated by 30 degrees the overlay turns with the object.
    element(w)->setAngle(30);
    w.ShowEditSWFBitmap2();
    const PointF r = w.editBounds().ptRotate(), c = w.editBounds().ptCtrl();
    EXPECT_NEAR(r.x - c.x, 10, 0.5);
    EXPECT_NEAR(r.y - c.y, -17.32, 0.5);
    hover(w, QPoint(qRound(r.x), qRound(r.y)));
    EXPECT_EQ(w.statusText(), QStringLiteral("回転"));
    shot(w, QStringLiteral("overlay-rotated"));
}

TEST_F(CanvasEdit, HoveringShowsThePointerAndTheStatusTextOfEachPart)
{
    frmMain &w = open();
    struct Case {
        double x, y;
        Qt::CursorShape shape;
        qint32 pointer;
        QString text;
    };
    const QString scale = QStringLiteral("拡大/縮小 (Alt：制御点基準)");
    for (const Case &c : {Case{60, 80, Qt::SizeFDiagCursor, 8, scale}, Case{160, 80, Qt::SizeBDiagCursor, 6, scale},
                          Case{110, 140, Qt::SizeVerCursor, 7, scale}, Case{160, 110, Qt::SizeHorCursor, 9, scale},
                          Case{130, 125, Qt::SizeAllCursor, 5, QStringLiteral("移動 (Ctrl：キャンバス移動)")},
                          Case{110, 110, Qt::BitmapCursor, 99, QStringLiteral("制御点移動")},
                          Case{110, 90, Qt::BitmapCursor, 99, QStringLiteral("回転")},
                          Case{70, 50, Qt::ArrowCursor, 0, QStringLiteral("選択：青 (Ctrl：キャンバス移動)")},
                          Case{180, 20, Qt::ArrowCursor, 0, QString()}}) {
        hover(w, onCanvas(w, c.x, c.y));
        EXPECT_EQ(w.canvasPointer(), c.pointer) << c.x << "," << c.y;
        EXPECT_EQ(w.picCanvas()->cursor().shape(), c.shape) << c.x << "," << c.y;
        EXPECT_EQ(w.statusText(), c.text) << c.x << "," << c.y;
    }
    // The hovered handle's values beside it.
    hover(w, onCanvas(w, 160, 80));
    EXPECT_EQ(w.editBounds().LocalStatus, 3);
    shot(w, QStringLiteral("hover-scale-label"));
    // Ctrl over a handle: the default pointer, no text.
    hover(w, onCanvas(w, 60, 80), Qt::ControlModifier);
    EXPECT_EQ(w.canvasPointer(), 0);
    EXPECT_EQ(w.statusText(), QString());
    // Leaving the canvas resets both.
    hover(w, onCanvas(w, 60, 80));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.picCanvas(), &leave);
    EXPECT_EQ(w.canvasPointer(), 0);
    EXPECT_EQ(w.statusText(), QString());
}

TEST_F(CanvasEdit, ABodyDragMovesTheObjectWithOneUndoStepAndAQuickRender)
{
    frmMain &w = open();
    const qint32 steps = undoSteps(w);
    dragTo(w, onCanvas(w, 130, 125), onCanvas(w, 160, 105));
    EXPECT_EQ(element(w)->X(), 140);
    EXPECT_EQ(element(w)->Y(), 90);
    EXPECT_EQ(undoSteps(w), steps + 1);
    EXPECT_EQ(w.editBounds().DragStatus, 0);
    // The canvas shows the bitmap at its new place.
    EXPECT_EQ(at(w, onCanvas(w, 170, 100)), Green);
    EXPECT_NE(at(w, onCanvas(w, 70, 130)), Green);
    shot(w, QStringLiteral("moved"));
    // Undo puts it back.
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_EQ(element(w)->X(), 110);
    EXPECT_EQ(element(w)->Y(), 110);

    // Shift locks the axis of the larger travel.
    dragTo(w, onCanvas(w, 130, 125), onCanvas(w, 140, 128), Qt::ShiftModifier);
    EXPECT_EQ(element(w)->X(), 120);
    EXPECT_EQ(element(w)->Y(), 110);

    // With the snap switch on, the position goes to the grid.
    vantor::testing::tickTo(w.chkGridAdsorp(), true);
    dragTo(w, onCanvas(w, 130, 125), onCanvas(w, 137, 131));
    EXPECT_EQ(element(w)->X(), 130);
    EXPECT_EQ(element(w)->Y(), 120);
    // A drag back to where it began writes nothing.
    const qint32 before = undoSteps(w);
    dragTo(w, onCanvas(w, 150, 130), onCanvas(w, 150, 130));
    EXPECT_EQ(undoSteps(w), before);
}

TEST_F(CanvasEdit, DraggingTheRightEdgeScalesFromTheLeftOrWithAltAboutTheControlPoint)
{
    frmMain &w = open();
    element(w)->setChkFixedRatio(false);
    dragTo(w, onCanvas(w, 160, 110), onCanvas(w, 210, 110));
    EXPECT_FLOAT_EQ(element(w)->ScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(element(w)->ScaleY(), 1.0f);
    EXPECT_EQ(element(w)->X(), 135); // the left edge stayed at 60
    EXPECT_EQ(at(w, onCanvas(w, 205, 110)), Green);
    EXPECT_EQ(at(w, onCanvas(w, 62, 120)), Green);
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_FLOAT_EQ(element(w)->ScaleX(), 1.0f);

    dragTo(w, onCanvas(w, 160, 110), onCanvas(w, 210, 110), Qt::AltModifier);
    EXPECT_FLOAT_EQ(element(w)->ScaleX(), 2.0f);
    EXPECT_EQ(element(w)->X(), 110);
    shot(w, QStringLiteral("scaled-about-control-point"));
}

TEST_F(CanvasEdit, ARotateDragToTheRightOfTheControlPointGivesNinety)
{
    frmMain &w = open();
    dragTo(w, onCanvas(w, 110, 90), onCanvas(w, 170, 110));
    EXPECT_FLOAT_EQ(element(w)->Angle(), 90.0f);
    // The frame now stands upright: 60 wide and 100 high.
    const PointF c0 = w.editBounds().ptCorner(0), c2 = w.editBounds().ptCorner(2);
    EXPECT_NEAR(std::abs(c2.x - c0.x), 60, 0.5);
    EXPECT_NEAR(std::abs(c2.y - c0.y), 100, 0.5);
    shot(w, QStringLiteral("rotated-90"));
}

TEST_F(CanvasEdit, EscCancelsADragAndNothingIsWritten)
{
    frmMain &w = open();
    const qint32 steps = undoSteps(w);
    dragTo(w, onCanvas(w, 130, 125), onCanvas(w, 170, 135), Qt::NoModifier, false);
    EXPECT_EQ(w.editBounds().X(), 150); // the working copy follows the drag
    QTest::keyClick(w.picCanvas(), Qt::Key_Escape);
    EXPECT_EQ(w.editBounds().DragStatus, 0);
    EXPECT_EQ(w.editBounds().X(), 110); // rebuilt from the model
    QTest::mouseRelease(w.picCanvas(), Qt::LeftButton, Qt::NoModifier, onCanvas(w, 170, 135));
    EXPECT_EQ(element(w)->X(), 110);
    EXPECT_EQ(undoSteps(w), steps);
    // The overlay is back at the object.
    EXPECT_EQ(at(w, onCanvas(w, 60, 80)), White);
}

TEST_F(CanvasEdit, ADragOnEmptyCanvasPansTheViewWithinTheScrollRange)
{
    frmMain &w = open();
    const int h = w.hscCanvas()->value(), v = w.vscCanvas()->value();
    const QPoint from = onCanvas(w, 190, 10);
    dragTo(w, from, from + QPoint(40, 30));
    EXPECT_EQ(w.hscCanvas()->value(), h - 40);
    EXPECT_EQ(w.vscCanvas()->value(), v - 30);
    EXPECT_EQ(element(w)->X(), 110);
    // The picture followed the mouse.
    EXPECT_EQ(onCanvas(w, 190, 10), from + QPoint(40, 30));
    // Far beyond the range the value stops at the end.
    dragTo(w, QPoint(5, 5), QPoint(900, 5));
    EXPECT_EQ(w.hscCanvas()->value(), w.hscCanvas()->minimum());
}

TEST_F(CanvasEdit, AltClickZoomsInAndCtrlAltClickZoomsOutAroundThePointer)
{
    frmMain &w = open();
    const QPoint p = onCanvas(w, 150, 40);
    QTest::mouseClick(w.picCanvas(), Qt::LeftButton, Qt::AltModifier, p);
    EXPECT_EQ(w.cboCanvasScale()->currentText(), QStringLiteral("200%"));
    // The stage point under the pointer stays under it (up to a pixel).
    EXPECT_NEAR(onCanvas(w, 150, 40).x(), p.x(), 1);
    EXPECT_NEAR(onCanvas(w, 150, 40).y(), p.y(), 1);
    QTest::mouseClick(w.picCanvas(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, p);
    EXPECT_EQ(w.cboCanvasScale()->currentText(), QStringLiteral("100%"));
    EXPECT_NEAR(onCanvas(w, 150, 40).x(), p.x(), 1);
    QTest::mouseClick(w.picCanvas(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, p);
    QTest::mouseClick(w.picCanvas(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, p);
    EXPECT_EQ(w.cboCanvasScale()->currentText(), QStringLiteral("50%")); // the first entry stops it
    EXPECT_TRUE(w.picCanvas()->Tag.isEmpty());
}

TEST_F(CanvasEdit, AClickOnAnotherLayersObjectSelectsThatLayer)
{
    frmMain &w = open();
    const QPoint blue = onCanvas(w, 70, 50);
    hover(w, blue);
    EXPECT_EQ(w.HoverLayerIndex(), 2);
    QTest::mouseClick(w.picCanvas(), Qt::LeftButton, Qt::NoModifier, blue);
    EXPECT_EQ(w.state().SelIndex1, 2);
    EXPECT_EQ(w.HoverLayerIndex(), 0);
    EXPECT_EQ(w.editBounds().EditLayer(), w.state().colEditLayer->Item(2));
    // Now the blue square has the handles.
    EXPECT_EQ(at(w, onCanvas(w, 50, 30)), White);
    // With Shift held a click selects nothing.
    hover(w, onCanvas(w, 130, 125));
    EXPECT_EQ(w.HoverLayerIndex(), 1);
    QTest::mouseClick(w.picCanvas(), Qt::LeftButton, Qt::ShiftModifier, onCanvas(w, 130, 125));
    EXPECT_EQ(w.state().SelIndex1, 2);
}

TEST_F(CanvasEdit, MovementPointsAreAddedChangedTypedAndRemoved)
{
    frmMain &w = open(true);
    vantor::testing::tickTo(w.chkEditTweenLine(), true);
    EXPECT_EQ(w.editBounds().mode, 1);
    EXPECT_EQ(at(w, QPoint(2, 2)), 0xFFD0E0D0u);
    // The path runs from (110, 110) up to (110, 40); the end circle at its top.
    ASSERT_EQ(w.editBounds().ptTweenLine().size(), 2u);
    EXPECT_EQ(at(w, onCanvas(w, 110, 40)), 0xFF808080u);
    hover(w, onCanvas(w, 111, 75));
    EXPECT_EQ(w.editBounds().LocalStatus, 13);
    EXPECT_EQ(w.statusText(), QStringLiteral("ダブルクリック：移動点追加"));

    // A double click on the path adds a point there.
    const qint32 steps = undoSteps(w);
    QTest::mouseDClick(w.picCanvas(), Qt::LeftButton, Qt::NoModifier, onCanvas(w, 111, 75));
    ASSERT_EQ(element(w)->tpCount(), 1);
    EXPECT_EQ(element(w)->TweenPoint(1)->PointXY(), (PointF{111, 75}));
    EXPECT_EQ(element(w)->TweenPoint(1)->PointType(), 0);
    EXPECT_GT(undoSteps(w), steps);

    // The point can be dragged; the release writes it back.
    dragTo(w, onCanvas(w, 111, 75), onCanvas(w, 150, 70));
    EXPECT_EQ(element(w)->TweenPoint(1)->PointXY(), (PointF{150, 70}));

    // A right click on it offers the point commands.
    hover(w, onCanvas(w, 150, 70));
    EXPECT_EQ(w.statusText(), QStringLiteral("移動 (ダブルクリック：直線/曲線)"));
    QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, onCanvas(w, 150, 70));
    QMenu *menu = w.menus().menu(QStringLiteral("mnuCanvas"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QAction *change = w.menus().action(QStringLiteral("mnuChangeTPType"));
    EXPECT_EQ(change->text(), QStringLiteral("曲線ポイントにする"));
    EXPECT_TRUE(change->isVisible());
    EXPECT_TRUE(w.menus().action(QStringLiteral("mnuRemoveTPAll"))->isVisible());
    EXPECT_FALSE(w.menus().action(QStringLiteral("mnuAddTweenPoint"))->isVisible());
    ASSERT_TRUE(chooseInMenu(menu, {"曲線ポイントにする"}));
    EXPECT_EQ(element(w)->TweenPoint(1)->PointType(), 1);
    QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, onCanvas(w, 150, 70));
    EXPECT_EQ(change->text(), QStringLiteral("直線ポイントにする"));
    ASSERT_TRUE(vantor::testing::escapeMenu(menu));

    // A second, curved point by the menu on the last stretch.
    hover(w, onCanvas(w, 130, 55));
    ASSERT_EQ(w.editBounds().LocalStatus, 13);
    QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, onCanvas(w, 130, 55));
    EXPECT_TRUE(w.menus().action(QStringLiteral("mnuAddTweenPoint"))->isVisible());
    EXPECT_FALSE(change->isVisible());
    ASSERT_TRUE(chooseInMenu(menu, {"移動点追加(A)"}));
    ASSERT_EQ(element(w)->tpCount(), 2);
    EXPECT_EQ(element(w)->TweenPoint(2)->PointXY(), (PointF{130, 55}));
    shot(w, QStringLiteral("movement-points"));

    // The coordinate dialog types the first point's position.
    const RunModalHook previous = setRunModalHook([](QDialog &d) {
        auto &xy = dynamic_cast<frmInputXY &>(d);
        d.show();
        EXPECT_EQ(xy.txtX()->text(), QStringLiteral("150"));
        typeOver(xy.txtX(), QStringLiteral("170"));
        typeOver(xy.txtY(), QStringLiteral("60"));
        QTest::mouseClick(xy.cmdOK(), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, onCanvas(w, 150, 70));
    ASSERT_TRUE(chooseInMenu(menu, {"座標値入力(I)"}));
    setRunModalHook(previous);
    EXPECT_EQ(element(w)->TweenPoint(1)->PointXY(), (PointF{170, 60}));
    EXPECT_EQ(w.editBounds().LocalStatus, 0);
    shot(w, QStringLiteral("movement-points-curve"));

    // Removing every point, then once more: nothing more is recorded.
    QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, onCanvas(w, 170, 60));
    ASSERT_TRUE(chooseInMenu(menu, {"全ての移動点を削除(C)"}));
    EXPECT_EQ(element(w)->tpCount(), 0);
    const qint32 after = undoSteps(w);
    // Where the point was, the menu no longer offers to remove points: the
    // removal cannot be chosen twice, and the right click records nothing.
    QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, onCanvas(w, 170, 60));
    ASSERT_EVENTUALLY(menu->isVisible());
    EXPECT_EQ(vantor::testing::itemOfCaption(menu->actions(), QStringLiteral("全ての移動点を削除(C)")), nullptr);
    EXPECT_NE(vantor::testing::itemOfCaption(menu->actions(), QStringLiteral("移動点追加(A)")), nullptr);
    ASSERT_TRUE(vantor::testing::escapeMenu(menu));
    EXPECT_EQ(undoSteps(w), after);
    // With no points, a right click on empty canvas offers only the add command.
    QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, onCanvas(w, 180, 130));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(w.menus().action(QStringLiteral("mnuAddTweenPoint"))->isVisible());
    ASSERT_TRUE(vantor::testing::escapeMenu(menu));
    vantor::testing::tickTo(w.chkEditTweenLine(), false);
    EXPECT_EQ(at(w, QPoint(2, 2)), 0xFFE0E0E0u);
}

TEST_F(CanvasEdit, TheAuthoredMoviePlaysTheEditedMotion)
{
    frmMain &w = open(true);
    // The start moved 40 to the right by drag, then a curve point bends the
    // path out to the right.
    dragTo(w, onCanvas(w, 130, 125), onCanvas(w, 170, 125));
    ASSERT_EQ(element(w)->X(), 150);
    vantor::testing::tickTo(w.chkEditTweenLine(), true);
    hover(w, onCanvas(w, 130, 75)); // on the straight path from (150, 110) to (110, 40)
    ASSERT_EQ(w.editBounds().LocalStatus, 13);
    QTest::mouseDClick(w.picCanvas(), Qt::LeftButton, Qt::NoModifier, onCanvas(w, 130, 75));
    ASSERT_EQ(element(w)->tpCount(), 1);
    dragTo(w, onCanvas(w, 130, 75), onCanvas(w, 190, 75));
    ASSERT_EQ(element(w)->TweenPoint(1)->PointXY(), (PointF{190, 75}));
    const QString movie = w.MkPreviewSWF();
    ASSERT_FALSE(movie.isEmpty());
    SwfPlayer player;
    player.setMovie(toHostPath(movie));
    ASSERT_TRUE(player.isLoaded()) << qPrintable(player.lastError());
    const auto greenCentre = [&](int frame) {
        player.setFrameNum(frame);
        const QImage picture = player.renderImage(QSize(CanvasStageWidth, CanvasStageHeight));
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb c = picture.pixel(x, y);
                if (qGreen(c) > 150 && qRed(c) < 80 && qBlue(c) < 80)
                    sx += x, sy += y, ++n;
            }
        return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
    };
    // The first frame shows the moved start; the last the unchanged end.
    const QPointF first = greenCentre(0), last = greenCentre(10);
    EXPECT_NEAR(first.x(), 150, 1.5);
    EXPECT_NEAR(first.y(), 110, 1.5);
    EXPECT_NEAR(last.x(), 110, 1.5);
    EXPECT_NEAR(last.y(), 40, 1.5);
    // Half way it is out by the movement point, well right of the straight
    // path's middle at x = 130.
    const QPointF middle = greenCentre(5);
    EXPECT_GT(middle.x(), 150);
    EXPECT_LT(middle.y(), 100);
}

// As the program runs: the key-frame panels loaded, the placed-object panel
// docked for the bitmap.
class CanvasEditWithPanels : public CanvasEdit {
protected:
    void SetUp() override
    {
        CanvasEdit::SetUp();
        loadFramePanels();
    }
    frmFrameBitmap &panel() { return *dynamic_cast<frmFrameBitmap *>(framePanel(FramePanelKind::Bitmap)); }
};

TEST_F(CanvasEditWithPanels, ThePlacedObjectPanelShowsTheValuesADragWrote)
{
    frmMain &w = open();
    ASSERT_EQ(panel().txtX()->text(), QStringLiteral("110"));
    dragTo(w, onCanvas(w, 130, 125), onCanvas(w, 160, 105));
    EXPECT_EQ(panel().txtX()->text(), QStringLiteral("140"));
    EXPECT_EQ(panel().txtY()->text(), QStringLiteral("90"));
    // The right edge, now at x = 190, 50 further: both scales (a fixed ratio).
    dragTo(w, onCanvas(w, 190, 90), onCanvas(w, 240, 90));
    EXPECT_EQ(panel().txtScaleX()->text(), QStringLiteral("1.5"));
    EXPECT_EQ(panel().txtX()->text(), QStringLiteral("165"));
    // The rotate handle 20 above the control point at (165, 105), to its right.
    dragTo(w, onCanvas(w, 165, 85), onCanvas(w, 240, 105));
    EXPECT_EQ(panel().txtAngle()->text(), QStringLiteral("90"));
    shot(w, QStringLiteral("with-panel"));
}

} // namespace

// The canvas's options menu, the one its corner button "※" opens, opens from
// a right click on the stage, on the object and on the margin alike; the
// movement-point menu keeps its places in movement-point mode. The corner
// button says what it is when the pointer rests on it.
TEST_F(CanvasEdit, ARightClickOnTheCanvasOpensTheCanvasMenu)
{
    frmMain &w = open(true);
    QMenu *options = w.menus().menu(QStringLiteral("mnuCanvasContect"));
    QMenu *points = w.menus().menu(QStringLiteral("mnuCanvas"));
    ASSERT_TRUE(options && points);
    QAction *margin = w.menus().action(QStringLiteral("mnuCanvasBlank"));
    const bool marginShown = margin->isChecked();
    // On empty stage, on the object, and once more after the first choice.
    for (const QPoint at : {onCanvas(w, 180, 30), onCanvas(w, 110, 110), onCanvas(w, 180, 130)}) {
        SCOPED_TRACE(at.x());
        hover(w, at);
        QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, at);
        ASSERT_EVENTUALLY(options->isVisible());
        EXPECT_FALSE(points->isVisible());
        // It stands where the click was.
        EXPECT_LE((options->pos() - w.picCanvas()->mapToGlobal(at)).manhattanLength(), 1);
        for (const char *caption : {"オブジェクト選択を許可(&S)", "前後の移動ラインを表示する(&T)",
                                    "カーソル位置のフレームを表示(&C)", "余白を表示する(&B)"})
            EXPECT_NE(itemOfCaption(options->actions(), QString::fromUtf8(caption)), nullptr) << caption;
        shot(w, QStringLiteral("canvas-right-click"));
        saveScreenshot(*options, "main", QStringLiteral("canvas-right-click-menu"));
        ASSERT_TRUE(escapeMenu(options));
    }
    QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, onCanvas(w, 180, 30));
    ASSERT_TRUE(chooseInMenu(options, {"余白を表示する(B)"}));
    EXPECT_NE(margin->isChecked(), marginShown);

    // In movement-point mode the path's own menu opens on the path.
    vantor::testing::tickTo(w.chkEditTweenLine(), true);
    hover(w, onCanvas(w, 111, 75));
    ASSERT_EQ(w.editBounds().LocalStatus, 13);
    QTest::mouseClick(w.picCanvas(), Qt::RightButton, Qt::NoModifier, onCanvas(w, 111, 75));
    ASSERT_EVENTUALLY(points->isVisible());
    EXPECT_FALSE(options->isVisible());
    ASSERT_TRUE(escapeMenu(points));
    vantor::testing::tickTo(w.chkEditTweenLine(), false);

    // The corner button's tip, in the words of the other canvas buttons.
    EXPECT_EQ(w.m_CmdCanvasContext()->pictureBox()->toolTip(), QStringLiteral("キャンバスの設定"));
    // The button opens the same menu.
    PictureBox *corner = w.m_CmdCanvasContext()->pictureBox();
    QTest::mouseMove(corner, corner->rect().center());
    QTest::mouseClick(corner, Qt::LeftButton, {}, corner->rect().center());
    ASSERT_EVENTUALLY(options->isVisible());
    ASSERT_TRUE(escapeMenu(options));
}
