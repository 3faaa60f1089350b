#include "foundation/AppFolder.h"
#include "TestFiles.h"
#include "foundation/VantorError.h"
#include "foundation/RaisedError.h"
#include "foundation/clsCSV.h"
#include "foundation/SystemPages.h"
#include "foundation/VBConvert.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using namespace vantor;
using vantor::test::errorOf;

namespace {

using Table = std::vector<QStringList>;

// Every row's cells, padding included.
Table cellsOf(const clsCSV &csv)
{
    Table t;
    for (qint32 r = 0; r < csv.Rows(); ++r) {
        QStringList row;
        for (qint32 c = 0; c < csv.RowCells(r); ++c)
            row << csv.GetValue(c, r);
        t.push_back(row);
    }
    return t;
}

std::string show(const Table &t)
{
    QString s;
    for (const QStringList &row : t)
        s += QLatin1Char('[') + row.join(QLatin1Char('|')) + QLatin1String("]");
    s.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
    return s.toStdString();
}

// Writes a table the way a record writer does: each field, Right, and CrLf.
void writeRecords(clsCSV &csv, const Table &t)
{
    for (const QStringList &row : t) {
        for (const QString &cell : row) {
            csv.setValue(cell);
            csv.Right();
        }
        csv.CrLf();
    }
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes) { vantor::testing::writeTestFile(path, bytes); }

} // namespace

TEST(clsCSV, WritesFieldsWithTheDialectsQuoting)
{
    const struct {
        const char *cell;
        const char *written;
        const char *readBack;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "say \"hi\""},
        {"x,y", "\"x,y\"", "x,y"},
        {"l1\nl2", "\"l1\nl2\"", "l1\r\nl2"},
        {"l1\rl2", "\"l1\rl2\"", "l1\r\nl2"},
        {"l1\r\nl2", "\"l1\r\nl2\"", "l1\r\nl2"},
        {"\"", "\"\"\"\"", "\""},
        {"a,\"b\"", "\"a,\"\"b\"\"\"", "a,\"b\""},
        {" a ", " a ", " a "}, // blanks do not cause quoting
        {"", "", ""},
    };
    for (const auto &c : cases) {
        clsCSV csv;
        csv.setValue(QString::fromUtf8(c.cell));
        EXPECT_EQ(csv.Text(), QString::fromUtf8(c.written) + QLatin1String("\r\n")) << c.cell;
        clsCSV back;
        back.setText(csv.Text());
        EXPECT_EQ(back.GetValue(0, 0), QString::fromUtf8(c.readBack)) << c.cell;
        EXPECT_EQ(back.Rows(), 1) << c.cell;
    }

    clsCSV two;
    writeRecords(two, {{"a", "b"}, {"c"}});
    EXPECT_EQ(two.Text(), QStringLiteral("a,b\r\nc\r\n"));
}

