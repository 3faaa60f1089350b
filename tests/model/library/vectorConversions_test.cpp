// The vector definition's conversions for the movie writer: the two joins,
// the line options, the morph check and the preview movie.
#include "../../swf/SWFTestUtil.h"
#include "foundation/AppFolder.h"
#include "import/vector/clsVectorData.h"
#include "model/library/clsPropertyVector.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeStyleChange.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

std::shared_ptr<clsSWFTFillStyle> fill(int mode)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(mode);
    return f;
}

// A part with the given numbers of fills and lines, whose first record
// selects fill 1 (or nothing) and line 1, and a square edge.
std::shared_ptr<clsVectorData2> part(int fills, int lines, int x, bool selectFill = true)
{
    // Builds five records: a style change that takes in the selections and the pen move, a line, a
    // curve, a second style change and a closing line. The tests count on this number and on the
    // style change being item 1.
    auto d = std::make_shared<clsVectorData2>();
    for (int i = 0; i < fills; ++i)
        d->colFillStyles->Add(fill(0));
    for (int i = 0; i < lines; ++i)
        d->colLineStyles->Add(clsSWFTLineStyle::Make(40 * (i + 1), 0, 0, 0, 0, false, false, false, false, 256, nullptr));
    auto &r = *d->inSWFTShapeRecords;
    // With two or more fills the second is selected, so a shift of the index by another part's
    // fills can be told from an index that was left alone.
    if (selectFill)
        r.SetFill1(fills >= 2 ? 2 : 1);
    if (lines)
        r.SetLine(1);
    r.MovePenTo(x, 0);
    r.DrawLineTo(x + 100, 0);
    r.DrawCurveTo(x + 150, 50, x + 100, 100);
    // Drops fill 0 in the middle of the shape, which puts a second style change among the edges.
    r.SetFill0(0);
    r.DrawLineTo(x, 0);
    return d;
}

// The size is set by hand and does not come from the parts; the preview test relies on 100 by 50
// for its frame.
clsPropertyVector vectorOf(std::initializer_list<std::shared_ptr<clsVectorData2>> parts)
{
    clsPropertyVector v;
    auto data = std::make_shared<clsVectorData>();
    for (const auto &p : parts)
        data->colShapeData->Add(p);
    v.setInVector(data);
    v.setWidth(100);
    v.setHeight(50);
    return v;
}

// Items count from 1, and the cast is not checked, so i has to name a style change. The reference
// lives no longer than the shape data; a call on a temporary join is good only within the same
// expression.
const clsSWFTShapeStyleChange &change(const clsVectorData2 &d, int i)
{
    return static_cast<const clsSWFTShapeStyleChange &>(*d.inSWFTShapeRecords->colShapeRecords()->Item(i));
}

} // namespace

// With false, the styles go into the table of the joined shape. With true, that table stays empty
// and the first record carries the styles as new ones. Index 2 stays 2, as no other part comes
// before it.
TEST(VectorConversions, OneShapeJoinsWithItsStylesOrAsNewStyles)
{
    TargetVersion tv(7);
    auto p = part(3, 2, 0);
    clsPropertyVector v = vectorOf({p});
    const auto table = v.inVector2(false);
    EXPECT_EQ(table->colFillStyles->Count(), 3);
    // The same pointer is expected, so below version 8 the line styles are shared with the part
    // and not cloned.
    EXPECT_EQ(table->colLineStyles->Item(2), p->colLineStyles->Item(2));
    EXPECT_EQ(change(*table, 1).FillStyle1(), 2);
    EXPECT_EQ(table->inSWFTShapeRecords->colShapeRecords()->Count(), 5);
    EXPECT_EQ(table->Ver, 3);
    const auto joined = v.inVector2(true);
    EXPECT_EQ(joined->colFillStyles->Count(), 0);
    EXPECT_EQ(change(*joined, 1).colFillStyles->Count(), 3);
    EXPECT_EQ(change(*joined, 1).colLineStyles->Count(), 2);
    // The rebuilt bounds are widened by the line width (40 / 2).
    EXPECT_EQ(joined->inSWFTShapeRecords->GetShapeBounds(), (SWFRect{-20, -20, 170, 120}));
    // The edge bounds leave out the line width but count the curve's control point at x 150,
    // although the edges end at 100.
    EXPECT_EQ(joined->inSWFTShapeRecords->GetEdgeBounds(), (SWFRect{0, 0, 150, 100}));
}

