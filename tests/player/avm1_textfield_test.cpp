// Text fields as scripts see them: TextFormat's conversions, the properties
// and formats of fields made by scripts and placed by the timeline, the
// variable a field shows, its measured text, and fields that are gone.
#include "Avm1Support.h"

#include "player/SwfPlayer.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// DefineEditText with a font, a variable and a text; flags as Flash writes them.
QByteArray editText(int id, QRect bounds, const char *variable, const char *text, int fontId, int height,
                    bool multiline = false, bool html = false)
{
    EditText field{.id = id, .text = text, .fontId = fontId, .height = height, .variable = variable};
    field.multiline = multiline;
    field.outlines = true;
    field.html = html;
    return field.over(bounds).bytes();
}

// The square font (character 5) with the characters of text, and a field
// of it (character 2, 100 x 20 px, 12 px letters) showing text, bound to
// variable ("" for none), placed at depth 1 as name, at (tx, ty) twips.
QByteArray placedField(const char *name, const char *variable, const char *text, int tx = 0, int ty = 0)
{
    constexpr int FontId = 5, FieldId = 2, Depth = 1, LetterTwips = 240;
    return squareFont(FontId, QString::fromLatin1(text))
           + editText(FieldId, QRect(0, 0, 2000, 400), variable, text, FontId, LetterTwips)
           + avm1test::placeNamed(FieldId, Depth, name, tx, ty);
}

// The square font marked bold, as DefineFont2's flags say it.
QByteArray boldSquareFont(int id, const char *name)
{
    QByteArray font = squareFont(id, "ab", 2, name);
    const int header = (quint8(font[0]) & 0x3F) == 0x3F ? 6 : 2;
    font[header + 2] = char(quint8(font[header + 2]) | 0x01);
    return font;
}

// Script lines making field NAME in the square font "Sq" (embedded) at SIZE
// px; its new-text format stays in NAMEFormat.
std::string squareField(const char *name, int depth, int width, int height, int size)
{
    return QStringLiteral("this.createTextField(\"%1\", %2, 0, 0, %3, %4); %1.embedFonts = true;"
                          "var %1Format = new TextFormat(); %1Format.font = \"Sq\"; %1Format.size = %5;"
                          "%1.setNewTextFormat(%1Format);")
        .arg(QLatin1String(name)).arg(depth).arg(width).arg(height).arg(size)
        .toStdString();
}

} // namespace

