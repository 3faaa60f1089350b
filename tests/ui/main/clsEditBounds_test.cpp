// The selection overlay without a window: the hit test's reach and order,
// the pointer for each part, the drag steps (move with axis lock and grid,
// the resize handles with and without Alt, rotation, the control point, the
// movement points), the grid snap, the change check, the value labels with
// their lightened boxes, and the drawing of frame, handles and path.
#include "CanvasFixture.h"

#include "foundation/GdiPainter.h"
#include "model/timeline/clsTweenPointData.h"
#include "ui/controls/PictureBox.h"
#include "ui/ensureApplication.h"
#include "ui/main/clsDragMove.h"
#include "ui/main/clsEditBounds.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::testing;

namespace {

constexpr QRgb Ground = 0xFF336699;

QRgb xorWith(QRgb c, QRgb by)
{
    return 0xFF000000u | ((c ^ by) & 0xFFFFFFu);
}

class EditBoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        // The canvas's font, as the application gives it.
        font = QApplication::font();
        image = QImage(400, 300, QImage::Format_RGB32);
        image.fill(Ground);
        // A 100 x 60 object placed at (100, 80) with its base point at its
        // centre; the stage origin at canvas (10, 20).
        layer = rectangleLayer(rectangleSymbol(1, 100, 60, 0xFF0000FFu), 100, 80);
        element()->setOffsetX(50);
        element()->setOffsetY(30);
        bounds.Left = 10;
        bounds.Top = 20;
        bounds.Width = 100;
        bounds.height = 60;
        bounds.setEditLayer(layer);
        show();
    }
    std::shared_ptr<clsLayerObjElement> element() const { return layer->Object(1)->Element(); }
    void show(float zoom = 1)
    {
        image.fill(Ground);
        bounds.Show(image, font, zoom);
    }
    // A drag of the part under `from` to `to`, as the window runs it.
    void drag(QPointF from, QPointF to, qint16 shift = 0, qint32 grid = 0, float zoom = 1)
    {
        bounds.DragStatus = bounds.CkBounds(qint32(from.x()), qint32(from.y()));
        bounds.InitDragPoint(float(from.x()), float(from.y()));
        bounds.MoveDragPoint(float(to.x()), float(to.y()), zoom, shift, grid);
    }
    QRgb at(int x, int y) const { return image.pixel(x, y) | 0xFF000000u; }

    QImage image;
    QFont font;
    std::shared_ptr<clsLayer> layer;
    clsEditBounds bounds;
};

TEST_F(EditBoundsTest, TheGeometryOfTheLastDrawing)
{
    EXPECT_EQ(bounds.ptCtrl(), (PointF{110, 100}));
    EXPECT_EQ(bounds.ptCorner(0), (PointF{60, 70}));
    EXPECT_EQ(bounds.ptCorner(2), (PointF{160, 130}));
    EXPECT_EQ(bounds.ptEdge(1), (PointF{160, 100}));
    EXPECT_EQ(bounds.ptEdge(3), (PointF{60, 100}));
    EXPECT_EQ(bounds.ptRotate(), (PointF{110, 80}));
    // Rotated by 90 degrees at 200 %: the rotate handle 20 pixels to the right.
    element()->setAngle(90);
    bounds.setEditLayer(layer);
    show(2);
    EXPECT_NEAR(bounds.ptRotate().x - bounds.ptCtrl().x, 20, 1e-3);
    EXPECT_NEAR(bounds.ptRotate().y - bounds.ptCtrl().y, 0, 1e-3);
}

TEST_F(EditBoundsTest, APartIsHitFromThreePixelsAwayButNotFromFour)
{
    struct Case {
        int x, y, code;
    };
    for (const Case &c : {Case{63, 73, 2}, Case{57, 67, 2}, Case{56, 70, 0}, Case{60, 66, 0}, Case{163, 73, 3},
                          Case{160, 133, 4}, Case{57, 130, 5}, Case{110, 67, 6}, Case{163, 100, 7},
                          Case{110, 133, 8}, Case{60, 103, 9}, Case{113, 103, 10}, Case{114, 100, 1},
                          Case{110, 77, 11}, Case{110, 84, 1}, Case{140, 120, 1}, Case{200, 200, 0}})
        EXPECT_EQ(bounds.CkBounds(c.x, c.y), c.code) << c.x << "," << c.y;
    EXPECT_EQ(bounds.LocalStatus, 0);
    EXPECT_EQ(bounds.HitPoint, (POINT{200, 200}));
}

