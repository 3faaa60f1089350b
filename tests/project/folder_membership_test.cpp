// Inserting into and removing from collections whose folders are followed
// by their members: counts of every enclosing folder and parents stay right.
#include "ProjectFixture.h"

#include "project/FolderMembership.h"

using namespace vantor;
using namespace vantor::test;

namespace {

// The count is stored as given: no members are added and no parent is set, so the caller has to
// place that many rows right after the folder and link them itself, as nested() does.
std::shared_ptr<clsLayer> folderLayer(const QString &name, qint32 members, bool expand = true)
{
    auto layer = layerOf(NewSymbol(SymbolTypeCode::LayerFolder), name);
    layer->Folder()->setLayerCount(members);
    layer->Folder()->setExpand(expand);
    return layer;
}

std::shared_ptr<clsLayer> plainLayer(const QString &name)
{
    return layerOf(NewSymbol(SymbolTypeCode::FrameLabel), name);
}

// Row names in list order with one space between them; a name must hold no space itself, since a
// test splits the result again to find a row.
QString names(const LayerCollection &layers)
{
    QStringList out;
    for (const auto &l : layers)
        out << l->LayerName();
    return out.join(QLatin1Char(' '));
}

// outer [ a, inner [ b, c ] ], d
LayerCollection nested(bool innerOpen = true)
{
    LayerCollection layers;
    // 4 counts all rows below outer, not only its direct members: a, inner, b and c. d comes after
    // those four and so lies outside.
    auto outer = folderLayer(QStringLiteral("outer"), 4);
    auto a = plainLayer(QStringLiteral("a"));
    auto inner = folderLayer(QStringLiteral("inner"), 2, innerOpen);
    auto b = plainLayer(QStringLiteral("b"));
    auto c = plainLayer(QStringLiteral("c"));
    // Count and parent are separate records of the same nesting. The helpers set only the count,
    // so the parents are linked by hand and must agree with it.
    a->setParentFolder(outer);
    inner->setParentFolder(outer);
    b->setParentFolder(inner);
    c->setParentFolder(inner);
    for (const auto &l : {outer, a, inner, b, c, plainLayer(QStringLiteral("d"))})
        layers.Add(l);
    return layers;
}

qint32 countOf(const LayerCollection &layers, int i)
{
    return layers.Item(i)->Folder()->LayerCount();
}

} // namespace

TEST(FolderMembership, LayerInsertionKeepsEveryEnclosingCount)
{
    // Positions are 1-based rows of "outer a inner b c d"; result is the row where n ends up. With
    // inner closed, position 3 and after give row 6, because b and c occupy 4 and 5; n then counts
    // for outer (4 to 5) but not for inner.
    struct Case {
        const char *what;
        qint32 position;
        bool into, after;
        bool innerOpen;
        qint32 result;
        const char *order;
        qint32 outerCount, innerCount;
        const char *parent; // "" top level
    } cases[] = {
        {"before a member joins its folder", 4, false, false, true, 4, "outer a inner n b c d", 5, 3, "inner"},
        {"into the inner folder", 3, true, false, true, 4, "outer a inner n b c d", 5, 3, "inner"},
        {"after a closed folder lands past its members", 3, false, true, false, 6,
         "outer a inner b c n d", 5, 2, "outer"},
        {"beyond the last appends at the top", 7, false, false, true, 7, "outer a inner b c d n", 4, 2, ""},
        {"before the top folder", 1, false, false, true, 1, "n outer a inner b c d", 4, 2, ""},
    };
    for (const Case &c : cases) {
        LayerCollection layers = nested(c.innerOpen);
        auto n = plainLayer(QStringLiteral("n"));
        bool after = c.after;
        EXPECT_EQ(InsertLayerAt(layers, c.position, n, c.into, after), c.result) << c.what;
        EXPECT_EQ(names(layers), QString::fromLatin1(c.order)) << c.what;
        // n pushes outer to row 2 only when it was inserted ahead of it.
        const int outer = layers.Item(1) == n ? 2 : 1;
        EXPECT_EQ(countOf(layers, outer), c.outerCount) << c.what;
        const int inner = names(layers).split(' ').indexOf(QStringLiteral("inner")) + 1;
        EXPECT_EQ(countOf(layers, inner), c.innerCount) << c.what;
        EXPECT_EQ(n->ParentFolder() ? n->ParentFolder()->LayerName() : QString(), QString::fromLatin1(c.parent))
            << c.what;
    }
    // After an open folder without members: right after it, at its level.
    LayerCollection open;
    open.Add(folderLayer(QStringLiteral("f"), 0));
    open.Add(plainLayer(QStringLiteral("x")));
    auto n = plainLayer(QStringLiteral("n"));
    bool afterOpen = true;
    EXPECT_EQ(InsertLayerAt(open, 1, n, false, afterOpen), 2);
    EXPECT_EQ(n->ParentFolder(), nullptr);
    EXPECT_EQ(countOf(open, 1), 0);

    LayerCollection empty;
    bool after = false;
    EXPECT_EQ(InsertLayerAt(empty, 1, plainLayer(QStringLiteral("x")), false, after), 1);
}

