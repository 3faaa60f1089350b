// Which other layer's object a canvas point finds: boxes rebuilt from the
// placement records at the view's zoom, front to back, base points of
// sprites and buttons, kinds that show nothing, the two switches, and lists
// older than the layers they name.
#include "ui/main/CanvasGeometry.h"
#include "ui/main/CanvasHitTest.h"
#include "ui/main/CanvasView.h"

#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

SymbolPtr bitmap(int w, int h)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(SymbolTypeCode::Bitmap);
    auto p = s->PropertyAs<clsPropertyBmp>();
    p->setWidth(w);
    p->setHeight(h);
    return s;
}

SymbolPtr sprite(int w, int h, int baseX, int baseY)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(SymbolTypeCode::Sprite);
    auto p = s->PropertyAs<clsPropertySprite>();
    p->setWidth(w);
    p->setHeight(h);
    p->setBaseX(baseX);
    p->setBaseY(baseY);
    return s;
}

std::shared_ptr<clsLayer> layerWith(const std::shared_ptr<TimelineSymbol> &symbol, std::initializer_list<int> starts)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    for (int start : starts) {
        const qint32 i = layer->Add(start);
        layer->Object(i)->setEndFrame(start + 4);
    }
    return layer;
}

// A placement at (x, y) pixels of layer's span.
std::shared_ptr<clsSWFTagPlaceObject> placed(int layer, int span, float x, float y, float angle = 0, float scale = 1)
{
    auto p = std::make_shared<clsSWFTagPlaceObject>();
    p->SetMatrix(scale, scale, angle, qint32(x * 20), qint32(y * 20), 0, 0, 0, 0);
    p->LayerIndex = layer;
    p->ObjIndex = span;
    return p;
}

class CanvasHitTestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 200 x 200 canvas with a 0 x 0 stage at 100 % puts the origin at (100, 100).
        view.scaleWidth = view.scaleHeight = 200;
        view.canvasWidth = view.canvasHeight = 0;
        current = layerWith(bitmap(10, 10), {1});
        layers.Add(current);
    }
    qint32 at(float x, float y)
    {
        CanvasHitTest::Inputs in;
        in.objects = &objects;
        in.layers = &layers;
        in.editLayer = current.get();
        in.flgMouseSelect = mouseSelect;
        in.flgSameKeyFrameSelect = sameKeyFrame;
        return CanvasHitTest::GetCanvasObjectAt(x, y, in, view, hover, outline);
    }
    qint32 add(const std::shared_ptr<TimelineSymbol> &symbol, float x, float y, float angle = 0, float scale = 1,
               std::initializer_list<int> starts = {1}, int span = 1)
    {
        layers.Add(layerWith(symbol, starts));
        objects.Add(placed(layers.Count(), span, x, y, angle, scale));
        return layers.Count();
    }

    CanvasGeometry view;
    LayerCollection layers;
    PlaceObjectCollection objects;
    std::shared_ptr<clsLayer> current;
    bool mouseSelect = true, sameKeyFrame = false;
    qint32 hover = -1;
    CanvasHitTest::Outline outline{};
};

TEST_F(CanvasHitTestTest, AnUnrotatedBoxHoldsItsCornersAndEdges)
{
    const qint32 layer = add(bitmap(100, 50), 10, 20);
    struct Probe {
        float x, y;
        bool inside;
    };
    for (const Probe &p : {Probe{110, 120, true}, Probe{210, 170, true}, Probe{160, 145, true},
                           Probe{211, 170, false}, Probe{109, 120, false}, Probe{110, 171, false}}) {
        hover = -1;
        EXPECT_EQ(at(p.x, p.y), p.inside ? layer : 0) << p.x << "," << p.y;
        EXPECT_EQ(hover, p.inside ? layer : 0);
    }
    at(110, 120);
    EXPECT_FLOAT_EQ(outline[0].x, 110);
    EXPECT_FLOAT_EQ(outline[0].y, 120);
    EXPECT_FLOAT_EQ(outline[2].x, 210);
    EXPECT_FLOAT_EQ(outline[2].y, 170);
}

TEST_F(CanvasHitTestTest, TheBoxFollowsTheZoom)
{
    // At 200 % with the origin again at (100, 100) the box spans (120,140)-(320,240).
    view.zoomValue = 200;
    const qint32 layer = add(bitmap(100, 50), 10, 20);
    EXPECT_EQ(at(120, 140), layer);
    EXPECT_EQ(at(320, 240), layer);
    EXPECT_EQ(at(321, 240), 0);
    EXPECT_EQ(at(119, 200), 0);
}

TEST_F(CanvasHitTestTest, TheUpperLayerWinsWhereBoxesOverlap)
{
    const qint32 upper = add(bitmap(100, 100), 0, 0);
    const qint32 lower = add(bitmap(100, 100), 50, 50);
    EXPECT_EQ(at(160, 160), upper);
    EXPECT_EQ(at(190, 190), upper);
    EXPECT_EQ(at(220, 220), lower);
}