TEST(SwfAvm1TextField, TextFormatStoresWhatScriptsGiveAsFlashPlayerDoes)
{
    struct Case {
        int version;
        const char *script;
        const char *traces;
    } cases[] = {
        // Set in SWF 8: halves to even, margins never below zero, what does not fit the smallest integer.
        {8, "f = new TextFormat(); f.size = 2.5; trace(f.size); f.size = 3.5; trace(f.size); f.size = NaN; trace(f.size);"
            " f.leftMargin = -3; trace(f.leftMargin); f.indent = -3.5; trace(f.indent); f.size = null; trace(f.size);",
         "2|4|-2147483648|0|-4|null"},
        // Set in SWF 7: cut towards zero, and indent and leading never below zero either.
        {7, "f = new TextFormat(); f.size = 2.9; trace(f.size); f.indent = -3; trace(f.indent); f.leading = -1;"
            " trace(f.leading); f.size = -10.9; trace(f.size);",
         "2|0|0|-10"},
        // The constructor cuts every number and keeps negative margins.
        {8, "f = new TextFormat(\"a\", 1.9, -1, 0, 1, null, \"u\", \"t\", \"right\", -10.9); trace(f.size); trace(f.color);"
            " trace(f.bold); trace(f.italic); trace(f.underline); trace(f.align); trace(f.leftMargin); trace(f.rightMargin);",
         "1|4294967295|false|true|null|right|-10|null"},
        // A colour is unsigned; an alignment that is none keeps the last; display knows three words.
        {8, "f = new TextFormat(); f.color = -3.5; trace(f.color); f.align = \"center\"; f.align = \"middle\";"
            " trace(f.align); f.display = \"inline\"; trace(f.display); f.display = \"Inline\"; trace(f.display);",
         "4294967293|center|inline|block"},
        // Tab stops are read from anything with a length, each made whole.
        {8, "f = new TextFormat(); f.tabStops = [1.5, 2.5, \"7\"]; trace(f.tabStops); trace(typeof f.tabStops);"
            " f.tabStops = {length: 1, 0: 3}; trace(f.tabStops); f.tabStops = undefined; trace(f.tabStops);",
         "2,2,7|object|3|null"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(playedScript(c.script, c.version), lines(c.traces)) << c.script;
}

TEST(SwfAvm1TextField, FieldsMadeByScriptsHaveFlashPlayersDefaults)
{
    const char *script =
        "this.createTextField(\"t\", 5, 10, 20, 100, 30);"
        "trace(t); trace(typeof t); trace(t._x + \",\" + t._y + \",\" + t._width + \",\" + t._height);"
        "trace(t.text === \"\"); trace(t.type); trace(t.autoSize); trace(t.variable); trace(t.maxChars);"
        "trace(t.getDepth()); trace(t._name); trace(t._parent == _root);"
        "var f = t.getNewTextFormat(); trace(f.font + \" \" + f.size + \" \" + f.color + \" \" + f.align);"
        "t.text = \"line1\\nline2\"; trace(t.text.length); trace(t.text.indexOf(\"\\r\"));"
        "t._width = 50; trace(t._width); t._xscale = 200; trace(t._width);";
    EXPECT_EQ(playedScript(script, 8),
              lines("_level0.t|object|10,20,100,30|true|dynamic|none|null|null|5|t|true|Times New Roman 12 0 left"
                    "|11|5|50|100"));
}

TEST(SwfAvm1TextField, TypeTakesEitherNameInAnyCase)
{
    const char *script = "this.createTextField(\"t\", 5, 0, 0, 100, 30);"
                         "t.type = \"INPUT\"; trace(t.type); t.type = \"other\"; trace(t.type);"
                         "t.type = \"Dynamic\"; trace(t.type);";
    EXPECT_EQ(playedScript(script, 8), lines("input|input|dynamic"));
}

TEST(SwfAvm1TextField, AScaledFieldIsResizedInItsOwnPixels)
{
    // _width and _height set the field's own size; its scale still shows.
    const char *script =
        "this.createTextField(\"t\", 5, 0, 0, 100, 30); t._xscale = 200; t._width = 20;"
        "trace(t._width + \",\" + t._xscale); t._xscale = 100; trace(t._width);"
        "t._yscale = 50; t._height = 40; trace(t._height); t._yscale = 100; trace(t._height);";
    EXPECT_EQ(playedScript(script, 7), lines("40,200|20|20|40"));
}

TEST(SwfAvm1TextField, FormatsAreKeptPerCharacter)
{
    const char *script =
        "this.createTextField(\"t\", 1, 0, 0, 100, 30); t.text = \"abcd\";"
        "var b = new TextFormat(); b.bold = true; b.size = 20; t.setTextFormat(1, 3, b);"
        "trace(t.getTextFormat(0).bold); trace(t.getTextFormat(1).bold); trace(t.getTextFormat(1, 3).size);"
        "trace(t.getTextFormat().bold); trace(t.getTextFormat().size); trace(t.getTextFormat().font);"
        "t.replaceText(1, 2, \"XY\"); trace(t.text); trace(t.getTextFormat(2).bold);"
        "t.text = \"new\"; trace(t.getTextFormat().bold);"
        "var n = new TextFormat(); n.italic = true; t.setNewTextFormat(n); trace(t.getTextFormat().italic);"
        "t.text = \"again\"; trace(t.getTextFormat().italic);";
    EXPECT_EQ(playedScript(script, 8), lines("false|true|20|null|null|Times New Roman|aXYcd|true|false|false|true"));
}

TEST(SwfAvm1TextField, HtmlTextOfOlderMoviesStartsOnTheLeft)
{
    // Before SWF 8 html text puts its paragraphs, and text typed after it, on
    // the left whatever the field said; P ALIGN still moves a paragraph.
    const char *script =
        "this.createTextField(\"t\", 1, 0, 0, 100, 30); var c = new TextFormat(); c.align = \"center\";"
        "c.indent = 4; t.setNewTextFormat(c); t.html = true; t.htmlText = \"a<br>b\";"
        "trace(t.getNewTextFormat().align); trace(t.getTextFormat(0, 1).align); trace(t.getNewTextFormat().indent);"
        "t.htmlText = \"<p align=\\\"right\\\">r</p>\"; trace(t.getTextFormat(0, 1).align);";
    const struct {
        int version;
        const char *traces;
    } cases[] = {{7, "left|left|4|right"}, {6, "left|left|4|right"}, {8, "center|center|4|right"}};
    for (const auto &c : cases)
        EXPECT_EQ(playedScript(script, c.version), lines(c.traces)) << c.version;
}

TEST(SwfAvm1TextField, ThePrototypeAnswersOnlyForFields)
{
    // A TextField made with new is no field: its properties read undefined
    // and what is set on it goes nowhere, while SWF 8's own are hidden from SWF 7.
    const char *script =
        "o = new TextField(); trace(o.text); o.text = \"x\"; trace(o.text); trace(typeof o.getTextFormat);"
        "trace(o.gridFitType); o.gridFitType = \"t\"; trace(o.gridFitType);"
        "n = 0; for (var k in TextField.prototype) { n++; } trace(n);";
    EXPECT_EQ(playedScript(script, 7), lines("undefined|undefined|function|undefined|t|35"));
}

TEST(SwfAvm1TextField, AnHtmlFieldTakesNoBoldFromItsFont)
{
    // A plain field in a bold font is bold; an html one is bold where its text says.
    const QByteArray tags = boldSquareFont(5, "B") + editText(2, QRect(0, 0, 2000, 400), "", "ab", 5, 240)
                            + avm1test::placeNamed(2, 1, "plain")
                            + editText(3, QRect(0, 0, 2000, 400), "", "a<b>b</b>", 5, 240, false, true)
                            + avm1test::placeNamed(3, 2, "rich");
    const char *script = "trace(plain.getTextFormat().bold); trace(rich.getTextFormat(0).bold);"
                         "trace(rich.getTextFormat(1).bold); trace(rich.getTextFormat().bold); trace(rich.text);";
    EXPECT_EQ(playedScriptAfter(tags, script, 8), lines("true|false|true|null|ab"));
}

TEST(SwfAvm1TextField, ABoundFieldShowsItsVariable)
{
    // A variable not set takes the field's text; setting either sets the
    // other. The field bound again takes back the text it was defined with.
    const QByteArray tags = placedField("field", "v", "ab");
    const char *script = "trace(v); v = \"ba\"; trace(field.text); field.text = \"aa\"; trace(v);"
                         "field.variable = \"w\"; trace(w); trace(field.variable);";
    EXPECT_EQ(playedScriptAfter(tags, script, 6), lines("ab|ba|aa|ab|w"));
}

TEST(SwfAvm1TextField, TextIsMeasuredWithTheEmbeddedFont)
{
    // The square font: ascent 3/4 em, descent 1/4, every advance 3/4 em.
    // At 20 px: 15 px a character, lines 20 px high.
    const QByteArray tags = squareFont(5, "ab ", 2, "Sq");
    const std::string script =
        squareField("t", 1, 200, 100, 20)
        + "t.text = \"abab\"; trace(t.textWidth); trace(t.textHeight);"
          "t.multiline = true; t.text = \"ab\\nab\\nab\"; trace(t.textWidth); trace(t.textHeight); trace(t.maxscroll);"
          "t._height = 30; trace(t.maxscroll); t.scroll = 5; trace(t.scroll); trace(t.bottomScroll);"
          "t.wordWrap = true; t._width = 40; t.text = \"ab ab\"; trace(t.textHeight);"
          "t.autoSize = \"left\"; trace(t._height);";
    EXPECT_EQ(playedScriptAfter(tags, script.c_str(), 8), lines("60|20|30|60|1|3|3|3|40|44"));
}

TEST(SwfAvm1TextField, HScrollStaysWithinTheTextsOverflow)
{
    // A field 10 px wide shows 6 px inside its gutter; "ab" at 12 px is 18 px
    // wide, so it scrolls 12 px at most. Set values are cut to whole pixels,
    // and one past the largest integer wraps below zero.
    const QByteArray tags = squareFont(5, "ab", 2, "Sq");
    const std::string script =
        squareField("t", 1, 10, 20, 12)
        + "t.text = \"a\"; trace(t.maxhscroll); t.text = \"ab\"; trace(t.maxhscroll);"
          "t.hscroll = 100; trace(t.hscroll); t.hscroll = 1.5; trace(t.hscroll); t.hscroll = -3; trace(t.hscroll);"
          "t.hscroll = 2147483648; trace(t.hscroll); t.wordWrap = true; trace(t.maxhscroll);";
    EXPECT_EQ(playedScriptAfter(tags, script.c_str(), 6), lines("3|12|12|1|0|0|0"));
}

TEST(SwfAvm1TextField, TabsGoToTheNextStop)
{
    // At 12 px a square glyph is 0.75 em = 180 twips, 9 px: a tab goes to the
    // next stop past it, and past the last stop takes no room. At 14 px the
    // advance of 10.5 px is reported whole.
    const QByteArray tags = squareFont(5, "abcd", 2, "Sq");
    const std::string script =
        squareField("t", 1, 300, 100, 12)
        + "tFormat.tabStops = [10, 20]; t.setNewTextFormat(tFormat); t.text = \"a\\tb\\tc\\td\"; trace(t.textWidth);"
          "tFormat.size = 14; t.setNewTextFormat(tFormat); t.text = \"a\"; trace(t.textWidth);"
        // Without stops of its own a field has one every 32.4 px.
        + squareField("u", 2, 300, 100, 12)
        + "u.text = \"a\\tb\"; trace(u.textWidth); u.text = \"abcd\\tb\"; trace(u.textWidth);";
    EXPECT_EQ(playedScriptAfter(tags, script.c_str(), 8), lines("38|10|41|73"));
}

TEST(SwfAvm1TextField, ACloneIsANewFieldOfTheDefinition)
{
    // duplicateMovieClip on a field: where it is, as its definition made it.
    const QByteArray tags = placedField("field", "", "ab", 200, 100);
    const char *script = "field.text = \"b\"; field._width = 50; field.background = true;"
                         "duplicateMovieClip(field, \"copy\", 5); trace(copy._x); trace(copy.text);"
                         "trace(copy._width); trace(copy.background); trace(field.text);";
    EXPECT_EQ(playedScriptAfter(tags, script, 7), lines("10|ab|100|false|b"));
}

TEST(SwfAvm1TextField, AStyleSheetMakesTheTextHtml)
{
    // A plain field reads its htmlText as plain text until it has a style
    // sheet, whatever its html flag says; without the sheet again it is plain.
    const char *script =
        "this.createTextField(\"t\", 1, 0, 0, 100, 30); t.text = \"a<b\"; trace(t.htmlText);"
        "t.styleSheet = new TextField.StyleSheet(); trace(t.html); trace(t.htmlText.indexOf(\"<P \") == 0);"
        "trace(t.htmlText.indexOf(\"a&lt;b\") > 0); t.styleSheet = null; trace(t.htmlText);";
    EXPECT_EQ(playedScript(script, 8), lines("a<b|false|true|true|a<b"));
}

TEST(SwfAvm1TextField, AStyledFieldReadsWhatItIsGivenAsHtml)
{
    // With a style sheet text and htmlText alike are read as html, the html
    // reads back as it came, and a paragraph does not break a field on one line.
    const char *script =
        "this.createTextField(\"t\", 1, 0, 0, 100, 30); var s = new TextField.StyleSheet();"
        "s.setStyle(\".red\", {color: \"#FF0000\"}); t.styleSheet = s;"
        "t.htmlText = \"<p class='red'>a</p><p>b</p>\"; trace(t.text); trace(t.htmlText);"
        "trace(t.getTextFormat(0).color); t.text = \"<b>c</b>\"; trace(t.text); trace(t.htmlText);"
        "t.styleSheet = null; trace(t.htmlText); t.multiline = true; t.styleSheet = s;"
        "t.htmlText = \"<p>a</p>b\"; trace(t.text.length);";
    EXPECT_EQ(playedScript(script, 8), lines("ab|<p class='red'>a</p><p>b</p>|16711680|c|<b>c</b>|c|3"));
}

TEST(SwfAvm1TextField, AFieldGoneLeavesAnEmptyObject)
{
    // removeTextField takes away what a script made; the timeline's own stays.
    const QByteArray tags = placedField("placed", "", "a");
    const char *script =
        "this.createTextField(\"t\", 1, 0, 0, 100, 30); var k = t; t.text = \"x\"; t.removeTextField();"
        "trace(typeof t); trace(k.text); trace(k._x); k.text = \"y\"; trace(k.text);"
        "placed.removeTextField(); trace(placed.text);";
    EXPECT_EQ(playedScriptAfter(tags, script, 8), lines("undefined|undefined|undefined|undefined|a"));
}

TEST(SwfAvm1TextField, SnapshotsReadTheStaticTextsInDepthOrder)
{
    Bits t; // DefineText "ba" in the square font
    t.u16(3);
    rect(t, 0, 400, 0, 400);
    t.u8(0); // identity matrix
    t.u8(2);
    t.u8(4); // glyph and advance bits
    t.u8(0x80 | 0x08);
    t.u16(5);
    t.u16(200);
    t.u8(2);
    t.ub(1, 2); // "b", then "a"
    t.ub(0, 4);
    t.ub(0, 2);
    t.ub(0, 4);
    t.align();
    t.u8(0);
    const QByteArray tags = squareFont(5, "ab") + tag(11, t.out) + place(3, 4) + place(3, 2);
    const char *script = "s = this.getTextSnapshot(); trace(s.getCount()); trace(s.getText(0, 10)); trace(s.findText(0, \"AB\", false));";
    EXPECT_EQ(playedScriptAfter(tags, script, 8), lines("4|baba|1"));
    // Characters are selected and deselected by range (the end left out);
    // getSelected asks whether any of a range is.
    const char *selecting =
        "s = this.getTextSnapshot(); trace(s.getSelected(0, 4)); s.setSelected(1, 3, true);"
        "trace(s.getSelectedText()); trace(s.getSelected(0, 1) + \",\" + s.getSelected(0, 2) + \",\" + s.getSelected(3, 4));"
        "s.setSelected(2, 10, false); trace(s.getSelectedText()); s.setSelected(-5, 1, true); trace(s.getSelectedText());"
        "trace(typeof s.setSelectColor);";
    EXPECT_EQ(playedScriptAfter(tags, selecting, 8), lines("false|ab|false,true,false|a|ba|function"));
}

TEST(SwfAvm1TextField, HostileTextEndsCleanly)
{
    // A bound variable whose toString reads the field that shows it recurses
    // until the call depth stops it; text past the limit is cut; a script
    // writing huge texts again and again is stopped for its memory.
    const QByteArray tags = placedField("field", "v", "a");
    struct Case {
        const char *script;
        bool stopped; // the scripts end with a reason
    } cases[] = {
        {"v = {toString: function() { return field.text + \"x\"; }}; trace(field.text.length > 0);", true},
        {"this.createTextField(\"t\", 2, 0, 0, 100, 30); s = \"aaaaaaaaaaaaaaaa\";"
         "for (var i = 0; i < 15; i++) { s += s; } t.text = s; trace(t.length); trace(s.length);",
         false},
        {"this.createTextField(\"t\", 2, 0, 0, 100, 30); s = \"aaaaaaaaaaaaaaaa\";"
         "for (var i = 0; i < 13; i++) { s += s; } for (var j = 0; j < 1000; j++) { t.text = s + j; }",
         true},
    };
    for (const Case &c : cases) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        const QByteArray swf = movie(tags + doAction(compiled(c.script, 8)) + showFrame(), 2000, 2000, 1, 8);
        ASSERT_TRUE(p.loadBytes(swf)) << c.script;
        EXPECT_EQ(!p.scriptError().isEmpty(), c.stopped) << c.script << ": " << p.scriptError().toStdString();
        if (QByteArray(c.script).contains("s += s; } t.text"))
            EXPECT_EQ(r.out, lines("131072|524288"));
    }
}

TEST(SwfAvm1TextField, AScaledFieldStandsWhereItsScaledBoundsBegin)
{
    // The field's bounds begin 5 px across and 3 down from where it is
    // placed: _x and _y stand there, as far in as the field's scale takes
    // them, and setting them places the field so.
    const QByteArray tags = squareFont(5, "ab") + editText(2, QRect(100, 60, 2000, 400), "", "ab", 5, 240)
                            + avm1test::placeNamed(2, 1, "field");
    const char *script = "trace(field._x + \",\" + field._y); field._xscale = 200; field._yscale = 50;"
                         "trace(field._x + \",\" + field._y); field._x = 50; field._y = 20; trace(field._x + \",\" + field._y);"
                         "field._xscale = 100; trace(field._x);";
    EXPECT_EQ(playedScriptAfter(tags, script, 8), lines("5,3|10,1.5|50,20|45"));
}
