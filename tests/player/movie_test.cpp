/*
 * Builds small movies as bytes, parses them with SwfMovie::parse() and compares the header,
 * characters and frame tags with what was written. Bad input has to come back as a null movie with
 * an error text. The later tests pass an earlier movie as a third argument, from which parse() may
 * take over shapes; they keep that movie alive while they compare character pointers with its own.
 */
#include "player/SwfMovie.h"
#include "SwfBuilder.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace swfb;

namespace {
QByteArray twoFrameMovie(bool compressed, int version = 8)
{
    QByteArray tags = background(QColor(0x11, 0x22, 0x33)) + rectShape(1, Qt::red, 0, 0, 200, 200) + place(1, 1)
                      + showFrame() + showFrame();
    return movie(tags, 4000, 3000, 2, version, compressed, 24.5);
}
} // namespace

TEST(SwfMovie, ReadsPlainAndCompressedHeaders)
{
    for (bool compressed : {false, true}) {
        QString err;
        auto m = SwfMovie::parse(twoFrameMovie(compressed, 6), &err);
        ASSERT_TRUE(m) << err.toStdString();
        EXPECT_EQ(m->version, 6);
        EXPECT_EQ(m->compressed, compressed);
        EXPECT_EQ(m->frameRect, QRectF(0, 0, 4000, 3000));
        EXPECT_DOUBLE_EQ(m->frameRate, 24.5);
        EXPECT_EQ(m->root.frameCount, 2);
        EXPECT_EQ(m->background, QColor(0x11, 0x22, 0x33));
        ASSERT_TRUE(m->character(1));
        EXPECT_EQ(m->character(1)->kind, SwfCharacter::Shape);
        // Only the placement counts here: the background and the shape definition do not appear
        // among a frame's tags.
        EXPECT_EQ(m->root.frames[0].size(), 1);
        EXPECT_TRUE(m->root.frames[1].isEmpty());
    }
}

TEST(SwfMovie, RefusesDamagedAndHostileFilesWithAReason)
{
    const QByteArray good = twoFrameMovie(false);
    const QByteArray goodZ = twoFrameMovie(true);

    QByteArray hugeTag = movie({});
    hugeTag.chop(2); // drop End, add a tag that claims 2 GB
    // The bytes bf 0f read as 0x0fbf: the upper ten bits are tag code 62, and the low six are all
    // ones, which means a 32-bit length follows. That length is 0x7fffffff, with three bytes
    // behind it.
    hugeTag += QByteArray::fromHex("bf0f") + QByteArray::fromHex("ffffff7f") + "abc";

    QByteArray badRectBits = good;
    // The rectangle starts at byte 8 with a five-bit field width. At width 31 it needs 5 + 4 * 31
    // = 129 bits, or 17 bytes, and the cut leaves 4.
    badRectBits[8] = char(0xff); // 31-bit rectangle fields run past the end
    badRectBits.truncate(12);

    QByteArray zLength = goodZ; // compressed movie claiming 4 GB: bounded by what inflates
    zLength[4] = zLength[5] = zLength[6] = zLength[7] = char(0xff);

    Bits spr;
    spr.u16(5);
    spr.u16(1);
    // The inner sprite has its own id, one frame and an End tag, so it is well formed apart from
    // where it stands.
    spr.bytes(tag(39, QByteArray::fromHex("06000100") + tag(0, {}))); // a sprite in a sprite
    spr.bytes(tag(0, {}));
    const QByteArray nested = movie(tag(39, spr.out));

    Bits badFill; // a shape whose fill style has an unknown type
    badFill.u16(3);
    rect(badFill, 0, 10, 0, 10);
    badFill.u8(1);
    badFill.u8(0x77);
    const QByteArray unknownFill = movie(tag(32, badFill.out));

    // The lzma case gives its length, 14, because the text holds zero bytes that would otherwise
    // end it. The damaged compressed case keeps a good 8-byte header, but "xx" is 0x7878, not a
    // multiple of 31 as the start of a zlib stream must be.
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not swf", QByteArray("GIF89a..........")},
        {"lzma", QByteArray("ZWS\x0d\x10\x00\x00\x00......", 14)},
        {"truncated header", good.left(10)},
        {"truncated tag", good.left(good.size() - 12)},
        {"truncated compressed", goodZ.left(20)},
        {"damaged compressed", goodZ.left(8) + QByteArray(40, 'x')},
        {"huge tag length", hugeTag},
        {"bad rect bits", badRectBits},
        {"sprite in sprite", nested},
        {"unknown fill", unknownFill},
    };
    for (const auto &c : cases) {
        QString err;
        EXPECT_FALSE(SwfMovie::parse(c.bytes, &err)) << c.name;
        EXPECT_FALSE(err.isEmpty()) << c.name;
    }
    // A claimed length beyond the data reads what is there.
    QString err;
    EXPECT_TRUE(SwfMovie::parse(zLength, &err)) << err.toStdString();
}

