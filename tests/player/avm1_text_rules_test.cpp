// Text as scripts meet it, rule by rule over the SWF versions: the
// snapshot of a clip's static texts, the formats of a field's ranges, html
// text read and written, and fields bound to variables.
// Its tables of scripts are in cases/avm1_text_rules.cases.
#include "Avm1Support.h"

#include "player/SwfPlayer.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// One record of a static text: glyph indexes of the square font at a baseline.
struct TextRecord {
    int x, y;
    QVector<int> glyphs;
};

// DefineText2 in font 5 (the square font of "ab"), 400 twips high, drawn
// in translucent red; each glyph advances 300 twips.
QByteArray staticText(int id, const QVector<TextRecord> &records)
{
    Bits t;
    t.u16(id);
    rect(t, 0, 2000, 0, 2000);
    t.u8(0); // identity matrix
    t.u8(2); // glyph bits
    t.u8(10); // advance bits
    bool first = true;
    for (const TextRecord &r : records) {
        t.u8(0x80 | (first ? 0x08 | 0x04 : 0) | 0x02 | 0x01);
        if (first) {
            t.u16(5);
            t.rgba(QColor(255, 0, 0, 128));
        }
        t.u16(quint16(r.x));
        t.u16(quint16(r.y));
        if (first)
            t.u16(400);
        t.u8(int(r.glyphs.size()));
        for (int g : r.glyphs) {
            t.ub(g, 2);
            t.sb(300, 10);
        }
        t.align();
        first = false;
    }
    t.u8(0);
    return tag(33, t.out);
}

// "ab" on a baseline 300 twips down and "ba" 900 down, placed 10 px right
// and 5 down; in DefineFont2 with its layout, or in DefineFont without.
QByteArray twoLineText(int fontVersion = 2)
{
    return squareFont(5, "ab", fontVersion) + staticText(3, {{100, 300, {0, 1}}, {100, 900, {1, 0}}})
           + place(3, 1, 200, 100);
}

// What a script traced in a movie over the two lines.
QStringList playedOverTwoLines(const QString &script, int version)
{
    return playedScriptAfter(twoLineText(), script, version);
}

} // namespace

TEST(SwfAvm1TextRules, SnapshotRangesFollowTheDocumentedRules)
{
    // A start below 0 is 0, an end left out is the count, an end not past
    // the start takes the one character there; line ends stand between
    // characters on different baselines when asked for.
    const ScriptTrace cases[] = {
        {"trace(s.getCount()); trace(s.getText(0)); trace(s.getText(-3, 2)); trace(s.getText(1, 99));", "4|abba|ab|bba"},
        {"trace(s.getText(2, 1)); trace(s.getText(2, 2)); trace(s.getText(9, 10) == \"\");", "b|b|true"},
        {"trace(escape(s.getText(0, 4, true))); trace(escape(s.getText(0, 4, false)));", "ab%0Aba|abba"},
        {"s.setSelected(1, 3, true); trace(escape(s.getSelectedText(true))); trace(s.getSelectedText());"
         "trace(s.getSelected(3, 3)); trace(s.getSelected(2, 0)); trace(s.getSelected(0, 1)); trace(s.getSelected(2));"
         "trace(s.getSelected(3)); trace(s.getSelected());",
         "b%0Ab|bb|false|true|false|true|false|undefined"},
        {"s.setSelected(0, 0, true); trace(s.getSelectedText()); trace(s.findText(0, \"BA\", false));"
         "trace(s.findText(0, \"BA\", true)); trace(s.findText(3, \"a\", false)); trace(s.findText(4, \"a\", false));",
         "a|2|-1|3|-1"},
    };
    expectScriptTraces(QStringLiteral("s = this.getTextSnapshot();"), cases, 6, 8, playedOverTwoLines);
}

TEST(SwfAvm1TextRules, SnapshotRunInfoDescribesEachCharacter)
{
    // One object a character: its index in the whole text, whether it is
    // selected, its font, alpha and colour, height in pixels, the matrix
    // placing it in the clip and the corners of its box there.
    const char *script =
        "s = this.getTextSnapshot(); s.setSelected(2, 3, true); r = s.getTextRunInfo(1, 3); trace(r.length);"
        "for (var i = 0; i < r.length; i++) { var o = r[i];"
        " trace([o.indexInRun, o.selected, o.font, o.color, o.height].join(\",\"));"
        " trace([o.matrix_a, o.matrix_b, o.matrix_c, o.matrix_d, o.matrix_tx, o.matrix_ty].join(\",\"));"
        " trace([o.corner0x, o.corner0y, o.corner1x, o.corner1y, o.corner2x, o.corner2y, o.corner3x, o.corner3y].join(\",\")); }"
        "trace(s.getTextRunInfo(3, 1).length); trace(s.getTextRunInfo(-2, 99).length);";
    for (int version : {6, 8})
        EXPECT_EQ(playedOverTwoLines(QString::fromUtf8(script), version),
                  lines("2|1,false,Sq,2164195328,20|1,0,0,1,30,20|30,5,45,5,45,25,30,25"
                        "|2,true,Sq,2164195328,20|1,0,0,1,15,50|15,35,30,35,30,55,15,55|0|4"))
            << version;
}

