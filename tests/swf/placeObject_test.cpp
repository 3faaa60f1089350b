/*
 * Checks how a placement is turned into SWF tags and how its setters, comparisons and copy behave.
 * The tests of output fill a clsSWFTagPlaceObject, save it into an mdlSWFTag buffer, then compare
 * either the raw bytes or the fields that decodePlace reads back. The target version picks the tag
 * code, the name encoding and the width of the event flags, so a TargetVersion is in scope before
 * the fields are set and stays there through saving and decoding.
 */
#include "FakeScripts.h"
#include "SWFTestUtil.h"
#include "model/timeline/clsFilterData.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {
// Saves p and returns its tags alone. The End tag is written so that readTags has a complete tag
// list to walk, then popped so that callers can count placements directly.
std::vector<Tag> saveTags(clsSWFTagPlaceObject &p)
{
    mdlSWFTag out;
    p.Save(out);
    out.WriteEndTag();
    auto tags = readTags(out.bytes());
    tags.pop_back();
    return tags;
}

// The smallest useful filter set: one filter on, so a count of 1 is expected wherever it is
// written.
SWFFilterSet blurSet()
{
    SWFFilterSet s;
    s.blBlur = true;
    s.fltBlur.BlurX = s.fltBlur.BlurY = 2;
    s.fltBlur.Passes = 1;
    return s;
}
} // namespace

TEST(SWFPlaceObject, CharacterOrMoveAndTheSimplestBytes)
{
    TargetVersion tv(6);
    clsSWFTagPlaceObject p;
    p.PlaceID = 5;
    p.depth = 1;
    mdlSWFTag b;
    p.Save(b);
    // Header 0x0685, low byte first, is tag 26 shifted left by 6 plus a body length of 5. The body
    // is flags 02 (character present), depth 1 and ID 5.
    EXPECT_EQ(hexOf(b.bytes()), "85 06 02 01 00 05 00");
    clsSWFTagPlaceObject move;
    move.depth = 2;
    mdlSWFTag m;
    move.Save(m);
    // Without a PlaceID the flags become 01 (move) and the ID is left out, so the body shrinks to
    // 3 bytes.
    EXPECT_EQ(hexOf(m.bytes()), "83 06 01 02 00");

    TargetVersion tv8(8);
    clsSWFTagPlaceObject blended;
    blended.PlaceID = 2;
    blended.depth = 1;
    blended.seteBlend(3);
    mdlSWFTag b3;
    blended.Save(b3);
    // A blend mode at target 8 moves the placement to tag 70: 70 * 64 + 7 = 0x1187. A second flags
    // byte (02, blend present) follows the first, and the mode itself comes last.
    EXPECT_EQ(hexOf(b3.bytes()), "87 11 02 02 01 00 02 00 03");
}

TEST(SWFPlaceObject, EveryFieldReadsBack)
{
    struct Case {
        int target;
        const char *name;
    } cases[] = {{4, "名前"}, {6, "名前"}, {8, "inst"}};
    for (const auto &c : cases) {
        TargetVersion tv(c.target);
        clsSWFTagPlaceObject p;
        p.PlaceID = 3;
        p.depth = 7;
        // The pivot is folded into the translation after scaling: 1000 - 2 * 10 = 980 and 2000 - 2
        // * 20 = 1960. A scale of 2 is stored as 2 * 65536 = 131072.
        p.SetMatrix(2, 2, 0, 1000, 2000, 10, 20, 0, 0);
        // The arguments run multipliers, adds, then the two alpha terms, while SWFColorTransform
        // lists all four multipliers first. Hence 128 is the fourth value expected below.
        p.SetColorTransform(256, 256, 256, 10, 20, 30, 128, 0);
        p.setRatio(65535);
        p.Name = QString::fromUtf8(c.name);
        const auto tags = saveTags(p);
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tags[0].code, 26);
        const Placed got = decodePlace(tags[0], c.target);
        // Name, ratio, colour transform, matrix and character, in that order of bits. The move bit
        // 0x01 stays clear because an ID is set.
        EXPECT_EQ(got.flags, 0x20 | 0x10 | 0x08 | 0x04 | 0x02);
        EXPECT_EQ(got.depth, 7);
        EXPECT_EQ(got.id, 3);
        EXPECT_EQ(got.matrix, (SWFMatrix{131072, 131072, 0, 0, 980, 1960}));
        EXPECT_EQ(got.cx, (SWFColorTransform{256, 256, 256, 128, 10, 20, 30, 0}));
        EXPECT_EQ(got.ratio, 65535);
        // CP932 below SWF 6, UTF-8 from 6 (the encoding scripts name it in).
        EXPECT_EQ(got.name, QString::fromUtf8(c.name)) << c.target;
        EXPECT_TRUE(got.atEnd);
        EXPECT_FALSE(tags[0].longHeader);
    }
    TargetVersion tv(4);
    clsSWFTagPlaceObject p;
    p.Name = QString::fromUtf8("あ");
    mdlSWFTag b;
    p.Save(b);
    // Flags 21 are name and move, as no ID was given, and the depth is 0. The name takes two CP932
    // bytes and a terminator, which makes the body 1 + 2 + 3 = 6 bytes.
    EXPECT_EQ(hexOf(b.bytes()), "86 06 21 00 00 82 A0 00");
}

