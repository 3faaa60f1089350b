// Static texts with embedded glyphs, edit texts with embedded or device fonts.
#include "TestSupport.h"
#include "SwfBuilder.h"

#include "platform/fonts.h"
#include "player/SwfTextLayout.h"

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

// DefineText{version}: one run in font 5 at a height, from (x, y), glyphs by index.
QByteArray staticText(int version, int height, int x, int y, QColor c, const QVector<int> &glyphs, int advance)
{
    Bits b;
    b.u16(20);
    rect(b, 0, 2000, 0, 2000);
    matrix(b);
    b.u8(4);  // glyph bits
    b.u8(12); // advance bits
    b.u8(0x80 | 0x08 | 0x04 | 0x02 | 0x01);
    b.u16(5);
    version == 2 ? b.rgba(c) : b.rgb(c);
    b.u16(x);
    b.u16(y);
    b.u16(height);
    b.u8(int(glyphs.size()));
    for (int g : glyphs) {
        b.ub(g, 4);
        b.sb(advance, 12);
    }
    b.align();
    b.u8(0);
    return tag(version == 2 ? 33 : 11, b.out);
}

// DefineEditText over the given bounds, flags as named.
QByteArray editText(int id, QRect bounds, const char *text, int fontId, int height, bool outlines, bool html = false,
                    const char *var = "", bool border = false, bool wrap = false)
{
    EditText field{.id = id, .text = text, .fontId = fontId, .height = height, .variable = var};
    field.wordWrap = wrap;
    field.multiline = true;
    field.outlines = outlines;
    field.html = html;
    field.border = border;
    return field.over(bounds).bytes();
}

int darkPixels(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pixel(img, x, y).lightness() < 100;
    return n;
}

} // namespace

TEST(SwfText, StaticTextPlacesGlyphsAtTheirHeightAndAdvance)
{
    // Square glyphs half an em wide: at height 400 twips each is 200 twips (10 px).
    for (int fontVersion : {1, 2, 3}) {
        for (int textVersion : {1, 2}) {
            const QByteArray swf = movie(background(Qt::white) + squareFont(5, "AB", fontVersion)
                                         + staticText(textVersion, 400, 200, 600, Qt::blue, {0, 1, 0}, 400)
                                         + place(20, 1) + showFrame());
            const QImage img = renderMovie(swf, {100, 100});
            const auto tag = QStringLiteral("font %1 text %2").arg(fontVersion).arg(textVersion).toStdString();
            for (int i = 0; i < 3; ++i) // glyphs at x 10, 30, 50 px; baseline y 30 px
                EXPECT_TRUE(regionIs(img, QRect(11 + 20 * i, 21, 8, 8), Qt::blue)) << tag << " glyph " << i;
            EXPECT_TRUE(regionIs(img, QRect(21, 21, 8, 8), Qt::white)) << tag;
            EXPECT_TRUE(regionIs(img, QRect(0, 31, 100, 69), Qt::white)) << tag;
        }
    }
}

TEST(SwfText, StaticTextInAFontWithoutOutlinesUsesTheDeviceFont)
{
    Bits f; // DefineFont2 "_sans" with codes for "漢" and "W" and empty outlines
    f.u16(5);
    f.u8(0x04);
    f.u8(1);
    f.u8(5);
    f.bytes("_sans");
    f.u16(2);
    f.u16(6); // offsets: both glyphs empty, the code table at 6
    f.u16(6);
    f.u16(6);
    f.u16(QChar(0x6F22).unicode());
    f.u16('W');
    const QByteArray swf = movie(background(Qt::white) + tag(48, f.out)
                                 + staticText(2, 400, 200, 1000, Qt::black, {0, 1}, 400) + place(20, 1) + showFrame());
    const QImage img = renderMovie(swf, {100, 100});
    EXPECT_GT(darkPixels(img, QRect(10, 30, 20, 22)), 10); // the first character, 20 px high
    EXPECT_GT(darkPixels(img, QRect(30, 30, 20, 22)), 10);
    EXPECT_EQ(darkPixels(img, QRect(0, 0, 100, 29)), 0);
    EXPECT_EQ(darkPixels(img, QRect(0, 56, 100, 44)), 0);
}

TEST(SwfText, EditTextWithOutlinesUsesTheEmbeddedGlyphs)
{
    // Font height 400: squares of 10 px; ascent 0.75 em = 15 px below the 2-px gutter.
    const QByteArray swf = movie(background(Qt::white) + squareFont(5, "AB") +
                                 editText(21, QRect(0, 0, 2000, 2000), "ABA", 5, 400, true) + place(21, 1)
                                 + showFrame());
    const QImage img = renderMovie(swf, {100, 100});
    // Gutter 2 px; glyphs 15 px apart; baseline at 2 + 15 = 17 px.
    EXPECT_TRUE(regionIs(img, QRect(3, 8, 8, 8), Qt::black));
    EXPECT_TRUE(regionIs(img, QRect(18, 8, 8, 8), Qt::black));
    EXPECT_TRUE(regionIs(img, QRect(12, 8, 5, 8), Qt::white));
    EXPECT_TRUE(regionIs(img, QRect(0, 19, 100, 81), Qt::white));
}

