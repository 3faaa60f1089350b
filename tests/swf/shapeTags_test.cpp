// Shape and morph-shape tags: versions, the bitmap rectangle's bytes, and
// shapes with curves, gradients, bitmap fills and every line style read
// back field by field.
#include "SWFTestUtil.h"
#include "ShapeDecoder.h"
#include "import/vector/clsVectorData2.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillFocalRadial.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

// Two zero bytes are appended as an End tag so that reading stops there, which makes two tags in
// all. The shape must have been placed with IncPlaceCnt first: an unplaced one writes nothing, and
// the End tag would come back instead.
Tag savedTag(clsSWFTag &t)
{
    mdlSWFTag out;
    t.Save(out);
    const auto tags = readTags(out.bytes() + QByteArray("\0\0", 2));
    EXPECT_EQ(tags.size(), 2u);
    return tags.front();
}

// The layout is chosen by the tag code that was written, not by the version asked for, since the
// target can lower it: version 4 data becomes tag 32 at target 7.
DecodedShape decode(const Tag &t)
{
    SWFReader r(t.body);
    ShapeDecoder d(r, shapeVersionOf(t.code));
    DecodedShape s = d.tag();
    EXPECT_TRUE(r.atEnd()) << "tag " << t.code;
    return s;
}

std::shared_ptr<clsSWFTFillStyle> fillOf(int mode)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(mode);
    return f;
}

// A shape with every kind of fill and line: a solid, linear, radial and
// focal gradient, a bitmap fill; round, square-capped mitred, no-scale and
// gradient-filled lines; straight edges and curves.
std::shared_ptr<clsVectorData2> richShape(int ver, const SWFTagPtr &bitmap)
{
    auto d = std::make_shared<clsVectorData2>();
    d->Ver = ver;
    auto solid = fillOf(0);
    solid->body<clsSWFTFillSolid>().SolidColor = 0xFF336699u;
    auto linear = fillOf(1);
    auto &lg = linear->body<clsSWFTFillLinearRadial>();
    lg.ColorTbl = {0xFF0000FFu, 0x80FF0000u};
    lg.ColorPosTbl = {0, 255};
    lg.GradScaleX = 0.25f;
    lg.GradScaleY = 0.125f;
    lg.GradAngle = 30;
    lg.GradCenterX = 800;
    auto radial = fillOf(2);
    auto &rg = radial->body<clsSWFTFillLinearRadial>();
    rg.ColorTbl = {0xFF00FF00u, 0xFF000000u, 0xFFFFFFFFu};
    rg.ColorPosTbl = {0, 128, 255};
    rg.spreadMode = 2;
    rg.InterpolationMode = 1;
    rg.SetMatrix2({32768, 32768, 0, 0, 1000, 1000});
    auto focal = fillOf(3);
    auto &fg = focal->body<clsSWFTFillFocalRadial>();
    fg.ColorTbl = {0xFFFFFFFFu, 0xFF0000FFu};
    fg.ColorPosTbl = {0, 255};
    fg.FocalPoint = 0x0080;
    fg.GradScaleX = fg.GradScaleY = 0.5f;
    auto bmp = fillOf(5);
    bmp->body<clsSWFTFillBmpClippedTiled>().objBitmap = bitmap;
    bmp->body<clsSWFTFillBmpClippedTiled>().GradScaleX = 20;
    bmp->body<clsSWFTFillBmpClippedTiled>().GradScaleY = 20;
    // The order here gives the 1-based indices that SetFill0 uses below: 1 solid, 2 linear, 3
    // radial, 4 focal, 5 bitmap.
    for (auto &f : {solid, linear, radial, focal, bmp})
        d->colFillStyles->Add(f);
    d->colLineStyles->Add(clsSWFTLineStyle::Make(20, 0xFF000000u, 0, 0, 0, false, false, false, false, 256, nullptr));
    d->colLineStyles->Add(clsSWFTLineStyle::Make(60, 0xFF0000FFu, 2, 2, 1, true, false, false, true, 1024, nullptr));
    d->colLineStyles->Add(clsSWFTLineStyle::Make(40, 0xFF00FF00u, 1, 1, 2, false, true, true, false, 256, nullptr));
    // This line shares the linear gradient object with fill 2. Its own colour is 0, which shows up
    // where the tag has no line fills.
    d->colLineStyles->Add(clsSWFTLineStyle::Make(80, 0, 0, 0, 0, false, false, false, false, 256, linear));
    auto &r = *d->inSWFTShapeRecords;
    for (int i = 1; i <= 5; ++i) {
        // Fill and line are set before the move so that all three go into one style-change record.
        // That gives five records a part, 25 in all, which the tests count on when they index into
        // the result.
        r.SetFill0(i);
        r.SetLine(i <= 4 ? i : 0);
        // LineWidth takes the half extent, not the width, and is overwritten for each part, so it
        // has to be set before that part is drawn. In version 4 the four lines give 10, 120, 20
        // and 40; the second is 30 times its mitre limit of 4.0. Part five has no line and no
        // margin.
        r.LineWidth = i <= 4 ? d->colLineStyles->Item(i)->GetLineWidth(ver) : 0;
        r.MovePenTo(i * 1000, 0);
        r.DrawLineTo(i * 1000 + 800, 0);
        r.DrawCurveTo(i * 1000 + 900, 400, i * 1000 + 800, 800);
        r.DrawLineHTo(i * 1000);
        r.DrawLineVTo(0);
    }
    return d;
}

} // namespace

