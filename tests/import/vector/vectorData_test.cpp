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
    ASSERT_EQ(v.inVector()->colShapeData()->Count(), 1);
    const auto shape = v.inVector()->ShapeDataTbl(1);
    EXPECT_EQ(shape->Ver(), 3);
    ASSERT_EQ(shape->colFillStyles()->size(), 1u);
    EXPECT_EQ(shape->colFillStyles()->front()->FillMode, 0);
    EXPECT_EQ(shape->colFillStyles()->front()->SolidColor, 0u);
    EXPECT_TRUE(shape->colLineStyles()->empty());
    EXPECT_EQ(dumpShape(v, 1), "F0:1 M:20,40 S:2020,40 S:2020,1040 S:20,1040 S:20,40");
    EXPECT_THROW(v.inVector()->ShapeDataTbl(2), VantorError);
}

namespace {

std::shared_ptr<VectorImageData> gradientSquare(clsVector &v)
{
    v.SetRectShape(0, 0, 1000, 1000, 0xFF0000FF);
    auto shape = v.inVector()->ShapeDataTbl(1);
    auto g = std::make_shared<VectorFillStyle>();
    g->FillMode = 1;
    g->GradCenterX = 500;
    g->GradCenterY = 500;
    g->GradAngle = 10;
    shape->AddNewFillStyle(g);
    auto m = std::make_shared<VectorFillStyle>();
    m->FillMode = 2;
    m->SetMatrix2({65536, 65536, 0, 0, 0, 1000});
    shape->AddNewFillStyle(m);
    shape->inSWFTShapeRecords()->SetLine(shape->AddNewLineStyle(40, 0xFF000000));
    shape->inSWFTShapeRecords()->DrawCurveTo(500, 500, 1000, 1000);
    return v.inVector();
}

} // namespace

TEST(VectorData, TransformMapsPointsGradientsAndSharesLineStyles)
{
    clsVector v;
    const auto src = gradientSquare(v);
    const QString before = dumpShape(v, 1);

    const auto same = src->TransformVectorData(1000, 1000, {POINT{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    const auto s1 = same->ShapeDataTbl(1);
    EXPECT_EQ(dumpRecords(*s1->inSWFTShapeRecords()), before);
    EXPECT_EQ((*s1->colFillStyles())[1]->GradCenterX, 500);
    EXPECT_FLOAT_EQ((*s1->colFillStyles())[1]->GradAngle, 10);
    EXPECT_EQ(same->colBitmap(), src->colBitmap());

    // Bottom corners moved right by s: (x, y) -> (x + s*y/H, y).
    const int s = 500;
    const auto sheared = src->TransformVectorData(1000, 1000, {POINT{0, 0}, {1000, 0}, {1000 + s, 1000}, {s, 1000}});
    const auto s2 = sheared->ShapeDataTbl(1);
    EXPECT_EQ(dumpRecords(*s2->inSWFTShapeRecords()),
              "F0:1 M:0,0 S:1000,0 S:1500,1000 S:500,1000 S:0,0 L:1 Q:750,500,1500,1000");
    const auto &grad = *(*s2->colFillStyles())[1];
    EXPECT_EQ(grad.GradCenterX, 750);
    EXPECT_EQ(grad.GradCenterY, 500);
    EXPECT_NEAR(grad.GradAngle, 10 + 360 - std::atan(0.5) * 180 / 3.14159265358979, 0.01);
    EXPECT_EQ((*s2->colFillStyles())[2]->Matrix2[4], 500); // translation (0, 1000) moved
    EXPECT_EQ((*s2->colFillStyles())[0]->SolidColor, 0xFF0000FFu);
    // Line styles are shared with the source, fill styles are copies.
    EXPECT_EQ(s2->colLineStyles(), src->ShapeDataTbl(1)->colLineStyles());
    EXPECT_NE((*s2->colFillStyles())[1], (*src->ShapeDataTbl(1)->colFillStyles())[1]);
    EXPECT_EQ((*src->ShapeDataTbl(1)->colFillStyles())[1]->GradCenterX, 500);
    EXPECT_EQ(s2->inSWFTShapeRecords()->LineWidth, 20);

    EXPECT_THROW(src->TransformVectorData(0, 1000, {}), VantorError);
}

TEST(VectorData, KeptBitmapTagIsWrittenWithLongHeader)
{
    VectorKeptBitmap b;
    b.setTagNum(36);
    b.setID(7);
    b.setBufBitmap(QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(b.Save().toHex(), QByteArray("3f09050000000700010203"));
}

TEST(VectorData, LoaderChoosesReaderByExtension)
{
    struct Case {
        const char *path;
        int kind;
    };
    for (const Case &c : {Case{"C:\\a.b\\picture", 0}, Case{"/nowhere/x.SWF", 2}, Case{"/nowhere/x.pdr", 1},
                          Case{"/nowhere/x.Svgz", 3}, Case{"/nowhere/x.svg", 3}, Case{"/nowhere/x.png", 0}}) {
        clsVector v;
        EXPECT_FALSE(v.LoadFromFile(QString::fromUtf8(c.path))) << c.path;
        EXPECT_EQ(v.FileKind(), c.kind) << c.path;
    }
}

} // namespace vantor