TEST_F(CanvasHitTestTest, ARotatedBoxLeavesItsBoundingRectanglesCorners)
{
    // A 100 x 100 box turned 45 degrees clockwise about its top-left corner
    // at (150, 100): a diamond reaching down to y = 241.
    const qint32 layer = add(bitmap(100, 100), 50, 0, 45);
    EXPECT_EQ(at(150, 170), layer);  // the middle
    EXPECT_EQ(at(150, 105), layer);  // just below the top corner
    EXPECT_EQ(at(200, 105), 0);      // inside the bounding rectangle, outside the diamond
    EXPECT_EQ(at(100, 230), 0);
    EXPECT_NEAR(outline[1].x, 150 + 70.71f, 0.01f);
    EXPECT_NEAR(outline[1].y, 100 + 70.71f, 0.01f);
}

TEST_F(CanvasHitTestTest, BasePointsOfSpritesAndButtons)
{
    // The control point moves by the base point: a sprite based at (-20, -10)
    // has its box 20 and 10 pixels from where a bitmap's would be.
    const qint32 s = add(sprite(100, 50, -20, -10), 0, 0);
    at(150, 140);
    EXPECT_EQ(hover, s);
    EXPECT_FLOAT_EQ(outline[0].x, 120);
    EXPECT_FLOAT_EQ(outline[0].y, 110);

    // A button takes its up state's base point only when that is a sprite.
    for (bool upIsSprite : {true, false}) {
        auto button = std::make_shared<clsSymbolData>();
        button->setEType(SymbolTypeCode::Button);
        button->PropertyAs<clsPropertyButton>()->setUpSymbol(upIsSprite ? std::static_pointer_cast<TimelineSymbol>(sprite(40, 40, -5, -5))
                                                                        : bitmap(40, 40));
        objects.Clear();
        const qint32 b = add(button, 0, 0);
        at(110, 110);
        EXPECT_EQ(hover, b);
        EXPECT_FLOAT_EQ(outline[0].x, upIsSprite ? 105 : 100) << upIsSprite;
    }
}

TEST_F(CanvasHitTestTest, KindsThatShowNothingAndBoxesScaledToNothingAreNeverFound)
{
    auto sound = std::make_shared<clsSymbolData>();
    sound->setEType(SymbolTypeCode::Sound);
    add(sound, 0, 0);
    add(std::make_shared<PseudoSymbol>(SymbolTypeCode::FrameLabel), 0, 0);
    add(std::make_shared<PseudoSymbol>(SymbolTypeCode::LayerFolder), 0, 0);
    add(bitmap(100, 100), 0, 0, 0, 0);
    EXPECT_EQ(at(100, 100), 0);
    EXPECT_EQ(at(150, 150), 0);
    EXPECT_EQ(hover, 0);
}

TEST_F(CanvasHitTestTest, TheSameKeyFrameSwitchKeepsOnlySpansStartingWithTheSelectedOne)
{
    current->setSelectIndex(1);
    const qint32 late = add(bitmap(100, 100), 0, 0, 0, 1, {1, 6}, 2);
    EXPECT_EQ(at(150, 150), late);
    sameKeyFrame = true;
    EXPECT_EQ(at(150, 150), 0);
    current->setSelectIndex(0); // no selected span: nothing to filter by
    EXPECT_EQ(at(150, 150), late);
}

TEST_F(CanvasHitTestTest, WithSelectionOffOrNoCurrentLayerNothingIsFoundAndTheHoverGoes)
{
    add(bitmap(100, 100), 0, 0);
    mouseSelect = false;
    EXPECT_EQ(at(150, 150), 0);
    EXPECT_EQ(hover, 0);
    mouseSelect = true;
    current.reset();
    EXPECT_EQ(at(150, 150), 0);
    EXPECT_EQ(hover, 0);
}

TEST_F(CanvasHitTestTest, RecordsOlderThanTheLayersArePassedOver)
{
    objects.Add(placed(9, 1, 0, 0));  // a layer deleted since the render
    objects.Add(placed(1, 7, 0, 0));  // a span deleted since the render
    const qint32 layer = add(bitmap(100, 100), 0, 0);
    EXPECT_EQ(at(150, 150), layer);
}

TEST(CanvasEditBounds, TheOverlayFramesPlacedKindsButNotALinkToASound)
{
    float w = -1, h = -1;
    EXPECT_TRUE(CanvasView::EditBoundsSize(bitmap(30, 20), w, h));
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    auto link = std::make_shared<clsSymbolData>();
    link->setEType(SymbolTypeCode::LinkSymbol);
    auto p = link->PropertyAs<clsPropertyLinkSymbol>();
    p->setWidth(30);
    p->setHeight(20);
    p->setESymbolType(SymbolTypeCode::Bitmap);
    EXPECT_TRUE(CanvasView::EditBoundsSize(link, w, h));
    EXPECT_EQ(w, 30);
    p->setESymbolType(SymbolTypeCode::Sound);
    EXPECT_FALSE(CanvasView::EditBoundsSize(link, w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(CanvasView::EditBoundsSize(std::make_shared<PseudoSymbol>(SymbolTypeCode::BackGround), w, h));
}

} // namespace