TEST(SwfMovie, EveryPrefixOfAMovieIsRefusedOrReadWithoutFault)
{
    // Cut a movie with every kind of tag at every byte: nothing may crash.
    Bits font;
    font.u16(9);
    font.u8(0x00);
    font.u8(0);
    font.u8(1);
    font.bytes("A");
    font.u16(1);
    // Offsets count from the start of this table: its two 16-bit entries take 4 bytes, so the
    // glyph begins at 4, and the character codes follow its 2 bytes at 6.
    font.u16(4);
    font.u16(4 + 2);
    font.bytes(QByteArray::fromHex("1000"));
    font.u8('A');
    QByteArray tags = rectShape(1, Qt::red, 0, 0, 200, 200) + tag(48, font.out) + place(1, 1) + showFrame();
    for (bool z : {false, true}) {
        const QByteArray full = movie(tags, 2000, 2000, 1, 8, z);
        // The whole movie must parse, or its prefixes would not get far into the tags.
        ASSERT_TRUE(SwfMovie::parse(full));
        // Runs from no bytes at all to one short of the whole. The results are not looked at,
        // since a prefix may be refused or read.
        for (int n = 0; n < full.size(); ++n)
            SwfMovie::parse(full.left(n));
    }
}

// Frames of very different sizes keep their own tags, in order; tags after
// the frames the header counts are dropped.
TEST(SwfMovie, EachFrameKeepsItsOwnTagsWhateverTheFramesBeforeHeld)
{
    // A crowded frame first, then small ones and an empty one, so tags credited to the wrong frame
    // change some count.
    const int counts[] = {300, 1, 0, 5, 2};
    QByteArray tags = rectShape(1, Qt::red, 0, 0, 200, 200);
    for (int f = 0; f < 5; ++f) {
        // Depths count up from 1 within each frame, which lets the check below see the order as
        // well as the number.
        for (int i = 0; i < counts[f]; ++i)
            tags += f == 0 ? place(1, i + 1, i, f) : remove(i + 1);
        tags += showFrame();
    }
    tags += remove(7); // past the last frame the header counts
    QString err;
    auto m = SwfMovie::parse(movie(tags, 4000, 3000, 5), &err);
    ASSERT_TRUE(m) << err.toStdString();
    ASSERT_EQ(m->root.frames.size(), 5);
    for (int f = 0; f < 5; ++f) {
        const auto &frame = m->root.frames[f];
        ASSERT_EQ(frame.size(), counts[f]) << f;
        for (int i = 0; i < counts[f]; ++i) {
            EXPECT_EQ(frame[i].kind, f == 0 ? SwfControlTag::Place : SwfControlTag::Remove) << f;
            // A placement keeps its depth inside its place part, a removal in the tag itself.
            EXPECT_EQ(f == 0 ? frame[i].place.depth : frame[i].depth, i + 1) << f;
        }
    }
}