TEST(SwfText, EditTextWithDeviceFontsDrawsInsideItsBounds)
{
    struct Case {
        const char *name;
        const char *text;
        bool html;
        const char *fontName;
    } cases[] = {
        {"latin", "Hello", false, "_sans"},
        {"japanese", "日本語のテキスト", false, "ＭＳ ゴシック"},
        {"mincho", "明朝体", false, "ＭＳ 明朝"},
        {"html", "<p><b>Bold</b> <font size=\"20\">big</font></p>", true, "_serif"},
    };
    for (const auto &c : cases)
        for (bool codeTableOffset : {true, false}) { // Flash itself ends a glyphless font after its count
            Bits f; // a device font: DefineFont2 without glyphs
            f.u16(5);
            f.u8(0);
            f.u8(1);
            const QByteArray name = QByteArray(c.fontName);
            f.u8(int(name.size()));
            f.bytes(name);
            f.u16(0);
            if (codeTableOffset)
                f.u16(2);
            const QByteArray swf = movie(background(Qt::white) + tag(48, f.out)
                                         + editText(21, QRect(400, 400, 1200, 600), c.text, 5, 240, false, c.html)
                                         + place(21, 1) + showFrame());
            const QImage img = renderMovie(swf, {100, 100});
            EXPECT_GT(darkPixels(img, QRect(20, 20, 60, 30)), 15) << c.name << codeTableOffset;
            EXPECT_EQ(darkPixels(img, QRect(0, 0, 100, 19)), 0) << c.name << codeTableOffset;
            EXPECT_EQ(darkPixels(img, QRect(0, 51, 100, 49)), 0) << c.name << codeTableOffset;
        }
}

TEST(SwfText, EditTextShowsItsBoundVariable)
{
    const QByteArray swf = movie(background(Qt::white)
                                 + editText(21, QRect(0, 0, 2000, 600), "", 0, 240, false, false, "_root.msg", true)
                                 + place(21, 1) + showFrame());
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(swf));
    const QRect inside(3, 3, 94, 24);
    // The frame's bottom lies just past the box; its right side past the picture.
    const int border = darkPixels(p.renderImage({100, 100}), QRect(0, 0, 100, 31));
    EXPECT_GT(border, 150); // the black frame alone
    EXPECT_EQ(darkPixels(p.renderImage({100, 100}), inside), 0);
    p.setVariable("msg", "WWWW");
    EXPECT_GT(darkPixels(p.renderImage({100, 100}), inside), 20);
}

TEST(SwfText, PasswordsShowStarsAndMaxLengthCuts)
{
    // Square glyphs for "*" and "A": the field shows what it would type.
    auto field = [](const char *text, bool password, int maxLength) {
        Bits b;
        b.u16(21);
        rect(b, 0, 2000, 0, 2000);
        b.u8(0x80 | 0x20 | (password ? 0x10 : 0) | 0x04 | (maxLength ? 0x02 : 0) | 0x01);
        b.u8(0x01);
        b.u16(5);
        b.u16(400);
        b.rgba(Qt::black);
        if (maxLength)
            b.u16(maxLength);
        b.str("");
        b.str(text);
        return movie(background(Qt::white) + squareFont(5, "*A") + tag(37, b.out) + place(21, 1) + showFrame());
    };
    struct Case {
        const char *text;
        bool password;
        int maxLength;
        int glyphs;
    } cases[] = {{"AAA", false, 0, 3}, {"AAAA", false, 2, 2}, {"xyzw", true, 0, 4}, {"xy", false, 0, 0}};
    for (const auto &c : cases) {
        const QImage img = renderMovie(field(c.text, c.password, c.maxLength), {100, 100});
        for (int i = 0; i < 5; ++i) // glyph i at 2 + 15 i px, 10 px wide, above the baseline at 17 px
            EXPECT_EQ(darkPixels(img, QRect(4 + 15 * i, 9, 6, 6)) == 36, i < c.glyphs) << c.text << " " << i;
    }
}

TEST(SwfText, DeviceFontNamesResolveToInstalledFamilies)
{
    // Windows' Japanese names go through the font layer's aliases (the
    // other names through fontconfig: device_fonts_rules_test).
    for (const char *name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "MS PMincho"}) {
        const QString want = fonts::resolveFamily(QString::fromUtf8(name));
        EXPECT_FALSE(want.isEmpty()) << name;
        EXPECT_EQ(SwfTextLayout::deviceFamily(QString::fromUtf8(name)), want) << name;
    }
    EXPECT_EQ(SwfTextLayout::plainOfHtml("<p>a &amp; b</p><p>c<br/>d</p>"), QStringLiteral("a & b\nc\nd"));
}

TEST(SwfText, AnHtmlFieldDrawsEachRunInItsOwnEmbeddedFont)
{
    // "Sq" in two faces: the plain one holds only A, the bold one only B.
    QByteArray bold = squareFont(2, QStringLiteral("B"));
    bold[8] = char(quint8(bold[8]) | 0x01); // the flags byte of the long tag's body: bold
    const QByteArray swf =
        movie(background(Qt::white) + squareFont(1, QStringLiteral("A")) + bold
                  + editText(21, QRect(0, 0, 2000, 800), "<p><font face=\"Sq\">A<b>B</b></font></p>", 1, 400, true,
                             true)
                  + place(21, 1) + showFrame(),
              2000, 2000, 1, 9);
    const QImage img = renderMovie(swf, {100, 100});
    EXPECT_GT(darkPixels(img, QRect(2, 2, 12, 24)), 40);  // A, plain
    EXPECT_GT(darkPixels(img, QRect(17, 2, 12, 24)), 40); // B, bold
}