TEST_F(EditBoundsTest, DegenerateObjectsAndPathModeOfferFewerParts)
{
    // No size: only the point near corner 0 and the control point.
    bounds.Width = 0;
    show();
    EXPECT_EQ(bounds.CkBounds(60, 70), 1);
    EXPECT_EQ(bounds.CkBounds(110, 100), 10);
    EXPECT_EQ(bounds.CkBounds(110, 80), 11); // the rotate handle is still tested
    EXPECT_EQ(bounds.CkBounds(160, 130), 0);
    bounds.Width = 100;
    // Both scales 0: the control point reports the body, the body is never found.
    element()->setScaleX(0);
    element()->setScaleY(0);
    bounds.setEditLayer(layer);
    show();
    EXPECT_EQ(bounds.CkBounds(110, 100), 1);
    EXPECT_EQ(bounds.CkBounds(115, 100), 0);
    // Path mode: the control point is movement point 0, nothing else of the frame.
    element()->setScaleX(1);
    element()->setScaleY(1);
    bounds.setEditLayer(layer);
    bounds.mode = 1;
    show();
    bounds.TweenNum = 5;
    EXPECT_EQ(bounds.CkBounds(110, 100), 12);
    EXPECT_EQ(bounds.TweenNum, 0);
    EXPECT_EQ(bounds.CkBounds(60, 70), 0);
    EXPECT_EQ(bounds.CkBounds(140, 120), 0);
    // Without a working copy nothing is hit.
    bounds.setEditLayer(nullptr);
    EXPECT_EQ(bounds.CkBounds(110, 100), 0);
}

TEST_F(EditBoundsTest, ThePointerOfEachPart)
{
    struct Case {
        qint32 code;
        float angle, sx;
        qint32 pointer;
    };
    for (const Case &c : {Case{0, 0, 1, 0}, Case{1, 0, 1, 5}, Case{14, 0, 1, 5}, Case{3, 0, 1, 6}, Case{3, 90, 1, 8},
                          Case{3, 0, -1, 8}, Case{3, 90, -1, 6}, Case{2, 0, 1, 8}, Case{4, 0, 1, 8},
                          Case{5, 0, 1, 6}, Case{6, 0, 1, 7}, Case{8, 0, 1, 7}, Case{7, 0, 1, 9}, Case{9, 0, 1, 9},
                          Case{6, 45, 1, 6}, Case{6, 90, 1, 9}, Case{6, 135, 1, 8}, Case{6, 180, 1, 7},
                          Case{6, -45, 1, 8}, Case{7, 30, 1, 8}, Case{10, 0, 1, 99}, Case{11, 0, 1, 99},
                          Case{12, 0, 1, 99}, Case{13, 0, 1, 99}}) {
        element()->setAngle(c.angle);
        element()->setScaleX(c.sx);
        bounds.setEditLayer(layer);
        EXPECT_EQ(bounds.MousePointer(c.code, nullptr), c.pointer) << c.code << " at " << c.angle << " " << c.sx;
    }
    // With a control the custom pointer's picture is loaded into it.
    PictureBox box;
    EXPECT_EQ(bounds.MousePointer(11, &box), 99);
    EXPECT_EQ(box.cursor().shape(), Qt::BitmapCursor);
}

TEST(SnapToGrid, NegativeCoordinatesSnapDownwardsAsPositiveOnesDo)
{
    struct Case {
        float v, snapped;
    };
    for (const Case &c : {Case{4.4f, 0}, Case{4.5f, 10}, Case{14.4f, 10}, Case{14.5f, 20}, Case{25, 30},
                          Case{-4, 0}, Case{-6, -10}, Case{-12, -10}, Case{-14.4f, -10}, Case{-16, -20}}) {
        const PointF p = clsEditBounds::SnapToGrid(c.v, c.v, 10);
        EXPECT_EQ(p.x, c.snapped) << c.v;
        EXPECT_EQ(p.y, c.snapped) << c.v;
    }
    // A step of 0 (a tiny zoom times the grid) snaps nothing.
    EXPECT_EQ(clsEditBounds::SnapToGrid(-12.3f, 7.7f, 0), (PointF{-12.3f, 7.7f}));
}

