// The placed element: setters' rounding and clamps, compare and copy, the
// easing curves, movement points and the two-row record with its old layouts.
#include "RecordFixture.h"
#include "foundation/VantorError.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/clsLayerObjElement.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantor;
using vantor::test::newFilterSetCells;
using vantor::test::recordOf;
using vantor::test::tableOf;

// Runs each setter on a fresh element and compares the result exactly, without a tolerance,
// because the rounding itself is under test. Positions and offsets are rounded to one decimal;
// scales, angles and skews are held as integers in ten-thousandths, so a scale of 1.5 is held as
// 15000.
TEST(Element, SettersRoundAndClampAsHeld)
{
    struct Case {
        const char *name;
        std::function<void(clsLayerObjElement &, float)> set;
        std::function<float(const clsLayerObjElement &)> get;
        std::function<qint32(const clsLayerObjElement &)> held; // null for the rounded singles
        float in;
        float out;
        qint32 heldOut;
    };
    // Each property gets a setter, a getter and, where there is one, a reader of the held integer,
    // so that one loop can drive them all.
    auto sx = [](clsLayerObjElement &e, float v) { e.setScaleX(v); };
    auto gx = [](const clsLayerObjElement &e) { return e.ScaleX(); };
    auto hx = [](const clsLayerObjElement &e) { return e.heldScaleX(); };
    auto sa = [](clsLayerObjElement &e, float v) { e.setAngle(v); };
    auto ga = [](const clsLayerObjElement &e) { return e.Angle(); };
    auto ha = [](const clsLayerObjElement &e) { return e.heldAngle(); };
    auto sk = [](clsLayerObjElement &e, float v) { e.setSkewX(v); };
    auto gk = [](const clsLayerObjElement &e) { return e.SkewX(); };
    auto hk = [](const clsLayerObjElement &e) { return e.heldSkewX(); };
    auto sky = [](clsLayerObjElement &e, float v) { e.setSkewY(v); };
    auto gky = [](const clsLayerObjElement &e) { return e.SkewY(); };
    auto hky = [](const clsLayerObjElement &e) { return e.heldSkewY(); };
    auto ssy = [](clsLayerObjElement &e, float v) { e.setScaleY(v); };
    auto gsy = [](const clsLayerObjElement &e) { return e.ScaleY(); };
    auto hsy = [](const clsLayerObjElement &e) { return e.heldScaleY(); };
    auto setX = [](clsLayerObjElement &e, float v) { e.setX(v); };
    auto getX = [](const clsLayerObjElement &e) { return e.X(); };
    auto setOY = [](clsLayerObjElement &e, float v) { e.setOffsetY(v); };
    auto getOY = [](const clsLayerObjElement &e) { return e.OffsetY(); };

    // The odd upper limits come from single precision. 16383.99f is really 16383.990234375, and
    // its product with 10000 rounds to the nearest float, 163839904, which is what is held. The
    // angle limit 32767.99 ends at 327679904 the same way, while the lower limits come out exact.
    // Skews stop at 89 degrees on either side.
    const Case cases[] = {
        {"X", setX, getX, nullptr, 12.34f, 12.3f, 0},
        {"X", setX, getX, nullptr, -0.06f, -0.1f, 0},
        {"X", setX, getX, nullptr, 0.04f, 0.0f, 0},
        {"OffsetY", setOY, getOY, nullptr, 99.96f, 100.0f, 0},
        {"ScaleX", sx, gx, hx, 20000, 16383.990234375f, 163839904},
        {"ScaleX", sx, gx, hx, -20000, -16384, -163840000},
        {"ScaleX", sx, gx, hx, 0.03125f, 0.0312f, 312}, // the half goes to even
        {"ScaleX", sx, gx, hx, 1.5f, 1.5f, 15000},
        {"ScaleY", ssy, gsy, hsy, 16383.99f, 16383.990234375f, 163839904},
        {"Angle", sa, ga, ha, 40000, 32767.990234375f, 327679904},
        {"Angle", sa, ga, ha, -32768, -32768, -327680000},
        {"Angle", sa, ga, ha, 45.00005f, 45.0f, 450000},   // the single product is 450000.5
        {"Angle", sa, ga, ha, 45.00015f, 45.0002f, 450002}, // and here 450001.5
        {"SkewX", sk, gk, hk, 90, 89, 890000},
        {"SkewX", sk, gk, hk, -100, -89, -890000},
        {"SkewY", sky, gky, hky, 12.5f, 12.5f, 125000},
    };
    for (const Case &c : cases) {
        clsLayerObjElement e;
        c.set(e, c.in);
        EXPECT_EQ(c.get(e), c.out) << c.name << " " << c.in;
        if (c.held)
            EXPECT_EQ(c.held(e), c.heldOut) << c.name << " " << c.in;
    }

    clsLayerObjElement e;
    // The pair setters have to round like the single ones: 1.26 becomes 1.3 and 2.04 becomes 2.0.
    e.setPoint(PointF{1.26f, 2.04f});
    EXPECT_EQ(e.X(), 1.3f);
    EXPECT_EQ(e.Y(), 2.0f);
    // -3.35f lies just short of the half, but times ten in single precision it is exactly -33.5,
    // and the outcome is -3.4.
    e.setOffset(PointF{-3.35f, 7.0f});
    EXPECT_EQ(e.Offset(), (PointF{-3.4f, 7.0f}));
    EXPECT_EQ(GetObjElementPoint(e), (PointF{1.3f, 2.0f}));
}

