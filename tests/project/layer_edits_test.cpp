// Copying, pasting and removing selected layer rows with folders, and new
// label, action and folder layers.
#include "ProjectFixture.h"

#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsLayerFolder.h"
#include "project/LayerEdits.h"

using namespace vantor;
using namespace vantor::test;

namespace {

// A timeline from a plan: "name" a plain layer, "name[n" a folder holding
// the n following layers ("name[n-" closed), "bg" the background.
LayerCollection timeline(const QStringList &plan)
{
    LayerCollection layers;
    for (const QString &entry : plan) {
        std::shared_ptr<clsLayer> layer;
        if (entry == QLatin1String("bg")) {
            layer = layerOf(NewSymbol(SymbolTypeCode::BackGround), entry);
        } else if (entry.contains(QLatin1Char('['))) {
            layer = layerOf(NewSymbol(SymbolTypeCode::LayerFolder), entry.section(QLatin1Char('['), 0, 0));
            QString count = entry.section(QLatin1Char('['), 1);
            // The dash has to be read before it is removed, and removed before toInt(), which
            // gives 0 for a text such as "2-".
            layer->Folder()->setExpand(!count.endsWith(QLatin1Char('-')));
            count.remove(QLatin1Char('-'));
            layer->Folder()->setLayerCount(count.toInt());
        } else {
            layer = layerOf(NewSymbol(SymbolTypeCode::FrameLabel), entry);
        }
        layers.Add(layer);
    }
    // Parents come from the counts and the row order, so linking waits until all rows are in. A
    // count must include nested rows: in "O[3", "I[1", "x", "y" the 3 covers I, x and y.
    LinkAllLayerFolders(layers);
    return layers;
}

// "a F[3]>F x>F": each layer's name, a folder's count, and ">parent".
QString describe(const LayerCollection &layers)
{
    // Whether a folder is open does not show here, so a plan's "F[2-" comes out as "F[2]"; only
    // the direct parent follows the ">".
    QStringList out;
    for (const auto &l : layers) {
        QString text = l->LayerName();
        if (l->isFolderLayer())
            text += QStringLiteral("[%1]").arg(l->Folder()->LayerCount());
        if (const auto parent = l->ParentFolder())
            text += QLatin1Char('>') + parent->LayerName();
        out << text;
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST(LayerEdits, CopyTakesEveryFolderWithAllItsLayersOnceAndLinksTheCopies)
{
    // Selections are 1-based and may run upwards, as 3 to 1 does. Rows 2 to 4 of the first plan
    // reach only c inside F, yet d and e come along with the folder; f, which follows it, does
    // not.
    struct Case {
        QStringList plan;
        qint32 sel1, sel2;
        QString copied;
    } cases[] = {
        // Rows 5 and 6 lie outside the selection but inside the folder; row 4 is not copied twice.
        {{"a", "b", "F[3", "c", "d", "e", "f", "bg"}, 2, 4, QStringLiteral("b F[3] c>F d>F e>F")},
        // A selection ending with the background leaves it out.
        {{"a", "b", "bg"}, 1, 3, QStringLiteral("a b")},
        {{"a", "b", "bg"}, 3, 1, QStringLiteral("a b")},
        {{"a", "bg"}, 2, 2, QString()},
        // Nested folders keep their own members.
        {{"O[3", "I[1", "x", "y", "z"}, 1, 1, QStringLiteral("O[3] I[1]>O x>I y>O")},
        // A row inside a folder is copied without it.
        {{"F[2", "c", "d", "e"}, 3, 4, QStringLiteral("d e")},
    };
    for (const Case &c : cases) {
        LayerCollection layers = timeline(c.plan);
        const QString before = describe(layers);
        const auto copies = CopyLayers(layers, c.sel1, c.sel2);
        // With nothing to copy, as when only the background is selected, the result is an empty
        // collection and not null.
        ASSERT_NE(copies, nullptr);
        EXPECT_EQ(describe(*copies), c.copied) << qPrintable(c.plan.join(QLatin1Char(',')));
        EXPECT_EQ(describe(layers), before);
        // Compares pointers: no copy may be a row of the source, else a later edit would change
        // both.
        for (const auto &copy : *copies)
            for (const auto &source : layers)
                EXPECT_NE(copy, source);
    }
}

TEST(LayerEdits, PasteJoinsTheFolderOfTheTargetButNeverAClosedOne)
{
    struct Case {
        const char *what;
        QStringList plan;
        qint32 index;
        bool intoFolder, after;
        QString result;
        qint32 returned;
    } cases[] = {
        {"before a top row", {"a", "b", "bg"}, 2, false, false, QStringLiteral("a p q[1] r>q b bg"), 2},
        {"inside an open folder", {"O[3", "I[1", "x", "y", "bg"}, 3, false, false,
         QStringLiteral("O[6] I[4]>O p>I q[1]>I r>q x>I y>O bg"), 3},
        {"after the last layer of a closed folder", {"F[2-", "c", "d", "bg"}, 3, false, true,
         QStringLiteral("F[2] c>F d>F p q[1] r>q bg"), 3},
        {"beside a row inside a closed folder inside an open one", {"O[3", "I[1-", "x", "y"}, 3, false, false,
         QStringLiteral("O[6] p>O q[1]>O r>q I[1]>O x>I y>O"), 2},
        {"after the first of a closed folder's layers", {"F[2-", "c", "d", "e"}, 2, false, true,
         QStringLiteral("F[2] c>F d>F p q[1] r>q e"), 3},
        {"into a folder", {"a", "F[1", "c"}, 2, true, false, QStringLiteral("a F[4] p>F q[1]>F r>q c>F"), 2},
        {"past the end", {"a"}, 5, false, false, QStringLiteral("a p q[1] r>q"), 2},
        {"into an empty timeline", {}, 1, false, false, QStringLiteral("p q[1] r>q"), 1},
    };
    const LayerCollection clip = timeline({"p", "q[1", "r"});
    for (const Case &c : cases) {
        LayerCollection layers = timeline(c.plan);
        // The returned row depends on the kind of paste: pasting before a row gives the place p
        // now has, while pasting into or after gives the row just above p. After row 2 of "F[2-",
        // "c", "d", "e" the paste skips to behind d, so 3 comes back and p is row 4.
        EXPECT_EQ(PasteLayers(layers, clip, c.index, c.intoFolder, c.after), c.returned) << c.what;
        EXPECT_EQ(describe(layers), c.result) << c.what;
    }
    // Every paste inserts fresh copies.
    LayerCollection layers = timeline({"a"});
    // Both pastes go before row 1, so the second set ends up on top and a moves from row 1 to row
    // 7. Rows 1 and 4 are then the two copies of p.
    PasteLayers(layers, clip, 1, false, false);
    PasteLayers(layers, clip, 1, false, false);
    EXPECT_EQ(describe(layers), QStringLiteral("p q[1] r>q p q[1] r>q a"));
    EXPECT_NE(layers.Item(1), layers.Item(4));
    EXPECT_NE(layers.Item(1), clip.Item(1));
}

TEST(LayerEdits, RemoveTakesFoldersWithTheirContentsAndLeavesTheBackground)
{
    // first is the topmost removed row, or 0 when nothing was removed, be it that only the
    // background was selected or that the selection lies past the last row.
    struct Case {
        QStringList plan;
        qint32 sel1, sel2;
        qint32 first;
        QString left;
    } cases[] = {
        {{"a", "F[2", "c", "d", "e", "bg"}, 2, 2, 2, QStringLiteral("a e bg")},
        {{"a", "b", "bg"}, 1, 3, 1, QStringLiteral("bg")},
        {{"a", "bg"}, 2, 2, 0, QStringLiteral("a bg")},
        {{"O[3", "x", "I[1", "y", "z"}, 3, 3, 3, QStringLiteral("O[1] x>O z")},
        {{"a", "b"}, 1, 2, 1, QString()},
        {{"a"}, 3, 4, 0, QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        LayerCollection layers = timeline(c.plan);
        EXPECT_EQ(RemoveLayers(layers, c.sel1, c.sel2), c.first) << qPrintable(c.plan.join(QLatin1Char(',')));
        EXPECT_EQ(describe(layers), c.left) << qPrintable(c.plan.join(QLatin1Char(',')));
    }
}

TEST(LayerEdits, NewLayersTakeTheRowsPlaceInsideItsFolder)
{
    LayerCollection layers = timeline({"F[2", "c", "d", "bg"});
    for (qint32 type : {SymbolTypeCode::FrameLabel, SymbolTypeCode::FrameAction, SymbolTypeCode::LayerFolder}) {
        // A new layer comes with one span, which starts at the given frame and has the same symbol
        // type as the layer.
        auto layer = NewFrameLayer(type, 7);
        ASSERT_EQ(layer->ObjectCount(), 1);
        EXPECT_EQ(layer->SymbolData()->eType(), type);
        EXPECT_EQ(layer->FastObject()->StartFrame(), 7);
        EXPECT_EQ(layer->FastObject()->SymbolType(), type);
    }
    auto label = NewFrameLayer(SymbolTypeCode::FrameLabel, 3);
    label->setLayerName(QStringLiteral("n"));
    EXPECT_EQ(InsertNewLayer(layers, 3, label), 3);
    EXPECT_EQ(describe(layers), QStringLiteral("F[3] c>F n>F d>F bg"));
    auto folder = NewFrameLayer(SymbolTypeCode::LayerFolder, 1);
    folder->setLayerName(QStringLiteral("G"));
    // Row 5 is bg, which belongs to no folder. G takes its level, so it stays out of F although it
    // directly follows F's last member.
    EXPECT_EQ(InsertNewLayer(layers, 5, folder), 5);
    EXPECT_EQ(describe(layers), QStringLiteral("F[3] c>F n>F d>F G[0] bg"));
}

TEST(LayerEdits, MovingRowsKeepsFoldersWholeAndRefusesDropsThatChangeNothing)
{
    // refAbove and refBelow are the same row except at the collapsed folder, where they are its
    // own row and its last hidden one (2 and 4), so that a drop below passes its layers. select is
    // the row of the first moved layer afterwards, and count includes a folder's contents: F with
    // x and y gives 3.
    struct Case {
        const char *what;
        QStringList plan;
        qint32 sel1, sel2, refAbove, refBelow;
        bool into, below, copy;
        QString result; // "" when refused (the timeline unchanged)
        qint32 select, count;
    } cases[] = {
        {"a row down, above another", {"a", "b", "c", "bg"}, 1, 1, 3, 3, false, false, false,
         QStringLiteral("b a c bg"), 2, 1},
        {"a row up, below another", {"a", "b", "c", "bg"}, 3, 3, 1, 1, false, true, false,
         QStringLiteral("a c b bg"), 2, 1},
        {"directly below itself", {"a", "b", "bg"}, 1, 1, 1, 1, false, true, false, QString(), 0, 0},
        {"directly above the next row", {"a", "b", "bg"}, 1, 1, 2, 2, false, false, false, QString(), 0, 0},
        {"below the row before it", {"a", "b", "bg"}, 2, 2, 1, 1, false, true, false, QString(), 0, 0},
        {"copied directly above the next row", {"a", "b", "bg"}, 1, 1, 2, 2, false, false, true,
         QStringLiteral("a a b bg"), 2, 1},
        {"copied below itself", {"a", "b", "bg"}, 1, 1, 1, 1, false, true, true, QStringLiteral("a a b bg"), 2, 1},
        {"a folder with its layers above the background", {"F[2", "x", "y", "a", "bg"}, 1, 1, 5, 5, false, false,
         false, QStringLiteral("a F[2] x>F y>F bg"), 2, 3},
        {"into a folder, right after its row", {"F[1", "x", "a", "bg"}, 3, 3, 1, 1, true, false, false,
         QStringLiteral("F[2] a>F x>F bg"), 2, 1},
        {"below a collapsed folder, past its layers", {"a", "F[2-", "x", "y", "bg"}, 1, 1, 2, 4, false, true, false,
         QStringLiteral("F[2] x>F y>F a bg"), 4, 1},
        {"out of a folder", {"F[2", "x", "y", "bg"}, 3, 3, 1, 1, false, false, false,
         QStringLiteral("y F[1] x>F bg"), 1, 1},
        {"a range ending on the background leaves it", {"a", "b", "bg"}, 2, 3, 1, 1, false, false, false,
         QStringLiteral("b a bg"), 1, 1},
        {"the background alone", {"a", "bg"}, 2, 2, 1, 1, false, false, false, QString(), 0, 0},
        {"into the moved folder itself", {"F[2", "x", "y", "a", "bg"}, 1, 1, 2, 2, false, false, false, QString(), 0,
         0},
        {"a copy inside the copied folder", {"F[2", "x", "y", "bg"}, 1, 1, 2, 2, false, false, true, QString(), 0, 0},
        {"a single layer", {"a"}, 1, 1, 2, 2, false, false, false, QString(), 0, 0},
        {"appended after the last row", {"a", "b", "c"}, 1, 1, 4, 4, false, false, false, QStringLiteral("b c a"), 3,
         1},
    };
    for (const Case &c : cases) {
        LayerCollection layers = timeline(c.plan);
        const QString before = describe(layers);
        // The references are rows of the timeline before the move. Moving a from row 1 to above
        // row 3 therefore ends at row 2, as taking a out shifts the later rows up by one. A
        // reference inside the moved folder is refused, for a copy too.
        const LayerMove move = MoveLayers(layers, c.sel1, c.sel2, c.refAbove, c.refBelow, c.into, c.below, c.copy);
        EXPECT_EQ(move.moved, !c.result.isEmpty()) << c.what;
        EXPECT_EQ(describe(layers), c.result.isEmpty() ? before : c.result) << c.what;
        // A refused drop has only to leave the timeline as it was; selectIndex and count are not
        // checked for it, whatever the table holds.
        if (!move.moved)
            continue;
        EXPECT_EQ(move.selectIndex, c.select) << c.what;
        EXPECT_EQ(move.count, c.count) << c.what;
    }
}