TEST_F(EditBoundsTest, ABodyDragMovesWithShiftLockingOneAxis)
{
    struct Case {
        float dx, dy;
        qint16 shift;
        float x, y;
    };
    for (const Case &c : {Case{10, 3, 0, 110, 83}, Case{10, 3, 1, 110, 80}, Case{3, 10, 1, 100, 90},
                          Case{5, 5, 1, 105, 80}, Case{-7.5f, 2, 0, 92.5f, 82}}) {
        bounds.setEditLayer(layer);
        show();
        drag(QPointF(140, 120), QPointF(140 + c.dx, 120 + c.dy), c.shift);
        EXPECT_EQ(bounds.DragStatus, 1);
        EXPECT_EQ(bounds.X(), c.x) << c.dx << "," << c.dy << " shift " << c.shift;
        EXPECT_EQ(bounds.Y(), c.y) << c.dx << "," << c.dy << " shift " << c.shift;
    }
    // The model is untouched until the window writes the copy back.
    EXPECT_EQ(element()->X(), 100);
}

TEST_F(EditBoundsTest, ABodyDragSnapsToTheGridUnlessShiftIsHeld)
{
    // Ends at stage (14.4, 25): the object goes to (10, 30).
    drag(QPointF(140, 120), QPointF(140 - 85.6, 120 - 55), 0, 10);
    EXPECT_EQ(bounds.X(), 10);
    EXPECT_EQ(bounds.Y(), 30);
    bounds.setEditLayer(layer);
    show();
    drag(QPointF(140, 120), QPointF(140 - 85.6, 120), 1, 10);
    EXPECT_FLOAT_EQ(bounds.X(), 14.4f);
    EXPECT_EQ(bounds.Y(), 80);
}