TEST(clsCSV, ParsesQuotesLineBreaksAndRaggedRows)
{
    const struct {
        const char *text;
        Table cells;
    } cases[] = {
        {"a,\r\n", {{"a", ""}}},
        {"a,", {{"a"}}},
        {"a", {{"a"}}},
        {"\r\n", {{""}}},
        {"", {{""}}},
        {"a\rb\nc\r\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},  // CR, LF and CR LF each end a record
        {"a\n\nb\n", {{"a"}, {""}, {"b"}}},             // an empty line is a row of one empty cell
        {"\r\n\r\na,\r\n\r\n", {{""}, {""}, {"a", ""}, {""}}},
        {"\n\"\"\n\n", {{""}, {""}, {""}}},
        {"a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"\"a\"\"b\",c", {{"a\"b", "c"}}},
        {"\"a,b\",c", {{"a,b", "c"}}},
        {"\"l1\nl2\"", {{"l1\r\nl2"}}},                 // lone LF inside quotes comes back as CR LF
        {"\"l1\rl2\"\r\nx", {{"l1\r\nl2"}, {"x"}}},
        {"\"l1\r\nl2\"", {{"l1\r\nl2"}}},
        {"ab\"c\"d", {{"abc\"d"}}},                     // a quote inside an unquoted field opens quoting
        {"\"x\"y,z", {{"x\"y,z"}}},                     // a lone quote stays and quoting goes on
        {"\"open,x\r\ny", {{"open,x\r\ny"}}},           // an unclosed quote takes the rest
        {"\"\"", {{""}}},
        {",,", {{"", ""}}},
        {" a , b ", {{" a ", " b "}}},
        {"日本,語\r\n", {{"日本", "語"}}},
    };
    for (const auto &c : cases) {
        clsCSV csv;
        csv.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(show(cellsOf(csv)), show(c.cells)) << c.text;
    }
}

// A parsed table shares its repeated short cells: a change to one cell
// leaves every other cell of the same text as it was.
TEST(clsCSV, RepeatedCellsStayApartWhenOneChanges)
{
    clsCSV csv;
    csv.setText(QStringLiteral("0,False,0\r\nFalse,0,a-rather-longer-cell,a-rather-longer-cell"));
    csv.SetValue(QStringLiteral("1"), 0, 0);
    csv.SetValue(QStringLiteral("True"), 1, 0);
    csv.SetValue(QStringLiteral("x"), 3, 1);
    EXPECT_EQ(show(cellsOf(csv)), show(Table{{"1", "True", "0"}, {"False", "0", "a-rather-longer-cell", "x"}}));
}

// A reader gives up the rows it has taken over: they read as empty, the
// rows below and the table's length stay.
TEST(clsCSV, ReleasedRowsReadEmptyAndTheRestStays)
{
    clsCSV csv;
    csv.setText(QStringLiteral("0,a-rather-longer-cell\r\n1,x\r\n2,another-rather-long-cell\r\n"));
    const qint32 rows = csv.Rows();
    csv.ReleaseRowsAbove(2);
    csv.ReleaseRowsAbove(1); // rows given up stay given up
    EXPECT_EQ(csv.Rows(), rows);
    EXPECT_EQ(csv.GetValue(1, 0), QString());
    EXPECT_EQ(csv.GetValue(0, 1), QString());
    EXPECT_EQ(csv.GetValue(0, 2), QStringLiteral("2"));
    EXPECT_EQ(csv.GetValue(1, 2), QStringLiteral("another-rather-long-cell"));
    csv.SetValue(QStringLiteral("a-new-long-cell-in-a-released-place"), 1, 2);
    EXPECT_EQ(csv.GetValue(1, 2), QStringLiteral("a-new-long-cell-in-a-released-place"));
}

// Empty lines between the records a reader takes over: the rows after them
// read as parsed however many rows above are given up, and each empty line
// stays a row of one empty cell.
TEST(clsCSV, RowsAfterEmptyLinesReadAsParsedOnceTheRowsAboveAreGivenUp)
{
    clsCSV csv;
    const QString text = QStringLiteral("1,first-record\r\n\r\n\r\n2,second-record\r\n\r\n\"\",3\r\n");
    csv.setText(text);
    EXPECT_EQ(csv.Rows(), 6);
    EXPECT_EQ(csv.RowCells(1), 1);
    csv.SetPosition(0, 1);
    qint32 number = -1;
    EXPECT_FALSE(csv.PlainInteger(number));
    for (qint32 kept = 1; kept <= 5; ++kept) {
        csv.ReleaseRowsAbove(kept);
        EXPECT_EQ(csv.GetValue(0, 3), kept <= 3 ? QStringLiteral("2") : QString()) << kept;
        EXPECT_EQ(csv.GetValue(1, 3), kept <= 3 ? QStringLiteral("second-record") : QString()) << kept;
        EXPECT_EQ(csv.GetValue(0, 4), QString()) << kept;
        EXPECT_EQ(csv.GetValue(1, 5), QStringLiteral("3")) << kept;
        csv.SetPosition(1, 5);
        EXPECT_TRUE(csv.PlainInteger(number) && number == 3) << kept;
    }
}

// The same over a text large enough that the bytes and ends given up go
// back to the system: a reader stopping at the empty line after each record
// still reads every record after it whole.
TEST(clsCSV, RecordsBetweenEmptyLinesReadWholeWhileTheTextIsGivenBack)
{
    constexpr qint32 kRecords = 60000;
    QString text;
    for (qint32 i = 0; i < kRecords; ++i)
        text += QStringLiteral("%1,record-%1,x\r\n\r\n").arg(i);
    clsCSV csv;
    csv.setText(text);
    for (qint32 i = 0; i < kRecords; ++i) {
        const qint32 row = 2 * i;
        ASSERT_EQ(csv.GetValue(1, row), QStringLiteral("record-%1").arg(i)) << row;
        ASSERT_EQ(csv.GetValue(2, row), QStringLiteral("x")) << row;
        csv.ReleaseRowsAbove(row + 1); // the empty line is the row kept
        ASSERT_EQ(csv.RowCells(row + 1), 1) << row;
    }
}

// The pages a reader gives up in whole runs wait for the model's slabs:
// each run taken is a mapping of its own, on its size, that can be
// written without touching the table, whose rows below still read as
// parsed; those not taken go with the table. (A system that cannot move
// pages gives none, and the rows read the same.)
TEST(clsCSV, PagesGivenUpWaitInRunsOfTheirOwnUntilTheTableGoes)
{
    while (void *left = clsCSV::TakeGivenUpPages())
        UnmapPages(left, clsCSV::GivenUpPageBytes);
    constexpr qint32 kRecords = 200000;
    QByteArray text;
    for (qint32 i = 0; i < kRecords; ++i)
        text += "1," + QByteArray::number(i) + ",a-rather-longer-cell,True\r\n";
    std::vector<void *> taken;
    {
        clsCSV csv;
        csv.setAnsiText(QByteArray(text));
        for (qint32 row = 0; row < kRecords; row += 1000) {
            ASSERT_EQ(csv.GetValue(1, row), QString::number(row)) << row;
            csv.ReleaseRowsAbove(row);
            if (void *run = clsCSV::TakeGivenUpPages()) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(run) % clsCSV::GivenUpPageBytes, 0u);
                std::memset(run, 0x5A, clsCSV::GivenUpPageBytes);
                taken.push_back(run);
            }
            ASSERT_EQ(csv.GetValue(2, row), QStringLiteral("a-rather-longer-cell")) << row;
            ASSERT_EQ(csv.GetValue(3, kRecords - 1), QStringLiteral("True")) << row;
        }
        EXPECT_EQ(csv.GetValue(1, 0), QString());
    }
    EXPECT_EQ(clsCSV::TakeGivenUpPages(), nullptr);
    for (void *run : taken) {
        EXPECT_EQ(static_cast<const unsigned char *>(run)[clsCSV::GivenUpPageBytes - 1], 0x5A);
        UnmapPages(run, clsCSV::GivenUpPageBytes);
    }
}

