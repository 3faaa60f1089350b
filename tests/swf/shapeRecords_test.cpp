// The shape builder and its three records: bounds, merging, long-line
// steps, the record bytes, and the outlines read back from their bits.
#include "SWFTestUtil.h"
#include "ShapeDecoder.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

QByteArray saved(const clsSWFTShapeRecords &s, int fillBits, int lineBits, int version)
{
    mdlSWFTag out;
    s.Save(out, fillBits, lineBits, version);
    return out.bytes();
}

// Writes the records and decodes them again, so that the tests compare pen positions and not bits.
// The version also tells the decoder whether the records are in end-edges mode, and both sides
// must be given the same one.
std::vector<DecodedRecord> readBack(const clsSWFTShapeRecords &s, int fillBits, int lineBits, int version = 3)
{
    SWFReader r(saved(s, fillBits, lineBits, version));
    ShapeDecoder d(r, version);
    return d.records(version <= SWFEndEdgesMode);
}

std::shared_ptr<clsSWFTFillStyle> solid(uint32_t rgba)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(0);
    f->body<clsSWFTFillSolid>().SolidColor = rgba;
    return f;
}

} // namespace

TEST(ShapeRecords, EmptyBuilderWritesFourteenBitsAndAZeroRect)
{
    clsSWFTShapeRecords s;
    // The first byte holds the two index widths, 1 and 1, in four bits each; six zero bits of the
    // end record follow, and two more fill up the byte.
    EXPECT_EQ(hexOf(saved(s, 1, 1, 3)), "11 00");
    // The bounds start inside out, the minimum at the largest int and the maximum at the smallest,
    // so the first point replaces both.
    EXPECT_EQ(s.XMin, 2147483647);
    EXPECT_EQ(s.XMax, -2147483647 - 1);
    // Bounds that never received a point are written as an empty RECT.
    EXPECT_EQ(s.GetShapeBounds(), SWFRect{});
    EXPECT_EQ(s.GetEdgeBounds(), SWFRect{});
}

TEST(ShapeRecords, BoundsWidenByTheLineWidthAndTakeControlPoints)
{
    clsSWFTShapeRecords s;
    s.LineWidth = 10;
    s.SetXY(100, 50);
    // The whole line width is added on each side, not half of it: x 100 with width 10 gives 90 to
    // 110. The edge bounds leave the width out.
    EXPECT_EQ(s.GetShapeBounds(), (SWFRect{90, 40, 110, 60}));
    EXPECT_EQ(s.GetEdgeBounds(), (SWFRect{100, 50, 100, 50}));
    s.LineWidth = 0;
    s.DrawCurveTo(300, -20, 200, 80);
    // Bounds only grow: the 90 from the wide line stays after the width drops to 0. The control
    // point counts like an end point, so 300 and -20 come from it although the curve itself never
    // gets that far.
    EXPECT_EQ(s.GetShapeBounds(), (SWFRect{90, -20, 300, 80}));
    EXPECT_EQ(s.GetEdgeBounds(), (SWFRect{100, -20, 300, 80}));
    // The width is that of the edge bounds, 300 - 100; the shape bounds would give 210.
    EXPECT_EQ(s.BoundsEWidth(), 200);
    EXPECT_EQ(s.BoundsHeight(), 100);
    s.CurrentX = 5000; // moves the pen only
    EXPECT_EQ(s.XMax, 300);
}

TEST(ShapeRecords, StyleSwitchesBetweenEdgesMergeIntoOneRecord)
{
    clsSWFTShapeRecords s;
    s.SetFill0(1);
    s.SetLine(1);
    s.MovePenTo(0, 0);
    // Until an edge is drawn, fill, line and move all go into the same open style change.
    EXPECT_EQ(s.colShapeRecords()->Count(), 1);
    s.DrawLineTo(100, 0);
    // The edge closed the first record, so this call opens a third one and the repeated call lands
    // in it too.
    s.SetFill0(2);
    s.SetFill0(2); // every call is a change
    ASSERT_EQ(s.colShapeRecords()->Count(), 3);
    EXPECT_EQ(s.colShapeRecords()->Item(3)->RecordType(), 0);
    EXPECT_EQ(s.FillStyle0(), 2);
    // The line style was not set again and carries over from the first record.
    EXPECT_EQ(s.LineStyle(), 1);
}

