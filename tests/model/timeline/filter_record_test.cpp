// Records of the filter classes and the filter set: exact cells, round trips,
// and what a read does with values a file should not hold.
#include "RecordFixture.h"
#include "foundation/VantorError.h"
#include "model/timeline/clsFilterData.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantor;
using vantor::test::newFilterSetCells;
using vantor::test::recordOf;
using vantor::test::tableOf;

namespace {

// Writes, reads back into a new instance, writes again: both texts must match.
template <typename T>
QString roundTrip(const T &object)
{
    // Comparing texts shows that nothing is lost on the way through a row. CkUpDate also compares
    // the two objects, so a difference that is written alike would still show. T needs a default
    // constructor, because the reading side starts as a new instance.
    const QString first = recordOf(object);
    clsCSV csv = tableOf(first);
    T back;
    back.Load(csv);
    EXPECT_EQ(recordOf(back), first);
    EXPECT_FALSE(back.CkUpDate(object)) << first.toStdString();
    return first;
}

} // namespace

TEST(FilterRecord, NewAndEditedRecordsRoundTripExactly)
{
    struct Case {
        const char *name;
        std::function<QString()> run;
        QString expected;
    };
    QString conv = QStringLiteral("5,5,1,0,");
    // Four cells come before the kernel and six after it, 35 in all. Index 12 is the centre of the
    // 5 by 5 block, 2 * 5 + 2, and the one value that is 1 in a new kernel.
    for (int i = 0; i < 25; ++i)
        conv += (i == 12 ? QStringLiteral("1,") : QStringLiteral("0,"));
    conv += QStringLiteral("0,0,0,0,False,False\r\n");

    const Case cases[] = {
        {"new shadow", [] { return roundTrip(clsFilterDropShadow()); },
         "0,0,0,100,2,2,45,5,1,False,False,True,2\r\n"},
        {"new blur", [] { return roundTrip(clsFilterBlur()); }, "4,4,2\r\n"},
        {"new glow", [] { return roundTrip(clsFilterGlow()); }, "255,255,0,100,10,10,1,False,False,True,2\r\n"},
        {"new bevel", [] { return roundTrip(clsFilterBevel()); },
         "0,0,0,100,255,255,255,100,2,2,45,5,1,True,False,True,False,2\r\n"},
        {"new colour adjustment", [] { return roundTrip(clsFilterEditColor()); }, "100,100,100,100,0,0,0,0\r\n"},
        {"new colour matrix", [] { return roundTrip(clsFilterColorMatrix()); },
         "1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0\r\n"},
        {"new convolution", [] { return roundTrip(clsFilterConvolution()); }, conv},
        {"edited shadow", [] {
             clsFilterDropShadow s;
             // Red is the lowest byte, so this colour is written as the cells 1,2,255.
             s.setDropShadowColor(1 + 2 * 256 + 255 * 65536);
             s.setDropShadowColorA(50);
             // Out of range on purpose: the setter stops at 32767.99, and that short text reads
             // back as the same float. Strength 300 below ends as 255.99 in the same way.
             s.setBlurX(40000);
             s.setBlurY(2.5f);
             s.setAngle(-12.3456f);
             s.setDistance(0.0001f);
             s.setStrength(300);
             s.setBlInner(true);
             s.setPasses(3);
             return roundTrip(s);
         },
         "1,2,255,50,32767.99,2.5,-12.3456,0.0001,255.99,True,False,True,3\r\n"},
        {"edited bevel", [] {
             clsFilterBevel b;
             b.setShadowColor(0x0000FF);
             b.setHighlightColor(0x00FF00);
             b.setHighlightColorA(7);
             // The angle is not wrapped round to 40, and the distance below keeps its sign.
             b.setAngle(400);
             b.setDistance(-5);
             // Of the bevel's four flags blInner is written first and blOnTop last, so
             // True,False,True,False of a new bevel becomes False,False,True,True.
             b.setBlOnTop(true);
             b.setBlInner(false);
             return roundTrip(b);
         },
         "255,0,0,100,0,255,0,7,2,2,400,-5,1,False,False,True,True,2\r\n"},
        {"edited colour adjustment", [] {
             clsFilterEditColor e;
             e.setAddR(-300);
             e.setMultG(1000);
             e.setAddA(255);
             return roundTrip(e);
         },
         "100,1000,100,100,-300,0,0,255\r\n"},
        {"edited matrix", [] {
             clsFilterColorMatrix m;
             const float v[20] = {0.299f, 0.587f, 0.114f, 0, 0, 0.299f, 0.587f, 0.114f, 0, 0,
                                  0.299f, 0.587f, 0.114f, 0, 0, 0, 0, 0, 1, -255};
             m.SetMatrixTbl(v);
             return roundTrip(m);
         },
         "0.299,0.587,0.114,0,0,0.299,0.587,0.114,0,0,0.299,0.587,0.114,0,0,0,0,0,1,-255\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(FilterRecord, FilterSetWritesAllSevenRecordsInOrder)
{
    // Seven flags and 13 + 3 + 8 + 11 + 18 + 35 + 20 values make 115 cells. A flag stands just
    // before its filter's values, which gives the indices below: glow values from 28, bevel flag
    // at 39, convolution values from 59, matrix values from 95.
    clsFilterData set;
    EXPECT_EQ(roundTrip(set), newFilterSetCells() + "\r\n");

    set.setBlBevel(true);
    set.setBlColorMatrix(true);
    set.fltGlow()->setBlurX(3); // off, still stored
    set.fltConvolution()->setMatrixTbl(0, -1);
    set.fltColorMatrix()->setMatrixTbl(19, 12.5f);
    const QString text = roundTrip(set);
    const QStringList cells = text.trimmed().split(QLatin1Char(','));
    // Fatal, because the fixed indices below would run past the end of a shorter list.
    ASSERT_EQ(cells.size(), 115);
    EXPECT_EQ(cells[39], "True");   // blBevel, cell 40
    EXPECT_EQ(cells[28 + 4], "3");  // glow BlurX
    EXPECT_EQ(cells[59 + 4], "-1"); // first kernel value
    EXPECT_EQ(cells[94], "True");   // blColorMatrix
    EXPECT_EQ(cells[114], "12.5");
}

TEST(FilterRecord, ReadValuesStayInTheRangesTheMovieCanHold)
{
    // Blur, angle, distance and strength from a file are kept to the setters'
    // ranges (no four-decimal rounding, so written values come back exactly).
    clsCSV blurRow = tableOf("40000,-99999,2\r\n");
    clsFilterBlur blur;
    blur.Load(blurRow);
    EXPECT_EQ(double(blur.BlurX()), 32767.990234375);
    EXPECT_EQ(blur.BlurY(), -32768.0f);

    clsCSV shadowRow = tableOf("0,0,0,100,1.23456,2,-40000,70000,300,False,False,True,2\r\n");
    clsFilterDropShadow shadow;
    shadow.Load(shadowRow);
    EXPECT_EQ(shadow.BlurX(), 1.23456f);
    EXPECT_EQ(shadow.Angle(), -32768.0f);
    EXPECT_EQ(double(shadow.Distance()), 32767.990234375);
    EXPECT_EQ(double(shadow.Strength()), 255.99000549316406);

    clsCSV glowRow = tableOf("255,255,0,100,10,10,-1,False,False,True,2\r\n");
    clsFilterGlow glow;
    glow.Load(glowRow);
    // Strength has a range of its own, 0 to 255.99, so its low end is 0 and not -32768.
    EXPECT_EQ(glow.Strength(), 0.0f);

    // The kernel size always fits the block of 25 values.
    for (auto [cells, x, y] : {std::tuple{"9,0", 5, 1}, {"-3,25", 1, 5}, {"3,2", 3, 2}}) {
        // A size of 9 or 25 becomes 5, and 0 or -3 becomes 1; 3 by 2 fits and stays.
        QString text = QString::fromLatin1(cells) + ",1,0";
        for (int i = 0; i < 25; ++i)
            text += ",0";
        text += ",0,0,0,0,False,False\r\n";
        clsCSV csv = tableOf(text);
        clsFilterConvolution conv;
        conv.Load(csv);
        EXPECT_EQ(conv.MatrixX(), x) << cells;
        EXPECT_EQ(conv.MatrixY(), y) << cells;
        // The size does not shorten the read: a 3 by 2 kernel still takes 25 value cells, and the
        // cursor ends after 35.
        EXPECT_EQ(csv.X(), 35);
    }
}

TEST(FilterRecord, ConversionsOfTheReadCells)
{
    // Integers round halves to even.
    clsCSV half = tableOf("50.5,51.5,100,100,0,0,0,0\r\n");
    clsFilterEditColor ec;
    ec.Load(half);
    // Both cells lie halfway: rounding up would give 51 and 52, cutting off 50 and 51, so the pair
    // tells the rules apart.
    EXPECT_EQ(ec.MultR(), 50);
    EXPECT_EQ(ec.MultG(), 52);
    EXPECT_EQ(half.X(), 8);

    // Booleans read "True", "False" or a number.
    clsCSV flags = tableOf("0,0,0,100,2,2,45,5,1,-1,0,true,2\r\n");
    clsFilterDropShadow shadow;
    shadow.Load(flags);
    EXPECT_TRUE(shadow.blInner());
    EXPECT_FALSE(shadow.blKnockout());
    EXPECT_TRUE(shadow.blCompositeSource());

    // A bad cell fails the read; what came before it stays.
    struct Bad {
        const char *text;
        int number;
    };
    // 256 does not fit a colour byte, which is Overflow. A word in place of a number or a flag is
    // TypeMismatch, and so is a row that ends after ten of the glow's eleven cells, since the
    // passes cell has no number to give.
    const Bad bad[] = {
        {"256,255,0,100,10,10,1,False,False,True,2", ErrNo::Overflow},
        {"255,255,0,100,x,10,1,False,False,True,2", ErrNo::TypeMismatch},
        {"255,255,0,100,10,10,1,maybe,False,True,2", ErrNo::TypeMismatch},
        {"1,2,3,100,10,10,1,False,False,True", ErrNo::TypeMismatch}, // a missing cell
    };
    for (const Bad &b : bad) {
        clsCSV csv = tableOf(QString::fromLatin1(b.text) + "\r\n");
        clsFilterGlow glow;
        try {
            glow.Load(csv);
            ADD_FAILURE() << b.text;
        } catch (const VantorError &e) {
            EXPECT_EQ(e.number(), b.number) << b.text;
        }
    }
    clsCSV partial = tableOf("1,2,3,100,10,10,1,False,False,True\r\n");
    clsFilterGlow glow;
    EXPECT_THROW(glow.Load(partial), VantorError);
    // Only the passes cell is missing, so the cells 1,2,3 have already replaced the default yellow
    // when Load throws. Whoever catches the error holds a partly read object.
    EXPECT_EQ(glow.GlowColor(), 1 + 2 * 256 + 3 * 65536);
    EXPECT_TRUE(glow.blCompositeSource());
}

TEST(FilterRecord, RecordOfANewSetReadsAsOneWhereverItStands)
{
    // Read over a set edited before, as any record is: the values are all
    // the new set's, whether the bytes are known whole or read cell by
    // cell, and the cursor stands after the 115 cells.
    const QString made = newFilterSetCells();
    QString glowBlurred = made;
    glowBlurred.replace(QStringLiteral("False,255,255,0,100,10,10"), QStringLiteral("False,255,255,0,100,3,10"));
    QString quoted = made;
    // The same value in different bytes: the quoted cell must still read as 100, so this row
    // expects a new set.
    quoted.replace(QStringLiteral("False,100,100,"), QStringLiteral("False,\"100\",100,"));
    struct Case {
        const char *name;
        QString row;
        qint32 first; // the set's first cell
        float glowBlurX;
        QString after; // the cell after the set
    };
    const Case cases[] = {
        {"alone on its row", made, 0, 10, QString()},
        {"cells before and after", "a,b," + made + ",7", 2, 10, "7"},
        {"one value edited", glowBlurred + ",7", 0, 3, "7"},
        {"a cell quoted", quoted + ",7", 0, 10, "7"},
    };
    for (const Case &c : cases) {
        // The second row is there so that a read running past the end of the first would show in
        // Y().
        clsCSV csv = tableOf(c.row + "\r\nnext\r\n");
        csv.setX(c.first);
        clsFilterData set;
        // A flag, a filter value and a kernel value differ from a new set; if the read left one of
        // them standing, CkUpDate would be true.
        set.setBlBevel(true);
        set.fltGlow()->setBlurX(40);
        set.fltConvolution()->setMatrixTbl(0, -1);
        set.Load(csv);
        clsFilterData expected;
        expected.fltGlow()->setBlurX(c.glowBlurX);
        EXPECT_FALSE(set.CkUpDate(expected)) << c.name;
        // With two cells in front the cursor goes from 2 to 117, where the cell 7 stands. With
        // nothing after the set, the value there is empty.
        EXPECT_EQ(csv.X(), c.first + 115) << c.name;
        EXPECT_EQ(csv.Value(), c.after) << c.name;
        EXPECT_EQ(csv.Y(), 0) << c.name;
    }
}