// A reader that keeps the pages it gives up for the slabs to come lets
// as many runs wait as it asked for, not a few; once its table goes, a
// few again. (A system that cannot move pages gives none either way.)
TEST(clsCSV, PagesKeptForSlabsToComeWaitUpToWhatWasAskedWhileTheTableLives)
{
    const auto drain = [] {
        std::size_t runs = 0;
        while (void *run = clsCSV::TakeGivenUpPages()) {
            UnmapPages(run, clsCSV::GivenUpPageBytes);
            ++runs;
        }
        return runs;
    };
    (void)drain();
    constexpr qint32 kRecords = 200000;
    QByteArray text;
    for (qint32 i = 0; i < kRecords; ++i)
        text += "1," + QByteArray::number(i) + ",a-rather-longer-cell,True\r\n";
    // Runs that wait once every row is given up, none taken meanwhile.
    const auto waiting = [&](std::size_t keptRuns) {
        clsCSV csv;
        csv.setAnsiText(QByteArray(text));
        if (keptRuns > 0)
            csv.KeepGivenUpPagesFor(keptRuns * clsCSV::GivenUpPageBytes);
        for (qint32 row = 0; row <= kRecords; row += 1000) {
            EXPECT_EQ(csv.GetValue(1, std::min(row, kRecords - 1)), QString::number(std::min(row, kRecords - 1)));
            csv.ReleaseRowsAbove(row);
        }
        return drain(); // while the table lives: its runs go with it
    };
    const std::size_t few = waiting(0);
    EXPECT_LE(few, 4u);
    const std::size_t kept = waiting(12);
    EXPECT_LE(kept, 12u);
    if (few > 0)
        EXPECT_GT(kept, few);
    // The table that asked has gone: a few wait again.
    EXPECT_EQ(waiting(0), few);
}

TEST(clsCSV, ProgressReportsEachRecordAndTheEnd)
{
    const struct {
        const char *text;
        std::vector<std::pair<qint32, qint32>> calls;
    } cases[] = {
        {"a\r\nb", {{3, 4}, {4, 4}}},
        {"x\ny\rz", {{2, 5}, {4, 5}, {5, 5}}},
        {"\"p\nq\"\n", {{6, 6}, {6, 6}}},
        {"", {{0, 0}}},
    };
    for (const auto &c : cases) {
        clsCSV csv;
        std::vector<std::pair<qint32, qint32>> got;
        csv.setProgress([&](qint32 pos, qint32 len) { got.emplace_back(pos, len); });
        csv.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(got, c.calls) << c.text;
    }
}

