// Which layers get a row of the layer table and where: numbering with
// folders, the rows scrolled out of view, the scroll range and the
// selection codes, on fake layers and two plain pictures.
#include "../../model/timeline/LayerFixtures.h"
#include "ui/ensureApplication.h"
#include "ui/main/LayerTableRows.h"

#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsLayerFolder.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vantor;
using vantor::test::layerOf;

namespace {
constexpr qint32 VectorType = 6;
constexpr qint32 FolderType = 16;

class TableRows : public ::testing::Test, public ApplicationFirst {
protected:
    TableRows() : table(300, 400, QImage::Format_RGB32), timeline(400, 400, QImage::Format_RGB32)
    {
        table.fill(Qt::white);
        timeline.fill(Qt::white);
    }
    std::shared_ptr<clsLayer> plain() { return layerOf(std::make_shared<PseudoSymbol>(2), {{1, 5}}); }
    std::shared_ptr<clsLayer> folder(qint32 count, bool open)
    {
        auto f = layerOf(std::make_shared<PseudoSymbol>(FolderType), {{1, 1}});
        f->Folder()->setLayerCount(count);
        f->Folder()->setExpand(open);
        return f;
    }
    LayerTableRows::Result disp(qint32 value = 1, int height = 400)
    {
        LayerAllLinks();
        LayerTableRows::View v;
        v.value = value;
        v.innerHeight = height;
        v.selIndex1 = sel1;
        v.selIndex2 = sel2;
        return LayerTableRows::Disp(layers, v, table, timeline);
    }
    void LayerAllLinks() { LinkAllLayerFolders(layers); }
    std::vector<qint32> rows() const
    {
        std::vector<qint32> r;
        for (int i = 1; i <= layers.Count(); ++i)
            r.push_back(layers.Item(i)->row());
        return r;
    }
    std::vector<qint32> tops() const
    {
        std::vector<qint32> r;
        for (int i = 1; i <= layers.Count(); ++i)
            r.push_back(layers.Item(i)->Top());
        return r;
    }

    LayerCollection layers;
    qint32 sel1 = 1, sel2 = 1;
    QImage table, timeline;
};
} // namespace

TEST_F(TableRows, AnEmptyTimelineDrawsNothing)
{
    const auto r = disp();
    EXPECT_FALSE(r.lowered);
    EXPECT_EQ(r.dispTopIndex, 1);
    EXPECT_EQ(r.dispBottomIndex, 0);
    EXPECT_EQ(r.largeChange, 1);
    EXPECT_EQ(r.max, 1);
}

TEST_F(TableRows, TopLevelLayersInATallTable)
{
    for (int i = 0; i < 3; ++i)
        layers.Add(plain());
    const auto r = disp();
    EXPECT_EQ(rows(), (std::vector<qint32>{1, 2, 3}));
    EXPECT_EQ(tops(), (std::vector<qint32>{26, 44, 62}));
    EXPECT_EQ(layers.Item(1)->Bottom(), 43);
    EXPECT_EQ(r.largeChange, 2);
    EXPECT_EQ(r.max, 1);
    EXPECT_EQ(r.dispTopIndex, 1);
    EXPECT_EQ(r.dispBottomIndex, 3);

    // A position below the last layer is lowered first, nothing drawn.
    const auto lowered = disp(5);
    EXPECT_TRUE(lowered.lowered);
    EXPECT_EQ(lowered.newValue, 3);
}

