/*
 * Loads small hand-written PDR texts through clsVector and checks the shapes, styles and messages
 * that come out. The tests cover the translation of points and styles, the shorter rows of older
 * versions together with merged groups, and the refusal of unknown or damaged files. Each text
 * goes through a file in a temporary folder, so the load takes the same road as for a user's file.
 */
#include "VectorTestUtil.h"

namespace vantor {
using namespace test;

namespace {

// Version 30: a red square with a black line, then a closed path of control
// points only with a mirrored gradient and no stops.
const char *kPdr30 =
    "PDR030\r\n100,50\r\nx\r\n2\r\n"
    "3,True,20,1,4278190080,1,4278190335,0,0,0,1,1,0,False,0,False,0\r\n"
    "0\r\n0,0,0\r\n0,200,0\r\n0,200,200\r\n0,0,200\r\n"
    "3,True,20,0,0,3,4278190335,50,50,45,2,3,4294901760,False,0,False,0\r\n"
    "0\r\n1,0,0\r\n1,100,0\r\n1,100,100\r\n1,0,100\r\n";

} // namespace

// The first cell of a row is the index of its last point, so the 3 in both rows stands for four
// points.
TEST(PDRReader, ShapesBecomePathsWithTheirStyles)
{
    VectorFiles files;
    clsVector v;
    ASSERT_TRUE(v.LoadFromFile(files.write("a.pdr", kPdr30)));
    EXPECT_EQ(v.Width(), 100);
    EXPECT_EQ(v.height(), 50);
    ASSERT_EQ(v.inVector()->colShapeData->Count(), 2);
    // The row is marked as closed, which adds the last edge back to 0,0.
    EXPECT_EQ(dumpShape(v, 1), "F0:1 L:1 M:0,0 S:200,0 S:200,200 S:0,200 S:0,0");
    const auto s1 = v.inVector()->ShapeDataTbl(1);
    EXPECT_EQ(s1->Ver, 3);
    // The cell 4278190335 is this number in decimal.
    EXPECT_EQ(solidColour(*s1, 1), 0xFF0000FFu);
    EXPECT_EQ(s1->colLineStyles->Item(1)->Width, 20);
    EXPECT_EQ(s1->inSWFTShapeRecords->LineWidth, 10);

    // With no point on the curve itself, the anchors are the midpoints between neighbouring
    // control points. The path starts at 50,0, halfway between 0,0 and 100,0, and the first curve
    // bends at 100,0 and ends at 100,50.
    EXPECT_EQ(dumpShape(v, 2), "F0:1 M:50,0 Q:100,0,100,50 Q:100,100,50,100 Q:0,100,0,50 Q:0,0,50,0");
    EXPECT_EQ(fillStyle(*v.inVector()->ShapeDataTbl(2), 1).FillMode(), 1);
    const auto &g = gradient(*v.inVector()->ShapeDataTbl(2), 1);
    // Without stops in the file the two colours of the row are spread as first, second, first,
    // with the second at 128 in the middle.
    EXPECT_EQ(g.ColorPosTbl, (std::vector<uint32_t>{0, 128, 255}));
    EXPECT_EQ(g.ColorTbl, (std::vector<uint32_t>{0xFF0000FF, 0xFFFF0000, 0xFF0000FF}));
    EXPECT_EQ(g.GradCenterX, 50);
    EXPECT_FLOAT_EQ(g.GradAngle, 45);
    EXPECT_FLOAT_EQ(g.GradScaleY, 3);
}

// Shapes with the same group number become one shape with one run of records and shared style
// lists.
TEST(PDRReader, GroupsMergeAndOlderVersionsHaveFewerCells)
{
    VectorFiles files;
    // Version 20: no stop rows, no scale y; two shapes of group 5, the second open.
    const char *pdr20 = "PDR020\r\n10,10\r\nx\r\n2\r\n"
                        "1,True,20,1,255,1,65280,0,0,0,1,0,False,0,True,5\r\n0,0,0\r\n0,100,0\r\n"
                        "1,False,40,0,255,1,65280,0,0,0,1,0,False,0,True,5\r\n0,0,100\r\n0,100,100\r\n";
    clsVector v;
    ASSERT_TRUE(v.LoadFromFile(files.write("g.pdr", pdr20)));
    ASSERT_EQ(v.inVector()->colShapeData->Count(), 1);
    const auto s = v.inVector()->ShapeDataTbl(1);
    EXPECT_EQ(s->colFillStyles->Count(), 1);
    EXPECT_EQ(s->colLineStyles->Count(), 2);
    // The second path is open and gets no fill, so F0:0 has to switch off the fill left on by the
    // first. Its line is the second entry of the merged list, hence L:2.
    EXPECT_EQ(dumpShape(v, 1), "F0:1 L:1 M:0,0 S:100,0 S:0,0 F0:0 L:2 M:0,100 S:100,100");

    // Version 19: the row ends after the two unused cells.
    clsVector v19;
    EXPECT_TRUE(v19.LoadFromFile(files.write("o.pdr", "PDR019\r\n1,1\r\nx\r\n1\r\n"
                                                      "1,False,20,1,255,0,0,0,0,0,1,0,False,0\r\n0,0,0\r\n0,20,0\r\n")));
    EXPECT_EQ(dumpShape(v19, 1), "L:1 M:0,0 S:20,0");
}

// A message appears for a well-formed header with an unknown version; the other refusals listed
// here are silent.
TEST(PDRReader, VersionsAndDamagedFilesAreRefused)
{
    VectorFiles files;
    struct Case {
        const char *text;
        bool ok;
        int messages;
    };
    // A file with no shapes still loads. The huge counts have no data behind them and must end in
    // a refusal. The fifth text promises four points but ends after one.
    const Case cases[] = {
        {"PDR030\r\n1,1\r\nx\r\n0\r\n", true, 0},
        {"PDR031\r\n1,1\r\nx\r\n0\r\n", false, 1},
        {"PDR30\r\n1,1\r\nx\r\n0\r\n", false, 0},
        {"PDR030\r\n1,1\r\nx\r\n2147483647\r\n", false, 0},               // huge count
        {"PDR030\r\n1,1\r\nx\r\n1\r\n3,True,20,1,0,1,0,0,0,0,1,1,0,False,0,False,0\r\n0\r\n0,0,0\r\n", false, 0},
        {"PDR030\r\n1,1\r\nx\r\n1\r\n2000000000,True,20\r\n", false, 0}, // huge point count
        {"PDR030\r\nwide,1\r\n", false, 0},
        {"PDR030\r\n1,1\r\nx\r\n1\r\n1,True,20,1,0,1,0,0,0,0,1,1,0,False,0,False,0\r\n999999999\r\n", false, 0},
    };
    for (const Case &c : cases) {
        // A new sink for each case keeps the count from including messages of the cases before.
        RecordedMessages messages;
        clsVector v;
        EXPECT_EQ(v.LoadFromFile(files.write("c.pdr", c.text)), c.ok) << c.text;
        EXPECT_EQ(int(messages.entries().size()), c.messages) << c.text;
        if (c.messages)
            EXPECT_EQ(messages.entries()[0].text, QStringLiteral("非対応のバージョンです。"));
    }
}

} // namespace vantor
