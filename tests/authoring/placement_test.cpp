// A placed object's element state as an SWF placement: twips, colour terms,
// and the blend mode and filters that only SWF 8 carries.
#include "AuthoringFixture.h"

#include "authoring/PlaceObjectElement.h"
#include "model/timeline/clsFilterBlur.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsFilterEditColor.h"
#include "swf/clsSWFTagPlaceObject.h"

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

// Fills one layer element per case, hands it to SetPlaceObjectElement and reads the placement tag
// that comes back, so no timeline has to be compiled. The other arguments are the character ID,
// the depth, the origin to subtract and the element placed before, which may be null. An ID of 0
// asks for a move, and there the previous element matters for the blend mode and the filters. The
// target SWF version is not an argument, so tests that depend on it set it before the call.
class Placement : public AuthoringTest {};

TEST_F(Placement, PositionsBecomeTwipsRoundedHalfToEven)
{
    // The origin is in pixels and is taken off before scaling by 20: 10.0 with origin 4 gives 6 *
    // 20 = 120, and 0.0 with origin 3 gives -60.
    struct Case {
        float x;
        qint32 originX;
        int twips;
    } cases[] = {{10.5f, 0, 210}, {10.0f, 4, 120}, {0.0f, 3, -60}, {-2.5f, 0, -50}, {12.3f, 0, 246}};
    for (const auto &c : cases) {
        clsLayerObjElement e;
        e.setX(c.x);
        e.setY(7.5f);
        const auto p = SetPlaceObjectElement(5, 16383, e, POINT{c.originX, 0}, nullptr);
        EXPECT_EQ(p->TranslateX, c.twips) << c.x << " - " << c.originX;
        EXPECT_EQ(p->TranslateY, 150);
    }
}

TEST_F(Placement, CharacterDepthScaleAngleSkewAndOffsets)
{
    clsLayerObjElement e;
    e.setOffsetX(3.5f);
    e.setOffsetY(-1.0f);
    e.setScaleX(1.5f);
    e.setScaleY(0.5f);
    e.setAngle(30.0f);
    e.setSkewX(10.0f);
    e.setSkewY(-5.0f);
    const auto p = SetPlaceObjectElement(7, 300, e, POINT{}, nullptr);
    EXPECT_EQ(p->PlaceID, 7);
    EXPECT_EQ(p->depth, 300);
    EXPECT_TRUE(p->blHasMatrix);
    EXPECT_FLOAT_EQ(p->ScaleX, 1.5f);
    EXPECT_FLOAT_EQ(p->ScaleY, 0.5f);
    EXPECT_FLOAT_EQ(p->Rotate, 30.0f);
    EXPECT_FLOAT_EQ(p->SkewX, 10.0f);
    EXPECT_FLOAT_EQ(p->SkewY, -5.0f);
    // Offsets become twips like positions, 3.5 * 20 = 70 and -1 * 20 = -20, while scales, angle
    // and skews pass through unchanged.
    EXPECT_EQ(p->CtrlX, 70);
    EXPECT_EQ(p->CtrlY, -20);
}

TEST_F(Placement, BrightnessAndOpacityTerms)
{
    // Brightness is a percentage of 255 and goes to the add terms: 33 gives 84.15, stored as 84.
    // Opacity is a percentage of 256, the fixed-point 1.0 of a multiply term: 33 gives 84.48, also
    // 84, and 50 gives 128.
    struct Case {
        qint32 bright, toumei;
        int add, alpha;
    } cases[] = {{100, 100, 255, 256}, {-100, 50, -255, 128}, {33, 33, 84, 84}, {-33, 0, -84, 0}, {0, 100, 0, 256}};
    for (const auto &c : cases) {
        clsLayerObjElement e;
        e.setBright(c.bright);
        e.setToumei(c.toumei);
        // A move carries the whole colour transform as well.
        for (int id : {4, 0}) {
            const auto p = SetPlaceObjectElement(id, 1, e, POINT{}, nullptr);
            EXPECT_TRUE(p->blHasColorTransform);
            EXPECT_EQ(p->Color.AddRed, c.add) << c.bright;
            EXPECT_EQ(p->Color.AddGreen, c.add);
            EXPECT_EQ(p->Color.AddBlue, c.add);
            EXPECT_EQ(p->Color.MultAlpha, c.alpha) << c.toumei;
            EXPECT_TRUE(p->blHasMatrix);
        }
    }
}

TEST_F(Placement, EditColourFilterMakesTheColourTransform)
{
    clsLayerObjElement e;
    auto filters = std::make_shared<clsFilterData>();
    auto edit = std::make_shared<clsFilterEditColor>();
    edit->setMultR(50);
    // An add term stops at 255, so 300 is expected back as 255.
    edit->setAddG(300);
    filters->setFltEditColor(edit);
    filters->setBlEditColor(true);
    e.setInFilter(filters);
    // The element's own opacity still counts beside the filter's terms: 50 percent turns into an
    // alpha factor of 128.
    e.setToumei(50);
    const auto p = SetPlaceObjectElement(4, 1, e, POINT{}, nullptr);
    EXPECT_EQ(p->Color.MultRed, 128);
    EXPECT_EQ(p->Color.AddGreen, 255);
    EXPECT_EQ(p->Color.MultAlpha, 128);
}

TEST_F(Placement, BlendModeOnlyFromSwf8AndForAMoveOnlyWhenChanged)
{
    // A fresh placement leaves out mode 0. A move leaves the mode out when it equals the previous
    // one, but has to write 0 when the previous was 3, or the old mode would stay. With no
    // previous element to compare, a move writes even 0.
    struct Case {
        int version;
        int id;
        qint32 blend, previousBlend;
        bool withPrevious;
        int expected; // -1: no blend mode in the tag
    } cases[] = {
        {7, 4, 3, 0, false, -1}, {8, 4, 3, 0, false, 3}, {8, 4, 0, 0, false, -1}, {8, 0, 3, 3, true, -1},
        {8, 0, 0, 3, true, 0},   {8, 0, 5, 3, true, 5},  {8, 0, 0, 0, false, 0},
    };
    for (const auto &c : cases) {
        SetTargetSWFVersion(c.version);
        clsLayerObjElement e, before;
        e.setEBlend(c.blend);
        before.setEBlend(c.previousBlend);
        const auto p = SetPlaceObjectElement(c.id, 1, e, POINT{}, c.withPrevious ? &before : nullptr);
        if (c.expected < 0) {
            EXPECT_FALSE(p->blHasBlend) << c.version << " " << c.id << " " << c.blend;
        } else {
            EXPECT_TRUE(p->blHasBlend) << c.version << " " << c.id << " " << c.blend;
            EXPECT_EQ(p->eBlend(), c.expected);
        }
    }
}

TEST_F(Placement, FiltersOnlyFromSwf8)
{
    clsLayerObjElement e;
    auto filters = std::make_shared<clsFilterData>();
    filters->setBlBlur(true);
    e.setInFilter(filters);
    SetTargetSWFVersion(7);
    EXPECT_EQ(SetPlaceObjectElement(4, 1, e, POINT{}, nullptr)->FilterCount(), 0);
    SetTargetSWFVersion(8);
    EXPECT_EQ(SetPlaceObjectElement(4, 1, e, POINT{}, nullptr)->FilterCount(), 1);
    // A filter switched off at this end of a tween still goes in, neutral,
    // when the other end has it.
    clsLayerObjElement plain;
    plain.setInFilter(std::make_shared<clsFilterData>());
    EXPECT_EQ(SetPlaceObjectElement(0, 1, plain, POINT{}, &e)->FilterCount(), 1);
}

} // namespace