TEST(SWFPlaceObject, RunsOfCharactersAndMasks)
{
    TargetVersion tv(6);
    clsSWFTagPlaceObject p;
    p.PlaceID = 10;
    // One Save writes PlaceCnt tags, with the ID and the depth both going up by one from tag to
    // tag.
    p.PlaceCnt = 3;
    p.depth = 20;
    p.ClippingDepth = 4;
    p.SetColorAlpha(128); // a mask never carries a colour transform
    const auto tags = saveTags(p);
    ASSERT_EQ(tags.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Placed got = decodePlace(tags[std::size_t(i)], 6);
        EXPECT_EQ(got.flags, 0x40 | 0x02);
        EXPECT_EQ(got.id, 10 + i);
        EXPECT_EQ(got.depth, 20 + i);
        // ClippingDepth is relative to the first depth, 20 + 4 = 24, and is the same in all three
        // tags; it does not move up with i.
        EXPECT_EQ(got.clipDepth, 24);
        EXPECT_TRUE(got.atEnd);
    }
}

TEST(SWFPlaceObject, ShortHeaderUpTo62BodyBytes)
{
    TargetVersion tv(6);
    // The header keeps the length in six bits, and 63 there means that a 32-bit length follows. So
    // 62 is the longest body with a two-byte header.
    for (int body : {62, 63}) {
        clsSWFTagPlaceObject p;
        p.PlaceID = 1;
        // The other parts take 1 + 2 + 2 + 1 = 6 bytes, so 56 letters give a body of 62 and 57
        // give 63.
        p.Name = QString(body - 6, QLatin1Char('n')); // flags, depth, ID, name, 0
        mdlSWFTag b;
        p.Save(b);
        const QByteArray got = b.bytes();
        EXPECT_EQ(got.size(), body + (body < 63 ? 2 : 6));
        EXPECT_EQ(hexOf(got.left(2)), body < 63 ? "BE 06" : "BF 06");
    }
}

TEST(SWFPlaceObject, VersionDecidesPlaceObject3)
{
    // What is set on the placement and what must come back. A blendByte or filterCount of -1 means
    // that the field is absent from the tag, which differs from a written 0.
    struct Case {
        int target;
        bool blend, filters;
        int code, flags2, blendByte, filterCount;
    } cases[] = {
        {8, true, true, 70, 0x03, 5, 1},
        {7, true, true, 26, 0, -1, -1},
        {8, true, false, 70, 0x02, 0, -1}, // blend mode 0 is still written
        {8, false, true, 70, 0x01, -1, 1},
        {8, false, false, 26, 0, -1, -1},
    };
    for (const auto &c : cases) {
        TargetVersion tv(c.target);
        clsSWFTagPlaceObject p;
        p.PlaceID = 2;
        if (c.blend)
            p.seteBlend(c.filters ? 5 : 0);
        if (c.filters)
            p.setinFilter(blurSet());
        const auto tags = saveTags(p);
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tags[0].code, c.code) << c.target;
        const Placed got = decodePlace(tags[0], c.target);
        EXPECT_EQ(got.flags2, c.flags2);
        EXPECT_EQ(got.blend, c.blendByte);
        EXPECT_EQ(got.filterCount, c.filterCount);
        EXPECT_TRUE(got.atEnd);
    }
}