TEST(Element, EasingCurveByKindAndMode)
{
    clsLayerObjElement e;
    const auto xy = e.EdgingTblXY();
    const auto prm = e.EdgingTblPrm();
    // Stops the test if both getters give the same table, since the comparisons below would then
    // prove nothing.
    ASSERT_NE(xy, prm);
    struct Case {
        qint32 mode, kind;
        bool position;
    };
    // Mode 1 gives the position curve and mode 2 the parameter curve, whatever kind is asked for.
    // The other modes, 0 and the unknown 7, split by kind: 0 takes the position curve, and 1 or -1
    // the parameter curve.
    for (const Case c : {Case{1, 0, true}, {1, 3, true}, {2, 0, false}, {2, 1, false}, {0, 0, true},
                         {0, 1, false}, {7, 0, true}, {7, -1, false}}) {
        e.setEdgingAllMode(c.mode);
        EXPECT_EQ(e.EdgingTbl(c.kind), c.position ? xy : prm) << c.mode << "," << c.kind;
    }
    // A new table is linear: the end point alone.
    EXPECT_EQ(xy->EdgingPointTbl(), (std::vector<PointF>{{1, 1}}));
}

TEST(Element, CompareCountsPlacementNotBlendRatioModeOrCurves)
{
    clsLayerObjElement a, b;
    b.setEBlend(3);
    b.setChkFixedRatio(false);
    b.setEdgingAllMode(0);
    b.EdgingTblXY()->setEdgingPointTbl({{0.5f, 0.2f}, {1, 1}});
    EXPECT_TRUE(a.Compare(b));
    // The second argument adds the movement points to the comparison and the third the filters;
    // neither brings in the blend mode, ratio flag, easing mode or curves changed above.
    EXPECT_TRUE(a.Compare(b, true, true));

    // One change at a time, so that a property dropped from Compare is noticed. Each value has to
    // differ from a new element's: 50 works for setToumei because a new element holds 100.
    const std::function<void(clsLayerObjElement &)> changes[] = {
        [](auto &e) { e.setX(1); },         [](auto &e) { e.setOffsetY(1); },
        [](auto &e) { e.setScaleY(2); },    [](auto &e) { e.setAngle(1); },
        [](auto &e) { e.setSkewY(1); },     [](auto &e) { e.setBright(-5); },
        [](auto &e) { e.setToumei(50); },   [](auto &e) { e.setEdging(10); },
        [](auto &e) { e.setBlCustomEdging(true); },
    };
    for (const auto &change : changes) {
        clsLayerObjElement c;
        change(c);
        EXPECT_FALSE(a.Compare(c));
    }

    clsLayerObjElement f;
    f.inFilter()->fltBlur()->setPasses(1);
    // A filter change passes unseen unless the third argument asks for it.
    EXPECT_TRUE(a.Compare(f));
    EXPECT_FALSE(a.Compare(f, false, true));

    clsLayerObjElement p;
    p.Addtp(std::make_shared<clsTweenPointData>());
    // By default even a different number of points is no difference.
    EXPECT_TRUE(a.Compare(p));
    EXPECT_FALSE(a.Compare(p, true));
    clsLayerObjElement q;
    auto moved = std::make_shared<clsTweenPointData>();
    // Both elements hold one point, so the result has to come from the point's type and not from
    // the count.
    moved->setPointType(1);
    q.Addtp(moved);
    EXPECT_FALSE(p.Compare(q, true));
}

