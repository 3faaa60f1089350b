/*
 * Hand-builds small SWF movies and checks what clsVector makes of them. The helpers write single
 * tag bodies bit by bit; the tests wrap these with swfTag and swfMovie, save them through
 * VectorFiles and load them back. They then compare the fill and line tables and the dumped
 * outline, where each point is the shape's own coordinate plus the offset of its placement.
 * Damaged movies go the same way, but must make the load return false.
 */
#include "VectorTestUtil.h"

#include "foundation/Compression.h"

namespace vantor {
using namespace test;

namespace {

// A DefineShape3 body: ID, bounds, one RGBA solid fill, one line, a move,
// a straight edge and a curve.
QByteArray defineShape3(int id, quint32 rgba)
{
    BitWriter w;
    w.ui(quint32(id), 2);
    // A rectangle starts with a 5-bit field width, here 15, followed by xmin, xmax, ymin and ymax
    // in that many bits each.
    w.bits(15, 5);
    w.sbits(0, 15);
    w.sbits(400, 15);
    w.sbits(0, 15);
    w.sbits(400, 15);
    w.ui(1, 1);                  // one fill style
    w.ui(0x00, 1);
    // The low byte goes first, so 0x800000FF is stored as FF 00 00 80: red, green, blue, alpha.
    w.ui(rgba, 4);
    w.ui(1, 1);                  // one line style
    w.ui(20, 2);
    w.ui(0xFFFF0000u, 4);
    w.ui(0x11, 1);               // 1 fill bit, 1 line bit
    w.bits(0, 1);                // style change: line, fill 0, move
    // The five flags are new styles, line, fill 1, fill 0 and move. 01011 sets line, fill 0 and
    // move, and the values must follow as move, fill 0, line.
    w.bits(0b01011, 5);
    w.bits(9, 5);
    w.sbits(100, 9);
    w.sbits(200, 9);
    w.bits(1, 1);                // fill 0 = 1
    w.bits(1, 1);                // line = 1
    w.bits(0b11, 2);             // straight edge, 10 bits, general line
    // Edge records store their field width less 2, so 8 stands for the 10 bits used below.
    w.bits(8, 4);
    w.bits(1, 1);
    w.sbits(300, 10);
    w.sbits(0, 10);
    w.bits(0b10, 2);             // curved edge, 10 bits
    w.bits(8, 4);
    // Control point first, relative to the pen, then the end point relative to the control point:
    // from (400,200) to (400,300), then to (100,300).
    w.sbits(0, 10);
    w.sbits(100, 10);
    w.sbits(-300, 10);
    w.sbits(0, 10);
    w.bits(0, 6);                // end
    return w.bytes();
}

// Flags 0x06 announce a character ID and a matrix. The matrix has neither scale nor rotation, only
// a translation in 12-bit signed fields, so tx and ty must lie between -2048 and 2047.
QByteArray placeObject2(int id, int depth, int tx, int ty)
{
    BitWriter w;
    w.ui(0x06, 1);
    w.ui(quint32(depth), 2);
    w.ui(quint32(id), 2);
    w.bits(0, 1);
    w.bits(0, 1);
    w.bits(12, 5);
    w.sbits(tx, 12);
    w.sbits(ty, 12);
    return w.bytes();
}

// PlaceObject3 with a class name before the character ID.
QByteArray placeObject3(int id, int depth)
{
    // The second flag byte's 0x08 announces the class name. Length 6 takes in the terminating zero
    // of "Klass", without which the ID would be read as part of the name. There is no matrix, so
    // the shape stays where it was drawn.
    BitWriter w;
    w.ui(0x02, 1);
    w.ui(0x08, 1);
    w.ui(quint32(depth), 2);
    QByteArray out = w.bytes() + QByteArray("Klass", 6);
    BitWriter c;
    c.ui(quint32(id), 2);
    return out + c.bytes();
}

// ShowFrame followed by End, both with empty bodies.
QByteArray frameEnd() { return swfTag(1, {}) + swfTag(0, {}); }

} // namespace

TEST(SWFShapeReader, DefineShape3BecomesShapeMovedByItsPlacement)
{
    VectorFiles files;
    const QByteArray movie =
        swfMovie(swfTag(32, defineShape3(1, 0x800000FF)) + swfTag(26, placeObject2(1, 1, 1000, 20)) + frameEnd());
    clsVector v;
    ASSERT_TRUE(v.LoadFromFile(files.write("a.swf", movie)));
    // The size isn't taken from the shape, whose bounds are 400 by 400 twips, or 20 by 20 pixels.
    EXPECT_EQ(v.Width(), 200);
    EXPECT_EQ(v.height(), 100);
    ASSERT_EQ(v.inVector()->colShapeData->Count(), 1);
    const auto s = v.inVector()->ShapeDataTbl(1);
    EXPECT_EQ(s->Ver, 3);
    // The blank fill comes first, so the file's fill 1 is number 2.
    ASSERT_EQ(s->colFillStyles->Count(), 2);
    EXPECT_EQ(solidColour(*s, 1), 0u);
    EXPECT_EQ(solidColour(*s, 2), 0x800000FFu);
    ASSERT_EQ(s->colLineStyles->Count(), 1);
    EXPECT_EQ(s->colLineStyles->Item(1)->Color, 0xFFFF0000u);
    // The placement adds (1000,20) to each point: the start (100,200) becomes (1100,220) and the
    // control point (400,300) becomes (1400,320).
    EXPECT_EQ(dumpShape(v, 1), "F0:2 L:1 M:1100,220 S:1400,220 Q:1400,320,1100,320");

    // The same movie compressed reads alike.
    QByteArray body = movie.mid(8);
    ASSERT_EQ(CompressBytes(body), 0);
    QByteArray cws = movie.left(8) + body;
    cws[0] = 'C';
    clsVector c;
    ASSERT_TRUE(c.LoadFromFile(files.write("c.swf", cws)));
    EXPECT_EQ(dumpShape(c, 1), dumpShape(v, 1));
}

TEST(SWFShapeReader, ShapesComeInDepthOrderAndOnlyPlacedOnes)
{
    VectorFiles files;
    // Shape 1 is placed at depth 3 before shape 2 at depth 1, so tag order and depth order differ.
    // Shape 3 is placed only after the first ShowFrame and End, and must not appear.
    const QByteArray tags = swfTag(32, defineShape3(1, 0xFF0000FF)) + swfTag(32, defineShape3(2, 0xFF00FF00)) +
                            swfTag(32, defineShape3(3, 0xFFFF0000)) + swfTag(26, placeObject2(1, 3, 0, 0)) +
                            swfTag(70, placeObject3(2, 1)) + frameEnd() +
                            swfTag(26, placeObject2(3, 2, 0, 0)) + frameEnd();
    clsVector v;
    ASSERT_TRUE(v.LoadFromFile(files.write("d.swf", swfMovie(tags))));
    ASSERT_EQ(v.inVector()->colShapeData->Count(), 2);
    EXPECT_EQ(solidColour(*v.inVector()->ShapeDataTbl(1), 2), 0xFF00FF00u);
    EXPECT_EQ(solidColour(*v.inVector()->ShapeDataTbl(2), 2), 0xFF0000FFu);
    EXPECT_EQ(dumpShape(v, 1), "F0:2 L:1 M:100,200 S:400,200 Q:400,300,100,300");

    // A shape that is defined but not placed is no error: the load succeeds with an empty image.
    clsVector unplaced;
    EXPECT_TRUE(unplaced.LoadFromFile(files.write("u.swf", swfMovie(swfTag(32, defineShape3(1, 0)) + frameEnd()))));
    EXPECT_EQ(unplaced.inVector()->colShapeData->Count(), 0);
}

TEST(SWFShapeReader, DamagedMoviesAreRefusedWithoutCrash)
{
    VectorFiles files;
    const QByteArray good = swfTag(32, defineShape3(1, 0xFF0000FF)) + swfTag(26, placeObject2(1, 1, 0, 0));
    QByteArray hugeFills = defineShape3(1, 0);
    hugeFills[10] = char(0xFF); // 255: a 16-bit count follows
    hugeFills.insert(11, QByteArray("\xFF\xFF", 2));
    QByteArray badFill = defineShape3(1, 0);
    badFill[11] = char(0x77);
    struct Case {
        const char *name;
        QByteArray file;
        // False for files refused silently, before any tag can be read; true where the damage lies
        // among the tags and the user is told.
        bool messageShown;
    };
    const Case cases[] = {
        {"not a movie", QByteArray("GIF89a........"), false},
        {"cut header", swfMovie({}).left(10), false},
        {"cut shape", swfMovie(good + frameEnd()).left(60), true},
        {"tag longer than file", swfMovie(swfTag(32, defineShape3(1, 0)).left(40)), true},
        {"huge style count", swfMovie(swfTag(32, hugeFills) + swfTag(26, placeObject2(1, 1, 0, 0)) + frameEnd()), true},
        {"unknown fill type", swfMovie(swfTag(32, badFill) + swfTag(26, placeObject2(1, 1, 0, 0)) + frameEnd()), true},
    };
    for (const Case &c : cases) {
        // Made anew for each case before loading, so messages of earlier cases aren't counted.
        RecordedMessages messages;
        clsVector v;
        EXPECT_FALSE(v.LoadFromFile(files.write("bad.swf", c.file))) << c.name;
        EXPECT_EQ(!messages.entries().empty(), c.messageShown) << c.name;
    }
    RecordedMessages messages;
    clsVector v;
    // Index 5 is the "unknown fill type" row, so it must follow if rows are inserted or moved. The
    // loop has already checked the return value.
    v.LoadFromFile(files.write("bad.swf", cases[5].file));
    ASSERT_FALSE(messages.entries().empty());
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("Fill Style Typeが不正です"));
}

} // namespace vantor