TEST(SWFPlaceObject, FilterCountComesFromTheSetWritten)
{
    TargetVersion tv(8);
    SWFFilterSet live = blurSet();
    clsSWFTagPlaceObject p;
    // The set is taken over as it is now, so the drop shadow switched on next changes neither the
    // count nor the tag.
    p.setinFilter(live);
    live.blDropShadow = true; // the editor switches a filter on later
    EXPECT_EQ(p.FilterCount(), 1);
    const Placed got = decodePlace(saveTags(p)[0], 8);
    EXPECT_EQ(got.filterCount, 1);
    EXPECT_TRUE(got.atEnd);

    TargetVersion tv7(7);
    clsSWFTagPlaceObject below;
    below.setinFilter(live);
    // Two filters are on in live, yet at target 7 the placement reports none and hands out no set.
    EXPECT_EQ(below.FilterCount(), 0);
    EXPECT_EQ(below.inFilter(), nullptr);
}

TEST(SWFPlaceObject, ClipActionsFromAScript)
{
    auto old = setScriptServices(std::make_shared<FakeScripts>());
    // Below SWF 6 the flags are 16 bits: no key-press event there.
    struct Case {
        int target;
        const char *script;
        // The events of all kept handlers joined by OR. Event numbers in scripts are hexadecimal,
        // and the empty handler for 4 adds nothing: 0x1 | 0x20000 = 0x20001.
        uint32_t all;
    } cases[] = {{6, "on(1){stop}on(4){empty}on(20000,65){play;stop}", 0x20001u},
                 {5, "on(1){stop}on(4){empty}on(200){play;stop}", 0x201u}};
    for (const auto &c : cases) {
        TargetVersion tv(c.target);
        clsSWFTagPlaceObject p;
        p.PlaceID = 1;
        bool ok = false;
        p.SetAnction(c.script, ok);
        EXPECT_TRUE(ok);
        ASSERT_EQ(p.MCActions().size(), 2u);
        // Handlers keep their script order, so index 1 is the last one, the empty handler between
        // them having been dropped.
        EXPECT_EQ(p.MCAction(1), QByteArray("\x06\x07"));
        EXPECT_EQ(p.GetAllEventFlags(), c.all);
        const auto tags = saveTags(p);
        const Placed got = decodePlace(tags[0], c.target);
        EXPECT_EQ(got.flags & 0x80, 0x80);
        EXPECT_EQ(got.allEvents, c.all);
        EXPECT_TRUE(got.atEnd) << c.target;
    }
    clsSWFTagPlaceObject bad;
    bool ok = true;
    // One bad handler fails the whole script: the good on(1) before it is not kept either. ok
    // starts as true here to show that SetAnction clears it.
    bad.SetAnction("on(1){stop}on(2){nonsense}", ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(bad.MCActions().empty());
    bad.SetAnction("on(1){stop} junk", ok);
    EXPECT_FALSE(ok);
    bad.SetAnction("", ok);
    EXPECT_TRUE(ok);
    setScriptServices(old);
}

TEST(SWFPlaceObject, ColourFromTheColourAdjustment)
{
    // Percentages become multipliers out of 256, so 50 gives 128, and opacity acts on the alpha
    // multiplier. Brightness 100 adds 255 to red, green and blue but not to alpha. Sums are capped
    // at 255 only from above: 200 + 255 becomes 255, while -300 + 255 stays -45 and a plain -300
    // is kept.
    struct Case {
        SWFEditColor f;
        int brightness, opacity;
        SWFColorTransform want;
    } cases[] = {
        {{50, 100, 100, 100, 0, 0, 0, 0}, 0, 100, {128, 256, 256, 256, 0, 0, 0, 0}},
        {{100, 100, 100, 100, 0, 0, 0, 0}, 0, 50, {256, 256, 256, 128, 0, 0, 0, 0}},
        {{100, 100, 100, 100, 200, 0, -300, 7}, 100, 100, {256, 256, 256, 256, 255, 255, -45, 7}},
        {{100, 100, 100, 100, -300, 0, 0, 0}, 0, 100, {256, 256, 256, 256, -300, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        clsSWFTagPlaceObject p;
        p.SetEditColorFilter(c.f, c.brightness, c.opacity);
        EXPECT_EQ(p.Color, c.want);
        EXPECT_TRUE(p.blHasColorTransform);
    }
}

TEST(SWFPlaceObject, ComparisonsAndCopy)
{
    TargetVersion tv(8);
    clsSWFTagPlaceObject a;
    a.PlaceID = 4;
    a.depth = 9;
    a.SetMatrix(1, 1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(a.CkMatrixDefault());
    EXPECT_TRUE(a.CkColorDefault());
    a.SetMatrix(1, 1, 30, 100, 0, 0, 0, 0, 0);
    a.SetColorAddTerm(10);
    a.Name = "n";
    a.setRatio(3);
    a.seteBlend(2);
    a.setinFilter(blurSet());
    a.addMCAction(1, 0, "\x07");
    a.LayerIndex = 2;

    // The copy takes the matrix, colour, filters, name, ratio and blend mode, but starts without
    // clip actions and on layer 0. The Ck...Morphing calls return true when the two placements
    // differ.
    auto c = a.Copy();
    EXPECT_FALSE(a.CkMatrixMorphing(*c));
    EXPECT_FALSE(a.CkColorMorphing(*c));
    EXPECT_FALSE(a.CkFilterMorphing(*c));
    EXPECT_EQ(c->Name, "n");
    EXPECT_EQ(c->Ratio(), 3);
    EXPECT_EQ(c->eBlend(), 2);
    EXPECT_EQ(c->FilterCount(), 1);
    EXPECT_TRUE(c->MCActions().empty());
    EXPECT_EQ(c->LayerIndex, 0);

    c->TranslateY = 1;
    EXPECT_TRUE(a.CkMatrixMorphing(*c));
    c->SetColorAddTerm(11);
    EXPECT_TRUE(a.CkColorMorphing(*c));
    SWFFilterSet wider = blurSet();
    wider.fltBlur.BlurX = 8;
    c->setinFilter(wider);
    EXPECT_TRUE(a.CkFilterMorphing(*c));

    // Filters on only in the other placement do not count.
    clsSWFTagPlaceObject plain;
    EXPECT_FALSE(plain.CkFilterMorphing(a));
}

TEST(SWFPlaceObject, TakesThePlacedObjectsFiltersAndColourAdjustment)
{
    TargetVersion tv(8);
    clsFilterData model;
    model.setBlBlur(true);
    model.fltBlur()->setBlurX(3);
    model.fltBlur()->setPasses(2);
    model.setBlBevel(true);
    model.fltBevel()->setHighlightColor(0x0000FF);
    model.setBlEditColor(true); // the colour adjustment is no surface filter
    clsSWFTagPlaceObject p;
    p.PlaceID = 1;
    p.setinFilter(&model);
    EXPECT_EQ(p.FilterCount(), 2);
    model.setBlGlow(true); // later edits do not reach a placement already made
    EXPECT_EQ(p.FilterCount(), 2);
    ASSERT_NE(p.inFilter(), nullptr);
    EXPECT_EQ(p.inFilter()->fltBlur.BlurX, 3.0f);
    EXPECT_EQ(p.inFilter()->fltBlur.Passes, 2);
    EXPECT_EQ(p.inFilter()->fltBevel.HighlightColor, 0x0000FF);
    mdlSWFTag out;
    p.Save(out);
    out.WriteEndTag();
    const Placed got = decodePlace(readTags(out.bytes())[0], 8);
    // Filters are written in a fixed order and not in the order they were switched on: bevel (3)
    // comes before blur (1).
    EXPECT_EQ(got.filterIds, (std::vector<int>{3, 1}));
    EXPECT_TRUE(got.atEnd);
    // The cast picks the overload that takes the model; null there clears the filters already
    // held.
    p.setinFilter(static_cast<const clsFilterData *>(nullptr));
    EXPECT_EQ(p.FilterCount(), 0);

    clsFilterEditColor adjust;
    adjust.setMultR(50);
    adjust.setAddR(200);
    p.SetEditColorFilter(adjust, 100, 50);
    // Red is 50% of 256 = 128, and opacity 50 gives the same for alpha. Brightness 100 adds 255,
    // so red's 200 + 255 is capped at 255.
    EXPECT_EQ(p.Color, (SWFColorTransform{128, 256, 256, 128, 255, 255, 255, 0}));
}