TEST(SwfAvm1TextRules, SnapshotHitTestFindsTheCharacterAtOrNearAPoint)
{
    // The point is in the clip's pixels; without a distance only a
    // character's own box holds it; with one the character whose centre is
    // nearest within it counts, unless a box holds the point.
    struct Case {
        const char *call;
        int index;
    } cases[] = {
        {"16, 10", 0},    {"31, 24", 1},     {"16, 40", 2},     {"44, 54", 3},      {"0, 0", -1},
        {"0, 0, 10", -1}, {"0, 0, 100", 0},  {"60, 50, 20", -1}, {"60, 50, 25", 3}, {"31, 30", -1},
        {"36, 27, 13", 1}, {"29, 10, 100", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(playedOverTwoLines(
                      QStringLiteral("trace(this.getTextSnapshot().hitTestTextNearPos(%1));").arg(QLatin1String(c.call)), 8),
                  QStringList(QString::number(c.index)))
            << c.call;
}

namespace {

// Script lines making field "t" (200 x 40 px) in the embedded square font at
// 20 px: every character, the space too, advances 15 px.
QString squareField(const char *align, const char *autoSize)
{
    return QStringLiteral("this.createTextField(\"t\", 1, 0, 0, 200, 40); t.embedFonts = true;"
                          "var f = new TextFormat(\"Sq\", 20); f.align = \"%1\"; t.setNewTextFormat(f);"
                          "t.autoSize = \"%2\";")
        .arg(QLatin1String(align), QLatin1String(autoSize));
}

QByteArray squareFontTags()
{
    return squareFont(5, "ab ", 2, "Sq");
}

} // namespace

TEST(SwfAvm1TextRules, TrailingSpacesCountUnlessSwf8AlignsTheLineOtherThanLeft)
{
    // Up to SWF 7 a paragraph's trailing spaces take room whatever its
    // alignment; from SWF 8 they do only on the left.
    struct Case {
        const char *align, *autoSize, *text;
        int version;
        const char *traces; // textWidth, then _x and _width
    } cases[] = {
        {"left", "none", "aa  ", 6, "60|0,200"},   {"right", "none", "aa  ", 6, "60|0,200"},
        {"center", "none", "aa  ", 7, "60|0,200"}, {"right", "none", "aa  ", 8, "30|0,200"},
        {"center", "none", "aa  ", 8, "30|0,200"}, {"left", "none", "aa  ", 8, "60|0,200"},
        {"right", "left", "aa  ", 7, "60|0,64"},   {"right", "left", "aa  ", 8, "30|0,34"},
        {"left", "right", "  aa", 8, "60|136,64"}, {"center", "center", " aa ", 8, "45|75.5,49"},
        {"center", "center", " aa ", 6, "60|68,64"},
        {"justify", "none", "aa  ", 8, "30|0,200"}, {"justify", "left", "aa  ", 8, "30|0,34"},
        {"justify", "none", "aa  ", 7, "60|0,200"}, {"justify", "left", "  aa", 8, "60|0,64"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(playedScriptAfter(
                      squareFontTags(),
                      squareField(c.align, c.autoSize)
                          + QStringLiteral("t.text = \"%1\"; trace(t.textWidth); trace(t._x + \",\" + t._width);")
                                .arg(QLatin1String(c.text)),
                      c.version),
                  lines(c.traces))
            << c.version << " " << c.align << " " << c.autoSize << " '" << c.text << "'";
}

TEST(SwfAvm1TextRules, HtmlTextKeepsTheFieldsAlignmentFromSwf8)
{
    // Before SWF 8 html text starts its paragraphs on the left unless a P
    // says otherwise; from SWF 8 they keep the new-text format's alignment.
    const QString script = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 200, 40); t.html = true; var f = new TextFormat(); f.align = \"center\";"
        "t.setNewTextFormat(f); t.htmlText = \"x\"; trace(t.getTextFormat(0).align); trace(t.getNewTextFormat().align);"
        "t.htmlText = \"<p align='right'>y</p>\"; trace(t.getTextFormat(0).align);"
        "t.htmlText = \"<p align='middle'>z</p>\"; trace(t.getTextFormat(0).align);");
    EXPECT_EQ(playedScript(script, 6), lines("left|left|right|left"));
    EXPECT_EQ(playedScript(script, 7), lines("left|left|right|left"));
    EXPECT_EQ(playedScript(script, 8), lines("center|center|right|center"));
}

TEST(SwfAvm1TextRules, TextFormatMembersAreMadeWholeAsEachVersionDoes)
{
    // Up to SWF 7 a number set is cut toward zero, and margins, indents and
    // leading never go below zero; from SWF 8 it is rounded half to even and
    // only the margins stop at zero. The constructor always cuts and keeps
    // the sign.
    const QString script = QStringLiteral(
        "var f = new TextFormat(); var out = [];"
        "var v = [2.5, 3.5, -2.5, -10.9, 19.9, \"7.5\", true];"
        "for (var i = 0; i < v.length; i++) { f.size = v[i]; f.leftMargin = v[i]; f.indent = v[i]; f.leading = v[i];"
        " f.blockIndent = v[i]; out.push([f.size, f.leftMargin, f.indent, f.leading, f.blockIndent].join(\"/\")); }"
        "trace(out.join(\" \")); var g = new TextFormat(\"a\", -2.5, null, 1, 0, undefined, \"u\", \"t\", \"left\", -3.9,"
        " 2.9, -1.5, -2.5); trace([g.size, g.leftMargin, g.rightMargin, g.indent, g.leading, g.underline].join(\"/\"));");
    const char *cut = "2/2/2/2/2 3/3/3/3/3 -2/0/0/0/0 -10/0/0/0/0 19/19/19/19/19 7/7/7/7/7 1/1/1/1/1|-2/-3/2/-1/-2/null";
    EXPECT_EQ(playedScript(script, 6), lines(cut));
    EXPECT_EQ(playedScript(script, 7), lines(cut));
    EXPECT_EQ(playedScript(script, 8),
              lines("2/2/2/2/2 4/4/4/4/4 -2/0/-2/-2/-2 -11/0/-11/-11/-11 20/20/20/20/20 8/8/8/8/8 1/1/1/1/1"
                    "|-2/-3/2/-1/-2/null"));
}

TEST(SwfAvm1TextRules, LineEndsReadBackAsCarriageReturns)
{
    // "\n", "\r" and "\r\n" each end a paragraph, read back as one "\r";
    // html text of white space alone is no text.
    struct Case {
        const char *text;
        const char *plain, *html; // escaped text and length, set as text and as html text
    } cases[] = {
        {"a\\nb", "a%0Db 3", "a%0Db 3"},         {"a\\r\\nb", "a%0Db 3", "a%0Db 3"},
        {"a\\rb", "a%0Db 3", "a%0Db 3"},         {"a\\n\\rb", "a%0D%0Db 4", "a%0D%0Db 4"},
        {"\\r\\n\\r\\n", "%0D%0D 2", " 0"},      {"a\\n", "a%0D 2", "a%0D 2"},
        {"a<br>b", "a%3Cbr%3Eb 6", "a%0Db 3"},   {"a<BR/>b", "a%3CBR%2F%3Eb 7", "a%0Db 3"},
    };
    for (int version : {6, 7, 8})
        for (const Case &c : cases) {
            const QString script = QStringLiteral(
                "this.createTextField(\"t\", 1, 0, 0, 200, 100); t.multiline = true; t.text = \"%1\";"
                "trace(escape(t.text) + \" \" + t.length); t.html = true; t.htmlText = \"%1\";"
                "trace(escape(t.text) + \" \" + t.length);").arg(QLatin1String(c.text));
            EXPECT_EQ(playedScript(script, version),
                      QStringList({QString::fromLatin1(c.plain), QString::fromLatin1(c.html)}))
                << version << " " << c.text;
        }
}

TEST(SwfAvm1TextRules, AStyleSheetIndentsWithTextIndent)
{
    // text-indent is one of the CSS properties a style sheet knows: it
    // gives a paragraph's first line its indent.
    const QString script = QStringLiteral(
        "var ss = new TextField.StyleSheet(); trace(ss.transform({textIndent: \"12px\"}).indent);"
        "trace(ss.transform({textIndent: \"-4\"}).indent); trace(ss.transform({marginLeft: \"3\"}).indent);"
        "trace(ss.parseCSS(\"p { text-indent: 7px; }\")); trace(ss.getStyle(\"p\").textIndent);"
        "this.createTextField(\"t\", 1, 0, 0, 200, 40); t.styleSheet = ss; t.htmlText = \"<p>x</p>\";"
        "trace(t.getTextFormat(0).indent);");
    for (int version : {7, 8})
        EXPECT_EQ(playedScript(script, version), lines("12|-4|null|true|7px|7")) << version;
}

TEST(SwfAvm1TextRules, MarginsAndSpacingShapeTheLinesAFieldIsSizedTo)
{
    // textWidth is the glyphs' advance, letter spacing after each character
    // included; a field sized to its text also takes the margins and
    // indents of its widest line; leading stands between lines only.
    struct Case {
        const char *format; // statements on f
        const char *text;
        const char *traces; // textWidth, _width, textHeight
    } cases[] = {
        {"", "ab", "30|34|20"},
        {"f.letterSpacing = 2;", "ab", "34|38|20"},
        {"f.leftMargin = 10; f.rightMargin = 5;", "ab", "30|49|20"},
        {"f.indent = 6;", "ab\\rab", "30|40|40"},
        {"f.blockIndent = 4; f.indent = 3;", "ab\\raba", "45|56|40"},
        {"f.leading = 7;", "ab\\rab", "30|34|47"},
        {"f.leftMargin = 10; f.align = \"right\";", "ab", "30|44|20"},
    };
    for (int version : {6, 7, 8})
        for (const Case &c : cases) {
            const QString script =
                QStringLiteral("this.createTextField(\"t\", 1, 0, 0, 200, 40); t.embedFonts = true; t.multiline = true;"
                               "var f = new TextFormat(\"Sq\", 20); %1 t.setNewTextFormat(f); t.autoSize = \"left\";"
                               "t.text = \"%2\"; trace(t.textWidth); trace(t._width); trace(t.textHeight);")
                    .arg(QLatin1String(c.format), QLatin1String(c.text));
            EXPECT_EQ(playedScriptAfter(squareFontTags(), script, version), lines(c.traces))
                << version << ": " << c.format;
        }
}

TEST(SwfAvm1TextRules, TheTextExtentsFieldTakesTheMargins)
{
    // getTextExtent's field is the text with the format's margins and
    // indent, and the gutter round it; the text's own width leaves them out.
    const QString script = QStringLiteral(
        "var f = new TextFormat(); var plain = f.getTextExtent(\"Hello\"); f.leftMargin = 10; f.rightMargin = 3;"
        "f.indent = 2; var m = f.getTextExtent(\"Hello\"); trace(m.width == plain.width);"
        "trace(plain.textFieldWidth - plain.width); trace(m.textFieldWidth - m.width);"
        "trace(f.getTextExtent(\"Hello\", 100).textFieldWidth);");
    for (int version : {7, 8})
        EXPECT_EQ(playedScript(script, version), lines("true|4|19|100")) << version;
}

TEST(SwfAvm1TextRules, UnderlinedTextIsDrawnWithALineBelowItsBaseline)
{
    // The square font at 20 px: the baseline 17 px down (the gutter and the
    // ascent), a descent of 5 px; the line runs under each underlined
    // character's advance, the gaps between the squares too.
    auto darkRows = [](bool underline) {
        const QString script = QStringLiteral(
            "this.createTextField(\"t\", 1, 0, 0, 200, 40); t.embedFonts = true;"
            "var f = new TextFormat(\"Sq\", 20); f.underline = %1; t.setNewTextFormat(f); t.text = \"ab\";")
                                   .arg(QLatin1String(underline ? "true" : "false"));
        SwfPlayer p;
        EXPECT_TRUE(p.loadBytes(movie(background(Qt::white) + squareFontTags() + doAction(compiled(script, 8)) + showFrame(),
                                      4000, 2000, 1, 8)));
        const QImage img = p.renderImage({200, 100});
        int dark = 0;
        for (int y = 18; y <= 21; ++y)
            for (int x = 0; x < 100; ++x)
                dark += qGray(img.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_EQ(darkRows(false), 0);
    EXPECT_GE(darkRows(true), 28);
}

TEST(SwfAvm1TextRules, AnUnderlineRunsTwoPixelsBelowTheBaselineAtEverySize)
{
    // The square font: the baseline stands 2 px (the gutter) plus three
    // quarters of the size down; the line, a pixel high, two pixels below
    // it under both characters' advance, whatever the size and the descent.
    for (int size : {12, 20, 40, 60}) {
        const QString script = QStringLiteral(
            "this.createTextField(\"t\", 1, 0, 0, 200, 90); t.embedFonts = true;"
            "var f = new TextFormat(\"Sq\", %1); f.underline = true; t.setNewTextFormat(f); t.text = \"ab\";")
                                   .arg(size);
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(movie(background(Qt::white) + squareFontTags() + doAction(compiled(script, 8)) + showFrame(),
                                      4000, 2000, 1, 8)));
        const QImage img = p.renderImage({200, 100});
        const int baseline = 2 + size * 3 / 4, advance = size * 3 / 4;
        auto darkInRow = [&](int y) {
            int n = 0;
            for (int x = 0; x < 200; ++x)
                n += qGray(img.pixel(x, y)) < 100;
            return n;
        };
        EXPECT_EQ(darkInRow(baseline + 1), 0) << size;
        EXPECT_EQ(darkInRow(baseline + 2), 2 * advance) << size;
        EXPECT_EQ(darkInRow(baseline + 3), 0) << size;
    }
}

TEST(SwfAvm1TextRules, AFieldBroadcastsToItsListenersItselfFirst)
{
    // Every field, made by a script or by the timeline, keeps its own
    // hidden list of listeners that begins with the field.
    const QString script = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 100, 20); trace(t._listeners.length); trace(t._listeners[0] == t);"
        "var seen = []; for (var k in t) seen.push(k); trace(seen.join(\",\").indexOf(\"_listeners\"));"
        "var o = {onChanged: function(f) { trace(\"o \" + (f == t)); }};"
        "t.onChanged = function(f) { trace(\"t \" + (f == t)); }; trace(t.addListener(o)); trace(t._listeners.length);"
        "t.broadcastMessage(\"onChanged\", t); trace(t.removeListener(t)); trace(t.removeListener(t));"
        "t.broadcastMessage(\"onChanged\", t);"
        "this.createTextField(\"u\", 2, 0, 0, 100, 20); trace(u._listeners == t._listeners);");
    for (int version : {6, 7, 8})
        EXPECT_EQ(playedScript(script, version), lines("1|true|-1|true|2|t true|o true|true|false|o true|false"))
            << version;
}

TEST(SwfAvm1TextRules, NegativeLeadingDrawsLinesCloserFromSwf8)
{
    // SWF 8 keeps a leading below zero and lines overlap by it; before, the
    // setter stops it at zero. A line's leading is its first character's:
    // one given later in the line changes nothing.
    const QString script = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 200, 100); t.embedFonts = true; t.multiline = true;"
        "var f = new TextFormat(\"Sq\", 20); f.leading = -5; t.setNewTextFormat(f); t.text = \"ab\\rab\\rab\";"
        "trace(t.textHeight); var g = new TextFormat(); g.leading = 3; t.setTextFormat(1, 2, g); trace(t.textHeight);"
        "t.setTextFormat(0, 1, g); trace(t.textHeight); t.text = \"a\"; trace(t.textHeight);");
    EXPECT_EQ(playedScriptAfter(squareFontTags(), script, 7), lines("60|60|63|20"));
    EXPECT_EQ(playedScriptAfter(squareFontTags(), script, 8), lines("50|50|58|15"));
}