TEST_F(EditBoundsTest, TheRightEdgeScalesFromTheLeftEdgeOrWithAltAboutTheControlPoint)
{
    element()->setChkFixedRatio(false);
    drag(QPointF(160, 100), QPointF(210, 100));
    EXPECT_EQ(bounds.DragStatus, 7);
    EXPECT_FLOAT_EQ(bounds.ScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(bounds.ScaleY(), 1.0f);
    show();
    EXPECT_NEAR(bounds.ptCorner(0).x, 60, 1e-3); // the left edge stays
    EXPECT_NEAR(bounds.ptCorner(1).x, 210, 1e-3);

    bounds.setEditLayer(layer);
    show();
    drag(QPointF(160, 100), QPointF(210, 100), clsEditBounds::AltKey);
    EXPECT_FLOAT_EQ(bounds.ScaleX(), 2.0f);
    EXPECT_EQ(bounds.X(), 100);
    show();
    EXPECT_NEAR(bounds.ptCorner(0).x, 10, 1e-3);

    // A fixed ratio takes the other scale along; a corner takes the larger.
    bounds.setEditLayer(layer);
    bounds.setBlFixedRatio(true);
    show();
    drag(QPointF(160, 100), QPointF(210, 100));
    EXPECT_FLOAT_EQ(bounds.ScaleY(), 1.5f);
    bounds.setEditLayer(layer);
    bounds.setBlFixedRatio(true);
    show();
    drag(QPointF(160, 130), QPointF(260, 142)); // solves 2.0 and 1.2
    EXPECT_FLOAT_EQ(bounds.ScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(bounds.ScaleY(), 2.0f);
    show();
    EXPECT_NEAR(bounds.ptCorner(0).x, 60, 1e-3);
    EXPECT_NEAR(bounds.ptCorner(0).y, 70, 1e-3);
}

TEST_F(EditBoundsTest, AnAltResizeOfTheEdgeThatHoldsTheControlPointDoesNothing)
{
    // The base point at the top left corner: the top right corner would
    // have to move the top edge that holds it.
    element()->setOffsetX(0);
    element()->setOffsetY(0);
    bounds.setEditLayer(layer);
    show();
    drag(QPointF(210, 100), QPointF(260, 90), clsEditBounds::AltKey);
    EXPECT_EQ(bounds.DragStatus, 3);
    EXPECT_FLOAT_EQ(bounds.ScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(bounds.ScaleY(), 1.0f);
    // Without Alt the same drag scales from the bottom left corner.
    bounds.setEditLayer(layer);
    show();
    drag(QPointF(210, 100), QPointF(260, 100));
    EXPECT_FLOAT_EQ(bounds.ScaleX(), 1.5f);
}

TEST_F(EditBoundsTest, TheRotateHandleFollowsTheMouseAroundTheControlPoint)
{
    struct Case {
        float x, y, angle;
    };
    for (const Case &c : {Case{110, 40, 0}, Case{170, 100, 90}, Case{110, 160, 180}, Case{50, 100, 270},
                          Case{143, 67, 45}, Case{123, 50, 14.57f}}) {
        bounds.setEditLayer(layer);
        show();
        drag(QPointF(110, 80), QPointF(c.x, c.y));
        EXPECT_EQ(bounds.DragStatus, 11);
        EXPECT_FLOAT_EQ(bounds.Angle(), c.angle) << c.x << "," << c.y;
    }
}

TEST_F(EditBoundsTest, MovingTheControlPointLeavesTheObjectWhereItIs)
{
    element()->setAngle(30);
    bounds.setEditLayer(layer);
    show();
    const PointF c0 = bounds.ptCorner(0), c2 = bounds.ptCorner(2);
    drag(QPointF(110, 100), QPointF(90, 95));
    EXPECT_EQ(bounds.DragStatus, 10);
    EXPECT_FLOAT_EQ(bounds.X(), 80);
    EXPECT_FLOAT_EQ(bounds.Y(), 75);
    show();
    EXPECT_NEAR(bounds.ptCorner(0).x, c0.x, 0.2);
    EXPECT_NEAR(bounds.ptCorner(0).y, c0.y, 0.2);
    EXPECT_NEAR(bounds.ptCorner(2).x, c2.x, 0.2);
    EXPECT_NEAR(bounds.ptCorner(2).y, c2.y, 0.2);
    EXPECT_EQ(bounds.ptCtrl(), (PointF{90, 95}));
}

TEST_F(EditBoundsTest, ADragBackToTheStartIsNoChange)
{
    drag(QPointF(140, 120), QPointF(170, 150));
    EXPECT_TRUE(bounds.CkUpDate());
    bounds.MoveDragPoint(140, 120, 1, 0, 0);
    EXPECT_FALSE(bounds.CkUpDate());
}

TEST(DragMove, TheValuesFollowTheMouseReversedAndScaled)
{
    clsDragMove pan;
    pan.DragX = 100;
    pan.DragY = 50;
    pan.X = 10;
    pan.Y = -5;
    qint32 x = 7, y = 7;
    pan.DragMove(130, 20, x, y); // cell sizes 0: off
    EXPECT_EQ(x, 7);
    pan.CellcX = pan.CellcY = 2;
    pan.PolX = pan.PolY = true;
    pan.DragMove(130, 20, x, y);
    EXPECT_EQ(x, -5); // 10 - 30 / 2
    EXPECT_EQ(y, 10); // -5 + 30 / 2
    pan.PolX = false;
    pan.DragMove(105, 50, x, y);
    EXPECT_EQ(x, 12); // 10 + round(2.5), halves to even
}

TEST(ValueLabel, IntegerPartsLineUp)
{
    auto lines = clsEditBounds::ValueLabelLines(100, -4, QStringLiteral("Scale"));
    EXPECT_EQ(lines[0], QStringLiteral("ScaleX: 100"));
    EXPECT_EQ(lines[1], QStringLiteral("ScaleY:  -4"));
    lines = clsEditBounds::ValueLabelLines(1.5f, -12.25f, QString());
    EXPECT_EQ(lines[0], QStringLiteral("X:  1.5"));
    EXPECT_EQ(lines[1], QStringLiteral("Y:-12.25"));
    EXPECT_EQ(clsEditBounds::LabelNumber(45), QStringLiteral(" 45"));
}

TEST_F(EditBoundsTest, TheFrameHandlesAndControlPointAreDrawn)
{
    // The frame inverts with dark grey; the handles are white dots with a
    // black edge; the control point a white cross around a 3 x 3 box.
    EXPECT_EQ(at(85, 70), xorWith(Ground, 0x404040));
    EXPECT_EQ(at(60, 115), xorWith(Ground, 0x404040));
    EXPECT_EQ(at(60, 70), 0xFFFFFFFFu);   // corner 0 handle, centre
    EXPECT_EQ(at(58, 70), 0xFF000000u);   // its edge
    EXPECT_EQ(at(110, 130), 0xFFFFFFFFu); // bottom edge handle
    EXPECT_EQ(at(110, 80), 0xFFAAAAAAu);  // the rotate handle
    EXPECT_EQ(at(110, 88), xorWith(Ground, 0xC0C0C0)); // its stem
    EXPECT_EQ(at(110, 96), Ground);                      // the stem starts a quarter away
    EXPECT_EQ(at(110, 100), 0xFFFFFFFFu);
    EXPECT_EQ(at(109, 99), 0xFF000000u);
    EXPECT_EQ(at(113, 100), xorWith(Ground, 0xFFFFFF));
    EXPECT_EQ(at(110, 97), xorWith(Ground, 0xFFFFFF));
    EXPECT_EQ(at(110, 104), Ground);
    // In path mode only the control point.
    bounds.mode = 1;
    show();
    EXPECT_EQ(at(85, 70), Ground);
    EXPECT_EQ(at(110, 80), Ground);
    EXPECT_EQ(at(110, 100), 0xFFFFFFFFu);
}

TEST_F(EditBoundsTest, TheHoveredPartsLabelSitsOnALightenedBox)
{
    const QImage plain = image.copy();
    bounds.CkBounds(110, 100); // the control point
    show();
    const QFontMetricsF fm(font);
    const int w = qRound(fm.horizontalAdvance(QLatin1Char('A'))), h = qRound(fm.height());
    const int left = 110 + w / 2, top = qRound(100 - 3 * fm.height());
    EXPECT_EQ(at(left, top + 1), 0xFF000000u); // the frame
    EXPECT_EQ(at(left + 1, top + 1), qRgb(0x33 / 3 + 170, 0x66 / 3 + 170, 0x99 / 3 + 170));
    EXPECT_NE(image, plain);
    (void)h;
    // Near the right border the box is pushed inside.
    element()->setX(385);
    bounds.setEditLayer(layer);
    bounds.LocalStatus = 10;
    show();
    EXPECT_EQ(at(399, 80), 0xFF000000u);
}

// A tween from (100, 80) to (200, 80) through the points given.
class PathTest : public EditBoundsTest {
protected:
    void SetUp() override
    {
        EditBoundsTest::SetUp();
        layer->Object(1)->setBlTween(true);
        const qint32 i = layer->Add(11);
        layer->Object(i)->setEndFrame(11);
        layer->Object(i)->Element()->setX(200);
        layer->Object(i)->Element()->setY(80);
        layer->setSelectIndex(1);
        bounds.mode = 1;
    }
    void points(std::initializer_list<std::tuple<float, float, int>> list)
    {
        element()->Cleartp();
        for (auto [x, y, type] : list) {
            auto p = std::make_shared<clsTweenPointData>();
            p->setX(x);
            p->setY(y);
            p->setPointType(type);
            element()->Addtp(p);
        }
        bounds.setEditLayer(layer);
        show();
    }
    // How many pixels of the area are drawn on (not the ground).
    int drawnIn(QRect area) const
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += at(x, y) != Ground;
        return n;
    }
};

TEST_F(PathTest, ThePathsPointsAndSegmentsAreHit)
{
    points({{150, 40, 0}});
    ASSERT_EQ(bounds.ptTweenLine().size(), 3u);
    EXPECT_EQ(bounds.ptTweenLine()[1], (PointF{160, 60}));
    EXPECT_EQ(bounds.ptTweenLine()[2], (PointF{210, 100}));
    EXPECT_EQ(bounds.CkBounds(162, 58), 12);
    EXPECT_EQ(bounds.TweenNum, 1);
    EXPECT_EQ(bounds.CkBounds(135, 81), 13); // on the first stretch
    EXPECT_EQ(bounds.TweenNum, 1);
    EXPECT_EQ(bounds.CkBounds(185, 81), 13); // on the last one, to the next span
    EXPECT_EQ(bounds.TweenNum, 2);
    // The end is never a point, only the end of the last stretch.
    EXPECT_EQ(bounds.CkBounds(210, 100), 13);
    EXPECT_EQ(bounds.TweenNum, 2);
    // The square marks a corner point, the circle the end.
    EXPECT_EQ(at(160, 60), 0xFFFFFFFFu);
    EXPECT_EQ(at(158, 58), 0xFF000000u);
    EXPECT_EQ(at(210, 100), 0xFF808080u);
    EXPECT_EQ(at(207, 100), 0xFFFFFFFFu);
}

TEST_F(PathTest, MovementPointsDragAndTheWholePathMovesWithCtrl)
{
    points({{150, 40, 0}, {170, 50, 1}});
    drag(QPointF(160, 60), QPointF(170, 64), 0, 0);
    EXPECT_EQ(bounds.DragStatus, 12);
    EXPECT_EQ(bounds.Element()->TweenPoint(1)->PointXY(), (PointF{160, 44}));
    EXPECT_TRUE(bounds.CkUpDate());
    // A stale number does nothing.
    bounds.setEditLayer(layer);
    show();
    bounds.DragStatus = 12;
    bounds.TweenNum = 7;
    bounds.InitDragPoint(160, 60);
    bounds.MoveDragPoint(170, 64, 1, 0, 0);
    EXPECT_FALSE(bounds.CkUpDate());
    // Ctrl: everything moves, the displacement snapped even with Shift.
    bounds.DragStatus = 14;
    bounds.InitDragPoint(140, 120);
    bounds.MoveDragPoint(153, 118, 1, 1, 10);
    EXPECT_EQ(bounds.X(), 110);
    EXPECT_EQ(bounds.Y(), 80);
    EXPECT_EQ(bounds.Element()->TweenPoint(2)->PointXY(), (PointF{180, 50}));
}

TEST_F(PathTest, ACurvePointBendsThePath)
{
    points({{150, 0, 1}});
    // The quadratic from (110, 100) by (160, 20) to (210, 100) passes (160, 60):
    // its dots lie near that height, none on the straight line below.
    EXPECT_GT(drawnIn(QRect(150, 58, 21, 6)), 3);
    EXPECT_EQ(drawnIn(QRect(155, 66, 11, 10)), 0);
    EXPECT_EQ(drawnIn(QRect(130, 95, 61, 10)), 0);
    EXPECT_EQ(at(160, 20), 0xFFFFFFFFu); // the curve point's round mark
    EXPECT_EQ(at(158, 18), Ground);
    // Not tweened: no path, no end circle, only element 0.
    layer->Object(1)->setBlTween(false);
    bounds.setEditLayer(layer);
    show();
    EXPECT_EQ(bounds.ptTweenLine().size(), 1u);
    EXPECT_EQ(at(210, 100), Ground);
}

TEST_F(PathTest, TheNeighbouringTweensPathsShowOnRequest)
{
    // Spans: (100, 80) -> (200, 80) -> (200, 180), the middle one selected.
    layer->Object(2)->setBlTween(true);
    const qint32 i = layer->Add(20);
    layer->Object(i)->Element()->setX(200);
    layer->Object(i)->Element()->setY(180);
    layer->setSelectIndex(2);
    const QRect before(120, 99, 70, 3), after(209, 120, 3, 140);
    bounds.mode = 0;
    bounds.blDrawAllLine = false;
    bounds.setEditLayer(layer);
    show();
    EXPECT_EQ(drawnIn(before), 0);
    EXPECT_GT(drawnIn(after), 20);
    bounds.blDrawAllLine = true;
    show();
    EXPECT_GT(drawnIn(before), 20);
    EXPECT_EQ(at(210, 200), 0xFF808080u); // the end circle of the selected span's path
}

} // namespace
