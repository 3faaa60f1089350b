// The view and overlay stages on a canvas picture box: the buffer copied at
// the zoom, the stage border, a sprite's base point lines, the grid's step
// and its XOR, and the overlay redraw that starts from the frozen picture.
#include "ui/main/CanvasView.h"

#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsPicture.h"
#include "ui/ensureApplication.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Draws a flat-coloured buffer through a canvas view onto an off-screen picture box and reads
// single pixels back. Each test adjusts the fixture's scene, geometry or hover index, then calls
// ShowEditSwf for a full draw, and after it ShowEditSwf2 where only the overlays are to change.
// Overlays invert what lies beneath them, so expected colours are computed by XOR from the stage
// colour.
constexpr QRgb Stage = 0xFF336699;
constexpr QRgb Plain = 0xFFE0E0E0;

// Alpha is masked out of the XOR and set to opaque, matching what at() returns. For example 336699
// inverted by 808080 gives B3E619.
QRgb inverted(QRgb c, QRgb by)
{
    return 0xFF000000u | ((c ^ by) & 0xFFFFFFu);
}

class CanvasViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.setScaleMode(PictureBox::Scale::Pixels);
        box.resize(500, 400);
        box.setBackColor(CanvasView::BackColorPlain);
        buffer.CreateDDB(300, 200, vbRGB(0x33, 0x66, 0x99));
        // The view size repeats the box's 500 x 400 and the canvas size the buffer's 300 x 200,
        // because the stage is centred from these numbers. Change them together, or the fixed
        // pixel positions in the tests no longer hold.
        view.scaleWidth = 500;
        view.scaleHeight = 400;
        view.canvasWidth = 300;
        view.canvasHeight = 200;
    }
    QRgb at(int x, int y) { return box.image().pixel(x, y) | 0xFF000000u; }
    SymbolPtr sprite(int baseX, int baseY)
    {
        auto s = std::make_shared<clsSymbolData>();
        s->setEType(SymbolTypeCode::Sprite);
        s->PropertyAs<clsPropertySprite>()->setBaseX(baseX);
        s->PropertyAs<clsPropertySprite>()->setBaseY(baseY);
        return s;
    }

    ApplicationFirst app;
    PictureBox box;
    clsPicture buffer;
    qint32 hover = 0;
    // The view follows later changes to hover, so hover and box must be declared before it; app
    // comes first because widgets need an application.
    CanvasView canvas{&box, hover};
    CanvasGeometry view;
    CanvasView::Scene scene;
};

TEST_F(CanvasViewTest, TheBufferAndTheBorderAtTheStageOrigin)
{
    canvas.ShowEditSwf(view, buffer, scene);
    // A 300 x 200 stage centred in 500 x 400: the border spans (100,100)-(400,300).
    EXPECT_EQ(at(99, 150), Plain);
    EXPECT_EQ(at(100, 150), inverted(Stage, 0x808080));
    EXPECT_EQ(at(101, 150), Stage);
    // The border's right and bottom edges are exclusive: 100 + 300 = 400 puts the last inverted
    // column at 399, and likewise the last row at 299.
    EXPECT_EQ(at(399, 150), inverted(Stage, 0x808080));
    EXPECT_EQ(at(400, 150), Plain);
    EXPECT_EQ(at(200, 100), inverted(Stage, 0x808080));
    EXPECT_EQ(at(200, 299), inverted(Stage, 0x808080));
    EXPECT_EQ(at(200, 300), Plain);
    EXPECT_EQ(canvas.overlayLeft(), 100);
    EXPECT_EQ(canvas.overlayTop(), 100);
}