TEST(SwfAvm1TextRules, ALineTakesTheLeadingOfItsFirstCharacter)
{
    // Each line's leading comes from the format its first character has,
    // wherever the line begins: after a break, or where a wrap starts it.
    struct Case {
        const char *text;
        const char *setup; // statements on g and t after the text is set
        const char *height;
    } cases[] = {
        {"ab\\rab\\rab", "g.leading = 6; t.setTextFormat(0, 1, g);", "66"},
        {"ab\\rab\\rab", "g.leading = 6; t.setTextFormat(1, 3, g);", "60"},
        {"ab\\rab\\rab", "g.leading = 6; t.setTextFormat(3, 4, g);", "66"},
        {"ab\\rab\\rab", "g.leading = 6; t.setTextFormat(6, 8, g);", "60"},
        {"ab\\rab\\rab", "g.leading = 6; t.setTextFormat(g);", "72"},
        {"aaaa bbbb aaaa", "g.leading = 4; t.setTextFormat(5, 6, g);", "64"},
        {"aaaa bbbb aaaa", "g.leading = 4; t.setTextFormat(3, 5, g);", "60"},
        {"aaaa bbbb aaaa", "g.leading = 4; t.setTextFormat(0, 1, g);", "64"},
    };
    for (int version : {7, 8})
        for (const Case &c : cases) {
            const QString script =
                QStringLiteral("this.createTextField(\"t\", 1, 0, 0, 100, 100); t.embedFonts = true; t.multiline = true;"
                               "t.wordWrap = true; t.setNewTextFormat(new TextFormat(\"Sq\", 20)); t.text = \"%1\";"
                               "var g = new TextFormat(); %2 trace(t.textHeight);")
                    .arg(QLatin1String(c.text), QLatin1String(c.setup));
            EXPECT_EQ(playedScriptAfter(squareFontTags(), script, version), lines(c.height))
                << version << ": " << c.text << " " << c.setup;
        }
}

