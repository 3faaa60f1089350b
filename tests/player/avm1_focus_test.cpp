// What scripts see of the objects on the stage besides clips: buttons (an
// object of their own from SWF 6, none before), the names the timeline gives
// what it leaves unnamed, the scale and rotation scripts set, the keyboard
// focus with Selection, and _focusrect.
#include "Avm1Support.h"

#include "player/SwfAvm1.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// A movie of one frame: a 100 x 50 pixel square in sprite 10 placed as "mc"
// at (100, 100) pixels (flipped when flip), button 30 showing sprite 11 as
// "btn", and the script on the root ahead of them, as authoring tools write it.
QStringList play(const QString &script, int version, bool flip = false, const QString &inButton = {})
{
    const QByteArray square = rectShape(1, Qt::red, -1000, -500, 2000, 1000);
    QByteArray inner = inButton.isEmpty() ? QByteArray() : doAction(compiled(inButton, version));
    const QByteArray defs = square + sprite(10, 1, place(1, 1) + showFrame()) + sprite(11, 1, inner + showFrame())
                            + button2(30, 11) + placeNamed(30, 2, "btn");
    Bits mc;
    mc.u8(0x02 | 0x04 | 0x20);
    mc.u16(1);
    mc.u16(10);
    matrix(mc, flip ? -1 : 1, 1, 0, 0, 2000, 2000);
    mc.str("mc");
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(
        movie(doAction(compiled(script, version)) + defs + tag(26, mc.out) + showFrame(), 4000, 4000, 1, version)));
    EXPECT_EQ(p.scriptError(), QString()) << script.toStdString();
    return r.out;
}

} // namespace