TEST(Element, CopiesAreDeep)
{
    clsLayerObjElement a;
    a.setX(5.5f);
    a.setScaleX(2);
    a.setSkewY(-10);
    a.setEdgingAllMode(2);
    a.setEBlend(4);
    a.setChkFixedRatio(false);
    a.EdgingTblPrm()->setEdgingPointTbl({{0.25f, 0.1f}, {1, 1}});
    a.inFilter()->setBlGlow(true);
    for (float x : {1.0f, 2.0f, 3.0f}) {
        auto p = std::make_shared<clsTweenPointData>();
        p->setPointXY(PointF{x, -x});
        // Only the middle point gets type 1, which makes the order of the copied points matter to
        // Compare.
        p->setPointType(x == 2.0f ? 1 : 0);
        a.Addtp(p);
    }
    auto first = std::make_shared<clsTweenPointData>();
    // Places count from 1, so this goes in front of the three others, and the element holds the
    // very object handed in.
    a.Addtp(first, 1);
    EXPECT_EQ(a.TweenPoint(1), first);

    auto without = a.Copy(false);
    EXPECT_EQ(without->tpCount(), 0);
    // The points are left out of this comparison because the copy has none, but the filters are
    // included.
    EXPECT_TRUE(a.Compare(*without, false, true));

    auto with = a.Copy();
    ASSERT_EQ(with->tpCount(), 4);
    // Compare passes over easing mode, blend mode, ratio flag and curves, so the checks after the
    // loop look at them one by one.
    EXPECT_TRUE(a.Compare(*with, true, true));
    for (int i = 1; i <= 4; ++i)
        EXPECT_NE(with->TweenPoint(i), a.TweenPoint(i));
    EXPECT_EQ(with->EdgingAllMode(), 2);
    EXPECT_EQ(with->eBlend(), 4);
    EXPECT_FALSE(with->chkFixedRatio());
    EXPECT_NE(with->EdgingTblPrm(), a.EdgingTblPrm());
    EXPECT_EQ(with->EdgingTblPrm()->EdgingPointTbl(), a.EdgingTblPrm()->EdgingPointTbl());
    // Changing the copy's filter must leave the original's glow on, which a shared filter object
    // would not.
    with->inFilter()->setBlGlow(false);
    EXPECT_TRUE(a.inFilter()->blGlow());

    // An existing destination keeps its curve and filter objects; without
    // movement points its own stay.
    auto dest = std::make_shared<clsLayerObjElement>();
    auto destCurve = dest->EdgingTblXY();
    auto destFilter = dest->inFilter();
    dest->Addtp(std::make_shared<clsTweenPointData>());
    a.CopyTo(dest, false);
    EXPECT_EQ(dest->EdgingTblXY(), destCurve);
    EXPECT_EQ(dest->inFilter(), destFilter);
    EXPECT_EQ(dest->tpCount(), 1);
    // Read through the pointer taken before the copy: the filter was filled in place, so whoever
    // already holds it sees the new settings.
    EXPECT_TRUE(destFilter->blGlow());

    a.Removetp(1);
    EXPECT_EQ(a.tpCount(), 3);
    // Three points are left after the removal, so place 4 is past the end and throws.
    EXPECT_THROW(a.Removetp(4), VantorError);
    a.Cleartp();
    EXPECT_EQ(a.tpCount(), 0);
}