TEST(SwfAvm1TextRules, SizesMixedInALineShareItsBaseline)
{
    // The line is as high as its largest ascent and largest descent, and
    // each character stands on the one baseline: the square font at 20 px
    // and at 40 px, the baseline 2 + 30 px down.
    const QString script = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 200, 90); t.embedFonts = true; t.multiline = true;"
        "t.setNewTextFormat(new TextFormat(\"Sq\", 20)); t.text = \"ab\\ra\"; var g = new TextFormat(); g.size = 40;"
        "t.setTextFormat(1, 2, g); trace(t.textHeight);");
    for (int version : {6, 8}) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(movie(background(Qt::white) + squareFontTags() + doAction(compiled(script, version))
                                          + showFrame(),
                                      4000, 2000, 1, version)));
        EXPECT_EQ(r.out, lines("60")) << version;
        const QImage img = p.renderImage({200, 100});
        auto dark = [&](QRect r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += qGray(img.pixel(x, y)) < 100;
            return n;
        };
        EXPECT_EQ(dark(QRect(4, 24, 6, 6)), 36) << version;   // the small square, 22 to 32 px
        EXPECT_EQ(dark(QRect(4, 33, 6, 4)), 0) << version;    // nothing below the baseline
        EXPECT_EQ(dark(QRect(19, 14, 16, 16)), 256) << version; // the large one, 12 to 32 px
        EXPECT_EQ(dark(QRect(4, 49, 6, 6)), 36) << version;   // the next line's, 47 to 57 px
    }
}

TEST(SwfAvm1TextRules, AFontsOwnLeadingAddsNothingBetweenLines)
{
    // Only the format's leading stands between lines: the leading an
    // embedded font keeps in its layout moves no line and sizes no field.
    for (int fontVersion : {2, 3}) {
        const int em = fontVersion == 3 ? 20480 : 1024;
        for (int fontLeading : {0, em / 2, em}) {
            const QString script = QStringLiteral(
                "this.createTextField(\"t\", 1, 0, 0, 200, 100); t.embedFonts = true; t.multiline = true;"
                "t.setNewTextFormat(new TextFormat(\"Sq\", 20)); t.text = \"ab\\rab\"; trace(t.textHeight);"
                "var f = new TextFormat(\"Sq\", 20); f.leading = 3; t.setNewTextFormat(f); t.text = \"ab\\rab\";"
                "trace(t.textHeight); t.text = \"a\"; trace(t.textHeight);"
                "t.autoSize = \"left\"; trace(t._height); trace(t.bottomScroll);");
            EXPECT_EQ(playedScriptAfter(squareFont(5, "ab ", fontVersion, "Sq", fontLeading), script, 8),
                      lines("40|43|23|27|1"))
                << fontVersion << " " << fontLeading;
        }
    }
}

