/*
 * Checks the vector image without a real file behind it: building a rectangle, mapping an image
 * onto four new corners, saving a kept bitmap tag and choosing a reader by file name. The
 * transform tests start from SetRectShape, add styles and records to the shape it made, and
 * compare dumped outlines before and after. Corners are passed as top left, top right, bottom
 * right, bottom left, and collections count from 1.
 */
#include "VectorTestUtil.h"


#include <cmath>

namespace vantor {
using namespace test;

TEST(VectorData, RectShapeIsOneClosedSolidPath)
{
    clsVector v;
    v.SetRectShape(20, 40, 2000, 1000, 0);
    EXPECT_EQ(v.Width(), 2000);
    EXPECT_EQ(v.height(), 1000);
    ASSERT_EQ(v.inVector()->colShapeData->Count(), 1);
    const auto shape = v.inVector()->ShapeDataTbl(1);
    EXPECT_EQ(shape->Ver, 3);
    ASSERT_EQ(shape->colFillStyles->Count(), 1);
    EXPECT_EQ(fillStyle(*shape, 1).FillMode(), 0);
    EXPECT_EQ(solidColour(*shape, 1), 0u);
    EXPECT_EQ(shape->colLineStyles->Count(), 0);
    // The arguments are left, top, width, height and colour, so the far corner is (20+2000,
    // 40+1000). The last segment returns to the start to close the path.
    EXPECT_EQ(dumpShape(v, 1), "F0:1 M:20,40 S:2020,40 S:2020,1040 S:20,1040 S:20,40");
    EXPECT_THROW(v.inVector()->ShapeDataTbl(2), VantorError);
}

namespace {

std::shared_ptr<clsSWFTFillStyle> gradientFill(int mode)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(mode);
    return f;
}

// A red square with a gradient by centre and angle, a gradient by explicit
// matrix, a line and a curve.
std::shared_ptr<clsVectorData> gradientSquare(clsVector &v)
{
    // The rectangle brings fill style 1 with it, so the two gradients added below become styles 2
    // and 3. The tests look them up by these numbers.
    v.SetRectShape(0, 0, 1000, 1000, 0xFF0000FF);
    auto shape = v.inVector()->ShapeDataTbl(1);
    auto g = gradientFill(1);
    g->placement().GradCenterX = 500;
    g->placement().GradCenterY = 500;
    g->placement().GradAngle = 10;
    shape->colFillStyles->Add(g);
    auto m = gradientFill(2);
    // Scales come first in 16.16 fixed point, 65536 being 1.0, then the two skew terms, then the
    // translation (0,1000).
    m->SetMatrix2({65536, 65536, 0, 0, 0, 1000});
    shape->colFillStyles->Add(m);
    auto line = std::make_shared<clsSWFTLineStyle>();
    line->Width = 40;
    shape->colLineStyles->Add(line);
    shape->inSWFTShapeRecords->SetLine(1);
    // Continues from (0,0), where the rectangle closed: control point (500,500), end point
    // (1000,1000).
    shape->inSWFTShapeRecords->DrawCurveTo(500, 500, 1000, 1000);
    return v.inVector();
}

} // namespace