TEST(clsCSV, CellsGrowByDefColSize)
{
    clsCSV csv;
    EXPECT_TRUE(csv.SetValue(QStringLiteral("x"), 3, 2));
    EXPECT_EQ(csv.Rows(), 3);
    EXPECT_EQ(csv.RowCells(0), 1);
    EXPECT_EQ(csv.RowCells(1), 1);
    EXPECT_EQ(csv.RowCells(2), 4);
    EXPECT_EQ(csv.colS(), 4);
    EXPECT_FALSE(csv.SetValue(QStringLiteral("y"), -2, 0));
    EXPECT_EQ(csv.GetValue(9, 0), QString());
    EXPECT_EQ(csv.GetValue(0, 9), QString());
    EXPECT_EQ(csv.Rows(), 3); // reading outside changes nothing

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    clsCSV wide;
    wide.setDefColSize(128);
    wide.setValue(QStringLiteral("v0"));
    wide.Right();
    wide.setValue(QStringLiteral("v1"));
    EXPECT_EQ(wide.RowCells(0), 129);
    EXPECT_EQ(wide.Text(), QStringLiteral("v0,v1\r\n"));
    const QString path = dir.filePath(QStringLiteral("wide.csv"));
    EXPECT_TRUE(wide.SaveToFile(path));
    EXPECT_EQ(readBytes(path), QByteArray("v0,v1") + QByteArray(127, ',') + "\r\n");

    // The bulk reader's setting: a wide table still reads back cell for cell.
    clsCSV back;
    back.setDefColSize(128);
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetValue(1, 0), QStringLiteral("v1"));
    EXPECT_EQ(back.GetValue(2, 0), QString());
}

TEST(clsCSV, CursorAndRangeErrors)
{
    clsCSV csv;
    csv.setX(2);
    const std::function<void(clsCSV &)> misuses[] = {
        [](clsCSV &c) { c.setX(-1); },
        [](clsCSV &c) { c.setY(-1); },
        [](clsCSV &c) { c.SetPosition(2, -3); }, // X is set first, Y refused
        [](clsCSV &c) { c.setDefColSize(0); },
        [](clsCSV &c) { c.setQuoteCode(256); },
        [](clsCSV &c) { c.setSeparateCode(-1); },
    };
    for (const auto &misuse : misuses) {
        try {
            misuse(csv);
            ADD_FAILURE() << "no error";
        } catch (const VantorError &e) {
            EXPECT_EQ(e.number(), static_cast<int>(0x80040001u));
            EXPECT_EQ(e.source(), QStringLiteral("clsCSV"));
            EXPECT_EQ(e.description(), QStringLiteral("範囲外の値が入力されました"));
        }
    }
    EXPECT_EQ(csv.X(), 2);
    EXPECT_EQ(csv.DefColSize(), 1);
    EXPECT_EQ(csv.QuoteCode(), 34);
    EXPECT_EQ(csv.SeparateCode(), 44);

    csv.MovePosition(-5, 0);
    EXPECT_EQ(csv.X(), 0);
    csv.SetPosition(2147483600, 5);
    csv.MovePosition(100, -1);
    EXPECT_EQ(csv.X(), 2147483647);
    EXPECT_EQ(csv.Y(), 4);
    csv.CrLf();
    EXPECT_EQ(csv.X(), 0);
    EXPECT_EQ(csv.Y(), 5);
    csv.Left();
    csv.Up();
    EXPECT_EQ(csv.X(), 0);
    EXPECT_EQ(csv.Y(), 4);
    EXPECT_EQ(csv.Value(), QString()); // outside the table
}