TEST(SwfAvm1TextRules, AStyleReadsItsStringsInEveryVersion)
{
    // A style's CSS values are strings: each one given is read, in SWF 6 as
    // in later versions (where a string would be false as a condition);
    // an empty one is not given.
    const QString script = QStringLiteral(
        "var ss = new TextField.StyleSheet();"
        "var f = ss.transform({color: \"#FAFAFA\", display: \"inline\", fontWeight: \"bold\", fontSize: \"14px\","
        " textAlign: \"center\", fontFamily: \"\"}); trace([f.color, f.display, f.bold, f.size, f.align, f.font].join(\",\"));");
    for (int version : {6, 7, 8})
        EXPECT_EQ(playedScript(script, version), lines("16448250,inline,true,14,center,null")) << version;
}

TEST(SwfAvm1TextRules, AnHtmlFieldsVariableHoldsItsHtmlText)
{
    // An html field reads its variable as html text and gives it its html
    // text when a script sets its text, not its htmlText; a field of plain
    // text shows the variable as it stands.
    const QString script = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 200, 40); t.html = true; t.variable = \"v\"; trace(v === \"\");"
        "v = \"<b>bold</b>\"; trace(t.text); trace(t.getTextFormat(0).bold); t.htmlText = \"<i>x</i>\";"
        "trace(v == t.htmlText); trace(v.indexOf(\"<I>x</I>\") > 0); t.text = \"plain\"; trace(v == t.htmlText);"
        "t.html = false; t.text = \"<b>q</b>\"; trace(v); v = \"<u>r</u>\"; trace(t.text);");
    for (int version : {6, 7, 8})
        EXPECT_EQ(playedScript(script, version), lines("true|bold|true|false|false|true|<b>q</b>|<u>r</u>")) << version;
}

TEST(SwfAvm1TextRules, ATimelineHtmlFieldGivesItsVariableTheHtmlItWasDefinedWith)
{
    // Html, multiline, bound to "v", in no font of its own.
    const QByteArray field =
        EditText{.id = 2, .text = "<b>bold</b> and plain", .variable = "v", .multiline = true, .html = true}.bytes();
    const QByteArray tags = field + placeNamed(2, 1, "field");
    for (int version : {6, 8})
        EXPECT_EQ(playedScriptAfter(tags,
                                    QStringLiteral("trace(v); trace(field.text); trace(field.getTextFormat(0).bold);"),
                                    version),
                  lines("<b>bold</b> and plain|bold and plain|true"))
            << version;
}

TEST(SwfAvm1TextRules, AFieldMadeByAScriptStartsWithTheDefaultFormat)
{
    // Times New Roman 12, black, on the left, nothing else set; the field's
    // text takes it, and setNewTextFormat changes only what it sets.
    const QString script = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 100, 20); function show(f) {"
        " trace([f.font, f.size, f.color, f.bold, f.italic, f.underline, f.url, f.target, f.align, f.leftMargin,"
        " f.rightMargin, f.indent, f.leading, f.blockIndent, f.bullet, f.kerning, f.letterSpacing, f.tabStops.length,"
        " f.display].join(\",\")); }"
        "show(t.getNewTextFormat()); t.text = \"ab\"; show(t.getTextFormat());"
        "var g = new TextFormat(); g.size = 20; g.url = \"u\"; t.setNewTextFormat(g); show(t.getNewTextFormat());"
        "show(t.getTextFormat(0));");
    const char *defaults = "Times New Roman,12,0,false,false,false,,,left,0,0,0,0,0,false,false,0,0,block";
    for (int version : {6, 7, 8})
        EXPECT_EQ(
            playedScript(script, version),
            QStringList({defaults, defaults,
                         "Times New Roman,20,0,false,false,false,u,,left,0,0,0,0,0,false,false,0,0,block", defaults}))
            << version;
}

TEST(SwfAvm1TextRules, RangesOfFormatsReadWhatTheirCharactersShare)
{
    // Characters 1 and 2 of "abcdef" bold: a range mixing bold and not reads
    // null; one character reads its own; an end past the text stops at it.
    struct Case {
        const char *call;
        const char *bold;
    } cases[] = {
        {"getTextFormat()", "null"},       {"getTextFormat(1)", "true"},     {"getTextFormat(0)", "false"},
        {"getTextFormat(1, 3)", "true"},   {"getTextFormat(0, 3)", "null"},  {"getTextFormat(2, 4)", "null"},
        {"getTextFormat(3, 100)", "false"}, {"getTextFormat(1, 2)", "true"}, {"getTextFormat(5)", "false"},
    };
    for (int version : {6, 7, 8})
        for (const Case &c : cases) {
            const QString script = QStringLiteral(
                "this.createTextField(\"t\", 1, 0, 0, 200, 20); t.text = \"abcdef\"; var f = new TextFormat();"
                "f.bold = true; t.setTextFormat(1, 3, f); trace(t.%1.bold);").arg(QLatin1String(c.call));
            EXPECT_EQ(playedScript(script, version), QStringList(QString::fromLatin1(c.bold)))
                << version << " " << c.call;
        }
    // setTextFormat: the whole text, one character, or a range cut at the
    // text's end; a range empty or backwards changes nothing.
    const QString setting = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 200, 20); t.text = \"abcdef\"; var f = new TextFormat(); f.italic = true;"
        "function row() { var s = \"\"; for (var i = 0; i < 6; i++) s += t.getTextFormat(i).italic ? \"I\" : \"-\";"
        " trace(s); }"
        "t.setTextFormat(4, f); row(); t.setTextFormat(3, 2, f); row(); t.setTextFormat(2, 2, f); row();"
        "t.setTextFormat(5, 99, f); row(); f.italic = false; t.setTextFormat(f); row(); trace(t.getNewTextFormat().italic);");
    for (int version : {6, 8})
        EXPECT_EQ(playedScript(setting, version), lines("----I-|----I-|----I-|----II|------|false")) << version;
}