TEST(ShapeTags, VersionsAndTagCodes)
{
    // The version 4 tags (83 and 84) need both version 4 data and target 8; if either is lower,
    // the shape falls back to 32 and the morph to 46.
    struct Case {
        int target, dataVer, shapeTag, morphTag;
    } cases[] = {{7, 4, 32, 46}, {8, 4, 83, 84}, {8, 3, 32, 46}, {6, 3, 32, 46}};
    for (const Case &c : cases) {
        TargetVersion tv(c.target);
        clsSWFAdmin movie;
        auto d = std::make_shared<clsVectorData2>();
        d->Ver = c.dataVer;
        EXPECT_EQ(movie.GetNewShape(1, d)->TagNum(), c.shapeTag);
        EXPECT_EQ(movie.GetNewMorphShape(d, d)->TagNum(), c.morphTag);
    }
    clsSWFAdmin movie;
    auto t = movie.GetNewShape(2, nullptr);
    EXPECT_EQ(t->TagNum(), 22);
    EXPECT_EQ(t->ID(), 1);
    EXPECT_TRUE(t->blUsesScalingStrokes);
    // Nothing is written for a shape that nothing placed.
    mdlSWFTag out;
    t->Save(out);
    EXPECT_EQ(out.size(), 0);
    // Stroke hints from the line styles.
    EXPECT_EQ(t->AddNewLineStyle2(20, 0, 0, 0, 0, false, true, false, false, 256, nullptr), 1);
    // No-H-scale alone leaves the line scaling in the other direction, so it does not count as
    // non-scaling.
    EXPECT_FALSE(t->blUsesNonScalingStrokes);
    // Cleared by hand so that the next call can show that a line with both no-scale flags does not
    // set it again.
    t->blUsesScalingStrokes = false;
    t->AddNewLineStyle2(20, 0, 0, 0, 0, false, true, true, false, 256, nullptr);
    EXPECT_TRUE(t->blUsesNonScalingStrokes);
    EXPECT_FALSE(t->blUsesScalingStrokes);
}

TEST(ShapeTags, BitmapRectangleBytes)
{
    TargetVersion tv(8);
    clsSWFAdmin movie;
    auto t = movie.GetNewBitmapShape(5, 100, 50);
    t->IncPlaceCnt();
    mdlSWFTag out;
    t->Save(out);
    const QByteArray b = out.bytes();
    // The long header even for a short tag.
    EXPECT_EQ(hexOf(b.left(2)), "BF 00");
    // BF 00 is code 2 shifted left by six plus 63, and 63 announces a 32-bit length, so the header
    // takes six bytes. Two length bytes are enough to check a body this short.
    EXPECT_EQ(int(uint8_t(b[2])) + 256 * int(uint8_t(b[3])), b.size() - 6);
    mdlSWFTag matrix;
    matrix.WriteMatrix(20, 20, 0, {0, 0}, {0, 0}, 0, 0);
    // ID, RECT (0, 2000, 0, 1000), one 0x41 fill of bitmap 5, no lines,
    // widths 1/1, fill 0 = 1 with a move to (2000, 1000), four edges, end.
    const QByteArray head = hex("01 00 60 00 3E 80 00 1F 40 01 41 05 00") + matrix.bytes() + hex("00 11");
    // The RECT opens with 60, whose first five bits are 12, the size of each side: 2000 needs 11
    // bits and a sign. The 5 + 4 * 12 = 53 bits fill seven bytes. The matrix is spliced in from
    // its own writer because its length varies.
    EXPECT_EQ(hexOf(b.mid(6, head.size())), hexOf(head));
    const DecodedShape s = decode(readTags(b + QByteArray("\0\0", 2)).front());
    EXPECT_EQ(s.bounds, (SWFRect{0, 0, 2000, 1000}));
    ASSERT_EQ(s.records.size(), 5u);
    EXPECT_TRUE(s.records[0].hasFill0 && s.records[0].hasMove);
    EXPECT_EQ(s.records[0].fill0, 1);
    // Pen position after each record: the move to the bottom right, then left, up, right and down.
    // 100 by 50 pixels are 2000 by 1000 twips.
    const std::pair<int32_t, int32_t> corners[] = {{2000, 1000}, {0, 1000}, {0, 0}, {2000, 0}, {2000, 1000}};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ((std::pair{s.records[i].x, s.records[i].y}), corners[i]);
}