// A movie read after another takes over the shapes the other defined by
// the very same bytes, id and version; any other definition is its own.
TEST(SwfMovie, AMovieReadAfterAnotherSharesOnlyTheShapesOfTheSameBytes)
{
    const QByteArray shown = rectShape(1, Qt::red, 0, 0, 200, 200) + rectShape(2, Qt::blue, 0, 0, 100, 100)
                             + rectShape(3, Qt::green, 0, 0, 50, 50) + place(1, 1) + showFrame();
    const auto before = SwfMovie::parse(movie(shown));
    ASSERT_TRUE(before);
    struct Case {
        const char *what;
        QByteArray tags;
        int version;
        // Whether the new movie must hold the very same object as the earlier one. The edited case
        // changes only shape 2, a height of 120 for 100; the swapped case keeps the drawings of 1
        // and 2 but trades their ids, so neither may be shared.
        bool shared[3]; // ids 1, 2, 3
    } cases[] = {
        {"the same definitions", shown, 8, {true, true, true}},
        {"one edited", rectShape(1, Qt::red, 0, 0, 200, 200) + rectShape(2, Qt::blue, 0, 0, 100, 120)
                           + rectShape(3, Qt::green, 0, 0, 50, 50) + showFrame(),
         8, {true, false, true}},
        {"ids swapped", rectShape(2, Qt::red, 0, 0, 200, 200) + rectShape(1, Qt::blue, 0, 0, 100, 100)
                            + rectShape(3, Qt::green, 0, 0, 50, 50) + showFrame(),
         8, {false, false, true}},
        {"another version", shown, 7, {false, false, false}},
        {"a sprite where a shape was", tag(39, QByteArray::fromHex("01000100") + tag(1, {}) + tag(0, {}))
                                           + rectShape(1, Qt::red, 0, 0, 200, 200) + showFrame(),
         8, {false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString err;
        const auto next = SwfMovie::parse(movie(c.tags, 2000, 2000, 1, c.version), &err, before.get());
        ASSERT_TRUE(next) << err.toStdString();
        // The same bytes read with no earlier movie: the measure for what sharing must not change.
        const auto fresh = SwfMovie::parse(movie(c.tags, 2000, 2000, 1, c.version));
        for (quint16 id = 1; id <= 3; ++id) {
            const SwfCharacter *mine = next->character(id);
            const SwfCharacter *alone = fresh->character(id);
            ASSERT_EQ(bool(mine), bool(alone)) << id;
            // The sprite case defines id 1 alone, so ids 2 and 3 end here and their shared flags
            // go unused.
            if (!mine)
                continue;
            // Compares addresses: sharing means one object in both movies, not an equal copy.
            EXPECT_EQ(mine == before->character(id), c.shared[id - 1]) << id;
            ASSERT_EQ(mine->kind, alone->kind) << id;
            // The casts below hold only for shapes, and id 1 may be a sprite.
            if (mine->kind != SwfCharacter::Shape)
                continue;
            // What it draws is what a movie read alone draws.
            const auto *a = static_cast<const SwfShapeChar *>(mine);
            const auto *b = static_cast<const SwfShapeChar *>(alone);
            EXPECT_EQ(a->shape.bounds, b->shape.bounds) << id;
            // Stops on a mismatch, because the loop indexes both lists by one count.
            ASSERT_EQ(a->geometry.layers.size(), b->geometry.layers.size()) << id;
            for (qsizetype l = 0; l < a->geometry.layers.size(); ++l)
                EXPECT_EQ(a->geometry.layers[l].fillPaths, b->geometry.layers[l].fillPaths) << id;
        }
    }
}

// A second definition of an id is read as before, shared shape or not: a
// damaged one refuses the movie.
TEST(SwfMovie, ADamagedSecondDefinitionRefusesTheMovieReadAfterAnother)
{
    const QByteArray first = rectShape(1, Qt::red, 0, 0, 200, 200);
    const auto before = SwfMovie::parse(movie(first + showFrame()));
    ASSERT_TRUE(before);
    QByteArray damaged = rectShape(1, Qt::blue, 0, 0, 100, 100);
    damaged.truncate(damaged.size() - 4);
    // The low six bits of a tag's first byte hold its length, and the top two belong to its code
    // and are kept. Taking off 2 leaves out the tag header itself. With the length matching the
    // cut, the following tag is still found in its place, and the fault lies inside the shape.
    // This works only for a short tag, one whose length is below 63.
    damaged[0] = char((quint8(damaged[0]) & 0xC0) | ((damaged.size() - 2) & 0x3F)); // its length as cut
    QString err;
    // The first definition has the same bytes as in the earlier movie, so it can be shared; the
    // second must still be read and refused.
    EXPECT_FALSE(SwfMovie::parse(movie(first + damaged + showFrame()), &err, before.get()));
    EXPECT_FALSE(err.isEmpty());
    // Without an earlier movie the answer is the same.
    EXPECT_FALSE(SwfMovie::parse(movie(first + damaged + showFrame())));
}