TEST_F(TableRows, CollapsedFoldersAreOneRowAndOpeningAddsTheirLayers)
{
    layers.Add(plain());
    layers.Add(folder(4, false));
    for (int i = 0; i < 4; ++i)
        layers.Add(plain());
    layers.Add(plain());
    disp();
    EXPECT_EQ(rows(), (std::vector<qint32>{1, 2, 0, 0, 0, 0, 3}));
    EXPECT_EQ(tops(), (std::vector<qint32>{26, 44, -1, -1, -1, -1, 62}));

    layers.Item(2)->Folder()->setExpand(true);
    disp();
    EXPECT_EQ(rows(), (std::vector<qint32>{1, 2, 3, 4, 5, 6, 7}));
    // The members draw the tree from the nesting table: rows still to come at their level.
    EXPECT_EQ(layers.Item(3)->RootDispTbl().at(1), 3);
    EXPECT_EQ(layers.Item(6)->RootDispTbl().at(1), 0);
    EXPECT_EQ(layers.Item(7)->FolderDepth(), 0);
}

TEST_F(TableRows, NestedFoldersAndACollapsedOneBelowTheView)
{
    // F1 (open) holds A, F2 (open) holding B and C, then D; E is outside.
    layers.Add(folder(5, true));
    layers.Add(plain());
    layers.Add(folder(2, true));
    layers.Add(plain());
    layers.Add(plain());
    layers.Add(plain());
    layers.Add(plain());
    disp();
    EXPECT_EQ(rows(), (std::vector<qint32>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(layers.Item(4)->RootDispTbl().at(1), 1) << "D still follows at F1's level";
    EXPECT_EQ(layers.Item(4)->RootDispTbl().at(2), 1);
    EXPECT_EQ(layers.Item(5)->RootDispTbl().at(2), 0);
    EXPECT_EQ(layers.Item(6)->RootDispTbl().at(1), 0);

    // Only two rows fit: the rest are numbered, a collapsed folder below skips its layers.
    layers.Item(3)->Folder()->setExpand(false);
    const auto r = disp(1, 26 + 2 * 18);
    EXPECT_EQ(rows(), (std::vector<qint32>{1, 2, 3, 0, 0, 4, 5}));
    EXPECT_EQ(tops(), (std::vector<qint32>{26, 44, -1, -1, -1, -1, -1}));
    EXPECT_EQ(r.dispBottomIndex, 2);
    EXPECT_EQ(r.largeChange, 2);
    EXPECT_EQ(r.max, 1 + 3);
}

TEST_F(TableRows, ScrolledDownTheRowsAboveGetNumbersButNoBand)
{
    for (int i = 0; i < 5; ++i)
        layers.Add(plain());
    const auto r = disp(3);
    EXPECT_EQ(rows(), (std::vector<qint32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(tops(), (std::vector<qint32>{-1, -1, 26, 44, 62}));
    EXPECT_EQ(r.dispTopIndex, 3);
    EXPECT_EQ(r.max, 3);

    // A cut-off last row leaves room for one more step.
    const auto cut = disp(1, 26 + 18 + 9);
    EXPECT_EQ(cut.dispBottomIndex, 2);
    EXPECT_EQ(cut.max, 1 + 3 + 1);
}

TEST_F(TableRows, SelectionCodes)
{
    struct Case {
        qint32 sel1, sel2;
        std::vector<qint32> codes; // rows 1..6
    } cases[] = {
        {5, 2, {0, -2, -2, -2, -1, 0}},
        {2, 5, {0, -1, -2, -2, -2, 0}},
        {3, 3, {0, 0, -1, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        std::vector<qint32> got;
        for (qint32 i = 1; i <= 6; ++i)
            got.push_back(LayerTableRows::SelectionCode(i, c.sel1, c.sel2));
        EXPECT_EQ(got, c.codes) << c.sel1 << "," << c.sel2;
        for (qint32 i = 1; i <= 6; ++i)
            EXPECT_EQ(LayerTableRows::IsSelectedRow(i, c.sel1, c.sel2), got[std::size_t(i - 1)] != 0);
    }
}

TEST_F(TableRows, AFolderCountBeyondTheListStopsAtItsEnd)
{
    layers.Add(plain());
    layers.Add(folder(9, false));
    layers.Add(plain());
    disp();
    EXPECT_EQ(rows(), (std::vector<qint32>{1, 2, 0}));
}

TEST_F(TableRows, DropZonesIndicatorsAndPositions)
{
    // a, F (open, holding x), C (collapsed, holding y and z), b, background.
    layers.Add(plain());
    layers.Add(folder(1, true));
    layers.Add(plain());
    layers.Add(folder(2, false));
    layers.Add(plain());
    layers.Add(plain());
    layers.Add(plain());
    layers.Add(layerOf(std::make_shared<PseudoSymbol>(1), {{1, 1}}));
    const auto r = disp();
    ASSERT_EQ(tops(), (std::vector<qint32>{26, 44, 62, 80, -1, -1, 98, 116}));
    const qint32 top = r.dispTopIndex, bottom = r.dispBottomIndex;
    using Zone = LayerTableRows::Zone;
    struct Case {
        qint32 y;
        qint32 index, part;
        Zone zone;
        qint32 markY, markBottom;
        bool box;
        qint32 refAbove, refBelow;
        bool into, below;
    } cases[] = {
        // Plain row a (26..43): parts 1 and 2 above, 3 to 5 below.
        {27, 1, 1, Zone::Above, 28, 0, false, 1, 1, false, false},
        {33, 1, 2, Zone::Above, 28, 0, false, 1, 1, false, false},
        {36, 1, 3, Zone::Below, 42, 0, false, 1, 1, false, true},
        {43, 1, 5, Zone::Below, 42, 0, false, 1, 1, false, true},
        // Open folder F (44..61): its middle and its end go into it.
        {45, 2, 1, Zone::Above, 46, 0, false, 2, 2, false, false},
        {52, 2, 3, Zone::Into, 46, 61, true, 2, 2, true, false},
        {58, 2, 4, Zone::Into, 60, 0, false, 2, 2, true, false},
        // Collapsed folder C (80..97): its lower quarter goes past its layers.
        {88, 4, 3, Zone::Into, 82, 97, true, 4, 4, true, false},
        {94, 4, 4, Zone::Below, 96, 0, false, 4, 6, false, true},
        // Nothing goes below the background (116..133).
        {130, 8, 4, Zone::Below, 118, 0, false, 8, 8, false, false},
        // Below every row: above the background.
        {200, 0, 0, Zone::Above, 118, 0, false, 8, 8, false, false},
    };
    for (const Case &c : cases) {
        qint32 index = 0, part = 0;
        const bool found = LayerTableRows::TargetRow(layers, top, bottom, c.y, index, part);
        EXPECT_EQ(found, c.index != 0) << c.y;
        if (found) {
            EXPECT_EQ(index, c.index) << c.y;
            EXPECT_EQ(part, c.part) << c.y;
            EXPECT_EQ(LayerTableRows::ZoneOf(*layers.Item(index), part), c.zone) << c.y;
        }
        const auto mark = LayerTableRows::IndicatorAt(layers, top, bottom, c.y, true);
        EXPECT_EQ(mark.y, c.markY) << c.y;
        EXPECT_EQ(mark.box, c.box) << c.y;
        if (c.box)
            EXPECT_EQ(mark.bottom, c.markBottom) << c.y;
        const auto drop = LayerTableRows::DropAt(layers, top, bottom, c.y);
        EXPECT_EQ(drop.refAbove, c.refAbove) << c.y;
        EXPECT_EQ(drop.refBelow, c.refBelow) << c.y;
        EXPECT_EQ(drop.into, c.into) << c.y;
        EXPECT_EQ(drop.below, c.below) << c.y;
    }
    // A symbol's timeline (no background) takes drops after its last row.
    layers.Remove(8);
    disp();
    const auto mark = LayerTableRows::IndicatorAt(layers, 1, 7, 200, false);
    EXPECT_EQ(mark.y, 98 + 17 + 3);
    const auto drop = LayerTableRows::DropAt(layers, 1, 7, 200);
    EXPECT_EQ(drop.refAbove, 8);
    EXPECT_FALSE(drop.below);
}
