// The keyboard focus as a person moves it: Tab and Shift+Tab go through the
// buttons, button clips and input fields in the automatic order (by the top
// left corners, 6y + x) or by tabIndex, Enter and Space press what the keys
// focused, the yellow rectangle frames it until the pointer acts, a press
// in a field focuses it, and the wheel scrolls the field under the pointer.
#include "Avm1Support.h"

#include "player/SwfPlayer.h"
#include "WaitFor.h"

#include <QImage>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int Square = 1, Clip = 10, Holder = 11, Btn = 30;
constexpr int Tab = 9, Shift = 16, Enter = 13, Space = 32;
constexpr int StageWidth = 400, StageHeight = 300; // pixels

// A DefineButton2 showing the square in every state (its hit area too);
// its release traces "<name> released".
QByteArray releaseButton(int id, const char *name, int version)
{
    constexpr int OverDownToOverUp = 0x0008; // the release
    const QString script = QStringLiteral("trace('%1 released');").arg(QLatin1String(name));
    return button2(id, Square, {{OverDownToOverUp, compiled(script, version)}});
}

// What is on the stage: clips (sprite 10: the 20 x 20 pixel square) and
// buttons placed by the timeline at pixel positions, then the script.
struct Placed {
    int character;
    const char *name;
    int x, y;
};

struct Stage {
    SwfPlayer player;
    Recorder traces;

    Stage(const QVector<Placed> &placed, const QString &script, int version)
    {
        traces.attach(player);
        QByteArray tags = rectShape(Square, Qt::blue, 0, 0, 400, 400)
                          + sprite(Clip, 1, place(Square, 1) + showFrame())
                          + sprite(Holder, 1, placeNamed(Clip, 1, "inner") + showFrame())
                          + releaseButton(Btn, "button", version);
        int depth = 1;
        for (const Placed &p : placed)
            tags += placeNamed(p.character, depth++, p.name, p.x * 20, p.y * 20);
        // Every clip named here acts as a button, and the listener names what takes the focus.
        const QString setUp = QStringLiteral(
            "stop(); var l = {}; l.onSetFocus = function(o, n) { trace('focus ' + (n == null ? 'none' : n._name)); };"
            "Selection.addListener(l);");
        tags += doAction(compiled(setUp + script, version)) + showFrame();
        EXPECT_TRUE(player.loadBytes(movie(tags, StageWidth * 20, StageHeight * 20, 1, version)));
        EXPECT_EQ(player.scriptError(), QString());
        traces.out.clear();
    }
    void press(int code, int ascii)
    {
        player.keyPress(code, ascii);
        player.keyRelease(code, ascii);
    }
    // The objects the focus reaches, pressing Tab (Shift+Tab when back) n times.
    QStringList tabs(int n, bool back = false)
    {
        traces.out.clear();
        if (back)
            player.keyPress(Shift, 0);
        for (int i = 0; i < n; ++i)
            press(Tab, Tab);
        if (back)
            player.keyRelease(Shift, 0);
        QStringList out = traces.out;
        for (QString &s : out)
            s.remove(QStringLiteral("focus "));
        return out;
    }
};

// Button clips a, b; button c; the input field d; a dynamic field e; a clip
// f without handlers; and g, whose tabEnabled is false.
const QVector<Placed> kLayout = {{Clip, "a", 200, 10}, {Clip, "b", 10, 10}, {Btn, "c", 10, 100}, {Clip, "f", 300, 5},
                                 {Clip, "g", 5, 5}};
const char *const kLayoutScript =
    "a.onRelease = function() { trace('a released'); }; b.onPress = function() {};"
    "g.onRelease = function() {}; g.tabEnabled = false;"
    "createTextField('d', 50, 100, 100, 60, 20); d.type = 'input';"
    "createTextField('e', 51, 0, 200, 60, 20);";

} // namespace

