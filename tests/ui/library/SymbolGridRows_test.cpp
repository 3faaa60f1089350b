// The rows of the library grid: the folder-tree text of nested folders, a
// collapsed folder's hidden members renumbered, the export note.
#include "LibraryFixture.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "project/FolderMembership.h"
#include "ui/library/SymbolGridRows.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

SymbolPtr sprite(const QString &name, qint32 id)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(SymbolTypeCode::Sprite);
    s->setID(id);
    s->PropertyAs<clsPropertySprite>()->setSpriteName(name);
    return s;
}

// Appends an entry inside folder (its last member), or at the top level as
// the library adds one, the numbering left to the code under test.
void put(SymbolCollection &symbols, const SymbolPtr &entry, const SymbolPtr &in = nullptr)
{
    if (in) {
        testing::putInFolder(symbols, entry, in);
        return;
    }
    bool after = false;
    AddSymbolData(symbols, symbols.Count() + 1, entry, false, after);
}

QString cell(const QString &row, int column)
{
    return row.split(QLatin1Char('\t')).value(column);
}

TEST(SymbolGridRows, TreeTextsOfNestedFolders)
{
    // A{a, b}, c  and  A{B{x}, y}
    SymbolCollection symbols;
    auto A = testing::newFolder(QStringLiteral("A"));
    put(symbols, A);
    put(symbols, sprite(QStringLiteral("a"), 1), A);
    put(symbols, sprite(QStringLiteral("b"), 2), A);
    put(symbols, sprite(QStringLiteral("c"), 3));
    QStringList rows = BuildSymbolGridRows(symbols);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(cell(rows[0], 5), QString());
    EXPECT_EQ(cell(rows[1], 5), QStringLiteral("1"));
    EXPECT_EQ(cell(rows[2], 5), QStringLiteral("0"));
    EXPECT_EQ(cell(rows[3], 5), QString());

    SymbolCollection nested;
    auto A2 = testing::newFolder(QStringLiteral("A"));
    auto B = testing::newFolder(QStringLiteral("B"));
    put(nested, A2);
    put(nested, B, A2);
    put(nested, sprite(QStringLiteral("x"), 1), B);
    put(nested, sprite(QStringLiteral("y"), 2), A2);
    rows = BuildSymbolGridRows(nested);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(cell(rows[1], 5), QStringLiteral("1"));
    EXPECT_EQ(cell(rows[2], 5), QStringLiteral("1,0"));
    EXPECT_EQ(cell(rows[3], 5), QStringLiteral("0"));
    EXPECT_EQ(cell(rows[2], 6), QStringLiteral("2")); // the indent level
}

TEST(SymbolGridRows, CollapsedFolderHidesMembersButRenumbersThem)
{
    SymbolCollection symbols;
    auto A = testing::newFolder(QStringLiteral("A"), false);
    put(symbols, A);
    auto a = sprite(QStringLiteral("a"), 4);
    put(symbols, a, A);
    auto c = sprite(QStringLiteral("c"), 5);
    put(symbols, c);
    a->setIndex(0);
    const QStringList rows = BuildSymbolGridRows(symbols);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(a->Index(), 2);
    EXPECT_EQ(cell(rows[1], 0), QStringLiteral("3")); // INDEX, not the row number
    EXPECT_EQ(cell(rows[0], 4), QStringLiteral("13")); // closed folder icon
}

TEST(SymbolGridRows, CellsOfARow)
{
    auto s = sprite(QStringLiteral("Walk"), 7);
    s->setIndex(1);
    const QString row = SymbolGridRowText(*s, QString());
    EXPECT_EQ(cell(row, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(row, 1), QStringLiteral("7"));
    EXPECT_EQ(cell(row, 4), QStringLiteral("7"));
    EXPECT_EQ(cell(row, 7), QStringLiteral("Walk"));
    auto cls = std::make_shared<clsSymbolData>();
    cls->setEType(SymbolTypeCode::Class);
    EXPECT_EQ(cell(SymbolGridRowText(*cls, QString()), 1), QString()); // ID -5 shows nothing

    // An exported symbol shows the name it is exported under.
    s->setblExport(true);
    EXPECT_EQ(cell(SymbolGridRowText(*s, QString()), 7), QStringLiteral("Walk {書き出し：Walk}"));
    s->setObjectName(QStringLiteral("hero_walk"));
    EXPECT_EQ(cell(SymbolGridRowText(*s, QString()), 7), QStringLiteral("Walk {書き出し：hero_walk}"));
    cls->PropertyAs<clsPropertyClass>()->setClassName(QStringLiteral("game.Enemy"));
    cls->setblExport(true);
    EXPECT_EQ(cell(SymbolGridRowText(*cls, QString()), 7), QStringLiteral("game.Enemy {書き出し：__Packages.game.Enemy}"));
}

// The rows made when asked read as the rows made at once, whether every
// symbol is shown or a collapsed folder hides some; a row past the end of a
// library shortened since reads as nothing.
TEST(SymbolGridRows, RowsMadeWhenAskedReadAsTheRowsMadeAtOnce)
{
    for (const bool expanded : {true, false}) {
        SCOPED_TRACE(expanded ? "all shown" : "a folder collapsed");
        auto symbols = std::make_shared<SymbolCollection>();
        put(*symbols, sprite(QStringLiteral("first"), 1));
        auto A = testing::newFolder(QStringLiteral("A"), expanded);
        put(*symbols, A);
        put(*symbols, sprite(QStringLiteral("a"), 2), A);
        put(*symbols, sprite(QStringLiteral("b"), 3), A);
        put(*symbols, sprite(QStringLiteral("c"), 4));
        qint32 count = 0;
        const auto rowText = SymbolGridRowSource(symbols, count);
        const QStringList rows = BuildSymbolGridRows(*symbols);
        ASSERT_EQ(count, rows.size());
        EXPECT_EQ(count, expanded ? 5 : 3);
        for (qint32 r = 0; r < count; ++r)
            EXPECT_EQ(rowText(r), rows[r]) << "row " << r;
        EXPECT_EQ(rowText(count), QString());
        symbols->Remove(symbols->Count());
        EXPECT_EQ(rowText(count - 1), QString());
    }
}

} // namespace
} // namespace vantor