TEST(clsCSV, RowAndColumnEditing)
{
    auto table = [] {
        clsCSV csv;
        csv.setText(QStringLiteral("a,b,c\r\nd,e\r\nf\r\n"));
        return csv;
    };
    {
        clsCSV csv = table();
        csv.setY(2);
        csv.InsertRows(1, 2);
        EXPECT_EQ(show(cellsOf(csv)), "[a|b|c][][][d|e][f]");
        EXPECT_EQ(csv.Y(), 4);
        csv.InsertRows(9, 1); // past the last row: nothing
        EXPECT_EQ(csv.Rows(), 5);
    }
    {
        clsCSV csv = table();
        csv.setY(2);
        csv.DeleteRows(1, 10);
        EXPECT_EQ(show(cellsOf(csv)), "[a|b|c]");
        EXPECT_EQ(csv.Y(), 0);
        EXPECT_EQ(csv.colS(), 3);
    }
    {
        clsCSV csv = table();
        csv.DeleteRows(0, 5);
        EXPECT_EQ(show(cellsOf(csv)), "[]");
        EXPECT_EQ(csv.colS(), 1);
    }
    {
        clsCSV csv = table();
        csv.setX(2);
        csv.DeleteColumns(1, 1);
        EXPECT_EQ(show(cellsOf(csv)), "[a|c][d][f]");
        EXPECT_EQ(csv.colS(), 2);
        EXPECT_EQ(csv.X(), 1);
    }
    {
        clsCSV csv = table();
        csv.DeleteColumns(0, 2); // the rows d,e keeps one (empty) cell
        EXPECT_EQ(show(cellsOf(csv)), "[c][][]");
        EXPECT_EQ(csv.colS(), 1);
        csv.DeleteColumns(0, 1);
        EXPECT_EQ(csv.Rows(), 1);
    }
    {
        clsCSV csv = table();
        csv.setY(1);
        csv.setClip({QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r"), QStringLiteral("s")});
        EXPECT_EQ(show(cellsOf(csv)), "[a|b|c][p|q|r|s][f]");
        EXPECT_EQ(csv.colS(), 4);
    }
}

TEST(clsCSV, SelectionSeekSumAndCount)
{
    clsCSV csv;
    csv.setText(QStringLiteral("1,apple,x\r\n2.5,banana\r\nabc,cherry,3\r\n&H10,apple\r\n"));

    EXPECT_EQ(csv.GetSelText(1, 0, 2, 1), QStringLiteral("apple,x\r\nbanana\r\n"));
    EXPECT_EQ(csv.GetSelText(2, -1, 2, -1), QStringLiteral("x\r\n\r\n3\r\n\r\n"));
    EXPECT_EQ(csv.GetSelText(2, 1, 0, 0), QStringLiteral("1,apple,x\r\n2.5,banana\r\n")); // swapped corners
    EXPECT_EQ(csv.GetSelText(5, 0, 9, 0), QString());

    const struct {
        const char *pattern;
        qint32 col, row;
        bool backwards;
        qint32 found;
    } seeks[] = {
        {"apple", 1, 0, false, 0}, {"apple", 1, 1, false, 3}, {"apple", 1, 2, true, 0},
        {"b*", 1, 0, false, 1},    {"#", 0, 0, false, 0},     {"[!a]*", 1, 0, false, 1},
        {"x", 2, 1, false, -1},    {"*", 3, 0, false, -1},    {"*", 0, 4, false, -1},
        {"#.#", 0, 3, true, 1},
    };
    for (const auto &s : seeks)
        EXPECT_EQ(csv.SeekColumn(QString::fromLatin1(s.pattern), s.col, s.row, s.backwards), s.found)
            << s.pattern << " " << s.col << "," << s.row;

    EXPECT_EQ(csv.Sum(0, 0, 0, -1), 19.5);
    EXPECT_EQ(csv.Ave(0, 0, 0, -1), 6.5);
    EXPECT_EQ(csv.Sum(-1, -1, -1, -1), 22.5);
    EXPECT_EQ(csv.Ave(1, 0, 1, -1), 0.0); // no numeric cell
    EXPECT_EQ(csv.Count(-1, -1, -1, -1, QStringLiteral("*a*")), 4);
    EXPECT_EQ(csv.Count(-1, -1, -1, -1, QString()), 2); // the missing third cells
    EXPECT_EQ(csv.Count(5, 0, 9, 0, QString()), 0);
}

TEST(clsCSV, SpaceSeparatedCommandLine)
{
    clsCSV csv;
    csv.setSeparateCode(32);
    csv.setText(QStringLiteral("C:\\a.vpj \"my file.vpj\""));
    EXPECT_EQ(show(cellsOf(csv)), "[C:\\a.vpj|my file.vpj]");
}

TEST(clsCSV, FilesAreCp932WithCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.csv"));

    clsCSV csv;
    writeRecords(csv, {{QStringLiteral("日本語"), QStringLiteral("a")}, {QStringLiteral("é,x")}});
    EXPECT_FALSE(csv.FirstUnmappable().has_value());
    ASSERT_TRUE(csv.SaveToFile(path));
    EXPECT_EQ(readBytes(path), QByteArray::fromHex("93fa967b8cea") + ",a\r\n\"?,x\"\r\n");
    ASSERT_TRUE(csv.FirstUnmappable().has_value());
    EXPECT_EQ(*csv.FirstUnmappable(), U'é');

    // A text write meets the same rule: the table holds "?".
    clsCSV parsed;
    parsed.setText(QString::fromUtf8("x\xF0\x9F\x98\x80y,ü"));
    EXPECT_EQ(parsed.GetValue(0, 0), QStringLiteral("x?y"));
    EXPECT_EQ(parsed.GetValue(1, 0), QStringLiteral("?"));
    EXPECT_EQ(parsed.FirstUnmappable(), std::optional<char32_t>(U'\U0001F600'));

    clsCSV back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(show(cellsOf(back)), show({{QStringLiteral("日本語"), QStringLiteral("a")}, {QStringLiteral("?,x")}}));
    EXPECT_FALSE(back.FirstUnmappable().has_value());
}

TEST(clsCSV, WholeTablesRoundTripThroughFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Table table = {
        {QStringLiteral("VPJ"), QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("1")},
        {QStringLiteral("say \"hi\""), QString(), QStringLiteral("x,y"), QStringLiteral(" pad ")},
        {QStringLiteral("line1\r\nline2\r\n"), QStringLiteral("全角、カタカナ,ｶﾀｶﾅ")},
        {QString()},
        {QStringLiteral("表"), QStringLiteral("ソ"), QStringLiteral("\\path\\to\\file.png")}, // trail bytes 5C
        {QStringLiteral("\""), QStringLiteral("\"\""), QStringLiteral(",")},
    };
    for (qint32 defColSize : {1, 128}) {
        clsCSV csv;
        csv.setDefColSize(defColSize);
        writeRecords(csv, table);
        const QString path = dir.filePath(QStringLiteral("round%1.vpj").arg(defColSize));
        ASSERT_TRUE(csv.SaveToFile(path));

        clsCSV back;
        back.setDefColSize(defColSize);
        ASSERT_TRUE(back.LoadFromFile(path));
        ASSERT_EQ(back.Rows(), qint32(table.size()));
        for (qint32 r = 0; r < back.Rows(); ++r)
            for (qint32 c = 0; c < qint32(table[std::size_t(r)].size()); ++c)
                EXPECT_EQ(back.GetValue(c, r), table[std::size_t(r)][c]) << r << "," << c;
        // Saving what was read gives the same bytes.
        const QString again = dir.filePath(QStringLiteral("again%1.vpj").arg(defColSize));
        ASSERT_TRUE(back.SaveToFile(again));
        EXPECT_EQ(readBytes(again), readBytes(path));
    }
}

TEST(clsCSV, ReadsLfAndCrFilesAsCrLfOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray crlf = "a,\"b\r\nc\"\r\nd\r\n";
    clsCSV reference;
    reference.setText(QString::fromLatin1(crlf));
    for (const QByteArray &bytes : {QByteArray("a,\"b\nc\"\nd\n"), QByteArray("a,\"b\rc\"\rd\r"), crlf}) {
        const QString path = dir.filePath(QStringLiteral("nl.csv"));
        writeBytes(path, bytes);
        clsCSV csv;
        ASSERT_TRUE(csv.LoadFromFile(path));
        EXPECT_EQ(show(cellsOf(csv)), show(cellsOf(reference))) << bytes.toStdString();
    }
}

TEST(clsCSV, FileFailuresRaiseAndKeepWhatWasThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    clsCSV csv;
    csv.setText(QStringLiteral("keep,me\r\n"));

    // Missing files, folders and drive paths read as "no such file".
    for (const QString &missing : {dir.filePath(QStringLiteral("none.csv")), dir.path(),
                                   QStringLiteral("C:\\data\\a.vpj")})
        EXPECT_FALSE(csv.LoadFromFile(missing)) << missing.toStdString();
    EXPECT_EQ(csv.Text(), QStringLiteral("keep,me\r\n"));

    const QString empty = dir.filePath(QStringLiteral("empty.csv"));
    writeBytes(empty, QByteArray());
    EXPECT_EQ(errorOf([&] { csv.LoadFromFile(empty); }), ErrNo::InputPastEnd);
    EXPECT_EQ(csv.Text(), QStringLiteral("keep,me\r\n"));

    // A folder in the way of the path, a folder as the target, a drive path.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    writeBytes(blocker, "old");
    EXPECT_EQ(errorOf([&] { csv.SaveToFile(blocker + QStringLiteral("/sub/x.csv")); }), ErrNo::PathNotFound);
    EXPECT_EQ(errorOf([&] { csv.SaveToFile(dir.path()); }), ErrNo::PermissionDenied);
    EXPECT_EQ(errorOf([&] { csv.SaveToFile(QStringLiteral("C:\\x.csv")); }), ErrNo::PathNotFound);
    EXPECT_EQ(readBytes(blocker), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("C:\\x.csv")));

    // Missing folders are made; a stored path ("\" separated) names the same file.
    const QString deep = dir.filePath(QStringLiteral("a/b/c/deep.csv"));
    EXPECT_TRUE(csv.SaveToFile(toStoredPath(deep)));
    EXPECT_EQ(readBytes(deep), QByteArray("keep,me\r\n"));

    // A read-only project file is not replaced.
    QFile::setPermissions(blocker, QFile::ReadOwner);
    if (QFileInfo(blocker).isWritable()) {
        QFile::setPermissions(blocker, QFile::ReadOwner | QFile::WriteOwner);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    EXPECT_EQ(errorOf([&] { csv.SaveToFile(blocker); }), ErrNo::PermissionDenied);
    EXPECT_EQ(readBytes(blocker), QByteArray("old"));
    QFile::setPermissions(blocker, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(clsCSV, DamagedBytesLoadWithoutHarm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bad.csv"));
    const QByteArray cases[] = {
        QByteArray("a,\x81"),              // a lead byte at the end
        QByteArray("\xff\xfe,b\r\n"),      // bytes that are no CP932
        QByteArray("\"\x82\r\n", 4),       // a lead byte before a line break, inside quotes
        QByteArray("x\0y,\0\r\n", 7),      // NUL bytes
        QByteArray(100000, '"'),           // quotes only
        QByteArray(100000, ','),           // a very wide row
    };
    for (const QByteArray &bytes : cases) {
        writeBytes(path, bytes);
        clsCSV csv;
        ASSERT_TRUE(csv.LoadFromFile(path));
        EXPECT_GE(csv.Rows(), 1);
        // Whatever was read saves and reads back as the same table.
        ASSERT_TRUE(csv.SaveToFile(path));
        clsCSV again;
        ASSERT_TRUE(again.LoadFromFile(path));
        EXPECT_EQ(show(cellsOf(again)), show(cellsOf(csv)));
    }
}

namespace {

// The reading of a text the table must agree with: the whole text decoded
// first, then cut into cells one character at a time.
Table referenceCells(const QByteArray &bytes, qint32 defColSize)
{
    QString text = QStringDecoder("CP932").decode(bytes);
    text.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    clsCSV writer; // a writer storing each field in turn, as a reader finds it
    writer.setDefColSize(defColSize);
    enum { Outside, Inside, QuoteSeen } state = Outside;
    QString field;
    qint32 col = 0, row = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'"' && c != u',' && c != u'\r' && c != u'\n') {
            if (state == QuoteSeen) {
                field += u'"';
                state = Inside;
            }
            field += c;
        } else if (c == u'"') {
            if (state == QuoteSeen)
                field += u'"';
            state = state == Inside ? QuoteSeen : Inside;
        } else {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (state == Inside) {
                field += c == u',' ? QStringLiteral(",") : QStringLiteral("\r\n");
                continue;
            }
            writer.SetValue(field, col, row);
            field.clear();
            state = Outside;
            if (c == u',') {
                ++col;
            } else {
                ++row;
                col = 0;
            }
        }
    }
    if (!field.isEmpty())
        writer.SetValue(field, col, row);
    Table t = cellsOf(writer);
    t.push_back({QString::number(writer.colS())});
    return t;
}

} // namespace

// Cells are cut from the file's bytes and decoded when read: whatever the
// bytes (double-byte characters, lone first bytes before a quote, comma or
// line break, bytes CP932 lacks, the three control codes it exchanges),
// each cell reads as cutting the decoded text would give it.
TEST(clsCSV, CellsReadFromBytesMatchTheDecodedText)
{
    const char alphabet[] = {'a', '0', ',', '"', '\r', '\n', '\x81', '\x40', '\x82', '\xa0', '\x93', '\xfa',
                             '\x1a', '\x1c', '\x7f', '\xff', '\x85', '\xb1', ' ', '\x5c'};
    quint32 seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 6000; ++round) {
        QByteArray bytes;
        // Short texts of any bytes, and long ones of mostly plain fields, as
        // a project's rows are, read many bytes at a time.
        const bool longText = round >= 3000;
        const int length = int(next() % (longText ? 400 : 40));
        for (int i = 0; i < length; ++i)
            bytes += longText && next() % 8 != 0 ? "a0,"[next() % 3] : alphabet[next() % sizeof(alphabet)];
        const qint32 defColSize = round % 2 ? 128 : 1;
        clsCSV csv;
        csv.setDefColSize(defColSize);
        QByteArray copy = bytes;
        csv.setAnsiText(std::move(copy));
        Table got = cellsOf(csv);
        got.push_back({QString::number(csv.colS())});
        ASSERT_EQ(show(got), show(referenceCells(bytes, defColSize))) << bytes.toHex().toStdString();
    }
}

// A read table changes like a written one: a cell set, columns taken out,
// rows put in and taken out, each leaving the other cells as read.
TEST(clsCSV, ReadRowsChangeLikeWrittenOnes)
{
    clsCSV csv;
    csv.setText(QStringLiteral("0,\"a,b\",日本,x\r\n1,2,3,4,5\r\n\"q\"\"\",,z\r\n"));
    csv.SetValue(QStringLiteral("set"), 2, 0);
    csv.DeleteColumns(1, 2);
    csv.InsertRows(1, 1);
    csv.SetValue(QStringLiteral("new"), 0, 1);
    csv.DeleteRows(2, 1);
    EXPECT_EQ(show(cellsOf(csv)), show(Table{{"0", "x"}, {"new"}, {"q\""}}));
    EXPECT_EQ(csv.Text(), QStringLiteral("0,x\r\nnew\r\n\"q\"\"\"\r\n"));
    EXPECT_EQ(csv.SeekColumn(QStringLiteral("q*"), 0, 0, false), 2);
    EXPECT_EQ(csv.Count(0, 0, 0, 2, QStringLiteral("*")), 3);
}

// Cells known by their bytes are stepped over only when they are read
// fields of exactly those bytes; any other the cursor stays before.
TEST(clsCSV, CellsKnownByTheirBytesAreSteppedOverWhole)
{
    struct Case {
        const char *name;
        qint32 row, col;
        const char *bytes;
        qint32 cells;
        qint32 x; // the cursor's column after
    };
    const Case cases[] = {
        {"fields inside the row", 0, 1, "1,2,3", 3, 4},
        {"fields up to the row's end", 0, 3, "3,b", 2, 5},
        {"bytes that end inside a field", 0, 1, "1,2,", 3, 1},
        {"more cells than the row holds", 0, 3, "3,b,c", 3, 3},
        {"other bytes", 0, 1, "1,2,4", 3, 1},
        {"a quoted field", 1, 1, "1,2,3", 3, 1},
        {"a row written since", 2, 0, "1,2", 2, 0},
    };
    for (const Case &c : cases) {
        clsCSV csv;
        csv.setText(QStringLiteral("a,1,2,3,b\r\nx,\"1\",2,3\r\n1,2\r\n"));
        csv.SetValue(QStringLiteral("1"), 0, 2);
        csv.SetPosition(c.col, c.row);
        const QByteArray bytes(c.bytes);
        EXPECT_EQ(csv.TakeCellsOfBytes(bytes, c.cells), c.x != c.col) << c.name;
        EXPECT_EQ(csv.X(), c.x) << c.name;
        EXPECT_EQ(csv.Y(), c.row) << c.name;
    }
}

// A cell of quotes alone writes each one doubled, in one pass over it, and
// reads back the same.
TEST(clsCSV, ACellFullOfQuotesSavesAndReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qsizetype quotes = 4 * 1000 * 1000;
    clsCSV csv;
    csv.setValue(QString(quotes, QLatin1Char('"')));
    const QString path = dir.filePath(QStringLiteral("quotes.csv"));
    ASSERT_TRUE(csv.SaveToFile(path));
    const QByteArray bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 2 * quotes + 4);
    EXPECT_EQ(bytes.count('"'), 2 * quotes + 2);
    EXPECT_TRUE(bytes.endsWith("\"\r\n"));
    clsCSV back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetValue(0, 0).size(), quotes);
    EXPECT_EQ(back.GetValue(0, 0).count(QLatin1Char('"')), quotes);
}

