// A text field as a mask: the clip it masks shows through what the field
// draws — its glyphs (embedded or device ones), not cut at the field's box,
// and its background where it has one — whether a script made it the mask
// (setMask) or the timeline placed it, or a clip holding it, as one; the
// field itself is not drawn. Device text that is turned masks everything
// away (it draws nothing); a field taken off the stage masks nothing more.
#include "Avm1Support.h"
#include "TestSupport.h"

#include <QImage>
#include <QSet>

#include <algorithm>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int Version = 8;
constexpr int FontId = 5, FieldId = 21, RedShape = 1, PicSprite = 30, HolderSprite = 31;
constexpr int GlyphHeight = 400; // twips: square glyphs of 10 px, 15 px apart

// DefineEditText of 50 x 40 px at the origin in font 5, black, its text
// one line (no wrap): five square glyphs from x 2 px, the fourth across the
// box's right edge and the fifth past it, all from y 7 to 17 px.
QByteArray field(const char *text, bool outlines)
{
    return EditText{
        .id = FieldId, .x1 = 1000, .y1 = 800, .text = text, .fontId = FontId, .height = GlyphHeight, .outlines = outlines}
        .bytes();
}

// A font of the device: DefineFont2 "_sans" without glyphs.
QByteArray deviceFont()
{
    Bits f;
    f.u16(FontId);
    f.u8(0);
    f.u8(1);
    f.u8(5);
    f.bytes("_sans");
    f.u16(0);
    f.u16(2);
    return tag(48, f.out);
}

// "pic": a sprite of a red rectangle over the stage's left 60 px.
QByteArray picDefinition()
{
    return rectShape(RedShape, Qt::red, 0, 0, 1200, 2000) + sprite(PicSprite, 1, place(RedShape, 1) + showFrame());
}

QImage played(const QByteArray &tags, const QString &script = {})
{
    QByteArray all = background(Qt::white) + tags;
    if (!script.isEmpty())
        all += doAction(compiled(script, Version));
    SwfPlayer p;
    EXPECT_TRUE(p.loadBytes(movie(all + showFrame(), 2000, 2000, 1, Version)));
    EXPECT_EQ(p.scriptError(), QString());
    p.setQuality(0);
    return p.renderImage(QSize(100, 100));
}

QImage maskedBySetMask(const QByteArray &definitions, const QString &more = {})
{
    return played(definitions + picDefinition() + placeNamed(PicSprite, 1, "pic") + placeNamed(FieldId, 2, "txt"),
                  more + QStringLiteral("pic.setMask(txt);"));
}

// The five square glyphs shown red where the picture lies under them (the
// fifth lies past it), and nothing else: the field itself is not drawn.
void expectShownThroughTheGlyphs(const QImage &img, const char *how)
{
    EXPECT_TRUE(regionIs(img, QRect(3, 8, 9, 9), Qt::red, 0)) << how;
    EXPECT_TRUE(regionIs(img, QRect(18, 8, 9, 9), Qt::red, 0)) << how;
    EXPECT_TRUE(regionIs(img, QRect(13, 8, 4, 9), Qt::white, 0)) << how; // between two glyphs
    EXPECT_TRUE(regionIs(img, QRect(51, 8, 6, 9), Qt::red, 0)) << how;   // past the box, not cut
    EXPECT_TRUE(regionIs(img, QRect(63, 8, 9, 9), Qt::white, 0)) << how; // past the picture: the mask unseen
    EXPECT_TRUE(regionIs(img, QRect(0, 0, 100, 6), Qt::white, 0)) << how;
    EXPECT_TRUE(regionIs(img, QRect(0, 18, 100, 82), Qt::white, 0)) << how;
}

QSet<QPoint> pixelsOf(const QImage &img, QColor c, const QRect &within)
{
    QSet<QPoint> out;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (pixel(img, x, y) == c)
                out.insert(QPoint(x, y));
    return out;
}

// The pixels of black text on white that are at least half covered.
QSet<QPoint> inkOf(const QImage &img, const QRect &within)
{
    constexpr int HalfCovered = 128;
    QSet<QPoint> out;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (const QColor c = pixel(img, x, y); std::max({c.red(), c.green(), c.blue()}) < HalfCovered)
                out.insert(QPoint(x, y));
    return out;
}

} // namespace

