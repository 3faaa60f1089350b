// A streaming table against an ordinary one given the same calls: the same
// bytes, the same first unmappable character, and, once a call goes back
// to a finished row, the same cells, sizes and cursor. A table streamed to
// a save's file the same, whatever becomes of the save, its temporary file
// never left behind.
#include "ScratchMount.h"
#include "foundation/RaisedError.h"
#include "foundation/CsvCellWriter.h"
#include "foundation/Files.h"
#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <random>

using namespace vantor;

namespace {

QByteArray saveBytes(clsCSV &csv, const QString &path)
{
    EXPECT_TRUE(csv.SaveToFile(path));
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Pieces of cells: plain ASCII, the dialect's marks, line breaks, Japanese,
// characters CP932 lacks (one of them a surrogate pair) and ones it keeps
// under another character's bytes (the two wave dashes, the two minus signs).
const QStringList kPieces{QStringLiteral("a"),  QStringLiteral("123"), QStringLiteral("True"), QStringLiteral(","),
                          QStringLiteral("\""), QStringLiteral("\r\n"), QStringLiteral("\n"),   QStringLiteral(" "),
                          QStringLiteral("日本"), QStringLiteral("ｶﾅ"),  QStringLiteral("é"),     QStringLiteral("😀"),
                          QStringLiteral("\t"), QStringLiteral("-0.5"), QStringLiteral(";"), QStringLiteral("〜"),
                          QStringLiteral("～"), QStringLiteral("−"),    QStringLiteral("－")};

// Calls a record writer could make, drawn from a seed; the same on both tables.
class Script {
public:
    explicit Script(unsigned seed) : m_random(seed) {}

    void step(clsCSV &a, clsCSV &b)
    {
        if (pick(6) == 0) {
            recordCells(a, b);
            return;
        }
        // Each step does the same to both.
        const auto both = [&](const auto &change) {
            change(a);
            change(b);
        };
        const int kind = pick(100);
        if (kind < 40) {
            const QString text = cell();
            both([&](clsCSV &c) { c.setValue(text); });
        } else if (kind < 55) {
            const QByteArray text = pick(4) == 0 ? QByteArray("\xe9t\xe9") : QByteArray::number(pick(100000) - 500);
            both([&](clsCSV &c) { c.setLatin1Value(QLatin1StringView(text)); });
        } else if (kind < 75) {
            for (int n = 1 + pick(2); n > 0; --n) {
                both([&](clsCSV &c) { c.Right(); });
            }
        } else if (kind < 85) {
            both([&](clsCSV &c) { c.CrLf(); });
        } else if (kind < 88) {
            both([&](clsCSV &c) { c.Down(); });
        } else if (kind < 91) {
            both([&](clsCSV &c) { c.Left(); });
        } else if (kind < 94) {
            QStringList cells;
            for (int n = 1 + pick(4); n > 0; --n)
                cells << cell();
            both([&](clsCSV &c) { c.setClip(cells); });
        } else if (kind < 97) {
            const qint32 col = pick(6);
            const QString text = pick(2) ? QString() : cell();
            both([&](clsCSV &c) { c.SetValue(text, col, -1); });
        } else {
            const qint32 size = 1 + pick(4);
            both([&](clsCSV &c) { c.setDefColSize(size); });
        }
    }

    int pick(int n) { return int(m_random() % unsigned(n)); }

    // A run of a record's numbers and flags: on the first table as their
    // texts, each followed by a step right; on the second through the
    // record calls and a cell writer.
    void recordCells(clsCSV &asTexts, clsCSV &asRecords)
    {
        const auto text = [&](const QByteArray &t) {
            asTexts.setLatin1Value(QLatin1StringView(t));
            asTexts.Right();
        };
        const int kind = pick(3);
        if (kind == 0) {
            const qint32 v = pick(3) == 0 ? qint32(m_random()) : pick(300) - 100;
            text(QByteArray::number(v));
            asRecords.putInteger(v);
            return;
        }
        if (kind == 1) {
            const bool v = pick(2);
            text(v ? "True" : "False");
            asRecords.putBoolean(v);
            return;
        }
        CsvCellWriter cells(asRecords);
        for (int n = 1 + pick(30); n > 0; --n) {
            switch (pick(4)) {
            case 0: {
                // The edges of the digit counts, and any number.
                static const qint32 edges[] = {0,    9,     10,     99,    100,         999,        1000,
                                               9999, 10000, -1,     -100,  -10000,      2147483647, -2147483647 - 1};
                const qint32 v = pick(3) == 0   ? edges[pick(int(std::size(edges)))]
                                 : pick(4) == 0 ? qint32(m_random())
                                                : pick(200) - 50;
                text(QByteArray::number(v));
                cells.integer(v);
                break;
            }
            case 1: {
                const bool v = pick(2);
                text(v ? "True" : "False");
                cells.boolean(v);
                break;
            }
            default: {
                // Whole, fractional, tiny and huge singles.
                const float scales[] = {1.0f, 0.1f, 1e-9f, 1e9f};
                const float v = float(pick(20001) - 10000) * scales[pick(4)];
                vb::NumberChars chars;
                text(QByteArray(vb::CStrChars(v, chars).data(), vb::CStrChars(v, chars).size()));
                cells.single(v);
                break;
            }
            }
        }
    }

private:
    QString cell()
    {
        if (pick(6) == 0)
            return QString();
        QString text;
        for (int n = 1 + pick(3); n > 0; --n)
            text += kPieces[pick(int(kPieces.size()))];
        return text;
    }

    std::mt19937 m_random;
};

// Rows of twenty numbers from a record writer on both tables, from the next row on.
void writeNumberRows(clsCSV &a, clsCSV &b, int rows)
{
    for (clsCSV *t : {&a, &b}) {
        t->CrLf();
        for (int r = 0; r < rows; ++r) {
            {
                CsvCellWriter cells(*t);
                for (int c = 0; c < 20; ++c)
                    cells.integer(r * 31 + c * 7 - 100);
            }
            t->CrLf();
        }
    }
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void expectSameCells(const clsCSV &a, const clsCSV &b)
{
    ASSERT_EQ(a.Rows(), b.Rows());
    EXPECT_EQ(a.colS(), b.colS());
    EXPECT_EQ(a.X(), b.X());
    EXPECT_EQ(a.Y(), b.Y());
    for (qint32 r = 0; r < a.Rows(); ++r) {
        ASSERT_EQ(a.RowCells(r), b.RowCells(r)) << "row " << r;
        for (qint32 c = 0; c < a.RowCells(r) + 1; ++c)
            ASSERT_EQ(a.GetValue(c, r), b.GetValue(c, r)) << "row " << r << " col " << c;
    }
}

struct Dialect {
    qint32 quote;
    qint32 separator;
};

class StreamedTable : public ::testing::TestWithParam<Dialect> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (clsCSV *t : {&ordinary, &streamed}) {
            t->setQuoteCode(GetParam().quote);
            t->setSeparateCode(GetParam().separator);
        }
        streamed.BeginStream();
    }
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The script's steps with runs of number rows between them, enough to
    // reach the file in several blocks.
    void writeWithNumberRows(Script &script, int parts)
    {
        for (int part = 0; part < parts; ++part) {
            for (int i = 0; i < 100; ++i)
                script.step(ordinary, streamed);
            writeNumberRows(ordinary, streamed, 3000);
        }
    }
    QStringList temporaries(const char *name) const
    {
        return QDir(dir.path()).entryList({saveTemporaryPrefix(QString::fromLatin1(name)) + QStringLiteral("*")},
                                          QDir::Files | QDir::Hidden);
    }
    // Both tables afresh (the streamed one streaming again), and the script of the seed.
    Script startOver(unsigned seed)
    {
        ordinary.Clear();
        ordinary.setDefColSize(1);
        streamed.setDefColSize(1);
        streamed.BeginStream();
        return Script(seed);
    }

    QTemporaryDir dir;
    clsCSV ordinary;
    clsCSV streamed;
};

TEST_P(StreamedTable, WritesTheBytesOfTheOrdinaryTable)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Script script = startOver(seed);
        for (int i = 0; i < 300; ++i) {
            script.step(ordinary, streamed);
            // The cursor's row and what lies past it read as they were set.
            ASSERT_EQ(ordinary.Value(), streamed.Value());
            ASSERT_EQ(ordinary.Rows(), streamed.Rows());
            ASSERT_EQ(ordinary.RowCells(ordinary.Y()), streamed.RowCells(streamed.Y()));
            if (i == 150) {
                // A save halfway writes the rows so far, and the stream goes on.
                EXPECT_EQ(saveBytes(ordinary, file("a.csv")), saveBytes(streamed, file("b.csv")));
                EXPECT_EQ(ordinary.FirstUnmappable(), streamed.FirstUnmappable());
                EXPECT_TRUE(streamed.Streaming());
            }
        }
        EXPECT_EQ(saveBytes(ordinary, file("a.csv")), saveBytes(streamed, file("b.csv")));
        EXPECT_EQ(ordinary.FirstUnmappable(), streamed.FirstUnmappable());
        const QByteArray bytes = streamed.EndStream();
        EXPECT_EQ(bytes, saveBytes(ordinary, file("a.csv")));
        EXPECT_EQ(streamed.FirstUnmappable(), ordinary.FirstUnmappable());
        EXPECT_FALSE(streamed.Streaming());
        EXPECT_EQ(streamed.Rows(), 1);
    }
}