TEST(VectorConversions, PartsShiftIntoOneTableAndStartWithoutInheritedStyles)
{
    TargetVersion tv(7);
    clsPropertyVector v = vectorOf({part(3, 1, 0), part(2, 1, 1000, false)});
    const auto table = v.inVector2(false);
    EXPECT_EQ(table->colFillStyles->Count(), 5);
    EXPECT_EQ(table->colLineStyles->Count(), 2);
    // Part 2: its first record explicitly selects no fill 0, fill 1 stays
    // unselected as 0, line 1 becomes 2.
    const int second = 6;
    const auto &c = change(*table, second);
    EXPECT_TRUE(c.StateFillStyle0() && c.StateFillStyle1() && c.StateLineStyle());
    EXPECT_EQ(c.FillStyle0(), 0);
    EXPECT_EQ(c.FillStyle1(), 0);
    EXPECT_EQ(c.LineStyle(), 2);
    clsPropertyVector w = vectorOf({part(3, 1, 0), part(2, 1, 1000)});
    EXPECT_EQ(change(*w.inVector2(false), second).FillStyle1(), 5); // 2 after three fills
    // As new styles each part brings its own list, so the index is not shifted: 2 stays 2 with two
    // fills in the record.
    EXPECT_EQ(change(*w.inVector2(true), second).FillStyle1(), 2);
    EXPECT_EQ(change(*w.inVector2(true), second).colFillStyles->Count(), 2);
}

TEST(VectorConversions, LineOptionsApplyFromSwf8Only)
{
    auto p = part(1, 2, 0);
    clsPropertyVector v = vectorOf({p});
    v.setblLineOption(true);
    v.setblNoLineScale(true);
    v.setblPixelHinting(true);
    v.setCapStyle(2);
    v.setJoinStyle(2);
    v.setMiterLimit(768);
    {
        TargetVersion tv(7);
        // Below version 8 the options are ignored although they are set: the part's own line
        // styles come back and the strokes count as scaling.
        const auto s = v.SetPrmVector2(*p);
        EXPECT_EQ(s->Ver, 3);
        EXPECT_EQ(s->colLineStyles->Item(1), p->colLineStyles->Item(1));
        EXPECT_TRUE(s->blUsesScalingStrokes);
    }
    TargetVersion tv(8);
    const auto s = v.SetPrmVector2(*p);
    EXPECT_EQ(s->Ver, 4);
    // Only the lines are changed by the options, so the fills can stay shared. The line styles
    // have to be cloned, or the options would be written into the part's own data.
    EXPECT_EQ(s->colFillStyles, p->colFillStyles);
    const auto &l = *s->colLineStyles->Item(2);
    EXPECT_NE(&l, p->colLineStyles->Item(2).get());
    EXPECT_EQ(l.Width, 80);
    EXPECT_TRUE(l.blNoHScaleFlag && l.blNoVScaleFlag && l.blPixelHintingFlag);
    EXPECT_EQ(l.StartCapStyle, 2);
    EXPECT_EQ(l.EndCapStyle, 2);
    EXPECT_EQ(l.MiterLimitFactor, 768);
    EXPECT_TRUE(s->blUsesNonScalingStrokes);
    EXPECT_FALSE(s->blUsesScalingStrokes);
    // Width 40, square caps, miter 768: the half-extent is 40 * 768 / 512.
    EXPECT_EQ(s->inSWFTShapeRecords->GetShapeBounds().Xmin, -60);
    EXPECT_EQ(v.inVector2(true)->Ver, 4);
}