TEST(SwfPlayerFocusRules, TabGoesThroughTheStageInTheAutomaticOrderOrByTabIndex)
{
    const struct {
        const char *what;
        QVector<Placed> placed;
        const char *script;
        int presses;
        bool back;
        QStringList order;
    } cases[] = {
        {"by rows, then round to the first", kLayout, kLayoutScript, 5, false, {"b", "a", "c", "d", "b"}},
        {"Shift+Tab backwards from none: the last first", kLayout, kLayoutScript, 4, true, {"d", "c", "a", "b"}},
        {"hidden, dynamic or without handlers: left out", kLayout,
         "a.onRelease = function() {}; b.onPress = function() {}; b._visible = false; c.tabEnabled = false;"
         "createTextField('e', 51, 0, 200, 60, 20); e.type = 'dynamic'; f.tabEnabled = true;",
         3, false, {"a", "f", "a"}},
        // 6y + x: a corner 5 pixels higher but 200 to the right comes later.
        {"the line falls to the right", {{Clip, "p", 0, 50}, {Clip, "q", 200, 45}},
         "p.onPress = q.onPress = function() {};", 2, false, {"p", "q"}},
        // Two corners on one such line: only the first in the display list.
        {"one of two on the same line", {{Clip, "r", 0, 60}, {Clip, "s", 60, 50}, {Clip, "t", 0, 90}},
         "r.onPress = s.onPress = t.onPress = function() {};", 3, false, {"r", "t", "r"}},
        {"any tabIndex: only those with one, by it", kLayout,
         "a.onRelease = function() {}; b.onPress = function() {}; a.tabIndex = 3; c.tabIndex = 1;"
         "createTextField('d', 50, 100, 100, 60, 20); d.type = 'input'; d.tabIndex = 2;",
         4, false, {"c", "d", "a", "c"}},
        // A clip with a tabIndex takes part without handlers; ties go by the display list; -1 is none.
        {"tabIndex ties and -1", kLayout, "f.tabIndex = 5; b.tabIndex = 5; a.onPress = function() {}; a.tabIndex = -1;",
         3, false, {"b", "f", "b"}},
        {"tabChildren false leaves a clip's content out",
         {{Holder, "h", 10, 10}, {Holder, "k", 100, 10}},
         "h.inner.onPress = k.inner.onPress = function() {}; h.tabChildren = false;"
         "k.inner.onSetFocus = function() { trace('focus ' + this._parent._name + '.inner'); };",
         2, false, {"k.inner", "inner"}},
    };
    for (int version = 6; version <= 8; ++version)
        for (const auto &c : cases) {
            Stage s(c.placed, QString::fromLatin1(c.script), version);
            EXPECT_EQ(s.tabs(c.presses, c.back), c.order) << c.what << ", SWF " << version;
        }
}

TEST(SwfPlayerFocusRules, TabTellsTheObjectsAndRollsOverWhatItReaches)
{
    for (int version = 6; version <= 8; ++version) {
        Stage s({{Clip, "a", 10, 10}, {Clip, "b", 100, 10}},
                "a.onRollOver = function() { trace('a over'); }; a.onRollOut = function() { trace('a out'); };"
                "b.onRollOver = function() { trace('b over'); };"
                "a.onKillFocus = function(n) { trace('a kill ' + n); };"
                "b.onSetFocus = function(o) { trace('b set ' + o); };",
                version);
        s.press(Tab, Tab);
        s.press(Tab, Tab);
        EXPECT_EQ(s.traces.out, QStringList({"a over", "focus a", "a out", "b over", "a kill _level0.b",
                                             "b set _level0.a", "focus b"}))
            << "SWF " << version;
    }
}

TEST(SwfPlayerFocusRules, EnterAndSpacePressWhatTheKeysFocused)
{
    for (int version = 6; version <= 8; ++version) {
        Stage s({{Btn, "c", 10, 10}, {Clip, "a", 100, 10}},
                "a.onPress = function() { trace('a pressed'); }; a.onRelease = function() { trace('a released'); };",
                version);
        s.press(Enter, Enter); // nothing focused yet
        s.press(Tab, Tab);
        s.press(Enter, Enter);
        s.press(Tab, Tab);
        s.press(Space, Space);
        // Once the pointer moved, Enter no longer presses it (the focus stays).
        s.player.pointerMove(QPointF(300, 200));
        s.press(Enter, Enter);
        s.press(Tab, Tab);
        s.press(Enter, Enter);
        EXPECT_EQ(s.traces.out, QStringList({"focus c", "button released", "focus a", "a pressed", "a released",
                                             "focus c", "button released"}))
            << "SWF " << version;
    }
}

