/*
 * Saves single tags that draw nothing themselves and compares them byte for byte with the expected
 * records, header included. Most are filled in by hand; the last test gets them from clsSWFAdmin's
 * factory methods, with fake script services in place of a compiler. The target version decides
 * the text encoding and the tag code, so it is set around each save and the saves must happen
 * inside that scope.
 */
#include "FakeScripts.h"
#include "SWFTestUtil.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineScalingGrid.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/clsSWFTagExport.h"
#include "swf/clsSWFTagFileAttributes.h"
#include "swf/clsSWFTagFrameLabel.h"
#include "swf/clsSWFTagImport.h"
#include "swf/clsSWFTagRemoveObject.h"
#include "swf/clsSWFTagSetBackgroundColor.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {
std::string savedHex(clsSWFTag &t)
{
    return hexOf(saved(t));
}
} // namespace

TEST(SWFControlTags, ExactBytes)
{
    clsSWFTagSetBackgroundColor white, red;
    // The low byte of a colour is red, and it is written first: FF 00 00.
    red.setColor(0x0000FF);
    clsSWFTagFrameLabel label, anchor;
    label.LabelName = anchor.LabelName = "a";
    anchor.blAnchor = true;
    clsSWFTagFileAttributes attrs;
    clsSWFTagRemoveObject rem2, rem1;
    // A count of 2 from depth 3 writes two tags, for depths 3 and 4. The tag named none keeps its
    // count of 0 and writes no bytes at all.
    rem2.depth = 3;
    rem2.RemoveCnt = 2;
    rem1.Ver = 1;
    rem1.RemoveID = 10;
    rem1.depth = 3;
    rem1.RemoveCnt = 1;
    clsSWFTagRemoveObject none;
    none.depth = 3;
    clsSWFTagDefineScalingGrid grid;
    grid.setID(1);
    // 100 is written unscaled. It takes seven bits and a sign bit, so the rectangle is 5 + 4 × 8 =
    // 37 bits, or five bytes after the two of the ID.
    grid.XMax = 100;
    grid.YMax = 100;
    clsSWFTagDefineSprite sprite;
    sprite.setID(4);
    sprite.inSWF = std::make_shared<clsSWFAdmin>();

    struct Case {
        const char *what;
        clsSWFTag &tag;
        const char *bytes;
    } cases[] = {
        {"white", white, "43 02 FF FF FF"},
        {"red", red, "43 02 FF 00 00"},
        {"label", label, "FF 0A 02 00 00 00 61 00"},
        {"anchor", anchor, "FF 0A 03 00 00 00 61 00 01"},
        {"file attributes", attrs, "44 11 00 00 00 00"},
        {"remove 2", rem2, "02 07 03 00 02 07 04 00"},
        {"remove 1", rem1, "44 01 0A 00 03 00"},
        {"remove none", none, ""},
        {"scaling grid", grid, "87 13 01 00 40 03 20 03 20"},
        {"empty sprite", sprite, "FF 09 06 00 00 00 04 00 00 00 00 00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(savedHex(c.tag), std::string(c.bytes)) << c.what;
}

// The length counts the closing zero byte, so 61 action bytes make 62 and still fit the short
// header, while 62 make 63, the value that marks a long one. With a sprite its two ID bytes count
// as well, which moves the edge to 59 and 60.
TEST(SWFControlTags, ActionHeadersGrowLongAtTheEdge)
{
    struct Case {
        int n, sprite;
        const char *head;
        // Includes the two bytes of the sprite ID where there is one, so the action bytes start
        // right after it.
        int headerSize;
    } cases[] = {
        {10, -1, "0B 03", 2}, {61, -1, "3E 03", 2}, {62, -1, "3F 03 3F 00 00 00", 6},
        {10, 5, "CD 0E 05 00", 4}, {59, 5, "FE 0E 05 00", 4}, {60, 5, "FF 0E 3F 00 00 00 05 00", 8},
    };
    for (const auto &c : cases) {
        clsSWFTagDoAction a;
        a.bufAction = QByteArray(c.n, '\x07');
        a.SpriteID = c.sprite;
        mdlSWFTag b;
        a.Save(b);
        const QByteArray got = b.bytes();
        EXPECT_EQ(hexOf(got.left(c.headerSize)), std::string(c.head)) << c.n;
        EXPECT_EQ(got.size(), c.headerSize + c.n + 1);
        EXPECT_EQ(got.back(), '\0');
    }
}

TEST(SWFControlTags, ExportsAndImportsByVersion)
{
    clsSWFTagExport ex;
    ex.AddSymbol(1, "a");
    ex.AddSymbol(2, QString::fromUtf8("あ"));
    clsSWFTagImport im;
    im.URL = "http://h/a.swf"; // kept as it is: players load it by this text
    im.AddSymbol(3, "s");
    struct Case {
        int ver;
        const char *exportBytes, *importBytes;
    } cases[] = {
        {4, "04 0A 01 00 61 00 05 0A 02 00 82 A0 00", ""},
        {6, "3F 0E 0C 00 00 00 02 00 01 00 61 00 02 00 E3 81 82 00",
         "7F 0E 15 00 00 00 68 74 74 70 3A 2F 2F 68 2F 61 2E 73 77 66 00 01 00 03 00 73 00"},
        {8, nullptr,
         "FF 11 17 00 00 00 68 74 74 70 3A 2F 2F 68 2F 61 2E 73 77 66 00 01 00 01 00 03 00 73 00"},
    };
    for (const auto &c : cases) {
        // Sets the version for this turn of the loop. The same symbol name is then written as 82
        // A0 for version 4 and as UTF-8, E3 81 82, for version 6.
        TargetVersion tv(c.ver);
        if (c.exportBytes)
            EXPECT_EQ(savedHex(ex), std::string(c.exportBytes)) << c.ver;
        // Version 4 writes no import. Version 8 uses code 71 with two extra bytes after the
        // address, so its length is 23 instead of 21; version 7, checked below, still has code 57.
        EXPECT_EQ(savedHex(im), std::string(c.importBytes)) << c.ver;
    }
    TargetVersion tv7(7);
    EXPECT_EQ(im.TagNum(), 57);
}

TEST(SWFControlTags, DoActionFactoryCompilesForTheMovieVersion)
{
    // The services are global, so the previous ones are kept and put back once the scripts are
    // compiled.
    auto old = setScriptServices(std::make_shared<FakeScripts>());
    clsSWFAdmin movie;
    std::shared_ptr<clsSWFTagDoAction> a;
    bool ok = false;
    movie.GetNewDoAction("", ok, a);
    EXPECT_FALSE(ok); // left as it was
    EXPECT_EQ(a, nullptr);
    movie.GetNewDoAction("stop;play", ok, a);
    ASSERT_TRUE(ok);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->bufAction, QByteArray("\x07\x06"));
    EXPECT_EQ(a->TagNum(), 12);
    // A script that compiles to nothing is a success without a tag. The pointer from the call
    // before is cleared, so callers have to test both ok and the pointer.
    movie.GetNewDoAction("empty", ok, a);
    EXPECT_TRUE(ok);
    EXPECT_EQ(a, nullptr);
    movie.GetNewDoAction("bogus", ok, a);
    EXPECT_FALSE(ok);
    EXPECT_EQ(a, nullptr);
    setScriptServices(old);

    auto rem = movie.GetNewRemoveObject(4, 2);
    EXPECT_EQ(rem->TagNum(), 28);
    EXPECT_EQ(rem->RemoveCnt, 2);
    auto grid = movie.GetNewScalingGrid(9, 1, 2, 3, 4);
    EXPECT_EQ(grid->ID(), 9);
    // The grid carries the ID of the character it applies to, 9, and leaves the counter alone.
    EXPECT_EQ(movie.DefineID, 0); // a grid takes no ID
}