TEST(ShapeTags, StyleWidthsAndEmptyShapes)
{
    clsSWFAdmin movie;
    auto t = movie.GetNewShape(3, nullptr);
    t->IncPlaceCnt();
    DecodedShape s = decode(savedTag(*t));
    EXPECT_EQ(s.bounds, SWFRect{});
    EXPECT_TRUE(s.records.empty());
    t->AddNewFillStyle(fillOf(0));
    t->AddNewFillStyle(fillOf(0));
    t->AddNewLineStyle(20, 0);
    t->ShapeRecords->SetFill1(2);
    t->ShapeRecords->SetLine(1);
    t->ShapeRecords->MovePenTo(0, 0);
    t->ShapeRecords->DrawLineTo(100, 100);
    SWFReader r(savedTag(*t).body);
    // ID and bounds are skipped by hand and the styles by the decoder, which leaves the reader at
    // the two 4-bit index widths.
    r.GetUI(2);
    r.ReadRect();
    ShapeDecoder d(r, 3);
    std::vector<DecodedFill> fills;
    std::vector<DecodedLine> lines;
    d.styles(fills, lines);
    EXPECT_EQ(r.GetBits(4), 2u);
    EXPECT_EQ(r.GetBits(4), 1u);
}

TEST(ShapeTags, EveryFillAndLineReadsBackFieldByField)
{
    for (int target : {7, 8}) {
        TargetVersion tv(target);
        clsSWFAdmin movie;
        // The bitmap is made first and takes ID 1, so the shape gets 2. Its 16 bytes are 2 by 2
        // pixels of 32 bits.
        auto bitmap = movie.GetNewBitmap(QByteArray(16, '\0'), 32, 2, 2);
        auto tag = movie.GetNewShape(3, richShape(4, bitmap));
        tag->IncPlaceCnt();
        const Tag t = savedTag(*tag);
        EXPECT_EQ(t.code, target >= 8 ? 83 : 32);
        const int ver = shapeVersionOf(t.code);
        const DecodedShape s = decode(t);
        EXPECT_EQ(s.id, 2);
        ASSERT_EQ(s.fills.size(), 5u);
        EXPECT_EQ(s.fills[0].color, 0xFF336699u);
        EXPECT_EQ(s.fills[1].type, 0x10);
        EXPECT_EQ(s.fills[1].matrix, mdlSWFTag::ComputeMatrix(0.25f, 0.125f, 30, {800, 0}, {}, 0, 0));
        EXPECT_EQ(s.fills[1].gradient.records,
                  (std::vector<std::pair<int, uint32_t>>{{0, 0xFF0000FFu}, {255, 0x80FF0000u}}));
        EXPECT_EQ(s.fills[2].type, 0x12);
        EXPECT_EQ(s.fills[2].matrix, (SWFMatrix{32768, 32768, 0, 0, 1000, 1000}));
        EXPECT_EQ(s.fills[2].gradient.records.size(), 3u);
        EXPECT_EQ(s.fills[2].gradient.spread, target >= 8 ? 2 : 0);
        EXPECT_EQ(s.fills[2].gradient.interpolation, target >= 8 ? 1 : 0);
        // A focal gradient needs tag 83; in tag 32 it goes out as a plain radial one, with its
        // matrix intact and the focal point dropped.
        EXPECT_EQ(s.fills[3].type, ver == 4 ? 0x13 : 0x12);
        EXPECT_EQ(s.fills[3].matrix, mdlSWFTag::ComputeMatrix(0.5f, 0.5f, 0, {}, {}, 0, 0));
        EXPECT_EQ(s.fills[3].gradient.focalPoint, ver == 4 ? 128 : 0);
        EXPECT_EQ(s.fills[4].type, 0x41);
        EXPECT_EQ(s.fills[4].bitmapId, 1);
        EXPECT_EQ(s.fills[4].matrix.ScaleX, 20 * 65536);

        ASSERT_EQ(s.lines.size(), 4u);
        const int widths[] = {20, 60, 40, 80};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.lines[std::size_t(i)].width, widths[i]);
        if (ver == 4) {
            EXPECT_EQ(s.flags, 0x01); // scaling strokes
            const DecodedLine &mitred = s.lines[1];
            EXPECT_EQ(mitred.startCap, 2);
            EXPECT_EQ(mitred.join, 2);
            EXPECT_EQ(mitred.endCap, 1);
            EXPECT_EQ(mitred.miterLimit, 1024);
            EXPECT_TRUE(mitred.pixelHinting);
            EXPECT_TRUE(mitred.noClose);
            EXPECT_EQ(mitred.color, 0xFF0000FFu);
            const DecodedLine &unscaled = s.lines[2];
            EXPECT_EQ(unscaled.startCap, 1);
            EXPECT_EQ(unscaled.join, 1);
            EXPECT_EQ(unscaled.endCap, 2);
            EXPECT_TRUE(unscaled.noHScale && unscaled.noVScale);
            EXPECT_FALSE(unscaled.noClose);
            EXPECT_TRUE(s.lines[3].hasFill);
            EXPECT_EQ(s.lines[3].fill.type, 0x10);
            EXPECT_EQ(s.lines[3].fill.gradient.records.size(), 2u);
            // Edge bounds without the line margin, shape bounds with it.
            EXPECT_EQ(s.edgeBounds, (SWFRect{1000, 0, 5900, 800}));
        } else {
            EXPECT_EQ(s.lines[1].color, 0xFF0000FFu);
            EXPECT_EQ(s.lines[3].color, 0u);
        }
        EXPECT_LT(s.bounds.Xmin, 1000);
        // The right side comes from part five, which has no line to widen it. 5900 is its curve's
        // control point; the curve itself turns at 5850, so the bounds take in control points.
        EXPECT_EQ(s.bounds.Xmax, 5900);
        // The outlines: per part a style change, a line, a curve, two lines.
        ASSERT_EQ(s.records.size(), 25u);
        for (int i = 0; i < 5; ++i) {
            const DecodedRecord *p = &s.records[std::size_t(i * 5)];
            EXPECT_EQ(p[0].fill0, i + 1);
            EXPECT_EQ(p[0].line, i < 4 ? i + 1 : 0);
            EXPECT_EQ(p[0].x, (i + 1) * 1000);
            // 17 marks a straight edge and 16 a curve, whose control point the decoder gives as an
            // absolute position.
            EXPECT_EQ(p[1].type, 17);
            EXPECT_EQ(p[2].type, 16);
            EXPECT_EQ(p[2].cx, (i + 1) * 1000 + 900);
            EXPECT_EQ(p[2].cy, 400);
            EXPECT_EQ(p[2].y, 800);
            EXPECT_EQ(p[4].x, (i + 1) * 1000);
            EXPECT_EQ(p[4].y, 0);
        }
    }
}

