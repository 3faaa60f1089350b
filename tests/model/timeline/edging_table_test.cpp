// The custom easing curve's record, the movement point's values and the
// file version codes the readers compare.
#include "RecordFixture.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/clsEdgingTable.h"
#include "model/timeline/clsTweenPointData.h"

#include <gtest/gtest.h>

using namespace vantor;
using vantor::test::tableOf;

namespace {
QString curveText(const clsEdgingTable &t, qint32 *cursorX = nullptr)
{
    clsCSV csv;
    t.Save(csv);
    if (cursorX)
        *cursorX = csv.X();
    return csv.Text();
}
} // namespace

TEST(EdgingTable, RecordsAndWhatTheyReadBack)
{
    struct Case {
        std::vector<PointF> set; // empty: a new table
        QString text;
        qint32 cursorX;
        std::vector<PointF> back;
    };
    const Case cases[] = {
        {{}, "0\r\n", 1, {{1, 1}}},
        {{{0.25f, 0.1f}, {0.75f, 0.9f}, {1, 1}}, "2\r\n0.25,0.1,0.75,0.9\r\n", 4,
         {{0.25f, 0.1f}, {0.75f, 0.9f}, {1, 1}}},
        // The last element is never written; reading puts (1, 1) there.
        {{{0.5f, 0.2f}, {0.8f, 0.8f}}, "1\r\n0.5,0.2\r\n", 2, {{0.5f, 0.2f}, {1, 1}}},
        {{{1.0f / 3, -0.125f}, {1, 1}}, "1\r\n0.3333333,-0.125\r\n", 2, {{0.3333333f, -0.125f}, {1, 1}}},
    };
    for (const Case &c : cases) {
        clsEdgingTable t;
        if (!c.set.empty())
            t.setEdgingPointTbl(c.set);
        qint32 x = -1;
        EXPECT_EQ(curveText(t, &x), c.text);
        EXPECT_EQ(x, c.cursorX);
        clsCSV csv = tableOf(c.text);
        clsEdgingTable back;
        back.Load(csv);
        EXPECT_EQ(back.EdgingPointTbl(), c.back) << c.text.toStdString();
        EXPECT_EQ(csv.X(), c.cursorX);
    }

    // A count of 0 read into a table of three elements leaves only the end point.
    clsEdgingTable three;
    three.setEdgingPointTbl({{0.1f, 0.1f}, {0.2f, 0.2f}, {1, 1}});
    clsCSV zero = tableOf("0\r\n");
    three.Load(zero);
    EXPECT_EQ(three.EdgingPointTbl(), (std::vector<PointF>{{1, 1}}));
}

TEST(TweenPoint, ValuesAreKeptAsGiven)
{
    clsTweenPointData p;
    EXPECT_EQ(p.PointType(), 0);
    p.setPointXY(PointF{1.26f, -3.5f});
    EXPECT_EQ(p.X(), 1.26f);
    EXPECT_EQ(p.Y(), -3.5f);
    p.setPointType(7);
    EXPECT_EQ(p.PointType(), 7);
}

TEST(FileVersion, CodesAndTheHolder)
{
    EXPECT_EQ(FileVersionCode(0, 6, 2, 0), 0x60200);
    EXPECT_EQ(FileVersionCode(5, 5, 0), 0x5050000);
    EXPECT_EQ(FileVersionCode(0, 7, 4, 3), 0x70403);
    EXPECT_EQ(FileVersionCode(0, 256 + 5, 6), 0x50600); // each part is one byte
    const qint32 before = ProjectFileVersion();
    {
        ProjectFileVersionScope scope(0x50000);
        EXPECT_EQ(ProjectFileVersion(), 0x50000);
    }
    EXPECT_EQ(ProjectFileVersion(), before);
}
