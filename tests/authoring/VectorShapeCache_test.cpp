// The shape records kept from one canvas movie to the next: the same
// records while nothing they come from changed, new ones for a new image,
// the other join choice, other line options or a target version that
// reads the line options otherwise.
#include "authoring/VectorShapeCache.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "import/vector/clsVectorData2.h"
#include "model/library/clsPropertyVector.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/mdlSWFTag.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// A square with an outline of join 0 (round).
std::shared_ptr<clsVectorData> outlinedSquare(qint32 colour)
{
    clsVector image;
    image.SetRectShape(0, 0, 400, 400, colour);
    image.inVector()->ShapeDataTbl(1)->colLineStyles->Add(
        clsSWFTLineStyle::Make(40, 0xFF000000u, 0, 0, 0, false, false, false, false, 3, nullptr));
    return image.inVector();
}

int joinOfFirstLine(const clsVectorData2 &records)
{
    return records.colLineStyles->Count() > 0 ? records.colLineStyles->Item(1)->JoinStyle : -1;
}

class VectorShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override { SetTargetSWFVersion(8); }
    void TearDown() override { SetTargetSWFVersion(8); }
};

TEST_F(VectorShapeCacheTest, AnUnchangedSymbolKeepsItsRecordsAndEveryChangeMakesThemAnew)
{
    clsPropertyVector definition;
    definition.setInVector(outlinedSquare(qint32(0xFF0000FFu)));
    const auto first = VectorShapeCache::Kept(definition, false).records;
    ASSERT_TRUE(first);
    EXPECT_EQ(VectorShapeCache::Kept(definition, false).records, first);
    EXPECT_EQ(joinOfFirstLine(*first), 0);

    // The other join choice is kept beside it.
    const auto joined = VectorShapeCache::Kept(definition, true).records;
    EXPECT_NE(joined, first);
    EXPECT_EQ(VectorShapeCache::Kept(definition, true).records, joined);
    EXPECT_EQ(VectorShapeCache::Kept(definition, false).records, first);

    // Line options of version 8 turn every line into a miter line.
    definition.setblLineOption(true);
    definition.setJoinStyle(2);
    const auto mitered = VectorShapeCache::Kept(definition, false).records;
    EXPECT_NE(mitered, first);
    EXPECT_EQ(joinOfFirstLine(*mitered), 2);
    definition.setJoinStyle(1);
    EXPECT_EQ(joinOfFirstLine(*VectorShapeCache::Kept(definition, false).records), 1);
    // An older target writes the lines as they are.
    SetTargetSWFVersion(7);
    EXPECT_EQ(joinOfFirstLine(*VectorShapeCache::Kept(definition, false).records), 0);
    SetTargetSWFVersion(8);
    EXPECT_EQ(joinOfFirstLine(*VectorShapeCache::Kept(definition, false).records), 1);

    // A new image, and the old one again, each give their own records.
    const auto before = definition.inVector();
    definition.setblLineOption(false);
    definition.setInVector(outlinedSquare(qint32(0xFF00FF00u)));
    const auto green = VectorShapeCache::Kept(definition, false).records;
    EXPECT_NE(green, first);
    EXPECT_EQ(green->colFillStyles->Item(1), definition.inVector()->ShapeDataTbl(1)->colFillStyles->Item(1));
    definition.setInVector(before);
    EXPECT_EQ(VectorShapeCache::Kept(definition, false).records->colFillStyles->Item(1),
              before->ShapeDataTbl(1)->colFillStyles->Item(1));
}

TEST_F(VectorShapeCacheTest, TheKeptRecordsAreTheRecordsTheSymbolMakes)
{
    clsPropertyVector definition;
    definition.setInVector(outlinedSquare(qint32(0xFF336699u)));
    for (bool join : {false, true}) {
        const auto kept = VectorShapeCache::Kept(definition, join).records;
        const auto made = definition.inVector2(join);
        EXPECT_EQ(kept->Ver, made->Ver);
        EXPECT_EQ(kept->colFillStyles->Count(), made->colFillStyles->Count());
        EXPECT_EQ(kept->colLineStyles->Count(), made->colLineStyles->Count());
        EXPECT_EQ(kept->inSWFTShapeRecords->colShapeRecords()->Count(),
                  made->inSWFTShapeRecords->colShapeRecords()->Count());
        EXPECT_EQ(kept->inSWFTShapeRecords->XMax, made->inSWFTShapeRecords->XMax);
    }
}

} // namespace

TEST_F(VectorShapeCacheTest, KeptRecordsComeWithOneWrittenBodyAndNewRecordsWithANewOne)
{
    clsPropertyVector definition;
    definition.setInVector(outlinedSquare(qint32(0xFF0000FFu)));
    const VectorShapeCache::Shape first = VectorShapeCache::Kept(definition, false);
    ASSERT_TRUE(first.body);
    const VectorShapeCache::Shape again = VectorShapeCache::Kept(definition, false);
    EXPECT_EQ(again.records, first.records);
    EXPECT_EQ(again.body, first.body);
    definition.setInVector(outlinedSquare(qint32(0xFF00FF00u)));
    const VectorShapeCache::Shape green = VectorShapeCache::Kept(definition, false);
    EXPECT_NE(green.records, first.records);
    ASSERT_TRUE(green.body);
    EXPECT_NE(green.body, first.body);
    // Records made afresh each time (a definition without an image) keep no body.
    EXPECT_FALSE(VectorShapeCache::Kept(clsPropertyVector(), false).body);
}