TEST_P(StreamedTable, GoingBackMakesItAnOrdinaryTableOfTheSameCells)
{
    // Each way back: reading a finished row, writing one, a whole-table call.
    const std::vector<std::function<void(clsCSV &)>> goBack{
        [](clsCSV &t) { (void)t.GetValue(0, 0); },
        [](clsCSV &t) { t.SetValue(QStringLiteral("back"), 1, 0); },
        [](clsCSV &t) { (void)t.Text(); },
        [](clsCSV &t) { t.DeleteRows(1, 1); },
        [](clsCSV &t) { t.setSeparateCode(9); },
    };
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Script script = startOver(seed);
        for (int i = 0; i < 200; ++i)
            script.step(ordinary, streamed);
        const auto &back = goBack[seed % goBack.size()];
        back(ordinary);
        back(streamed);
        EXPECT_FALSE(streamed.Streaming());
        expectSameCells(ordinary, streamed);
        for (int i = 0; i < 50; ++i)
            script.step(ordinary, streamed);
        expectSameCells(ordinary, streamed);
        EXPECT_EQ(saveBytes(ordinary, file("a.csv")), saveBytes(streamed, file("b.csv")));
        EXPECT_EQ(ordinary.Text(), streamed.Text());
    }
}

TEST_P(StreamedTable, ToASaveFileWritesTheBytesOfTheOrdinaryTable)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Script script = startOver(seed);
        QFile::remove(file("b.csv"));
        streamed.BeginStreamToFile(file("b.csv"));
        writeWithNumberRows(script, 3);
        // Only the save's own temporary file while the rows come.
        EXPECT_FALSE(QFile::exists(file("b.csv")));
        EXPECT_EQ(temporaries("b.csv").size(), 1);
        ASSERT_TRUE(streamed.SaveToFile(file("b.csv")));
        EXPECT_EQ(contents(file("b.csv")), saveBytes(ordinary, file("a.csv")));
        EXPECT_EQ(streamed.FirstUnmappable(), ordinary.FirstUnmappable());
        EXPECT_TRUE(temporaries("b.csv").isEmpty());
        // The stream is over: the table is empty and ordinary.
        EXPECT_FALSE(streamed.Streaming());
        EXPECT_EQ(streamed.Rows(), 1);
    }
}