// An edge delta has at most 17 signed bits, -65536 to 65535, so longer lines are cut into full
// steps and a rest: 200000 is 3 * 65535 + 3395, and -200000 is 3 * -65536 - 3392. The limits
// themselves still fit one edge, and a line of length 0 still gives one.
TEST(ShapeRecords, LongHorizontalAndVerticalLinesStepInSeventeenBits)
{
    struct Case {
        int32_t to;
        std::vector<int32_t> steps;
    } cases[] = {{200000, {65535, 65535, 65535, 3395}}, {-200000, {-65536, -65536, -65536, -3392}},
                 {65535, {65535}}, {-65536, {-65536}}, {0, {0}}};
    for (const Case &c : cases) {
        for (bool vertical : {false, true}) {
            clsSWFTShapeRecords s;
            vertical ? s.DrawLineVTo(c.to) : s.DrawLineHTo(c.to);
            std::vector<int32_t> steps;
            int32_t at = 0;
            for (int i = 1; i <= s.colShapeRecords()->Count(); ++i) {
                // Neither a style nor a move was set, so all records are straight edges and the
                // cast holds.
                const auto &e = static_cast<const clsSWFTShapeStraightEdge &>(*s.colShapeRecords()->Item(i));
                // A record keeps the absolute end of its edge; the step is its distance from the
                // end before.
                const int32_t v = vertical ? e.DrawY : e.DrawX;
                steps.push_back(v - at);
                at = v;
            }
            EXPECT_EQ(steps, c.steps) << c.to << (vertical ? " vertical" : " horizontal");
            const auto back = readBack(s, 1, 1);
            ASSERT_FALSE(back.empty());
            EXPECT_EQ(vertical ? back.back().y : back.back().x, c.to);
        }
    }
}

TEST(ShapeRecords, EdgeRecordBytes)
{
    struct Case {
        const char *what;
        std::function<void(mdlSWFTag &)> write;
        const char *bytes;
    } cases[] = {
        {"curve (1,1) (2,0)",
         [](mdlSWFTag &o) {
             // The curve is written as control from pen, then anchor from control: (1,1), then
             // (2,0) - (1,1) = (1,-1). Three bits each give 001 001 001 111 after the six header
             // bits.
             clsSWFTShapeCurveEdge e;
             e.ControlX = e.ControlY = 1;
             e.AnchorX = 2;
             int fb = 1, lb = 1;
             int32_t x = 0, y = 0;
             e.Save(o, fb, lb, x, y, 3);
         },
         "84 93 C0"},
        {"zero-length edge: horizontal, delta 0, NumBits field 1",
         [](mdlSWFTag &o) {
             // The end point is left at the pen's own (0,0). The bits are 11 0001 0 0 000: not a
             // general line, horizontal, and a delta of three bits.
             clsSWFTShapeStraightEdge e;
             int fb = 1, lb = 1;
             int32_t x = 0, y = 0;
             e.Save(o, fb, lb, x, y, 3);
         },
         "C4 00"},
        {"general line (3,-4)",
         [](mdlSWFTag &o) {
             clsSWFTShapeStraightEdge e;
             e.DrawX = 3;
             e.DrawY = -4;
             int fb = 1, lb = 1;
             int32_t x = 0, y = 0;
             e.Save(o, fb, lb, x, y, 3);
         },
         // 11 0001 1 011 100
         "C6 E0"},
        {"end-edges move to (40,-40)",
         [](mdlSWFTag &o) {
             // 40 needs six bits and a sign, so MoveBits is 7: 000001 00111 0101000 1011000,
             // padded to four bytes. The fill's flag stays 0 although a fill is set.
             clsSWFTShapeStyleChange r;
             r.setMoveX(40);
             r.setMoveY(-40);
             r.setFillStyle0(1); // not written in end-edges mode
             int fb = 1, lb = 1;
             int32_t x = 0, y = 0;
             r.Save(o, fb, lb, x, y, SWFEndEdgesMode);
         },
         "04 EA 2C 00"},
        {"move to (0,0): MoveBits 1",
         [](mdlSWFTag &o) {
             clsSWFTShapeStyleChange r;
             // Setting a coordinate marks the record as a move even when the value is 0.
             r.setMoveX(0);
             r.setMoveY(0);
             int fb = 1, lb = 1;
             int32_t x = 0, y = 0;
             r.Save(o, fb, lb, x, y, 3);
         },
         // 00 000 1 00001 0 0
         "04 20"},
        {"one new solid fill, fill 0 = 1, widths 1/0",
         [](mdlSWFTag &o) {
             clsSWFTShapeStyleChange r;
             // New styles take two records. The first, 78, clears the fills in the old widths, one
             // bit each and none for the line, and carries the style lists; the second, 0A,
             // selects fill 1 in the new widths.
             r.AddNewFillStyle(solid(0xFF0000FFu));
             r.setFillStyle0(1);
             int fb = 1, lb = 0;
             int32_t x = 0, y = 0;
             r.Save(o, fb, lb, x, y, 3);
             // Save hands the new widths back through its arguments, and the records that follow
             // must be written with them. The line width rises to 1 even though no line style was
             // added.
             EXPECT_EQ(fb, 1);
             EXPECT_EQ(lb, 1);
         },
         // 01 1110 00 | fills 01, 00 FF 00 00 FF | lines 00 | 0001 0001 | 00 001 0 1
         "78 01 00 FF 00 00 FF 00 11 0A"},
    };
    for (const Case &c : cases) {
        mdlSWFTag out;
        c.write(out);
        EXPECT_EQ(hexOf(out.bytes()), c.bytes) << c.what;
    }
}

