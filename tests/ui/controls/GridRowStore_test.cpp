#include "ui/controls/GridRowStore.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

QString cells(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list << QString::fromUtf8(t);
    return list.join(QLatin1Char(GridRowStore::Separator));
}

QStringList rowsOf(const GridRowStore &store)
{
    QStringList out;
    for (qint32 r = 0; r < store.count(); ++r)
        out << store.row(r);
    return out;
}

} // namespace

// Rows of Japanese and plain text written in every order read back whole,
// and each cell by itself, after the rows around them have changed length.
TEST(GridRowStore, RowsAndCellsReadBackAfterEveryChange)
{
    GridRowStore store;
    store.replace(0, cells({"1", "コマ", "frame"}));
    store.replace(2, cells({"3", "", "三"}));           // past the end: an empty row between
    store.insert(1, cells({"2", "ボタン"}));             // before the empty row
    store.replace(0, cells({"10", "長い名前のシンボル", "x"})); // longer: the rows after move
    store.insert(0, cells({"0"}));
    store.erase(2);                                       // the row "2"
    EXPECT_EQ(rowsOf(store), (QStringList{cells({"0"}), cells({"10", "長い名前のシンボル", "x"}), QString(),
                                          cells({"3", "", "三"})}));
    struct Cell {
        int row, column;
        const char *text;
    } table[] = {{0, 0, "0"}, {0, 1, ""},  {1, 1, "長い名前のシンボル"}, {1, 2, "x"}, {1, 3, ""},
                 {2, 0, ""},  {3, 1, ""},  {3, 2, "三"},               {4, 0, ""},  {-1, 0, ""}};
    for (const Cell &c : table)
        EXPECT_EQ(store.cell(c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
    EXPECT_TRUE(store.isEmptyRow(2));
    EXPECT_FALSE(store.isEmptyRow(3));

    store.settle();
    EXPECT_EQ(store.cell(3, 2), QStringLiteral("三"));
    store.erase(9); // no such row: nothing
    EXPECT_EQ(store.count(), 4);
    store.clear();
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(store.cell(0, 0), QString());
}

// Cells of Japanese text that come again and again are kept once: every row
// still reads back as written, whole and cell by cell, the repeated cells
// among unique ones, after rows are changed and after the grid is emptied
// and filled with other texts.
TEST(GridRowStore, RepeatedJapaneseCellsReadBackAsWritten)
{
    const char *types[] = {"ｺﾏ動画", "ﾎﾞﾀﾝ", "ｽﾌﾟﾗｲﾄ", "ﾌｫﾙﾀﾞ"};
    auto rowText = [&](int i, const char *type) {
        return cells({std::to_string(i).c_str(), type, "12", "",
                      (QStringLiteral("シンボル%1").arg(i)).toUtf8().constData()});
    };
    for (int round = 0; round < 2; ++round) {
        GridRowStore store;
        QStringList expected;
        for (int i = 0; i < 2000; ++i) {
            const char *type = types[(i / 7 + round) % std::size(types)];
            expected << rowText(i, type);
            store.replace(i, expected.back());
        }
        store.replace(5, rowText(5, "画像"));
        expected[5] = rowText(5, "画像");
        store.erase(0);
        expected.removeFirst();
        store.insert(0, rowText(-1, "ｺﾏ動画"));
        expected.prepend(rowText(-1, "ｺﾏ動画"));
        EXPECT_EQ(rowsOf(store), expected);
        for (int r : {0, 1, 5, 700, 1999}) {
            const QStringList want = expected[r].split(QLatin1Char(GridRowStore::Separator));
            for (int c = 0; c < want.size(); ++c)
                EXPECT_EQ(store.cell(r, c), want[c]) << r << "," << c;
        }
        store.clear();
        store.replace(0, cells({"1", "テキスト", "テキスト"}));
        store.replace(1, cells({"2", "テキスト"}));
        EXPECT_EQ(rowsOf(store), (QStringList{cells({"1", "テキスト", "テキスト"}), cells({"2", "テキスト"})}));
    }
}