// The first row has 17 cells and ends with the easing mode, the custom easing flag and two curve
// counts, which share the row while they are 0. The second row holds the blend mode, the filter
// cells and the number of movement points.
TEST(Element, NewElementWritesTwoRows)
{
    clsLayerObjElement e;
    clsCSV csv;
    e.Save(csv);
    EXPECT_EQ(csv.Text(), "0,0,0,0,True,10000,10000,0,100,0,0,0,0,XY,False,0,0\r\n0," + newFilterSetCells()
                              + ",0\r\n");
    EXPECT_EQ(csv.Y(), 1);
    // The write position stays in the second row, after one blend cell, 115 filter cells and the
    // point count, 117 in all.
    EXPECT_EQ(csv.X(), 117);
}

TEST(Element, RecordsRoundTripExactly)
{
    struct Case {
        const char *name;
        std::function<void(clsLayerObjElement &)> fill;
        QString expected; // empty: only the round trip is checked
    };
    // A point's position is kept as given, so 1.26 is written as 1.26, whereas the element's own
    // setPoint would make it 1.3. Type 0 is written "On" and type 1 "Off".
    auto points = [](clsLayerObjElement &e) {
        auto on = std::make_shared<clsTweenPointData>();
        on->setPointXY(PointF{1.26f, -3.5f});
        auto off = std::make_shared<clsTweenPointData>();
        off->setPointType(1);
        off->setPointXY(PointF{100, 0.125f});
        e.Addtp(on);
        e.Addtp(off);
    };
    const Case cases[] = {
        {"mode NON with curves", [](clsLayerObjElement &e) {
             e.setEdgingAllMode(0);
             e.setBlCustomEdging(true);
             // A curve is stored without its last point, so these three points give the count 2
             // and four numbers in a row of their own. The second curve's count, 1, follows in
             // that same row, and its single stored point takes the next one.
             e.EdgingTblXY()->setEdgingPointTbl({{0.25f, 0.1f}, {0.75f, 0.9f}, {1, 1}});
             e.EdgingTblPrm()->setEdgingPointTbl({{0.5f, 0.2f}, {0.8f, 0.8f}});
         },
         "0,0,0,0,True,10000,10000,0,100,0,0,0,0,NON,True,2\r\n0.25,0.1,0.75,0.9,1\r\n0.5,0.2\r\n0,"
             + newFilterSetCells() + ",0\r\n"},
        {"mode PRM, placed and turned", [](clsLayerObjElement &e) {
             e.setEdgingAllMode(2);
             e.setPoint(PointF{-12.3f, 400.5f});
             e.setOffset(PointF{7, 8});
             e.setScaleX(0.5f);
             e.setAngle(-45.5f);
             e.setSkewX(30);
             e.setBright(-100);
             e.setToumei(0);
             e.setEdging(-255);
             e.setEBlend(12);
         },
         "-12.3,400.5,7,8,True,5000,10000,-100,0,-455000,300000,0,-255,PRM,False,0,0\r\n12,"
             + newFilterSetCells() + ",0\r\n"},
        {"mode XY with points", points,
         "0,0,0,0,True,10000,10000,0,100,0,0,0,0,XY,False,0,0\r\n0," + newFilterSetCells()
             + ",2\r\nOn,1.26,-3.5,Off,100,0.125\r\n"},
        {"unknown mode writes no word", [](clsLayerObjElement &e) { e.setEdgingAllMode(5); }, ""},
    };
    for (const Case &c : cases) {
        clsLayerObjElement e;
        c.fill(e);
        const QString text = recordOf(e);
        if (!c.expected.isEmpty())
            EXPECT_EQ(text, c.expected) << c.name;
        clsCSV csv = tableOf(text);
        clsLayerObjElement back;
        back.Load(csv);
        // This covers placement, filters and points; the lines below add what Compare leaves out.
        EXPECT_TRUE(back.Compare(e, true, true)) << c.name;
        // Mode 5 has no word in the record, and a reader that finds no known word takes mode 1.
        EXPECT_EQ(back.EdgingAllMode(), e.EdgingAllMode() == 5 ? 1 : e.EdgingAllMode()) << c.name;
        EXPECT_EQ(back.eBlend(), e.eBlend()) << c.name;
        // Sizes are compared and not the points, because a last point other than (1, 1), such as
        // (0.8, 0.8) in the first case, is not stored and returns as (1, 1).
        EXPECT_EQ(back.EdgingTblXY()->EdgingPointTbl().size(), e.EdgingTblXY()->EdgingPointTbl().size());
        // Mode 5 is left out here: it comes back as 1, which would now write "XY" where the first
        // text had no word.
        if (e.EdgingAllMode() != 5)
            EXPECT_EQ(recordOf(back), text) << c.name;
    }

    // Any type but 0 is written "Off" and read back as 1.
    {
        clsLayerObjElement e;
        auto odd = std::make_shared<clsTweenPointData>();
        odd->setPointType(2);
        e.Addtp(odd);
        clsCSV csv = tableOf(recordOf(e));
        clsLayerObjElement back;
        back.Load(csv);
        ASSERT_EQ(back.tpCount(), 1);
        EXPECT_EQ(back.TweenPoint(1)->PointType(), 1);
        EXPECT_TRUE(recordOf(back).endsWith(",1\r\nOff,0,0\r\n"));
    }

    // The curve set with a short array reads back ending at (1, 1).
    clsLayerObjElement e;
    e.EdgingTblPrm()->setEdgingPointTbl({{0.5f, 0.2f}, {0.8f, 0.8f}});
    clsCSV csv = tableOf(recordOf(e));
    clsLayerObjElement back;
    back.Load(csv);
    EXPECT_EQ(back.EdgingTblPrm()->EdgingPointTbl(), (std::vector<PointF>{{0.5f, 0.2f}, {1, 1}}));
}