TEST(SwfAvm1TextRules, HtmlTextIsReadAndWrittenAlikeButForKerningFromSwf8)
{
    // Tags in either case, entities, unknown tags dropped, relative sizes;
    // FONT KERNING is read from SWF 8 on, and always written.
    struct Case {
        const char *html;
        const char *text, *written;
    } cases[] = {
        {"<B>b</B><i>i</i>", "bi",
         "<P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\""
         " KERNING=\"0\"><B>b</B><I>i</I></FONT></P>"},
        {"a &lt;&amp;&gt; &#66;&#x43; <blink>z</blink>", "a <&> BC z",
         "<P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\""
         " KERNING=\"0\">a &lt;&amp;&gt; BC z</FONT></P>"},
        {"<font size='+3' color='#00ff00' face='Arial'>f</font>", "f",
         "<P ALIGN=\"LEFT\"><FONT FACE=\"Arial\" SIZE=\"15\" COLOR=\"#00FF00\" LETTERSPACING=\"0\""
         " KERNING=\"0\">f</FONT></P>"},
        {"<p align='center'>c</p><li>l</li>", "c\rl\r",
         "<P ALIGN=\"CENTER\"><FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\""
         " KERNING=\"0\">c</FONT></P><LI><FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\""
         " LETTERSPACING=\"0\" KERNING=\"0\">l</FONT></LI>"},
        {"<textformat leftmargin='4' leading='2'>t</textformat>", "t",
         "<TEXTFORMAT LEFTMARGIN=\"4\" LEADING=\"2\"><P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"12\""
         " COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\">t</FONT></P></TEXTFORMAT>"},
    };
    for (int version : {6, 7, 8})
        for (const Case &c : cases) {
            const QString script = QStringLiteral(
                "this.createTextField(\"t\", 1, 0, 0, 200, 40); t.html = true; t.multiline = true; t.htmlText = \"%1\";"
                "trace(t.text); trace(t.htmlText);").arg(QLatin1String(c.html));
            EXPECT_EQ(playedScript(script, version),
                      QStringList({QString::fromLatin1(c.text), QString::fromLatin1(c.written)}))
                << version << " " << c.html;
        }
    const QString kerning = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 200, 40); t.html = true; t.htmlText = \"<font kerning='1'>k</font>\";"
        "trace(t.getTextFormat(0).kerning); trace(t.htmlText.indexOf(\"KERNING=\\\"1\\\"\") > 0);");
    EXPECT_EQ(playedScript(kerning, 7), lines("false|false"));
    EXPECT_EQ(playedScript(kerning, 8), lines("true|true"));
}

TEST(SwfAvm1TextRules, CondensedWhiteSpaceIsOneSpaceAndBreaksOnlyWhereTagsSay)
{
    // With condenseWhite runs of white space, line ends too, are one space;
    // BR breaks, and P and LI do in a multiline field. From SWF 8 the runs
    // go on across the elements' edges and none opens a paragraph; before,
    // each text is condensed alone and one of white space alone is dropped.
    // A string is true when it is not empty from SWF 7, and as a number
    // before.
    struct Case {
        bool multiline;
        const char *html, *text, *textBefore8;
        const char *swf6 = nullptr; // up to SWF 6 every field reads html as a multiline one
    } cases[] = {
        {false, "  a \\n\\n b  ", "a b ", " a b "},
        {true, "a<br>  b", "a\\rb", "a\\r b"},
        {true, "<p>  one  </p>  <p> two </p>", "one \\rtwo \\r", " one \\r two \\r"},
        {false, "<p>one</p><p>two</p>", "onetwo", "onetwo", "one\\rtwo\\r"},
        {true, "x\\n<b> y </b>", "x y ", "x  y "},
        {false, "<b>x</b> <i>y</i>", "x y", "xy"},
    };
    for (int version : {6, 7, 8})
        for (const Case &c : cases) {
            const QString script = QStringLiteral(
                "this.createTextField(\"t\", 1, 0, 0, 200, 40); t.html = true; t.condenseWhite = true; t.multiline = %1;"
                "t.htmlText = \"%2\"; trace(t.text.split(\"\\r\").join(\"\\\\r\"));")
                .arg(QLatin1String(c.multiline ? "true" : "false"), QLatin1String(c.html));
            EXPECT_EQ(playedScript(script, version), QStringList(QString::fromLatin1(
                          version >= 8 ? c.text : version == 6 && c.swf6 ? c.swf6 : c.textBefore8)))
                << version << " " << c.html;
        }
    const QString truth = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 200, 40); t.condenseWhite = \"yes\"; trace(t.condenseWhite);"
        "t.condenseWhite = \"1\"; trace(t.condenseWhite); t.condenseWhite = 0; trace(t.condenseWhite);");
    EXPECT_EQ(playedScript(truth, 6), lines("false|true|false"));
    EXPECT_EQ(playedScript(truth, 7), lines("true|true|false"));
}

TEST(SwfAvm1TextRules, ASnapshotInAFontWithoutMetricsHasNoBoxes)
{
    // A font without its layout gives its characters' text and place, but
    // no corners, and no point finds them.
    const QString script = QStringLiteral(
        "s = this.getTextSnapshot(); trace(s.getText(0, 4)); var o = s.getTextRunInfo(0, 1)[0];"
        "trace(o.matrix_tx + \",\" + o.matrix_ty); trace(o.corner0x); trace(s.hitTestTextNearPos(16, 10));"
        "trace(s.hitTestTextNearPos(16, 10, 100));");
    EXPECT_EQ(playedScriptAfter(twoLineText(1), script, 8), lines("abba|15,20|undefined|-1|-1"));
}

namespace {

// Keys typed into the focused input field "t" (bound to "v"), each with the
// trace its onChanged writes (the text and the variable).
QStringList typed(const QString &setup, const QVector<std::pair<int, int>> &keys, int version)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    const QString script = QStringLiteral(
        "stop(); this.createTextField(\"t\", 1, 0, 0, 200, 40); t.type = \"input\"; t.variable = \"v\";"
        "t.onChanged = function(f) { trace(t.text.split(\"\\r\").join(\"|\") + \"/\" + v + \"/\" + (f == t)"
        " + \"/\" + Selection.getCaretIndex()); }; Selection.setFocus(t);")
                           + setup;
    EXPECT_TRUE(p.loadBytes(scriptMovie({}, script, version)));
    for (const auto &[code, ascii] : keys)
        p.keyPress(code, ascii);
    return r.out;
}

} // namespace

TEST(SwfAvm1TextRules, TypedTextGoesToTheFieldAndItsVariable)
{
    // Characters go in at the caret, replacing the selection; Backspace and
    // Delete erase; the arrows and Home and End move the caret; Enter
    // breaks only a multiline field. Each change sets the variable and
    // tells the field's listeners.
    for (int version : {6, 7, 8}) {
        EXPECT_EQ(typed({}, {{65, 'a'}, {66, 'b'}, {37, 0}, {67, 'c'}, {8, 0}, {46, 0}, {13, 0}}, version),
                  QStringList({"a/a/true/1", "ab/ab/true/2", "acb/acb/true/2", "ab/ab/true/1", "a/a/true/1"}))
            << version;
        EXPECT_EQ(typed(QStringLiteral("t.multiline = true; t.text = \"xy\"; Selection.setSelection(0, 1);"),
                        {{90, 'z'}, {13, 0}, {35, 0}, {87, 'w'}},
                        version),
                  QStringList({"zy/zy/true/1", "z|y/z\ry/true/2", "z|yw/z\ryw/true/4"}))
            << version;
    }
}