// When two shapes differ in several ways, the code of the first check that fails is returned, so
// the order of the checks is part of the result.
TEST(VectorConversions, CheckMorphNamesTheFirstDifference)
{
    TargetVersion tv(8);
    auto grad = [](int colours) {
        auto d = part(1, 1, 0);
        auto f = fill(1);
        // The list of colours is only given a length; the check compares how many colours there
        // are.
        f->body<clsSWFTFillLinearRadial>().ColorTbl.assign(std::size_t(colours), 0);
        d->colFillStyles->Item(1) = f;
        return d;
    };
    struct Case {
        const char *what;
        std::function<void(clsPropertyVector &, clsPropertyVector &)> make;
        qint32 code;
    } cases[] = {
        {"equal", [](auto &, auto &) {}, 0},
        {"bitmaps before shapes",
         [](clsPropertyVector &a, clsPropertyVector &b) {
             // A bitmap and an extra shape are both added. Code 4 instead of 9 shows that the
             // bitmaps are looked at before the number of shapes.
             b.inVector()->colBitmap->Add(std::make_shared<clsVectorBitmap>());
             b.inVector()->colShapeData->Add(part(1, 1, 0));
         },
         4},
        {"shape count", [](auto &, clsPropertyVector &b) { b.inVector()->colShapeData->Add(part(1, 1, 0)); }, 9},
        {"record count", [](auto &, clsPropertyVector &b) { b.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords->DrawLineTo(1, 1); }, 3},
        {"fill count", [](auto &, clsPropertyVector &b) { b.inVector()->ShapeDataTbl(1)->colFillStyles->Add(fill(0)); }, 1},
        {"line count",
         [](auto &, clsPropertyVector &b) {
             b.inVector()->ShapeDataTbl(1)->colLineStyles->Add(clsSWFTLineStyle::Make(1, 0, 0, 0, 0, false, false, false, false, 256, nullptr));
         },
         2},
        {"fill kind", [](auto &, clsPropertyVector &b) { b.inVector()->ShapeDataTbl(1)->colFillStyles->Item(1) = fill(2); }, 4},
        {"gradient colours",
         [&grad](clsPropertyVector &a, clsPropertyVector &b) {
             a.inVector()->colShapeData->Item(1) = grad(2);
             b.inVector()->colShapeData->Item(1) = grad(3);
         },
         4},
        {"line fill",
         [](clsPropertyVector &a, clsPropertyVector &b) {
             // Line fills belong to shape version 4, so one side is marked as such before the
             // other side's line gets a fill.
             a.inVector()->ShapeDataTbl(1)->Ver = 4;
             b.inVector()->ShapeDataTbl(1)->colLineStyles->Item(1)->inFillStyle = fill(0);
         },
         8},
        {"style index",
         [](auto &, clsPropertyVector &b) {
             static_cast<clsSWFTShapeStyleChange &>(*b.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords->colShapeRecords()->Item(1)).setFillStyle1(0);
         },
         6},
    };
    for (const Case &c : cases) {
        // The second shape lies 500 further right in all cases, including the equal one, so a
        // difference in position alone does not stop a morph.
        clsPropertyVector a = vectorOf({part(1, 1, 0)}), b = vectorOf({part(1, 1, 500)});
        c.make(a, b);
        EXPECT_EQ(a.CheckMorph(b), c.code) << c.what;
    }
    EXPECT_EQ(clsPropertyVector::MorphCheckText(0), QString::fromUtf8("モーフィング可能"));
    EXPECT_EQ(clsPropertyVector::MorphCheckText(9), QString::fromUtf8("Error：パスの数が違います"));
    // No case above returns 42; it gets the text for something that is not a vector image.
    EXPECT_EQ(clsPropertyVector::MorphCheckText(42), QString::fromUtf8("Error：ベクタ画像ではありません"));
}

TEST(VectorConversions, PreviewMovie)
{
    QTemporaryDir dir;
    // The preview is written below the program folder, which is global, so the old path is kept
    // and put back at the end. An ASSERT in between would return early and leave the folder
    // pointing at the temporary directory after its removal.
    const QString old = programFolder();
    setProgramFolder(dir.path());
    TargetVersion tv(8);
    clsPropertyVector v = vectorOf({part(1, 1, 0)});
    auto bmp = std::make_shared<clsVectorBitmap>();
    bmp->setTagNum(36);
    bmp->setBufBitmap(QByteArray::fromHex("05020002000000"));
    v.inVector()->colBitmap->Add(bmp);
    qint32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // With an empty rectangle the frame takes the definition's size: 100 by 50 pixels at 20 units
    // each is 2000 by 1000.
    v.PreView(x0, x1, y0, y1);
    SWFReader r;
    SWFHeader h = r.LoadMovieFile(clsPropertyVector::PreviewPath());
    EXPECT_EQ(h.FrameRect, (SWFRect{0, 0, 2000, 1000}));
    // The rate is 8.8 fixed point, so 24 frames per second is 24 * 256.
    EXPECT_EQ(h.FrameRate, 24 * 256);
    const auto tags = readTags(r);
    std::vector<int> codes;
    for (const Tag &t : tags)
        codes.push_back(t.code);
    // The header keeps the writer's version 6.
    EXPECT_EQ(h.Version, 6);
    EXPECT_EQ(codes, (std::vector<int>{36, 32, 26, 1, 0}));
    // The bitmap is written first with ID 1, and the shape gets the next one, 2.
    EXPECT_EQ(SWFReader(tags[0].body).GetUI(2), 1u);
    EXPECT_EQ(hexOf(tags[2].body), "02 00 01 02 00"); // shape 2 at depth 256
    x0 = 10;
    x1 = 20;
    y0 = 10;
    y1 = 20;
    v.PreView(x0, x1, y0, y1);
    // A rectangle that is not empty on entry comes back with the shape's bounds, widened by half
    // the line width of 40: -20 on the left, 150 + 20 on the right.
    EXPECT_EQ(x0, -20);
    EXPECT_EQ(x1, 170);
    EXPECT_EQ(y1, 120);
    setProgramFolder(old);
}
