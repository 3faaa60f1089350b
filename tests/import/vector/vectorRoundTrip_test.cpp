// Imported images are already in the writer's form: each shape handed to the
// movie writer as it stands comes back from the written movie unchanged.
#include "VectorTestUtil.h"

#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <QRegularExpression>

namespace vantor {
using namespace test;

namespace {

// Appends a transformation matrix with a fixed scale and the given translation, padded to a whole
// byte because gradient bits may follow directly. 98304 is 1.5 * 65536, and tx and ty must fit 12
// signed bits.
void matrix(BitWriter &w, qint32 tx, qint32 ty)
{
    w.bits(1, 1); // scale 1.5 both ways
    w.bits(19, 5);
    w.sbits(98304, 19);
    w.sbits(98304, 19);
    w.bits(0, 1);
    w.bits(12, 5);
    w.sbits(tx, 12);
    w.sbits(ty, 12);
    w.align();
}

// Appends a style change and a closed square of side 300 whose top left corner is (x,0). The fill
// number takes 2 bits and the line number 1, which must agree with the 0x21 byte that richMovie
// writes before the first square.
void square(BitWriter &w, int flags, int fill, int x)
{
    w.bits(0, 1);
    w.bits(quint32(flags), 5);
    w.bits(12, 5);
    w.sbits(x, 12);
    w.sbits(0, 12);
    w.bits(quint32(fill), 2);
    // The line number may be written only when its flag is set, or all later bits would shift.
    // Squares without it keep the line chosen earlier.
    if (flags & 8)
        w.bits(1, 1);
    // Relative steps that add up to zero, so the outline ends where it began. The width 9 stands
    // for 11-bit fields.
    for (const auto &d : {std::pair{300, 0}, {0, 300}, {-300, 0}, {0, -300}}) {
        w.bits(0b11, 2);
        w.bits(9, 4);
        w.bits(1, 1);
        w.sbits(d.first, 11);
        w.sbits(d.second, 11);
    }
}

// A kept bitmap (ID 5) and a DefineShape3 with a solid, a linear gradient and
// a clipped bitmap fill, one square each.
QByteArray richMovie()
{
    BitWriter s;
    s.ui(1, 2);
    s.bits(15, 5);
    s.sbits(0, 15);
    s.sbits(2000, 15);
    s.sbits(0, 15);
    s.sbits(400, 15);
    s.ui(3, 1);
    s.ui(0x00, 1);
    s.ui(0x802040C0u, 4);
    s.ui(0x10, 1);
    matrix(s, 100, 200);
    // Two bits of spread mode, two of interpolation and four for the number of stops, here 2. Each
    // stop is a position from 0 to 255 and a colour.
    s.bits(1, 2); // reflect
    s.bits(0, 2);
    s.bits(2, 4);
    s.ui(0, 1);
    s.ui(0xFF0000FFu, 4);
    s.ui(255, 1);
    s.ui(0x80FF0000u, 4);
    s.ui(0x41, 1);
    // Names the bitmap by its ID, the 0500 that opens the body of tag 36. That tag has to precede
    // the shape for the reference to resolve.
    s.ui(5, 2);
    matrix(s, -40, 40);
    s.ui(1, 1);
    s.ui(40, 2);
    s.ui(0xFF00FF00u, 4);
    s.ui(0x21, 1); // 2 fill bits, 1 line bit
    // Only the first square sets the line flag; the others change just fill and position. The
    // start points 0, 600 and 1200 keep the squares 300 apart.
    square(s, 0b01011, 1, 0);
    square(s, 0b00011, 2, 600);
    square(s, 0b00011, 3, 1200);
    s.bits(0, 6);
    BitWriter p;
    // Only a character ID is announced, with no matrix, so the coordinates are read back without
    // an offset.
    p.ui(0x02, 1);
    p.ui(1, 2);
    p.ui(1, 2);
    return swfMovie(swfTag(36, QByteArray::fromHex("0500020002000000")) + swfTag(32, s.bytes()) + swfTag(26, p.bytes()) +
                    swfTag(1, {}) + swfTag(0, {}));
}

// The image written as a movie: its bitmaps, then each shape placed at its
// own depth, in order.
QByteArray written(const clsVector &v)
{
    clsSWFAdmin movie;
    movie.Ver = 8;
    // Image sizes are in pixels while the movie is measured in twips, 20 to the pixel.
    movie.SetDimension(0, v.Width() * 20, 0, v.height() * 20, 0);
    movie.InitSWF();
    // Bitmaps go in before the shapes, since a bitmap fill refers to its bitmap by an ID that must
    // already be defined.
    for (int i = 1; i <= v.inVector()->colBitmap->Count(); ++i) {
        const auto &b = v.inVector()->colBitmap->Item(i);
        movie.AddDefineObj(b);
        movie.AddTag(1, b, false);
    }
    for (int i = 1; i <= v.inVector()->colShapeData->Count(); ++i) {
        auto shape = movie.GetNewShape(3, v.inVector()->ShapeDataTbl(i));
        movie.AddTag(1, shape, false);
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        // The ID is taken from the shape the movie returned, not from the loop counter, because
        // bitmaps have IDs too.
        place->PlaceID = shape->ID();
        // The reader returns shapes in depth order, so rising depths keep shape i at position i
        // for the comparison.
        place->depth = i;
        movie.AddPlaceObj(1, place);
    }
    return movie.SaveToBytes();
}

// The outline without the style numbers, which the reader shifts by its blank fill.
QString geometry(const clsVector &v, int shape)
{
    // Turns "F0:2 L:1 M:100,200 S:400,200" into "M:100,200 S:400,200". The trim that follows
    // covers a space left at either end.
    static const QRegularExpression styles(QStringLiteral("(F0|F1|L):\\d+ ?"));
    return dumpShape(v, shape).remove(styles).trimmed();
}

} // namespace

TEST(VectorRoundTrip, ImportedShapesComeBackFromTheWrittenMovie)
{
    // The target version is set outside the objects of this test, so the old value is kept to be
    // put back after the loop. 8 matches the version that written() gives its movie.
    const int oldTarget = TargetSWFVersion();
    SetTargetSWFVersion(8);
    VectorFiles files;
    struct Case {
        const char *name;
        QByteArray file;
    };
    // One file for each reader. The PDR colours are decimal with alpha in the top byte and red in
    // the lowest: 4278190335 is 0xFF0000FF, opaque red. In the SVG the gradient is defined after
    // the path that uses it.
    const Case cases[] = {
        {"a.swf", richMovie()},
        {"a.pdr", "PDR030\r\n100,50\r\nx\r\n2\r\n"
                  "3,True,20,1,4278190080,1,4278190335,0,0,0,1,1,0,False,0,False,0\r\n"
                  "0\r\n0,0,0\r\n0,200,0\r\n0,200,200\r\n0,0,200\r\n"
                  "3,True,20,0,0,4,4278190335,50,50,45,2,3,4294901760,False,0,False,0\r\n"
                  "1\r\n100,4278255360\r\n1,0,0\r\n1,100,0\r\n1,100,100\r\n1,0,100\r\n"},
        {"a.svg", "<svg width=\"100\" height=\"100\"><rect x=\"1\" y=\"2\" width=\"30\" height=\"20\" fill=\"red\" "
                  "stroke=\"blue\" stroke-width=\"2\"/><path d=\"M 0 0 Q 10 20 40 0 A 5 5 0 0 1 50 0\" "
                  "stroke=\"lime\" stroke-linecap=\"round\" stroke-linejoin=\"round\" fill=\"url(#g)\"/>"
                  "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>"
                  "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient></svg>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clsVector first;
        // The case name doubles as the file name, and its extension chooses the reader.
        ASSERT_TRUE(first.LoadFromFile(files.write(QString::fromLatin1(c.name), c.file)));
        clsVector again;
        ASSERT_TRUE(again.LoadFromFile(files.write(QStringLiteral("again.swf"), written(first))));
        const auto &a = *first.inVector(), &b = *again.inVector();
        // Only this movie's first import is checked against fixed values; the other two are
        // compared just with their own second import.
        if (c.name == std::string("a.swf")) {
            // The blank fill, then the file's solid, gradient and clipped bitmap fills.
            ASSERT_EQ(a.colShapeData->Count(), 1);
            std::vector<int> modes;
            for (int k = 1; k <= a.ShapeDataTbl(1)->colFillStyles->Count(); ++k)
                modes.push_back(fillStyle(*a.ShapeDataTbl(1), k).FillMode());
            // The file's types 0x00, 0x10 and 0x41 are read as modes 0, 1 and 5, behind the blank
            // fill's 0.
            EXPECT_EQ(modes, (std::vector<int>{0, 0, 1, 5}));
            // Style 3 is the file's second fill, the gradient, and must keep the scale of 1.5 and
            // the translation (100,200) given to matrix().
            EXPECT_EQ(fillStyle(*a.ShapeDataTbl(1), 3).GetMatrix2(),
                      (std::array<int32_t, 6>{98304, 98304, 0, 0, 100, 200}));
        }
        ASSERT_EQ(b.colShapeData->Count(), a.colShapeData->Count());
        ASSERT_EQ(b.colBitmap->Count(), a.colBitmap->Count());
        // Bitmaps are compared by tag number and raw bytes, not by ID.
        for (int i = 1; i <= a.colBitmap->Count(); ++i) {
            EXPECT_EQ(b.colBitmap->Item(i)->TagNum(), a.colBitmap->Item(i)->TagNum());
            EXPECT_EQ(b.colBitmap->Item(i)->bufBitmap(), a.colBitmap->Item(i)->bufBitmap());
        }
        for (int i = 1; i <= a.colShapeData->Count(); ++i) {
            const clsVectorData2 &sa = *a.ShapeDataTbl(i), &sb = *b.ShapeDataTbl(i);
            EXPECT_EQ(geometry(again, i), geometry(first, i)) << i;
            EXPECT_EQ(sb.Ver, sa.Ver) << i;
            // The second import adds another blank fill in front: the movie's 4 styles come back
            // as 5, and style k is found again at k + 1.
            ASSERT_EQ(sb.colFillStyles->Count(), sa.colFillStyles->Count() + 1) << i;
            for (int k = 1; k <= sa.colFillStyles->Count(); ++k) {
                const auto &fa = fillStyle(sa, k), &fb = fillStyle(sb, k + 1);
                EXPECT_EQ(fb.FillMode(), fa.FillMode()) << i << "/" << k;
                // What is compared depends on the mode: the colour for 0, the stops for 1 and 2,
                // and for higher modes that the fill points to the very bitmap object in the
                // image's own list. Item 1 is enough, as richMovie has a single bitmap.
                if (fa.FillMode() == 0)
                    EXPECT_EQ(solidColour(sb, k + 1), solidColour(sa, k)) << i << "/" << k;
                else if (fa.FillMode() <= 2)
                    EXPECT_EQ(gradient(sb, k + 1).ColorTbl, gradient(sa, k).ColorTbl) << i << "/" << k;
                else if (a.colBitmap->Count() > 0)
                    EXPECT_EQ(fb.body<clsSWFTFillBmpClippedTiled>().objBitmap, b.colBitmap->Item(1));
            }
            ASSERT_EQ(sb.colLineStyles->Count(), sa.colLineStyles->Count()) << i;
            // Line styles get no blank entry, so their numbers match without a shift.
            for (int k = 1; k <= sa.colLineStyles->Count(); ++k) {
                EXPECT_EQ(sb.colLineStyles->Item(k)->Width, sa.colLineStyles->Item(k)->Width);
                EXPECT_EQ(sb.colLineStyles->Item(k)->Color, sa.colLineStyles->Item(k)->Color);
            }
        }
    }
    SetTargetSWFVersion(oldTarget);
}

} // namespace vantor