TEST(ShapeRecords, FillBitsFollowTheNewStyleCount)
{
    // The width is the number of bits in the highest index, and at least 1: 255 fits in 8 bits,
    // 256 needs 9.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {255, 8}, {256, 9}};
    for (auto [count, bits] : cases) {
        clsSWFTShapeStyleChange r;
        for (int i = 0; i < count; ++i)
            r.AddNewFillStyle(solid(0));
        // The line style makes this a record with new styles even when the fill count is 0.
        r.AddNewLineStyle(20, 0xFF000000u);
        r.setFillStyle0(count);
        mdlSWFTag out;
        int fb = 1, lb = 1;
        int32_t x = 0, y = 0;
        r.Save(out, fb, lb, x, y, 3);
        EXPECT_EQ(fb, bits) << count;
        EXPECT_EQ(lb, 1);
    }
}

TEST(ShapeRecords, LongEdgesAndCurvesAreSplitSoThePenReachesTheTruePoint)
{
    clsSWFTShapeRecords s;
    s.SetFill0(1);
    s.MovePenTo(0, 0);
    s.DrawLineTo(70000, 0);
    // A step of one unit right after the split edge shows that the pieces ended exactly on 70000.
    s.DrawLineTo(70000 + 1, 0);
    // The distance in x is -270001, an odd number, so the pieces cannot all be equal and rounding
    // must not shift the end.
    s.DrawLineTo(-200000, 150000);
    s.DrawCurveTo(400000, 150000, 0, -300000);
    s.DrawLineTo(0, 0);
    const auto back = readBack(s, 1, 1);
    std::vector<std::pair<int32_t, int32_t>> edgeEnds;
    for (const DecodedRecord &r : back) {
        if (r.type == 0)
            continue;
        // The field for the bit count has four bits and counts from 2, so 17 is the most it can
        // say.
        EXPECT_LE(r.numBits, 17);
        edgeEnds.push_back({r.x, r.y});
    }
    // The pen passes every true corner.
    for (std::pair<int32_t, int32_t> corner :
         {std::pair{70000, 0}, std::pair{70001, 0}, std::pair{-200000, 150000}, std::pair{0, -300000}})
        EXPECT_NE(std::find(edgeEnds.begin(), edgeEnds.end(), corner), edgeEnds.end())
            << corner.first << "," << corner.second;
    EXPECT_EQ(edgeEnds.back(), (std::pair<int32_t, int32_t>{0, 0}));
    // The first 70000 edge became two of 35000.
    EXPECT_EQ(back[1].x, 35000);
    // Record 0 is the opening style change, so the pieces are records 1 and 2. DrawLineTo halves a
    // long edge, where DrawLineHTo would cut it at 65535.
    EXPECT_EQ(back[2].x, 70000);
}