namespace {

// Whether the focus rectangle's yellow shows at a pixel.
bool yellowAt(const QImage &img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return c.red() > 200 && c.green() > 200 && c.blue() < 60;
}

} // namespace

TEST(SwfPlayerFocusRules, TheYellowRectangleFramesWhatTheKeysFocusedUntilThePointerActs)
{
    // The clip's square covers pixels 10..29 (a) and 100..119 (b) across, 10..29 down.
    const struct {
        const char *what;
        const char *script;
        int version;
        bool framesA, framesB;
    } cases[] = {
        {"framed", "", 8, true, true},
        {"the root's _focusrect off", "_focusrect = false;", 8, false, false},
        {"one object's own off from SWF 6", "a._focusrect = false;", 6, false, true},
        {"an object's own back on over the root's", "_focusrect = false; b._focusrect = true;", 7, false, true},
    };
    for (const auto &c : cases) {
        Stage s({{Clip, "a", 10, 10}, {Clip, "b", 100, 10}},
                QStringLiteral("a.onPress = b.onPress = function() {};") + QLatin1String(c.script), c.version);
        s.player.setSize(QSize(StageWidth, StageHeight));
        EXPECT_FALSE(yellowAt(s.player.renderImage(), 10, 10)) << c.what;
        s.tabs(1);
        QImage img = s.player.renderImage();
        EXPECT_EQ(yellowAt(img, 10, 10), c.framesA) << c.what;
        EXPECT_EQ(yellowAt(img, 29, 29), c.framesA) << c.what;
        EXPECT_FALSE(yellowAt(img, 20, 20)) << c.what; // the frame is three pixels wide, inside the bounds
        EXPECT_FALSE(yellowAt(img, 9, 9)) << c.what;
        s.tabs(1);
        img = s.player.renderImage();
        EXPECT_FALSE(yellowAt(img, 10, 10)) << c.what;
        EXPECT_EQ(yellowAt(img, 101, 11), c.framesB) << c.what;
        s.player.pointerMove(QPointF(300, 250));
        EXPECT_FALSE(yellowAt(s.player.renderImage(), 101, 11)) << c.what;
    }
}

TEST(SwfPlayerFocusRules, TypingGoesToTheFieldTabReachedAndAPressFocusesAField)
{
    for (int version = 6; version <= 8; ++version) {
        Stage s({},
                "createTextField('t', 1, 10, 10, 100, 20); t.type = 'input'; t.text = 'old';"
                "createTextField('u', 2, 10, 50, 100, 20); t.type = 'input'; u.type = 'input';"
                "t.onChanged = function() { trace('t ' + t.text); };"
                "u.onChanged = function() { trace('u ' + u.text); };"
                "createTextField('ro', 3, 10, 90, 100, 20); ro.text = 'read';"
                "ro.selectable = false;",
                version);
        // Tab selects all of the field: what is typed replaces it.
        EXPECT_EQ(s.tabs(1), QStringList({"t"}));
        s.traces.out.clear();
        s.press('H', 'h');
        s.press('I', 'i');
        s.press(8, 8); // Backspace
        // A press in the other field focuses it with the caret at its end.
        s.player.pointerPress(QPointF(60, 60));
        s.player.pointerRelease(QPointF(60, 60));
        s.press('X', 'x');
        // A field that can neither be typed in nor selected takes no focus: a
        // press there is one beside every field, which takes it from the field.
        s.player.pointerPress(QPointF(60, 100));
        s.press('Y', 'y');
        s.player.pointerPress(QPointF(300, 250)); // nothing more to take
        EXPECT_EQ(s.traces.out, QStringList({"t h", "t hi", "t h", "focus u", "u x", "focus none"}))
            << "SWF " << version;
    }
}