TEST(ShapeTags, MorphShapesPairStylesAndCarryMovesOnlyInTheEndEdges)
{
    for (int target : {7, 8}) {
        TargetVersion tv(target);
        clsSWFAdmin movie;
        auto bitmap = movie.GetNewBitmap(QByteArray(16, '\0'), 32, 2, 2);
        auto start = richShape(4, bitmap);
        auto end = richShape(4, bitmap);
        // Only the outline is replaced; the end keeps styles equal to the start's, so fills and
        // lines pair one to one. LineWidth is not set on the new records, so the end bounds stop
        // at the last control point, 5 * 2000 + 500 = 10500, without a margin.
        end->inSWFTShapeRecords = std::make_shared<clsSWFTShapeRecords>();
        auto &r = *end->inSWFTShapeRecords;
        for (int i = 1; i <= 5; ++i) {
            r.SetFill0(i);
            r.MovePenTo(i * 2000, 100);
            r.DrawLineTo(i * 2000 + 400, 100);
            r.DrawCurveTo(i * 2000 + 500, 200, i * 2000 + 400, 400);
            r.DrawLineHTo(i * 2000);
            r.DrawLineVTo(100);
        }
        auto tag = movie.GetNewMorphShape(start, end);
        tag->IncPlaceCnt();
        const Tag t = savedTag(*tag);
        EXPECT_EQ(t.code, target >= 8 ? 84 : 46);
        const DecodedShape s = decode(t);
        ASSERT_EQ(s.fills.size(), 5u);
        EXPECT_EQ(s.fills[0].endColor, 0xFF336699u);
        EXPECT_EQ(s.fills[3].type, 0x12);
        EXPECT_EQ(s.fills[1].gradient.endRecords.size(), 2u);
        ASSERT_EQ(s.lines.size(), 4u);
        EXPECT_EQ(s.lines[1].endWidth, 60);
        // Lines in tag 46 hold widths and colours but no joins, so the mitre limit can be checked
        // in tag 84 only.
        if (target >= 8)
            EXPECT_EQ(s.lines[1].miterLimit, 1024);
        EXPECT_EQ(s.records.size(), 25u);
        ASSERT_EQ(s.endRecords.size(), 25u);
        // Record 5 opens part two with its move to 2 * 2000, and record 7 is that part's curve,
        // with its control point at 4000 + 500.
        EXPECT_EQ(s.endRecords[5].x, 4000);
        EXPECT_EQ(s.endRecords[7].cx, 4500);
        EXPECT_EQ(s.endBounds, (SWFRect{2000, 100, 10500, 400}));
    }
}