TEST(Element, ReadsOlderLayouts)
{
    const QString filters = newFilterSetCells();
    // Before 0.6.2.0: no skew cells. A number after the easing strength is the
    // blend mode of the layout without easing mode, curves and row end.
    {
        ProjectFileVersionScope version(FileVersionGate::V0_5_6);
        // Twelve cells stand before the filters: 450000 is the angle, 7 the easing strength and 3
        // the blend mode. Read with skew cells, the 7 and the 3 would be taken for skews.
        clsCSV csv = tableOf("1.5,2.5,3,4,False,20000,10000,10,90,450000,7,3," + filters + ",0\r\n");
        clsLayerObjElement e;
        // Given a curve beforehand, to show that a layout without curve cells leaves it alone.
        e.EdgingTblXY()->setEdgingPointTbl({{0.5f, 0.5f}, {1, 1}});
        e.Load(csv);
        EXPECT_EQ(e.X(), 1.5f);
        EXPECT_EQ(e.OffsetY(), 4.0f);
        EXPECT_FALSE(e.chkFixedRatio());
        EXPECT_EQ(e.ScaleX(), 2.0f);
        EXPECT_EQ(e.Angle(), 45.0f);
        EXPECT_EQ(e.SkewX(), 0.0f);
        EXPECT_EQ(e.Edging(), 7);
        EXPECT_EQ(e.eBlend(), 3);
        EXPECT_EQ(e.EdgingAllMode(), 1);
        EXPECT_EQ(e.EdgingTblXY()->EdgingPointTbl().size(), 2u); // untouched
        // The old layout lies in a single row, so the read must not step to a next one; it ends
        // after the 12 leading cells, the 115 filter cells and the point count.
        EXPECT_EQ(csv.Y(), 0);
        EXPECT_EQ(csv.X(), 12 + 115 + 1);
    }
    // From 0.6.2.0 on the skews are read; the old layout is still recognised.
    {
        ProjectFileVersionScope version(FileVersionGate::V0_6_2);
        // 100000 and -20000 are the skews, 10 and -2 degrees. After the strength 5 comes the
        // number 2 where a mode word would stand, and that marks the old layout.
        clsCSV csv = tableOf("0,0,0,0,True,10000,10000,0,100,0,100000,-20000,5,2," + filters + ",0\r\n");
        clsLayerObjElement e;
        e.Load(csv);
        EXPECT_EQ(e.SkewX(), 10.0f);
        EXPECT_EQ(e.SkewY(), -2.0f);
        EXPECT_EQ(e.eBlend(), 2);
    }
    // "ALL" carries one curve; the parameter curve keeps what it held.
    {
        // After the flag comes a single count, 1, then the curve's row, and the blend mode 4 opens
        // the row after that. No second count is to be expected here, or the rows would be read
        // out of step.
        clsCSV csv = tableOf("0,0,0,0,True,10000,10000,0,100,0,0,0,0,ALL,True,1\r\n0.3,0.6\r\n4," + filters
                             + ",0\r\n");
        clsLayerObjElement e;
        // Starts from a mode other than the expected 1, so that the result must come from the
        // read.
        e.setEdgingAllMode(0);
        e.EdgingTblPrm()->setEdgingPointTbl({{0.1f, 0.9f}, {1, 1}});
        e.Load(csv);
        EXPECT_EQ(e.EdgingAllMode(), 1);
        EXPECT_TRUE(e.blCustomEdging());
        EXPECT_EQ(e.EdgingTblXY()->EdgingPointTbl(), (std::vector<PointF>{{0.3f, 0.6f}, {1, 1}}));
        EXPECT_EQ(e.EdgingTblPrm()->EdgingPointTbl(), (std::vector<PointF>{{0.1f, 0.9f}, {1, 1}}));
        EXPECT_EQ(e.eBlend(), 4);
    }
    // Mode words are exact: "non" is read as mode 1.
    {
        clsCSV csv = tableOf("0,0,0,0,True,10000,10000,0,100,0,0,0,0,non,False,0,0\r\n0," + filters + ",0\r\n");
        clsLayerObjElement e;
        e.setEdgingAllMode(0);
        e.Load(csv);
        EXPECT_EQ(e.EdgingAllMode(), 1);
    }
    // Load keeps the read position unrounded.
    {
        // The setters would turn 12.34 into 12.3 and -0.06 into -0.1. Load bypasses that rounding,
        // so opening a file does not shift what it places.
        clsCSV csv = tableOf("12.34,-0.06,0.05,0,True,10000,10000,0,100,0,0,0,0,XY,False,0,0\r\n0," + filters
                             + ",0\r\n");
        clsLayerObjElement e;
        e.Load(csv);
        EXPECT_EQ(e.X(), 12.34f);
        EXPECT_EQ(e.Y(), -0.06f);
        EXPECT_EQ(e.OffsetX(), 0.05f);
    }
}