TEST_P(StreamedTable, ToASaveFileGoingBackReadsTheRowsBackFromTheFile)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        Script script = startOver(seed);
        streamed.BeginStreamToFile(file("b.csv"));
        writeWithNumberRows(script, 2);
        (void)ordinary.GetValue(0, 0);
        (void)streamed.GetValue(0, 0);
        EXPECT_FALSE(streamed.Streaming());
        EXPECT_TRUE(temporaries("b.csv").isEmpty());
        expectSameCells(ordinary, streamed);
        for (int i = 0; i < 50; ++i)
            script.step(ordinary, streamed);
        EXPECT_EQ(saveBytes(ordinary, file("a.csv")), saveBytes(streamed, file("b.csv")));
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, StreamedTable,
                         ::testing::Values(Dialect{34, 44}, Dialect{39, 59}, Dialect{34, 9},
                                           // a separator that is no plain byte (a half-width kana)
                                           Dialect{34, 0xA5},
                                           // marks that are characters of numbers and words
                                           Dialect{34, '0'}, Dialect{'e', '-'}));

TEST(clsCSVStream, AnEmptyStreamIsTheEmptyTable)
{
    clsCSV ordinary;
    clsCSV streamed;
    streamed.BeginStream();
    EXPECT_EQ(streamed.EndStream(), QByteArray("\r\n"));
    // Rows passed over are empty rows; padding set by an empty cell counts.
    streamed.BeginStream();
    for (clsCSV *t : {&ordinary, &streamed}) {
        t->SetValue(QStringLiteral("x"), 0, 0);
        t->SetValue(QString(), 3, 0);
        t->setDefColSize(3);
        t->SetValue(QStringLiteral("y"), 1, 4);
        t->SetValue(QString(), 2, 6);
    }
    const QByteArray bytes = streamed.EndStream();
    EXPECT_EQ(bytes, QByteArray("x,,,\r\n\r\n\r\n\r\n,y,,\r\n\r\n,,,,\r\n"));
    QTemporaryDir dir;
    ASSERT_TRUE(ordinary.SaveToFile(dir.filePath(QStringLiteral("a.csv"))));
    QFile f(dir.filePath(QStringLiteral("a.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST(clsCSVStream, ControlCharactersCp932ExchangesAreEncodedAsTheFileWritesThem)
{
    // U+001A, U+001C and U+007F are no bytes of their own in CP932.
    clsCSV ordinary;
    clsCSV streamed;
    streamed.BeginStream();
    const QString cell = QStringLiteral("a") + QChar(0x1A) + QChar(0x1C) + QChar(0x7F) + QStringLiteral("b");
    for (clsCSV *t : {&ordinary, &streamed}) {
        t->setValue(cell);
        t->Right();
        t->setLatin1Value(QLatin1StringView("\x7f"));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(ordinary.SaveToFile(dir.filePath(QStringLiteral("a.csv"))));
    QFile f(dir.filePath(QStringLiteral("a.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(streamed.EndStream(), f.readAll());
}

} // namespace

namespace {

class StreamToSaveFile : public ::testing::Test {
protected:
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList temporaries(const QString &folder) const
    {
        return QDir(folder).entryList({QStringLiteral(".*.vantor-*")}, QDir::Files | QDir::Hidden);
    }
    void putOld(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }

    QTemporaryDir dir;
    clsCSV ordinary;
    clsCSV streamed;
};

TEST_F(StreamToSaveFile, ASaveNeverPutInPlaceLeavesTheOldFile)
{
    putOld(file("b.csv"));
    {
        clsCSV gone;
        clsCSV other;
        gone.BeginStreamToFile(file("b.csv"));
        writeNumberRows(other, gone, 4000);
    }
    EXPECT_EQ(contents(file("b.csv")), QByteArray("old"));
    EXPECT_TRUE(temporaries(dir.path()).isEmpty());
}

TEST_F(StreamToSaveFile, SavedElsewhereTheTableGoesOnAsAnOrdinaryOne)
{
    putOld(file("b.csv"));
    streamed.BeginStreamToFile(file("b.csv"));
    writeNumberRows(ordinary, streamed, 4000);
    ASSERT_TRUE(streamed.SaveToFile(file("c.csv")));
    ASSERT_TRUE(ordinary.SaveToFile(file("a.csv")));
    EXPECT_EQ(contents(file("c.csv")), contents(file("a.csv")));
    EXPECT_FALSE(streamed.Streaming());
    EXPECT_EQ(streamed.Rows(), ordinary.Rows());
    EXPECT_EQ(contents(file("b.csv")), QByteArray("old"));
    EXPECT_TRUE(temporaries(dir.path()).isEmpty());
}

TEST_F(StreamToSaveFile, ATargetSaveToFileRefusesIsRefusedAtTheStart)
{
    // A folder of the target's name, as SaveToFile refuses it.
    const int refused = test::errorOf([&] { ordinary.SaveToFile(dir.path()); });
    ASSERT_NE(refused, 0);
    EXPECT_EQ(test::errorOf([&] { streamed.BeginStreamToFile(dir.path()); }), refused);
    EXPECT_TRUE(temporaries(QFileInfo(dir.path()).absolutePath()).isEmpty());
}

TEST_F(StreamToSaveFile, AFullDiskRaisesAtTheSaveAndKeepsTheOldFile)
{
    test::ScratchMount disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small disk";
    const QString target = disk.filePath(QStringLiteral("p.csv"));
    putOld(target);
    streamed.BeginStreamToFile(target);
    // Far more than the disk holds: the blocks fail on the way.
    writeNumberRows(ordinary, streamed, 8000);
    EXPECT_EQ(test::errorOf([&] { streamed.SaveToFile(target); }), SaveErrorNumber(ENOSPC));
    EXPECT_EQ(contents(target), QByteArray("old"));
    EXPECT_TRUE(temporaries(disk.path()).isEmpty());
}

} // namespace

namespace {

TEST_F(StreamToSaveFile, TheCheckBeforeTheFileGoesInPlaceSeesTheFirstUnmappableAndMayGiveTheSaveUp)
{
    // The three ways a table reaches its file: streamed to it, streamed
    // into memory, and an ordinary table.
    enum Road { ToTheFile, InMemory, Ordinary };
    for (const Road road : {ToTheFile, InMemory, Ordinary}) {
        for (const bool wanted : {false, true}) {
            SCOPED_TRACE(testing::Message() << "road " << road << (wanted ? ", saved" : ", given up"));
            const QString target = file("u.csv");
            putOld(target);
            clsCSV table;
            if (road == ToTheFile)
                table.BeginStreamToFile(target);
            else if (road == InMemory)
                table.BeginStream();
            clsCSV plain;
            writeNumberRows(plain, table, 3000);
            for (clsCSV *t : {&plain, &table}) {
                t->setValue(QStringLiteral("x한é"));
                t->Down();
                t->setValue(QStringLiteral("😀"));
            }
            std::vector<std::optional<char32_t>> asked;
            const bool saved = table.SaveToFile(target, [&](std::optional<char32_t> first) {
                asked.push_back(first);
                EXPECT_EQ(contents(target), QByteArray("old")) << "asked before the file is in place";
                return wanted;
            });
            EXPECT_EQ(saved, wanted);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], std::optional<char32_t>(U'한'));
            EXPECT_EQ(table.FirstUnmappable(), std::optional<char32_t>(U'한'));
            if (wanted) {
                ASSERT_TRUE(plain.SaveToFile(file("p.csv")));
                EXPECT_EQ(contents(target), contents(file("p.csv")));
                EXPECT_TRUE(contents(target).contains("x??"));
            } else {
                EXPECT_EQ(contents(target), QByteArray("old"));
            }
            EXPECT_TRUE(temporaries(dir.path()).isEmpty());
        }
    }
}

TEST_F(StreamToSaveFile, TheCheckOfATableCP932HoldsWholeIsToldOfNone)
{
    streamed.BeginStreamToFile(file("n.csv"));
    writeNumberRows(ordinary, streamed, 10);
    int calls = 0;
    EXPECT_TRUE(streamed.SaveToFile(file("n.csv"), [&](std::optional<char32_t> first) {
        ++calls;
        EXPECT_FALSE(first.has_value());
        return true;
    }));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(ordinary.SaveToFile(file("o.csv")));
    EXPECT_EQ(contents(file("n.csv")), contents(file("o.csv")));
}

} // namespace