TEST(FolderMembership, RemovingAFolderTakesItsMembers)
{
    LayerCollection layers = nested();
    // The result is the number of rows taken out: inner, b and c make 3, and outer falls from 4 to
    // 1.
    EXPECT_EQ(RemoveLayerAt(layers, 3), 3);
    EXPECT_EQ(names(layers), QStringLiteral("outer a d"));
    EXPECT_EQ(countOf(layers, 1), 1);

    LayerCollection again = nested();
    // Row 2 is the plain a, so one row goes: outer falls from 4 to 3, while inner, now at row 2
    // itself, keeps its 2.
    EXPECT_EQ(RemoveLayerAt(again, 2), 1);
    EXPECT_EQ(countOf(again, 1), 3);
    EXPECT_EQ(countOf(again, 2), 2);
}

TEST(FolderMembership, SymbolsFollowTheSameRules)
{
    ProjectState p;
    auto outer = addSymbol(p, SymbolTypeCode::SymbolFolder, 1);
    auto inner = addSymbol(p, SymbolTypeCode::SymbolFolder, 2);
    auto member = addSymbol(p, SymbolTypeCode::Sprite, 3);
    auto last = addSymbol(p, SymbolTypeCode::Sprite, 4);
    outer->PropertyAs<clsPropertySymbolFolder>()->setLayerCount(2);
    inner->PropertyAs<clsPropertySymbolFolder>()->setLayerCount(1);
    inner->setParentFolder(outer);
    member->setParentFolder(inner);
    SymbolCollection &symbols = *p.colSymbol();

    auto added = std::make_shared<clsSymbolData>();
    added->setEType(SymbolTypeCode::Sprite);
    bool after = false;
    // The new sprite lands right after inner's row, at 3. The flag goes in by reference and comes
    // back true, and both enclosing folders gain one: outer 2 to 3, inner 1 to 2.
    EXPECT_EQ(AddSymbolData(symbols, 2, added, true, after), 3);
    EXPECT_TRUE(after);
    EXPECT_EQ(added->ParentFolder(), inner);
    EXPECT_EQ(outer->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 3);
    EXPECT_EQ(inner->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 2);

    // Removing the inner folder removes it and its two members from the library only.
    RemoveSymbolData(symbols, 2, false);
    // Of five entries inner, added and member are gone, which takes outer's count from 3 to 0.
    ASSERT_EQ(symbols.Count(), 2);
    EXPECT_EQ(symbols.Item(2), last);
    EXPECT_EQ(outer->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 0);

    // With deletion from the timelines the window's deletion runs once per entry.
    std::vector<qint32> deleted;
    // The callback has to remove the entry itself: two symbols are left before the call and one
    // after it, so RemoveSymbolData takes out nothing more. outer is empty by now, hence a single
    // call, with index 1.
    RemoveSymbolData(symbols, 1, true, [&](qint32 index) {
        deleted.push_back(index);
        symbols.Remove(index);
    });
    EXPECT_EQ(deleted, std::vector<qint32>{1});
    EXPECT_EQ(symbols.Count(), 1);
}