TEST(SwfAvm1TextRules, TypedTextKeepsToRestrictAndMaxChars)
{
    // restrict names what may be typed (ranges, "^" for what may not, a
    // letter of the wrong case taking the allowed one); maxChars bounds the
    // text typing leaves; a script's text is not bound by either. An empty
    // restrict is none at all, as null is.
    struct Case {
        const char *setup;
        const char *keys;
        const char *traces;
    } cases[] = {
        {"t.restrict = \"A-Z 0-9\";", "aB1-c", "A/A|AB/AB|AB1/AB1|AB1C/AB1C"},
        {"t.restrict = \"^0-9\";", "a1b", "a/a|ab/ab"},
        {"t.restrict = \"a-z^q\";", "aqz", "a/a|az/az"},
        {"t.restrict = \"\\\\-\";", "a-", "-/-"},
        {"t.restrict = \"\"; trace(t.restrict);", "ab", "null|a/a|ab/ab"},
        {"t.restrict = \"\"; t.restrict = null; trace(t.restrict);", "a", "null|a/a"},
        {"t.maxChars = 2; t.text = \"long text\"; Selection.setSelection(0, 9);", "abc",
         "a/a|ab/ab"},
    };
    for (const Case &c : cases) {
        QVector<std::pair<int, int>> keys;
        for (const char *k = c.keys; *k; ++k)
            keys.append({int(QChar(QLatin1Char(*k)).toUpper().unicode()), *k});
        QStringList got;
        for (const QString &line : typed(QString::fromUtf8(c.setup), keys, 8))
            got << line.section(u'/', 0, 1);
        EXPECT_EQ(got.join(u'|'), QString::fromUtf8(c.traces)) << c.setup;
    }
}

TEST(SwfAvm1TextRules, SnapshotsCameWithSwf6)
{
    const QString script = QStringLiteral("trace(typeof TextSnapshot); trace(typeof this.getTextSnapshot);");
    EXPECT_EQ(playedOverTwoLines(script, 5), lines("undefined|undefined"));
    for (int version : {6, 8})
        EXPECT_EQ(playedOverTwoLines(script, version), lines("function|function")) << version;
}

TEST(SwfAvm1TextRules, AStylesDisplayMakesBlocksAndHidesElements)
{
    // Under a style sheet an element made a block is a paragraph of its own
    // (in a multiline field), one made none leaves out all inside it, and
    // an element's class may decide either.
    struct Case {
        const char *css;
        bool multiline;
        const char *html, *text;
    } cases[] = {
        {"heading { display: block; }", true, "a<heading>b</heading>c", "a|b|c"},
        {"heading { display: block; }", false, "a<heading>b</heading>c", "abc"},
        {"heading { display: inline; }", true, "a<heading>b</heading>c", "abc"},
        {"secret { display: none; }", true, "a<secret>b<b>c</b><br>d</secret>e", "ae"},
        {".gone { display: none; } .own { display: block; }", true,
         "a<span class='gone'>b</span>c<span class='own'>d</span>", "ac|d|"},
        {"", true, "a<heading>b</heading>c", "abc"},
    };
    for (int version : {7, 8})
        for (const Case &c : cases) {
            const QString script = QStringLiteral(
                "var ss = new TextField.StyleSheet(); ss.parseCSS(\"%1\"); this.createTextField(\"t\", 1, 0, 0, 200, 40);"
                "t.multiline = %2; t.styleSheet = ss; t.htmlText = \"%3\"; trace(t.text.split(\"\\r\").join(\"|\"));")
                .arg(QLatin1String(c.css), QLatin1String(c.multiline ? "true" : "false"), QLatin1String(c.html));
            EXPECT_EQ(playedScript(script, version), QStringList(QString::fromLatin1(c.text)))
                << version << " " << c.html;
        }
}

namespace {

// The square font's field "t" (200 x 100 px) at 20 px drawn on white after
// the script: each square 10 px wide from its character's start, its rows
// 7 to 17 on the first line (27 to 37 on the second).
QImage drawnSquareField(const QString &formatAndText)
{
    const QString script = QStringLiteral("this.createTextField(\"t\", 1, 0, 0, 200, 100); t.embedFonts = true;"
                                          "t.multiline = true; var f = new TextFormat(\"Sq\", 20); %1")
                               .arg(formatAndText);
    SwfPlayer p;
    EXPECT_TRUE(p.loadBytes(
        movie(background(Qt::white) + squareFontTags() + doAction(compiled(script, 8)) + showFrame(), 4000, 2000, 1, 8)));
    return p.renderImage({200, 100});
}

bool darkAt(const QImage &img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 100;
}

} // namespace

TEST(SwfAvm1TextRules, TabsWithoutStopsGoToMultiplesOfTheirSize)
{
    // A tab with no stops of its format goes to the next multiple of 2.7
    // times the size (20 px: 54 px; 10 px: 27 px); with stops, to the next
    // stop, and past the last it takes no room.
    struct Case {
        const char *format, *traces; // statements on f; textWidth
    } cases[] = {
        {"", "69"},
        {"f.size = 10;", "34"},
        {"f.tabStops = [40];", "55"},
        {"f.tabStops = [10];", "30"},
    };
    for (const Case &c : cases) {
        const QString script =
            QStringLiteral("this.createTextField(\"t\", 1, 0, 0, 200, 40); t.embedFonts = true;"
                           "var f = new TextFormat(\"Sq\", 20); %1 t.setNewTextFormat(f); t.text = \"a\\tb\";"
                           "trace(t.textWidth);")
                .arg(QLatin1String(c.format));
        EXPECT_EQ(playedScriptAfter(squareFontTags(), script, 8), lines(c.traces)) << c.format;
    }
}