TEST(SwfPlayerFocusRules, TheWheelScrollsTheFieldUnderThePointer)
{
    for (int version = 6; version <= 8; ++version) {
        Stage s({},
                "createTextField('t', 1, 10, 10, 100, 40); t.multiline = true; t.wordWrap = true;"
                "var txt = ''; for (var i = 0; i < 30; i++) txt += 'line ' + i + '\\r'; t.text = txt;"
                "t.onScroller = function() { trace('scroller ' + t.scroll); };"
                "var m = {}; m.onMouseWheel = function(d, target) {"
                "  trace('wheel ' + d + ' ' + (target == undefined ? 'none' : target) + ' ' + t.scroll); };"
                "Mouse.addListener(m);"
                "createTextField('still', 2, 200, 10, 100, 40); still.mouseWheelEnabled = false; still.text = txt;",
                version);
        s.player.setSize(QSize(StageWidth, StageHeight));
        s.player.pointerWheel(QPointF(50, 20), -3); // towards the person: down the text
        s.player.pointerWheel(QPointF(50, 20), 1);
        s.player.pointerWheel(QPointF(50, 20), 9); // no further than the first line
        s.player.pointerWheel(QPointF(250, 20), -3);
        s.player.pointerWheel(QPointF(150, 200), -3); // over nothing
        EXPECT_EQ(s.traces.out,
                  QStringList({"wheel -3 _level0.t 1", "scroller 4", "wheel 1 _level0.t 4", "scroller 3",
                               "wheel 9 _level0.t 3", "scroller 1", "wheel -3 _level0.still 1",
                               "wheel -3 none 1"}))
            << "SWF " << version;
        EXPECT_EQ(s.player.getVariable(QStringLiteral("still.scroll")), QStringLiteral("1"));
    }
}

TEST(SwfPlayerFocusRules, TheFocusedFieldShowsItsSelectionInvertedOrItsCaretWhileTheKeysComeHere)
{
    auto dark = [](const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 60; };
    for (int version = 6; version <= 8; ++version) {
        Stage s({},
                "createTextField('t', 1, 10, 10, 100, 20); t.type = 'input'; t.text = 'ooo';"
                "createTextField('u', 2, 10, 50, 100, 20); u.type = 'input';",
                version);
        s.player.setSize(QSize(StageWidth, StageHeight));
        s.tabs(1); // t, all of its text selected
        // Above the letters' x-height the line is bare: white, or black where selected.
        EXPECT_FALSE(dark(s.player.renderImage(), 14, 13)) << "SWF " << version;
        s.player.setKeysHere(true);
        EXPECT_TRUE(dark(s.player.renderImage(), 14, 13)) << "SWF " << version;
        EXPECT_FALSE(dark(s.player.renderImage(), 60, 13)) << "SWF " << version; // past the text
        // The empty field u: a one pixel caret where its line starts, nothing beside it.
        s.tabs(1);
        const QImage img = s.player.renderImage();
        EXPECT_FALSE(dark(img, 14, 13)) << "SWF " << version;
        int caretColumns = 0;
        for (int x = 10; x < 110; ++x)
            caretColumns += dark(img, x, 58) ? 1 : 0;
        EXPECT_EQ(caretColumns, 1) << "SWF " << version;
        s.player.setKeysHere(false);
        caretColumns = 0;
        for (int x = 10; x < 110; ++x)
            caretColumns += dark(s.player.renderImage(), x, 58) ? 1 : 0;
        EXPECT_EQ(caretColumns, 0) << "SWF " << version;
    }
}

TEST(SwfPlayerFocusRules, AKeysHandlerRunsOnTheFocusedButtonOrClipOnly)
{
    for (int version = 6; version <= 8; ++version) {
        Stage s({{Clip, "a", 10, 10}, {Clip, "b", 100, 10}, {Btn, "c", 200, 10}},
                "a.onPress = b.onPress = function() {};"
                "a.onKeyDown = function() { trace('a down ' + Key.getCode()); };"
                "b.onKeyDown = function() { trace('b down ' + Key.getCode()); };"
                "b.onKeyUp = function() { trace('b up ' + Key.getCode()); };"
                "c.onKeyDown = function() { trace('c down ' + Key.getCode()); };",
                version);
        // Tab's own down goes to what has the focus before it moves, its up to what has it after.
        s.press('A', 'a'); // nothing focused
        s.press(Tab, Tab); // a
        s.press(Tab, Tab); // b
        s.press('B', 'b');
        s.press(Tab, Tab); // c
        s.press('C', 'c');
        s.player.pointerMove(QPointF(300, 200)); // the pointer takes the keys' focus back
        s.press('D', 'd');
        EXPECT_EQ(s.traces.out, QStringList({"focus a", "a down 9", "focus b", "b up 9", "b down 66", "b up 66",
                                             "b down 9", "focus c", "c down 67"}))
            << "SWF " << version;
    }
}