// Plain integers and True / False are read from the table without their
// text, to the values the general conversions give; any other cell is left
// to those.
TEST(clsCSV, PlainCellsReadAsTheConversionsRead)
{
    const struct {
        const char *cell;
        bool integer;
        bool boolean;
    } cases[] = {
        {"0", true, false},         {"-5", true, false},      {"123456789", true, false},
        {"1234567890", false, false}, {"-0", false, false},     {"007", true, false},
        {"1.5", false, false},      {"True", false, true},    {"False", false, true},
        {"true", false, false},     {" 1", false, false},     {"\"12\"", true, false}, // quoted in the text: the cell is 12
        {"", false, false},         {"-", false, false},      {"1e3", false, false},
    };
    for (const auto &c : cases) {
        const QString cell = QString::fromLatin1(c.cell);
        clsCSV read;
        read.setText(QStringLiteral("x,") + cell + QStringLiteral(",y"));
        clsCSV written;
        written.SetValue(read.GetValue(1, 0), 1, 0);
        for (clsCSV *csv : {&read, &written}) {
            csv->SetPosition(1, 0);
            const QString text = csv->Value();
            qint32 v = 0;
            EXPECT_EQ(csv->PlainInteger(v), c.integer) << c.cell;
            if (c.integer) {
                EXPECT_EQ(v, vb::CLng(text)) << c.cell;
                const float f = float(v), g = vb::CSng(text);
                EXPECT_EQ(std::memcmp(&f, &g, sizeof f), 0) << c.cell;
            }
            bool b = false;
            EXPECT_EQ(csv->PlainBoolean(b), c.boolean) << c.cell;
            if (c.boolean)
                EXPECT_EQ(b, vb::CBool(text)) << c.cell;
        }
    }
}