TEST(ShapeRecords, NoStyleChangeIsEverWrittenAsTheEndRecord)
{
    // New styles that change nothing and do not move: the record moves to
    // the pen instead of ending the shape.
    clsSWFTShapeRecords s;
    s.SetFill0(1);
    s.MovePenTo(10, 10);
    s.DrawLineTo(100, 10);
    // This opens a style change that selects nothing and moves nowhere; its second record would be
    // six zero bits, which is how a shape ends.
    s.AddNewFillStyle(solid(0xFF00FF00u));
    s.DrawLineTo(100, 100);
    const auto back = readBack(s, 1, 1);
    // The five are the opening style change, the line, the new styles, the move to the pen at
    // (100,10) and the last line.
    ASSERT_EQ(back.size(), 5u);
    EXPECT_TRUE(back[2].newStyles);
    EXPECT_TRUE(back[3].hasMove);
    EXPECT_EQ(back[3].x, 100);
    EXPECT_EQ(back[3].y, 10);
    EXPECT_EQ(back[4].type, 17);
    EXPECT_EQ(back[4].y, 100);

    // In end-edges mode a style change without a move is left out.
    clsSWFTShapeRecords e;
    e.MovePenTo(5, 5);
    e.DrawLineTo(50, 5);
    // End edges carry no fills, so this change would have nothing to write but zeros and is
    // dropped, which leaves the move and two lines.
    e.SetFill0(1);
    e.DrawLineTo(50, 50);
    const auto end = readBack(e, 1, 1, SWFEndEdgesMode);
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end[2].type, 17);
    EXPECT_EQ(end[2].y, 50);
}

TEST(ShapeRecords, CopyAndAddRecordCollection)
{
    clsSWFTShapeStyleChange r;
    r.setFillStyle1(2);
    r.setLineStyle(0);
    r.setMoveX(7);
    r.setMoveY(8);
    r.AddNewLineStyle(20, 0);
    const auto c = r.Copy(3, 5);
    EXPECT_EQ(c->FillStyle1(), 5);
    EXPECT_EQ(c->LineStyle(), 0);
    EXPECT_TRUE(c->StateLineStyle());
    EXPECT_FALSE(c->StateFillStyle0());
    EXPECT_EQ(c->MoveX(), 7);
    EXPECT_EQ(c->colLineStyles, r.colLineStyles);

    clsSWFTShapeRecords part;
    part.MovePenTo(1, 2);
    part.DrawLineTo(3, 4);
    clsSWFTShapeRecords empty;
    empty.AddRecordCollection(part.colShapeRecords(), -10, -20, 30, 40);
    // An empty builder takes over the given list itself, so both builders then share their
    // records. The bounds are the ones passed in and are not worked out from the points.
    EXPECT_EQ(empty.colShapeRecords(), part.colShapeRecords());
    EXPECT_EQ(empty.GetShapeBounds(), (SWFRect{-10, -20, 30, 40}));

    clsSWFTShapeRecords joined;
    joined.SetFill0(1);
    joined.AddRecordCollection(part.colShapeRecords(), 0, 0, 5, 5);
    // The open style change of joined and the part's first record become one, so there are two
    // records and not three; the merged one has the fill of the first and the move of the second.
    ASSERT_EQ(joined.colShapeRecords()->Count(), 2);
    const auto &head = static_cast<const clsSWFTShapeStyleChange &>(*joined.colShapeRecords()->Item(1));
    EXPECT_EQ(head.MoveX(), 1);
    EXPECT_EQ(head.MoveY(), 2);
    EXPECT_EQ(head.FillStyle0(), 1);
}