TEST(SwfPlayerFocusRules, WhileTheRectangleShowsTheArrowsMoveTheFocusTowardTheirSide)
{
    constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
    for (int version = 6; version <= 8; ++version) {
        // a b
        // c d   (e lies below and right of a, out of its column and row)
        Stage s({{Clip, "a", 10, 10}, {Clip, "b", 100, 10}, {Clip, "c", 10, 100}, {Clip, "d", 100, 100},
                 {Clip, "e", 200, 200}},
                "a.onPress = b.onPress = c.onPress = d.onPress = e.onPress = function() {};", version);
        s.tabs(1); // a
        s.traces.out.clear();
        for (int key : {Left, Up, Right, Down, Left, Up, Down, Right, Right})
            s.press(key, 0);
        EXPECT_EQ(s.traces.out, QStringList({"focus b", "focus d", "focus c", "focus a", "focus c", "focus d",
                                             "focus e"}))
            << "SWF " << version;
        // Once the pointer moved, the arrows are the movie's alone.
        s.player.pointerMove(QPointF(350, 250));
        s.traces.out.clear();
        s.press(Left, 0);
        EXPECT_EQ(s.traces.out, QStringList()) << "SWF " << version;
    }
}

TEST(SwfPlayerFocusRules, TheCaretBlinksAndAKeyShowsItAgainAtOnce)
{
    Stage s({}, "createTextField('t', 1, 10, 10, 100, 20); t.type = 'input';", 8);
    s.player.setSize(QSize(StageWidth, StageHeight));
    s.player.setKeysHere(true);
    s.tabs(1);
    auto caret = [&] {
        const QImage img = s.player.renderImage();
        for (int x = 10; x < 110; ++x)
            if (qGray(img.pixel(x, 18)) < 60)
                return true;
        return false;
    };
    EXPECT_TRUE(caret());
    ASSERT_EVENTUALLY(!caret());
    ASSERT_EVENTUALLY(caret());
    ASSERT_EVENTUALLY(!caret());
    s.press(39, 0); // Right, at the end already: the caret only shows again
    EXPECT_TRUE(caret());
}

TEST(SwfPlayerFocusRules, InsideAHiddenClipNeitherFrameNorCaretShows)
{
    Stage s({{Holder, "h", 10, 10}},
            "h.inner.onPress = function() {}; h.createTextField('t', 5, 0, 40, 100, 20); h.t.type = 'input';", 8);
    s.player.setSize(QSize(StageWidth, StageHeight));
    s.player.setKeysHere(true);
    EXPECT_EQ(s.tabs(1), QStringList({"inner"}));
    EXPECT_TRUE(yellowAt(s.player.renderImage(), 10, 10));
    s.player.setVariable(QStringLiteral("h._visible"), QStringLiteral("0"));
    EXPECT_FALSE(yellowAt(s.player.renderImage(), 10, 10));
    s.player.setVariable(QStringLiteral("h._visible"), QStringLiteral("1"));
    EXPECT_EQ(s.tabs(1), QStringList({"t"}));
    auto caretAt = [&](int y) {
        const QImage img = s.player.renderImage();
        for (int x = 10; x < 110; ++x)
            if (qGray(img.pixel(x, y)) < 60)
                return true;
        return false;
    };
    EXPECT_TRUE(caretAt(58));
    s.player.setVariable(QStringLiteral("h._visible"), QStringLiteral("0"));
    EXPECT_FALSE(caretAt(58));
}
