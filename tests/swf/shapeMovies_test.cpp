// Movies of shapes, morph shapes and bitmaps in every target version: the
// independent parser reads every shape tag to its end.
#include "IndependentParser.h"
#include "TestFiles.h"
#include "SWFTestUtil.h"
#include "import/vector/clsVectorData2.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillFocalRadial.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTagDefineBitsJPEG.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

// Both ends of the morph come from here: two calls that differ in dx give the same records in the
// same order, only moved sideways, so every edge of one shape has its partner in the other. A
// change to the outline must stay free of conditions on dx.
std::shared_ptr<clsVectorData2> shape(int ver, int dx)
{
    auto d = std::make_shared<clsVectorData2>();
    d->Ver = ver;
    auto solid = std::make_shared<clsSWFTFillStyle>();
    solid->setFillMode(0);
    solid->body<clsSWFTFillSolid>().SolidColor = 0xFF2040C0u;
    auto focal = std::make_shared<clsSWFTFillStyle>();
    focal->setFillMode(3);
    auto &g = focal->body<clsSWFTFillFocalRadial>();
    g.ColorTbl = {0xFFFFFFFFu, 0xFF000000u};
    g.ColorPosTbl = {0, 255};
    g.FocalPoint = 0x0040;
    g.GradScaleX = g.GradScaleY = 0.1f;
    auto linear = std::make_shared<clsSWFTFillStyle>();
    linear->setFillMode(1);
    auto &l = linear->body<clsSWFTFillLinearRadial>();
    l.ColorTbl = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    l.ColorPosTbl = {0, 100, 255};
    l.GradScaleX = l.GradScaleY = 0.1f;
    d->colFillStyles->Add(solid);
    d->colFillStyles->Add(focal);
    d->colFillStyles->Add(linear);
    d->colLineStyles->Add(clsSWFTLineStyle::Make(40, 0xFF000000u, 2, 2, 2, true, false, false, false, 768, nullptr));
    // This line is painted with the gradient that is also fill 3; both styles hold the same
    // object, so a change to linear shows in both.
    d->colLineStyles->Add(clsSWFTLineStyle::Make(60, 0, 1, 1, 1, false, true, true, true, 256, linear));
    auto &r = *d->inSWFTShapeRecords;
    for (int i = 1; i <= 3; ++i) {
        r.SetFill0(i);
        // There are two line styles for three outlines, so the third selects 0, which is no line.
        r.SetLine(i == 3 ? 0 : i);
        // The outlines are 1200 wide and 1500 apart, so they stay clear of each other: with dx 0
        // the first runs from x 1500 to 2700 and the second starts at 3000. Each closes on its
        // start, since the last vertical line returns to y 500.
        r.MovePenTo(dx + i * 1500, 500);
        r.DrawCurveTo(dx + i * 1500 + 600, 0, dx + i * 1500 + 1200, 500);
        r.DrawLineTo(dx + i * 1500 + 1200, 1500);
        r.DrawCurveTo(dx + i * 1500 + 600, 2000, dx + i * 1500, 1500);
        r.DrawLineVTo(500);
    }
    return d;
}

void place(clsSWFAdmin &movie, int id, int depth)
{
    auto p = std::make_shared<clsSWFTagPlaceObject>();
    p->PlaceID = id;
    p->depth = depth;
    movie.AddPlaceObj(1, p);
}