TEST(SwfTextFieldMask, EveryKindOfMaskThatIsATextFieldOfEmbeddedGlyphsShowsThroughItsGlyphs)
{
    const QByteArray glyphs = squareFont(FontId, "A") + field("AAAAA", true);
    expectShownThroughTheGlyphs(maskedBySetMask(glyphs), "setMask");

    Place3 fieldMask;
    fieldMask.charId = FieldId;
    fieldMask.clipDepth = 3;
    expectShownThroughTheGlyphs(played(glyphs + picDefinition() + fieldMask.bytes() + place(PicSprite, 2)),
                                "placed as a mask");

    Place3 holderMask;
    holderMask.charId = HolderSprite;
    holderMask.clipDepth = 3;
    const QByteArray holder = sprite(HolderSprite, 1, place(FieldId, 1) + showFrame());
    expectShownThroughTheGlyphs(played(glyphs + picDefinition() + holder + holderMask.bytes() + place(PicSprite, 2)),
                                "a clip holding it placed as a mask");
}

TEST(SwfTextFieldMask, AFieldWithABackgroundShowsThroughItsWholeBoxAndItsGlyphsPastIt)
{
    const QImage img = maskedBySetMask(squareFont(FontId, "A") + field("AAAAA", true),
                                       QStringLiteral("txt.background = true;"));
    EXPECT_TRUE(regionIs(img, QRect(0, 0, 50, 40), Qt::red, 0));
    EXPECT_TRUE(regionIs(img, QRect(51, 8, 6, 9), Qt::red, 0));
    EXPECT_TRUE(regionIs(img, QRect(51, 20, 49, 80), Qt::white, 0));
}

TEST(SwfTextFieldMask, AFieldOfDeviceTextShowsThroughTheGlyphsItDraws)
{
    const QByteArray definitions = deviceFont() + field("Hi", false);
    const QRect box(0, 0, 50, 40);
    const QSet<QPoint> drawn = inkOf(played(definitions + placeNamed(FieldId, 2, "txt")), box);
    ASSERT_GT(drawn.size(), 10);
    const QImage img = maskedBySetMask(definitions);
    EXPECT_EQ(pixelsOf(img, Qt::red, box), drawn);
    EXPECT_TRUE(inkOf(img, box).isEmpty()); // the mask itself is not drawn
}

TEST(SwfTextFieldMask, TurnedDeviceTextMasksEverythingAwayAndTurnedGlyphsStillMask)
{
    const QString turn = QStringLiteral("txt._rotation = 10;");
    const QImage device = maskedBySetMask(deviceFont() + field("Hi", false), turn);
    EXPECT_TRUE(regionIs(device, QRect(0, 0, 100, 100), Qt::white, 0));
    const QImage glyphs = maskedBySetMask(squareFont(FontId, "A") + field("AAAAA", true), turn);
    EXPECT_GT(pixelsOf(glyphs, Qt::red, QRect(0, 0, 100, 100)).size(), 100);
}

TEST(SwfTextFieldMask, AFieldMadeByAScriptMasksUntilItIsRemoved)
{
    const QString made = QStringLiteral(
        "createTextField(\"t\", 5, 0, 0, 50, 40); t.embedFonts = true;"
        "var f = new TextFormat(); f.font = \"Sq\"; f.size = 20; t.setNewTextFormat(f); t.text = \"AAAAA\";"
        "pic.setMask(t);");
    const QByteArray tags = squareFont(FontId, "A") + picDefinition() + placeNamed(PicSprite, 1, "pic");
    expectShownThroughTheGlyphs(played(tags, made), "made by a script");

    const QImage removed = played(tags, made + QStringLiteral("t.removeTextField();"));
    EXPECT_TRUE(regionIs(removed, QRect(0, 0, 60, 100), Qt::red, 0));
    EXPECT_TRUE(regionIs(removed, QRect(60, 0, 40, 100), Qt::white, 0));

    const QImage unmasked = played(tags, made + QStringLiteral("pic.setMask(null);"));
    EXPECT_TRUE(regionIs(unmasked, QRect(13, 20, 40, 80), Qt::red, 0));
    EXPECT_TRUE(regionIs(unmasked, QRect(3, 8, 9, 9), Qt::black, 0)); // drawn again itself
}

TEST(SwfTextFieldMask, SetMaskTakesATextFieldByItselfOrByItsPath)
{
    const QStringList out = playedScript(
        QStringLiteral("createEmptyMovieClip(\"pic\", 1); createTextField(\"t\", 2, 0, 0, 50, 40);"
                       "trace(pic.setMask(t)); trace(pic.setMask(\"t\")); trace(pic.setMask(\"_root.t\"));"
                       "trace(pic.setMask(null));"),
        Version);
    EXPECT_EQ(out, (QStringList{QStringLiteral("true"), QStringLiteral("true"), QStringLiteral("true"),
                                QStringLiteral("true")}));
}