TEST(SwfAvm1TextRules, ATabGoesByTheFormatItsLineStartsWith)
{
    // A tab's stops, or without them its size's multiples, are those of the
    // format its line starts with, not the tab's own (the square font: 15 px
    // a character at 20 px, 30 px at 40 px).
    struct Case {
        const char *text, *setup; // statements on g and t after the text is set
        const char *width;        // textWidth
    } cases[] = {
        {"a\\tb", "g.size = 40; t.setTextFormat(1, 2, g);", "69"},
        {"a\\tb", "g.size = 40; t.setTextFormat(0, 1, g);", "123"},
        {"a\\tb", "g.tabStops = [100]; t.setTextFormat(1, 2, g);", "69"},
        {"a\\tb", "g.tabStops = [100]; t.setTextFormat(0, 1, g);", "115"},
        {"a\\rb\\ta", "g.tabStops = [80]; t.setTextFormat(2, 3, g);", "95"},
        {"a\\rb\\ta", "g.tabStops = [80]; t.setTextFormat(3, 4, g);", "69"},
    };
    for (int version : {7, 8})
        for (const Case &c : cases) {
            const QString script =
                QStringLiteral("this.createTextField(\"t\", 1, 0, 0, 300, 100); t.embedFonts = true; t.multiline = true;"
                               "t.setNewTextFormat(new TextFormat(\"Sq\", 20)); t.text = \"%1\"; var g = new TextFormat();"
                               "%2 trace(t.textWidth);")
                    .arg(QLatin1String(c.text), QLatin1String(c.setup));
            EXPECT_EQ(playedScriptAfter(squareFontTags(), script, version), lines(c.width))
                << version << ": " << c.text << " " << c.setup;
        }
}

TEST(SwfAvm1TextRules, ABulletedParagraphStandsOnTheLeftPastItsBullet)
{
    // A bulleted paragraph's text starts 35 px past its margins and indents,
    // whatever its alignment; a field sized to it takes that room too.
    const QString sized = QStringLiteral(
        "this.createTextField(\"t\", 1, 0, 0, 200, 40); t.embedFonts = true; var f = new TextFormat(\"Sq\", 20);"
        "f.bullet = %1; t.setNewTextFormat(f); t.autoSize = \"left\"; t.text = \"ab\"; trace(t.textWidth); trace(t._width);");
    EXPECT_EQ(playedScriptAfter(squareFontTags(), sized.arg(QLatin1String("false")), 8), lines("30|34"));
    EXPECT_EQ(playedScriptAfter(squareFontTags(), sized.arg(QLatin1String("true")), 8), lines("30|69"));

    const QImage right = drawnSquareField(QStringLiteral("f.align = \"right\"; t.setNewTextFormat(f); t.text = \"a\";"));
    EXPECT_TRUE(darkAt(right, 190, 12));
    const QImage bulleted =
        drawnSquareField(QStringLiteral("f.align = \"right\"; f.bullet = true; t.setNewTextFormat(f); t.text = \"a\";"));
    EXPECT_FALSE(darkAt(bulleted, 190, 12));
    EXPECT_FALSE(darkAt(bulleted, 35, 12));
    EXPECT_TRUE(darkAt(bulleted, 40, 12));
}

TEST(SwfAvm1TextRules, ALineWiderThanItsFieldStartsOnTheLeft)
{
    // Right or centred, a line wider than the field is not moved left of
    // its start: its first square stands just inside the gutter. The text
    // is cut at the gutter on the right.
    for (const char *align : {"left", "right", "center"}) {
        const QImage img = drawnSquareField(QStringLiteral("f.align = \"%1\"; t.setNewTextFormat(f);"
                                                           "t.text = \"aaaaaaaaaaaaaaa\";")
                                                .arg(QLatin1String(align)));
        EXPECT_TRUE(darkAt(img, 3, 12)) << align;
        EXPECT_FALSE(darkAt(img, 14, 12)) << align;
        EXPECT_TRUE(darkAt(img, 197, 12)) << align;
        EXPECT_FALSE(darkAt(img, 199, 12)) << align;
    }
}

TEST(SwfAvm1TextRules, AJustifiedLineSharesWhatIsLeftBetweenItsSpaces)
{
    // "aa aa aa aa" fills the first line (165 of 196 px); justified, the 31
    // px left are shared by its three spaces, and its last square ends near
    // the right edge. The paragraph's last line stays on the left.
    const QString text = QStringLiteral("t.wordWrap = true; t.setNewTextFormat(f); t.text = \"aa aa aa aa aa aa\";");
    const QImage left = drawnSquareField(text);
    EXPECT_TRUE(darkAt(left, 157, 12));
    EXPECT_FALSE(darkAt(left, 188, 12));
    const QImage justified = drawnSquareField(QStringLiteral("f.align = \"justify\"; ") + text);
    EXPECT_FALSE(darkAt(justified, 157, 12));
    EXPECT_TRUE(darkAt(justified, 188, 12));
    EXPECT_TRUE(darkAt(justified, 67, 32));
    EXPECT_FALSE(darkAt(justified, 80, 32));
}

TEST(SwfAvm1TextRules, TypingTellsTheListenersThroughTheFieldsBroadcastMessage)
{
    // What is typed is told through the field's own broadcastMessage: one a
    // script put in its place hears the event's name and the field, and the
    // listeners hear nothing of it.
    const QString replaced = QStringLiteral(
        "t.broadcastMessage = function (name, from) { trace(\"heard \" + name + \" \" + (from == t)); };");
    for (int version : {6, 8})
        EXPECT_EQ(typed(replaced, {{65, 'a'}}, version), QStringList({"heard onChanged true"})) << version;
}

TEST(SwfAvm1TextRules, ALineBreakStartsALineInASingleLineFieldToo)
{
    // Whether the field is multiline or not, a break in its text (from SBR
    // in html text too) starts a new line, and one at the end an empty
    // last line: the square font's lines are 20 px high.
    struct Case {
        const char *set, *textHeight;
    } cases[] = {
        {"t.text = \"ab\";", "20"},
        {"t.text = \"ab\\rab\";", "40"},
        {"t.text = \"ab\\nab\\nab\";", "60"},
        {"t.text = \"ab\\r\";", "40"},
        {"t.html = true; t.htmlText = \"a<sbr>b\";", "40"},
    };
    for (const char *multiline : {"false", "true"})
        for (const Case &c : cases) {
            const QString script =
                QStringLiteral("this.createTextField(\"t\", 1, 0, 0, 200, 100); t.embedFonts = true; t.multiline = %1;"
                               "t.setNewTextFormat(new TextFormat(\"Sq\", 20)); %2 trace(t.textHeight);")
                    .arg(QLatin1String(multiline), QLatin1String(c.set));
            EXPECT_EQ(playedScriptAfter(squareFontTags(), script, 8), lines(c.textHeight)) << multiline << " " << c.set;
        }
}