// An edge too long for one record is split in both outlines of a morph into
// the same number of pieces, whichever outline holds the long one: players
// pair the start and end edges one to one.
TEST(ShapeTags, LongMorphEdgesSplitAlikeInBothOutlines)
{
    TargetVersion tv(8);
    clsSWFAdmin movie;
    // Four edges closed back to the origin. The curve ends at (size, size), a corner the outline
    // touches once, which the count at the bottom relies on.
    auto outline = [](int32_t size) {
        auto d = std::make_shared<clsVectorData2>();
        d->Ver = 4;
        auto solid = fillOf(0);
        solid->body<clsSWFTFillSolid>().SolidColor = 0xFF336699u;
        d->colFillStyles->Add(solid);
        auto &r = *d->inSWFTShapeRecords;
        r.SetFill0(1);
        r.MovePenTo(0, 0);
        r.DrawLineTo(size, 0);
        r.DrawCurveTo(size + size / 2, size / 2, size, size);
        r.DrawLineTo(0, size);
        r.DrawLineTo(0, 0);
        return d;
    };
    const std::pair<int32_t, int32_t> sizes[] = {{200000, 1000}, {1000, 200000}, {70000, 300000}, {1000, 2000}};
    for (const auto &[from, to] : sizes) {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        auto tag = movie.GetNewMorphShape(outline(from), outline(to));
        tag->IncPlaceCnt();
        const DecodedShape s = decode(savedTag(*tag));
        auto edges = [](const std::vector<DecodedRecord> &records) {
            std::vector<int> types;
            for (const DecodedRecord &r : records)
                if (r.type != 0) {
                    // An edge record stores its bit count less two in four bits, so 17 is the most
                    // it can state.
                    EXPECT_LE(r.numBits, 17);
                    types.push_back(r.type);
                }
            return types;
        };
        const std::vector<int> a = edges(s.records), b = edges(s.endRecords);
        EXPECT_EQ(a, b);
        EXPECT_GE(a.size(), 4u);
        // A signed 17-bit delta ends at 65535, so a side of 70000 or more has to appear as several
        // edges, while the 1000 to 2000 pair may stay at four.
        if (std::max(from, to) > 65535)
            EXPECT_GT(a.size(), 4u);
        // Both outlines still reach every corner and close.
        ASSERT_FALSE(s.records.empty());
        ASSERT_FALSE(s.endRecords.empty());
        // Edges are stored as deltas, so a piece lost or wrongly rounded in the split would leave
        // the last point off the origin.
        EXPECT_EQ(std::make_pair(s.records.back().x, s.records.back().y), std::make_pair(0, 0));
        EXPECT_EQ(std::make_pair(s.endRecords.back().x, s.endRecords.back().y), std::make_pair(0, 0));
        int corners = 0;
        // One hit means that the split pieces land exactly on the corner and that no zero-length
        // piece is added there.
        for (const DecodedRecord &r : s.endRecords)
            corners += (r.x == to && r.y == to) ? 1 : 0;
        EXPECT_EQ(corners, 1);
    }
}