TEST(Element, EasingWordsReadAlikeInEveryForm)
{
    // The words a save writes, plain and quoted, and others: the mode, the
    // curves and the cells after them read the same whichever form.
    const QString filters = newFilterSetCells();
    struct Case {
        const char *word;
        qint32 mode;
        // Whether a count for the parameter curve follows the first curve; with "ALL" it does not.
        bool bothCurves;
    };
    const Case cases[] = {
        {"XY", 1, true},        {"\"XY\"", 1, true},   {"NON", 0, true}, {"\"NON\"", 0, true},
        {"PRM", 2, true},       {"\"PRM\"", 2, true},  {"non", 1, true}, {"XYZ", 1, true},
        {"ALL", 1, false},      {"\"ALL\"", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // The extra 0 after the first curve's point is the second curve's count. Taking the wrong
        // form would misplace the row end and the blend mode 5 behind it, which the checks below
        // would show.
        const QString curves =
            c.bothCurves ? QStringLiteral("1\r\n0.25,0.75,0\r\n") : QStringLiteral("1\r\n0.25,0.75\r\n");
        clsCSV csv = tableOf("0,0,0,0,True,10000,10000,0,100,0,0,0,0," + QString::fromLatin1(c.word) + ",True,"
                             + curves + "5," + filters + ",0\r\n");
        clsLayerObjElement e;
        // No case expects mode 3, so a word that Load passed over would fail the check.
        e.setEdgingAllMode(3);
        // A curve that differs from a new one tells the two outcomes apart: a stored count of 0
        // resets it to the lone end point (1, 1), while "ALL" leaves it as it is.
        e.EdgingTblPrm()->setEdgingPointTbl({{0.1f, 0.9f}, {1, 1}});
        e.Load(csv);
        EXPECT_EQ(e.EdgingAllMode(), c.mode);
        EXPECT_TRUE(e.blCustomEdging());
        EXPECT_EQ(e.EdgingTblXY()->EdgingPointTbl(), (std::vector<PointF>{{0.25f, 0.75f}, {1, 1}}));
        EXPECT_EQ(e.EdgingTblPrm()->EdgingPointTbl(), c.bothCurves ? (std::vector<PointF>{{1, 1}})
                                                                   : (std::vector<PointF>{{0.1f, 0.9f}, {1, 1}}));
        EXPECT_EQ(e.eBlend(), 5);
        // The head, the curve and the closing row make three rows, so every form has to end in row
        // 2, counted from 0.
        EXPECT_EQ(csv.Y(), 2);
    }
}

// A count that does not fit the cells in its row is reported as a bad file format, and a cell that
// should be a number but is not as a type mismatch.
TEST(Element, BrokenCountsAreBrokenFiles)
{
    const QString head = "0,0,0,0,True,10000,10000,0,100,0,0,0,0,XY,False,";
    const QString filters = newFilterSetCells();
    struct Case {
        const char *name;
        QString text;
        int number;
    };
    // The counts are measured against real cells: a curve count of 3 needs six numbers where its
    // row has two, and two points need six cells where the row has three. The last text breaks off
    // after the scales, so its error has to arise at "big", before later cells are wanted.
    const Case cases[] = {
        {"negative curve count", head + "-1,0\r\n0," + filters + ",0\r\n", ErrNo::BadFileFormat},
        {"curve count beyond its row", head + "3,0\r\n0.5,0.5\r\n0," + filters + ",0\r\n", ErrNo::BadFileFormat},
        {"huge curve count", head + "2000000000,0\r\n0.5,0.5\r\n", ErrNo::BadFileFormat},
        {"negative point count", head + "0,0\r\n0," + filters + ",-2\r\nOn,1,1\r\n", ErrNo::BadFileFormat},
        {"points beyond their row", head + "0,0\r\n0," + filters + ",2\r\nOn,1,1\r\n", ErrNo::BadFileFormat},
        {"a point that is no number", head + "0,0\r\n0," + filters + ",1\r\nOn,x,1\r\n", ErrNo::TypeMismatch},
        {"a scale that is no number", "0,0,0,0,True,big,10000", ErrNo::TypeMismatch},
    };
    for (const Case &c : cases) {
        clsCSV csv = tableOf(c.text);
        clsLayerObjElement e;
        // Caught by hand because the error number matters too, which EXPECT_THROW would not check.
        try {
            e.Load(csv);
            // Reached when Load accepts the broken text.
            ADD_FAILURE() << c.name;
        } catch (const VantorError &err) {
            EXPECT_EQ(err.number(), c.number) << c.name;
        }
    }
}