// The order of the AddTag calls is the order of the definition codes the test expects, so a
// definition added or moved here has to be matched there.
QByteArray movieBytes(int ver)
{
    TargetVersion tv(ver);
    clsSWFAdmin movie;
    movie.Ver = ver;
    movie.SetDimension(0, 11000, 0, 8000, 0);
    movie.InitSWF();
    movie.setFrameCount(2);
    // The sixteen bytes are four for each of the 2 by 2 pixels.
    auto lossless = movie.GetNewBitmap(clsSWFTagDefineBitsLossless::MakeLosslessBits(
                                           5, 2, 2, QByteArray::fromHex("0000FFFF00FF0080FF000000FFFFFFFF")),
                                       32, 2, 2);
    movie.AddTag(1, lossless, true);
    // A bitmap is not placed by itself; a rectangle filled with it is what goes on the stage.
    auto rect = movie.GetNewBitmapShape(lossless->ID(), 2, 2);
    movie.AddTag(1, rect, true);
    place(movie, rect->ID(), 1);
    auto s = movie.GetNewShape(3, shape(4, 0));
    movie.AddTag(1, s, true);
    place(movie, s->ID(), 2);
    auto m = movie.GetNewMorphShape(shape(4, 0), shape(4, 300));
    movie.AddTag(1, m, true);
    auto mp = std::make_shared<clsSWFTagPlaceObject>();
    mp->PlaceID = m->ID();
    mp->depth = 3;
    // A ratio runs from 0 to 65535, so 30000 shows the morph about 46% of the way, near 137 of the
    // 300 units between its two ends.
    mp->setRatio(30000);
    movie.AddPlaceObj(1, mp);
    // JPEG3 only: the parser knows DefineBitsJPEG2 without the leading
    // end-of-image code that players expect.
    auto jpeg = movie.GetNewJpeg(QByteArray::fromHex("FFD8FFD9"), true, QByteArray(4, char(0x80)));
    movie.AddTag(1, jpeg, true);
    movie.AddTag(1, movie.GetNewBitmapShape(jpeg->ID(), 2, 2), true);
    // The rectangle was handed straight to AddTag, so its ID is taken to be the one after the
    // bitmap's. Creating another character between the two would place the wrong one.
    place(movie, jpeg->ID() + 1, 4);
    return movie.SaveToBytes();
}

} // namespace

TEST(ShapeMovies, EveryVersionReadsBackAndPassesTheIndependentParser)
{
    QTemporaryDir dir;
    for (int ver : {4, 6, 7, 8}) {
        SCOPED_TRACE(ver);
        const QByteArray bytes = movieBytes(ver);
        SWFReader r;
        r.LoadMovie(bytes);
        std::vector<int> codes;
        for (const Tag &t : readTags(r))
            codes.push_back(t.code);
        // From version 8 shapes are DefineShape4 and DefineMorphShape2, before it DefineShape3 and
        // DefineMorphShape.
        const int shapeCode = ver >= 8 ? 83 : 32, morphCode = ver >= 8 ? 84 : 46;
        std::vector<int> want;
        // Version 8 movies open with a FileAttributes tag.
        if (ver >= 8)
            want.push_back(69);
        // Definitions come first although movieBytes mixes them with placements: bitmap and
        // rectangle, shape, morph, JPEG and rectangle, then four placements, two frame ends and
        // the end tag. The bitmap rectangles stay plain DefineShape, code 2, at every version.
        want.insert(want.end(), {36, 2, shapeCode, morphCode, 35, 2, 26, 26, 26, 26, 1, 1, 0});
        EXPECT_EQ(codes, want);
        // Without the parser the loop still goes on, so the tag codes are checked for all four
        // versions.
        if (swfparserPath().isEmpty())
            continue;
        const QString path = dir.filePath(QStringLiteral("shapes%1.swf").arg(ver));
        vantor::testing::writeTestFile(path, bytes);
        const QString out = parseIndependently(path);
        EXPECT_EQ(out.count(QLatin1String("StraightEdgeRecord")) > 0, true);
        EXPECT_TRUE(out.contains(QLatin1String("CurvedEdgeRecord")));
        EXPECT_TRUE(out.contains(ver >= 8 ? QLatin1String("DefineShape4") : QLatin1String("DefineShape3")));
        if (ver >= 8) {
            EXPECT_TRUE(out.contains(QLatin1String("FocalGradient")));
            EXPECT_TRUE(out.contains(QLatin1String("LineStyle2")));
            EXPECT_TRUE(out.contains(QLatin1String("DefineMorphShape2")));
        }
    }
    // The skip leaves the test at once, so it has to stand after the loop.
    if (swfparserPath().isEmpty())
        GTEST_SKIP() << "swfparser (python3-yaswfp) is not installed";
}