TEST(SwfAvm1Display, ScaleAndRotationReadBackAsScriptsSetThem)
{
    const struct {
        const char *script;
        bool flip;
        QStringList traces;
    } cases[] = {
        // A flipped clip reads as turned half round.
        {"trace(mc._rotation); trace(mc._xscale); trace(mc._yscale);", true, {"180", "100", "100"}},
        {"mc._xscale = -50; trace(mc._xscale); trace(mc._width);", false, {"-50", "50"}},
        {"mc._rotation = 181; trace(mc._rotation); mc._rotation = -181; trace(mc._rotation);"
         "mc._rotation = -180; trace(mc._rotation);",
         false, {"-179", "179", "-180"}},
        // undefined, null and NaN leave a property as it is.
        {"mc._x = undefined; mc._y = null; mc._alpha = 0/0; trace(mc._x); trace(mc._y); trace(mc._alpha);", false,
         {"100", "100", "100"}},
        {"mc._visible = 'false'; trace(mc._visible); mc._visible = '0'; trace(mc._visible);", false, {"true", "false"}},
        // A turned clip's _width sets its x scale against its turned extent.
        {"mc._rotation = 90; mc._width = 25; trace(mc._xscale); trace(mc._width); trace(mc._height);", false,
         {"50", "50", "50"}},
        {"mc._width = 50; trace(mc._xscale); trace(mc._yscale); trace(mc._height);", false, {"50", "100", "50"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(play(QString::fromLatin1(c.script), 8, c.flip), c.traces) << c.script;
}

TEST(SwfAvm1Display, UnnamedClipsAndButtonsAreNamedInOrder)
{
    // The square (a shape) takes no number; the sprite placed without a
    // name is the first, the button and the sprite it shows the next.
    const int v = 6;
    const QByteArray defs = rectShape(1, Qt::red, 0, 0, 100, 100)
                            + sprite(10, 1, doAction(compiled("trace(this._name);", v)) + showFrame())
                            + sprite(11, 1, doAction(compiled("trace(this);", v)) + showFrame()) + button2(30, 11);
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(movie(defs + place(1, 1) + place(10, 2) + place(30, 3) + showFrame(), 2000, 2000, 1, v)));
    EXPECT_EQ(r.out, QStringList({"instance1", "_level0.instance2.instance3"}));
}

TEST(SwfAvm1Display, ButtonsHaveObjectsFromSwf6)
{
    // Before SWF 6 the button's name answers with its clip, and a clip in
    // a button has the button's clip as its parent.
    EXPECT_EQ(play("trace(btn); trace(typeof btn);", 5, false, "trace(this); trace(_parent);"),
              QStringList({"_level0", "movieclip", "_level0.btn.instance1", "_level0"}));
    EXPECT_EQ(play("trace(btn); trace(typeof btn); trace(btn._name); trace(btn.getDepth());", 6),
              QStringList({"_level0.btn", "object", "btn", "-16382"}));
    EXPECT_EQ(play("", 6, false, "trace(_parent); trace(typeof _parent);"),
              QStringList({"_level0.btn", "object"}));
}

TEST(SwfAvm1Display, TabIndexKeepsAWholeNumber)
{
    const struct {
        const char *value;
        const char *button, *clip;
    } cases[] = {{"undefined", "undefined", "undefined"}, {"-4", "-4", "-4"},
                 {"2147483648", "-2147483648", "-2147483648"}, {"'x'", "-2147483648", "-2147483648"},
                 {"1.9", "1", "1"}};
    for (const auto &c : cases) {
        const QString script = QStringLiteral("btn.tabIndex = %1; mc.tabIndex = %1; trace(btn.tabIndex); trace(mc.tabIndex);")
                                   .arg(QLatin1String(c.value));
        EXPECT_EQ(play(script, 8), QStringList({c.button, c.clip})) << c.value;
    }
    // A button lists tabIndex in a for-in loop (with Button's other plain
    // members), a clip does not.
    const QStringList listed = play("for (var k in btn) trace(k);", 8);
    for (const char *name : {"enabled", "getDepth", "tabIndex", "useHandCursor"})
        EXPECT_TRUE(listed.contains(QLatin1String(name))) << name;
    EXPECT_EQ(play("mc.tabIndex = 3; for (var k in mc) trace(k);", 8), QStringList());
}

TEST(SwfAvm1Focus, SetFocusTellsTheLosingAndTakingObjectsAndTheListeners)
{
    const QString script = QStringLiteral(
        "mc.focusEnabled = true;"
        "mc.onSetFocus = function(o) { trace('mc set ' + o); };"
        "mc.onKillFocus = function(n) { trace('mc kill ' + n); };"
        "btn.onSetFocus = function(o) { trace('btn set ' + o); };"
        "var l = {}; l.onSetFocus = function(o, n) { trace('listener ' + o + ' ' + n); };"
        "Selection.addListener(l);"
        "trace(Selection.setFocus(mc)); trace(Selection.setFocus(mc)); trace(Selection.getFocus());"
        "trace(Selection.setFocus(btn)); trace(Selection.setFocus(_root)); trace(Selection.getFocus());"
        "Selection.removeListener(l); Selection.setFocus(null); trace(Selection.getFocus());"
        "trace(Selection.getBeginIndex());");
    EXPECT_EQ(play(script, 8), QStringList({"mc set null", "listener null _level0.mc", "true", "true", "_level0.mc",
                                            "mc kill _level0.btn", "btn set _level0.mc",
                                            "listener _level0.mc _level0.btn", "true", "false", "_level0.btn",
                                            "null", "-1"}));
}

TEST(SwfAvm1Focus, AButtonOrClipGivenTheFocusRollsOverAfterTheScripts)
{
    // Focusing again rolls out and over again; a field, or what cannot take
    // the focus, does neither.
    const QString script = QStringLiteral(
        "mc.focusEnabled = true; _root.createTextField('t', 5, 0, 0, 100, 20);"
        "var who = [mc, btn, t]; var names = ['mc', 'btn', 't'];"
        "for (var i = 0; i < 3; i++) { who[i].n = names[i];"
        "  who[i].onRollOver = function() { trace(this.n + ' over'); };"
        "  who[i].onRollOut = function() { trace(this.n + ' out'); }; }"
        "Selection.setFocus(btn); Selection.setFocus(btn); Selection.setFocus(t); Selection.setFocus(mc);"
        "Selection.setFocus(_root); Selection.setFocus(null); Selection.setFocus(null); trace('scripts done');");
    EXPECT_EQ(play(script, 8), QStringList({"scripts done", "btn over", "btn out", "btn over", "btn out", "mc over",
                                            "mc out"}));
}

TEST(SwfAvm1Focus, HidingWhatHasTheFocusTakesItAway)
{
    const QString script = QStringLiteral(
        "var l = {}; l.onSetFocus = function(o, n) { trace(o + ' -> ' + n); }; Selection.addListener(l);"
        "Selection.setFocus('btn'); btn._visible = false; trace(Selection.getFocus());"
        "btn._visible = true; trace(Selection.getFocus());");
    EXPECT_EQ(play(script, 8), QStringList({"null -> _level0.btn", "_level0.btn -> null", "null", "null"}));
}

TEST(SwfAvm1Focus, FocusRectIsTheRootsOrEachObjectsOwn)
{
    // From SWF 6 each object has its own (null until set) beside the root's;
    // before, every object reads and sets the root's as 0 or 1.
    EXPECT_EQ(play("trace(_focusrect); trace(mc._focusrect); mc._focusrect = ''; trace(mc._focusrect);"
                   "_focusrect = {}; trace(_root._focusrect); _focusrect = 'x'; trace(_focusrect);"
                   "_focusrect = null; trace(_focusrect); mc._focusrect = null; trace(mc._focusrect);",
                   7),
              QStringList({"true", "null", "false", "false", "false", "false", "null"}));
    EXPECT_EQ(play("trace(mc._focusrect); mc._focusrect = 0; trace(_focusrect); trace(mc._focusrect);", 5),
              QStringList({"1", "0", "0"}));
}

TEST(SwfAvm1Focus, AFocusedFieldHasItsTextSelected)
{
    const QString script = QStringLiteral(
        "_root.createTextField('t', 5, 0, 0, 100, 20); t.text = 'abcd';"
        "t.replaceSel('|'); trace(t.text);"             // no focus: at the caret, the start
        "Selection.setFocus(t); trace(Selection.getBeginIndex() + ' ' + Selection.getEndIndex());"
        "t.replaceSel('x'); trace(t.text); trace(Selection.getCaretIndex());"
        "t.text = 'word'; t.replaceSel('-'); trace(t.text);" // the caret stays where it was
        "Selection.setSelection(1, 3); t.replaceSel(''); trace(t.text);"
        "Selection.setFocus(t); trace(Selection.getEndIndex());"); // focused again: all selected again
    EXPECT_EQ(play(script, 8), QStringList({"|abcd", "0 5", "x", "1", "w-ord", "wrd", "3"}));
}

TEST(SwfAvm1Focus, TextFieldsTakeAnUnsignedTabIndexAndLoseTheFocusWhenHidden)
{
    const QString script = QStringLiteral(
        "_root.createTextField('t', 5, 0, 0, 100, 20);"
        "t.tabIndex = -4; trace(t.tabIndex); t.tabIndex = 'x'; trace(t.tabIndex); t.tabIndex = undefined;"
        "trace(t.tabIndex);"
        "Selection.setFocus(t); trace(Selection.getFocus()); t._visible = false; trace(Selection.getFocus());");
    EXPECT_EQ(play(script, 8), QStringList({"4294967292", "0", "undefined", "_level0.t", "null"}));
}

TEST(SwfAvm1Text, HtmlTextAndStyleSheets)
{
    const QString script = QStringLiteral(
        "_root.createTextField('t', 5, 0, 0, 100, 20); t.html = true; t.multiline = true;"
        "t.setNewTextFormat(new TextFormat('Sans', 10));"
        "t.htmlText = '<p align=\"right\">a<b>b</b></p>'; trace(t.text.length); trace(t.htmlText);"
        "t.condenseWhite = true; t.htmlText = ' x   y '; trace(t.text);"
        "var s = new TextField.StyleSheet(); s.setStyle('.red', {color: '#FF0000', fontSize: '20px'});"
        "trace(s.getStyleNames()); trace(s.getStyle('.red').fontSize); trace(s.getStyle('none'));"
        "var f = s.transform(s.getStyle('.red')); trace(f.color); trace(f.size); trace(f.bold);"
        "trace(s.parseCSS('p { text-align: center; } .a, .b { font-weight: bold }')); trace(s.getStyle('.b').fontWeight);"
        "t.styleSheet = _root; trace(t.styleSheet); t.styleSheet = s; trace(t.styleSheet == s);"
        "t.condenseWhite = false; t.htmlText = '<span class=\"red\">r</span>'; trace(t.getTextFormat(0, 1).color);");
    EXPECT_EQ(play(script, 8),
              QStringList({"3",
                           "<P ALIGN=\"RIGHT\"><FONT FACE=\"Sans\" SIZE=\"10\" COLOR=\"#000000\" LETTERSPACING=\"0\" "
                           "KERNING=\"0\">a<B>b</B></FONT></P>",
                           "x y ", ".red", "20px", "null", "16711680", "20", "null", "true", "bold", "undefined",
                           "true", "16711680"}));
}

TEST(SwfAvm1Text, UnderAStyleSheetTextIsHtmlAndReadsBackAsGiven)
{
    // Html text read under a style sheet is given back as it was, text set
    // then is read as html too, and only a multiline field breaks at P and LI.
    const QString script = QStringLiteral(
        "_root.createTextField('t', 5, 0, 0, 100, 20); t.text = 'a<b>b</b>';"
        "var s = new TextField.StyleSheet(); t.styleSheet = s; trace(t.text);"
        "t.htmlText = '<p>x</p><li>y</li>'; trace(t.text); trace(t.htmlText);"
        "t.text = '<b>z</b>'; trace(t.text); trace(t.htmlText); trace(t.html);"
        "t.styleSheet = null; trace(t.htmlText); t.text = '<b>w</b>'; trace(t.text);"
        "t.multiline = true; t.styleSheet = s; t.htmlText = '<p>x</p>y'; trace(t.text.length);");
    EXPECT_EQ(play(script, 8), QStringList({"a<b>b</b>", "xy", "<p>x</p><li>y</li>", "z", "<b>z</b>", "false", "z",
                                            "<b>w</b>", "3"}));
}

TEST(SwfAvm1Focus, SetFocusAndSetSelectionByTheirArguments)
{
    // setFocus without an argument changes nothing and answers false; null
    // and undefined take the focus away. setSelection clamps its indices to
    // 0 and the text, runs to the end without an end, and does nothing
    // without arguments; without a focused field every index is -1.
    const char *setUp = "createTextField(\"t\", 1, 0, 0, 100, 20); t.type = \"input\"; t.text = \"hello\";"
                        "function range() { return Selection.getBeginIndex() + \",\" + Selection.getEndIndex(); }"
                        "function select(b, e) { if (e == undefined) Selection.setSelection(b); else Selection.setSelection(b, e);"
                        " return range(); }"
                        "function selectNothing() { Selection.setSelection(); return range(); }"
                        "Selection.setFocus(t); var bare = Selection.setFocus(); var kept = Selection.getFocus();";
    const avm1test::TraceRow rows[] = {
        {"bare", "false"},
        {"kept", "_level0.t"},
        {"select(-5, 2)", "0,2"},
        {"select(2)", "2,5"},
        {"select(1, 99)", "1,5"},
        {"selectNothing()", "1,5"},
        {"Selection.setFocus(null)", "true"},
        {"Selection.getFocus()", "null"},
        {"range() + \",\" + Selection.getCaretIndex()", "-1,-1,-1"},
        {"Selection.setFocus(t) && Selection.setFocus(undefined)", "true"},
        {"Selection.getFocus()", "null"},
    };
    avm1test::expectTraceRows(setUp, rows, std::size(rows), 6, 8);
}