TEST_F(CanvasViewTest, ASpritesBasePointDrawsDottedLinesOnlyInsideTheStage)
{
    scene.editIndex = 1;
    struct Case {
        int baseX, baseY;
        bool horizontal, vertical;
    };
    for (const Case &c : {Case{40, 50, true, true}, Case{40, -10, false, true}, Case{0, 50, true, false},
                          Case{300, 200, false, false}}) {
        scene.editSymbol = sprite(c.baseX, c.baseY);
        canvas.ShowEditSwf(view, buffer, scene);
        const int bx = 100 + c.baseX, by = 100 + c.baseY;
        // Cyan leaves red alone and flips green and blue: 336699 becomes 339966.
        const QRgb cyan = inverted(Stage, 0x00FFFF);
        // The dots sit on every other pixel from one inside the border.
        if (by > 100 && by < 300) {
            EXPECT_EQ(at(101, by), c.horizontal ? cyan : Stage) << c.baseX << "," << c.baseY;
            EXPECT_EQ(at(102, by), Stage);
        }
        if (bx > 100 && bx < 400) {
            EXPECT_EQ(at(bx, 101), c.vertical ? cyan : Stage) << c.baseX << "," << c.baseY;
            EXPECT_EQ(at(bx, 102), Stage);
        }
        // Base x 0 falls on the border column. A line drawn there as well would invert its dots a
        // second time, so the plain border colour shows that it was left out.
        if (!c.vertical && bx == 100)
            EXPECT_EQ(at(bx, 101), inverted(Stage, 0x808080)); // the border alone
    }
}

TEST_F(CanvasViewTest, AClassTimelineHasNoStage)
{
    scene.editIndex = 1;
    auto cls = std::make_shared<clsSymbolData>();
    cls->setEType(SymbolTypeCode::Class);
    scene.editSymbol = cls;
    canvas.ShowEditSwf(view, buffer, scene);
    EXPECT_EQ(at(100, 150), Stage);
    EXPECT_EQ(canvas.overlayLeft(), 0);
}

TEST_F(CanvasViewTest, TheGridNeedsAStepAboveOnePixel)
{
    struct Case {
        // The first line is expected at gridWidth * zoom / 100, so 10 at 200 % gives 20; 0 stands
        // for no lines at all.
        int zoom, gridWidth, firstLine;
    };
    // 50 % has no whole zoom step; grid 1 at 100 % is one pixel: neither draws.
    for (const Case &c : {Case{100, 10, 10}, Case{200, 10, 20}, Case{100, 1, 0}, Case{50, 10, 0}, Case{100, 2, 2}}) {
        view.zoomValue = c.zoom;
        QImage image(500, 400, QImage::Format_RGB32);
        image.fill(Stage);
        CanvasView::DrawCanvasGrid(image, 0, 0, view, c.gridWidth);
        int lines = 0;
        // Row 5 lies on no horizontal line for the steps used here (2, 10 and 20), so each changed
        // pixel belongs to a vertical line.
        for (int x = 1; x < 500; ++x)
            if ((image.pixel(x, 5) | 0xFF000000u) != Stage) {
                if (lines == 0)
                    EXPECT_EQ(x, c.firstLine) << c.zoom << " " << c.gridWidth;
                ++lines;
            }
        if (c.firstLine == 0)
            EXPECT_EQ(lines, 0) << c.zoom << " " << c.gridWidth;
        // Nothing on the border itself: the top row stays.
        EXPECT_EQ(image.pixel(c.firstLine, 0) | 0xFF000000u, Stage);
    }
}

TEST_F(CanvasViewTest, OverlayRedrawsStartFromTheFrozenPicture)
{
    scene.grid = true;
    canvas.ShowEditSwf(view, buffer, scene);
    const QImage withGrid = box.image().copy();
    EXPECT_EQ(at(110, 155), inverted(Stage, 0x808080));
    scene.grid = false;
    canvas.ShowEditSwf2(view, scene);
    EXPECT_EQ(at(110, 155), Stage);
    scene.grid = true;
    canvas.ShowEditSwf2(view, scene);
    // Drawing twice matters: a second XOR over the first result would erase the grid instead of
    // reproducing it.
    canvas.ShowEditSwf2(view, scene);
    EXPECT_EQ(box.image(), withGrid);

    // The hover outline is an overlay too.
    hover = 2;
    canvas.HoverOutline = {PointF{150, 150}, PointF{200, 150}, PointF{200, 180}, PointF{150, 180}};
    scene.grid = false;
    canvas.ShowEditSwf2(view, scene);
    EXPECT_EQ(at(170, 150), inverted(Stage, 0xFFFFFF));
    EXPECT_EQ(at(150, 165), inverted(Stage, 0xFFFFFF));
    EXPECT_EQ(at(170, 165), Stage);
    // The outline points stay set; the zero index alone must hide them.
    hover = 0;
    canvas.ShowEditSwf2(view, scene);
    EXPECT_EQ(at(170, 150), Stage);
}

} // namespace