TEST(VectorData, TransformMapsPointsGradientsAndSharesLineStyles)
{
    clsVector v;
    const auto src = gradientSquare(v);
    const QString before = dumpShape(v, 1);

    // Corners equal to the source rectangle give the identity, which must leave outline, gradient
    // centre, angle and matrix as they were.
    const auto same = src->TransformVectorData(1000, 1000, {POINT{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    const auto s1 = same->ShapeDataTbl(1);
    EXPECT_EQ(dumpRecords(*s1->inSWFTShapeRecords), before);
    EXPECT_EQ(fillStyle(*s1, 2).placement().GradCenterX, 500);
    EXPECT_FLOAT_EQ(fillStyle(*s1, 2).placement().GradAngle, 10);
    EXPECT_EQ(fillStyle(*s1, 3).GetMatrix2(), (std::array<int32_t, 6>{65536, 65536, 0, 0, 0, 1000}));
    EXPECT_EQ(same->colBitmap, src->colBitmap);

    // Bottom corners moved right by s: (x, y) -> (x + s*y/H, y).
    const int s = 500;
    const auto sheared = src->TransformVectorData(1000, 1000, {POINT{0, 0}, {1000, 0}, {1000 + s, 1000}, {s, 1000}});
    const auto s2 = sheared->ShapeDataTbl(1);
    // With s = 500 the corner (1000,1000) moves to (1500,1000) and the control point (500,500) to
    // (750,500); points at y = 0 stay put.
    EXPECT_EQ(dumpRecords(*s2->inSWFTShapeRecords),
              "F0:1 M:0,0 S:1000,0 S:1500,1000 S:500,1000 S:0,0 L:1 Q:750,500,1500,1000");
    const auto &grad = fillStyle(*s2, 2).placement();
    EXPECT_EQ(grad.GradCenterX, 750);
    EXPECT_EQ(grad.GradCenterY, 500);
    // The sides now lean by atan(500/1000), about 26.57 degrees. 10 less that is negative, so a
    // full turn is added: about 343.43.
    EXPECT_NEAR(grad.GradAngle, 10 + 360 - std::atan(0.5) * 180 / 3.14159265358979, 0.01);
    EXPECT_EQ(fillStyle(*s2, 3).GetMatrix2()[4], 500); // translation (0, 1000) moved
    EXPECT_EQ(solidColour(*s2, 1), 0xFF0000FFu);
    // Line styles are shared with the source, fill styles are copies.
    EXPECT_EQ(s2->colLineStyles, src->ShapeDataTbl(1)->colLineStyles);
    // Pointers are compared here: the copy needs its own fill object, or moving its centre to 750
    // would also move the source's, which the next check expects at 500.
    EXPECT_NE(s2->colFillStyles->Item(2), src->ShapeDataTbl(1)->colFillStyles->Item(2));
    EXPECT_EQ(fillStyle(*src->ShapeDataTbl(1), 2).placement().GradCenterX, 500);
    EXPECT_EQ(s2->inSWFTShapeRecords->LineWidth, 20);
    EXPECT_EQ(s2->Ver, 3);

    // A source width of zero can't be scaled from and must throw.
    EXPECT_THROW(src->TransformVectorData(0, 1000, {}), VantorError);
    // A line style number that names no line style is the collection's error.
    src->ShapeDataTbl(1)->inSWFTShapeRecords->SetLine(7);
    src->ShapeDataTbl(1)->inSWFTShapeRecords->DrawLineTo(0, 0);
    EXPECT_THROW(src->TransformVectorData(1000, 1000, {POINT{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}),
                 VantorError);
}

TEST(VectorData, TransformOfDegenerateCornersAndEmptyImage)
{
    clsVector v;
    v.SetRectShape(0, 0, 1000, 1000, 0);
    // All four corners on one line: every point falls back to the middle of T and B.
    const auto flat = v.inVector()->TransformVectorData(1000, 1000, {POINT{0, 0}, {1000, 0}, {1000, 0}, {0, 0}});
    // All five points survive although some now coincide: (1000,1000) lands on (1000,0), leaving
    // segments of zero length.
    EXPECT_EQ(dumpRecords(*flat->ShapeDataTbl(1)->inSWFTShapeRecords),
              "F0:1 M:0,0 S:1000,0 S:1000,0 S:0,0 S:0,0");

    clsVectorData empty;
    empty.colBitmap->Add(std::make_shared<clsVectorBitmap>());
    // Without shapes the result still shares the source's bitmap collection.
    const auto copy = empty.TransformVectorData(10, 10, {});
    EXPECT_EQ(copy->colShapeData->Count(), 0);
    EXPECT_EQ(copy->colBitmap, empty.colBitmap);
}

TEST(VectorData, KeptBitmapTagIsWrittenWithLongHeader)
{
    clsVectorBitmap b;
    b.setTagNum(36);
    b.setID(7);
    QByteArray body("\x01\x02\x03", 3);
    b.setBufBitmap(body);
    body[0] = 9; // the bitmap keeps its own copy
    mdlSWFTag out;
    b.Save(out);
    // The tag word is 36 * 64 + 63 = 0x093F, stored low byte first; 63 in the low bits announces a
    // 4-byte length. That length is 5, two bytes of ID and three of data, and the long form is
    // used although 5 would fit the short one.
    EXPECT_EQ(out.bytes().toHex(), QByteArray("3f09050000000700010203"));
}

TEST(VectorData, LoaderChoosesReaderByExtension)
{
    struct Case {
        const char *path;
        int kind;
    };
    // None of these files loads, yet the kind must be set from the name. Case doesn't matter, and
    // the dot in the folder "a.b" must not count as the start of an extension.
    for (const Case &c : {Case{"C:\\a.b\\picture", 0}, Case{"/nowhere/x.SWF", 2}, Case{"/nowhere/x.pdr", 1},
                          Case{"/nowhere/x.Svgz", 3}, Case{"/nowhere/x.svg", 3}, Case{"/nowhere/x.png", 0}}) {
        clsVector v;
        EXPECT_FALSE(v.LoadFromFile(QString::fromUtf8(c.path))) << c.path;
        EXPECT_EQ(v.FileKind(), c.kind) << c.path;
    }
}

} // namespace vantor
