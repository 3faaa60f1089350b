// What a window hands the movie, as the stand-alone Flash Player 8 delivers
// it: keys (down and up, Key.isDown, getCode and getAscii, listeners, clip
// key events, buttons' key presses) as the window's keys translate, the
// mouse wheel to the Mouse listeners, and the version the player tells.
#include "Avm1Support.h"

#include "player/SwfAvm1.h"
#include "player/SwfKeyCodes.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// The expected text is spelled out here instead of being taken from SwfAvm1::PlayerVersion, so
// changing the player's constant alone fails the test.
constexpr const char *Version = "LNX 8,0,0,0";

} // namespace

TEST(SwfAvm1PlayerInputRules, ThePlayerTellsScriptsItIsFlashPlayer8OnLinux)
{
    EXPECT_STREQ(SwfAvm1::PlayerVersion, Version);
    // A script can name the version bare, through _root or through _level0, or call getVersion;
    // each way must give the same text, and the typeof row checks that getVersion itself can be
    // read as a function.
    const TraceRow rows[] = {
        {"$version", Version},
        {"_root.$version", Version},
        {"_level0.$version", Version},
        {"getVersion()", Version},
        {"typeof(getVersion)", "function"},
    };
    expectTraceRows("", rows, std::size(rows), kFirstTableVersion, kLastTableVersion);
    const TraceRow capabilities[] = {{"System.capabilities.version", Version}};
    // This row starts at SWF 6, while the rows above start at kFirstTableVersion.
    expectTraceRows("", capabilities, std::size(capabilities), 6, kLastTableVersion);
}

TEST(SwfAvm1PlayerInputRules, KeysReachListenersClipsAndButtonsAsTheWindowTranslatesThem)
{
    // One key as Qt reports it. The keypad flag matters because the digit alone is ambiguous:
    // keypad 5 must come out as code 101, yet its character stays 53, the same "5" as on the main
    // row.
    struct Press {
        const char *what;
        int qtKey;
        bool keypad;
        const char16_t *text;
        QStringList traced; // on the press, then on the release
    };
    // The order inside a row is part of the check: on a press the clip's handler runs first, then
    // the Key listener, then the button; a release reaches clip and listener only. Shift+A keeps
    // code 65 but has character 65 instead of 97, so the button waiting for 'a' stays silent.
    // Keypad 5 and Tab have no button condition, so their rows have no button line.
    const Press presses[] = {
        {"a", Qt::Key_A, false, u"a",
         {"clip down 65", "down 65 97 true", "button a", "clip up", "up 65 97 false"}},
        {"Shift+A", Qt::Key_A, false, u"A", {"clip down 65", "down 65 65 true", "clip up", "up 65 65 false"}},
        {"Left", Qt::Key_Left, false, u"",
         {"clip down 37", "down 37 0 true", "button <Left>", "clip up", "up 37 0 false"}},
        {"Enter", Qt::Key_Return, false, u"\r",
         {"clip down 13", "down 13 13 true", "button <Enter>", "clip up", "up 13 13 false"}},
        {"keypad 5", Qt::Key_5, true, u"5", {"clip down 101", "down 101 53 true", "clip up", "up 101 53 false"}},
        {"Escape", Qt::Key_Escape, false, u"\x1b",
         {"clip down 27", "down 27 27 true", "button <Escape>", "clip up", "up 27 27 false"}},
        {"Tab", Qt::Key_Tab, false, u"\t", {"clip down 9", "down 9 9 true", "clip up", "up 9 9 false"}},
    };
    for (int v = 6; v <= kLastTableVersion; ++v) {
        // 0x40 marks the clip's key down handler and 0x80 its key up handler.
        const QByteArray events = clipActions({{0x40, compiled("trace(\"clip down \" + Key.getCode());", v)},
                                               {0x80, compiled("trace(\"clip up\");", v)}});
        // Button conditions use their own numbers, not Key.getCode's: Left is 1 here but 37 to
        // scripts, and Escape is 19 here but 27 to scripts. Only printable keys and Enter look
        // alike in both.
        const QByteArray defs = rectShape(1, Qt::red, 0, 0, 100, 100)
                                + keyButton(30, {{'a', "a"}, {1, "<Left>"}, {13, "<Enter>"}, {19, "<Escape>"}}, v)
                                + place(30, 2) + sprite(10, 1, showFrame()) + placeNamed(10, 1, "mc", 0, 0, events);
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(movie(
            defs
                + doAction(compiled(
                    "k = {};"
                    "k.onKeyDown = function () { var c = Key.getCode();"
                    "  trace(\"down \" + c + \" \" + Key.getAscii() + \" \" + Key.isDown(c)); };"
                    "k.onKeyUp = function () { var c = Key.getCode();"
                    "  trace(\"up \" + c + \" \" + Key.getAscii() + \" \" + Key.isDown(c)); };"
                    "Key.addListener(k); stop();",
                    v))
                + showFrame(),
            2000, 2000, 1, v)));
        // One player serves the whole table, so the recorder is emptied before each key, and each
        // key is released before the next goes down.
        for (const Press &press : presses) {
            r.out.clear();
            const SwfKeyCodes::Key k = SwfKeyCodes::fromQt(press.qtKey, press.keypad, QString::fromUtf16(press.text));
            p.keyPress(k.code, k.ascii);
            // The release passes the same code and character as the press. onKeyUp still reads
            // both, but isDown must already be false by the time it runs.
            p.keyRelease(k.code, k.ascii);
            EXPECT_EQ(r.out, press.traced) << press.what << " in SWF " << v;
        }
        EXPECT_EQ(p.scriptError(), QString());
    }
}

TEST(SwfAvm1PlayerInputRules, TheWheelReachesTheMouseListeners)
{
    for (int v = 6; v <= kLastTableVersion; ++v) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        // The movie draws nothing, so no clip lies under the pointer. The listener must still get
        // two arguments, the second undefined, which is why arguments.length is traced beside
        // typeof(target).
        ASSERT_TRUE(p.loadBytes(movie(
            doAction(compiled("m = {onMouseWheel: function (delta, target) {"
                              "  trace(\"wheel \" + delta + \" \" + arguments.length + \" \" + typeof(target)); }};"
                              "Mouse.addListener(m); stop();",
                              v))
                + showFrame(),
            2000, 2000, 1, v)));
        p.pointerWheel(QPointF(10, 10), 3);
        // The amount must arrive with its sign and size untouched: -6 is heard as -6.
        p.pointerWheel(QPointF(10, 10), -6);
        p.pointerWheel(QPointF(10, 10), 0); // nothing turned: nothing heard
        EXPECT_EQ(r.out, QStringList({"wheel 3 2 undefined", "wheel -6 2 undefined"})) << "SWF " << v;
    }
}

TEST(SwfAvm1PlayerInputRules, ThePlayerTellsWhatKeyListenersHoldWhenAKeyGoesDown)
{
    // Not the listeners addListener saw: those the _listeners of _global's
    // Key hold at the press, however they came there.
    const char *hears = "function hears(name) { var o = {};"
                        " o.onKeyDown = function () { trace(name + ' down'); }; return o; }";
    // The rows cover a listener pushed straight into the array, the array swapped, Key itself
    // replaced, a number among the listeners (skipped, and b after it still hears), a string in
    // place of the array (nobody hears), and a listener added twice, which is heard once, at the
    // later place.
    const struct {
        const char *script, *traced;
    } rows[] = {
        {"Key._listeners.push(hears('pushed'));", "pushed down"},
        {"Key.addListener(hears('gone')); Key._listeners = [hears('swapped')];", "swapped down"},
        {"Key.addListener(hears('old')); var k = {}; AsBroadcaster.initialize(k); k.addListener(hears('new'));"
         " _global.Key = k;", "new down"},
        {"Key.addListener(hears('a')); Key._listeners.push(5); Key._listeners.push(hears('b'));", "a down|b down"},
        {"Key.addListener(hears('a')); Key._listeners = 'a';", ""},
        {"var a = hears('a'); Key.addListener(a); Key.addListener(hears('b')); Key.addListener(a);", "b down|a down"},
    };
    for (int v = 6; v <= kLastTableVersion; ++v)
        for (const auto &row : rows) {
            // Each row needs its own player, since a script may replace Key or its listeners for
            // good.
            SwfPlayer p;
            Recorder r;
            r.attach(p);
            const QString script = QString::fromLatin1(hears) + QString::fromLatin1(row.script) + "stop();";
            ASSERT_TRUE(p.loadBytes(scriptMovie({}, script, v)));
            const SwfKeyCodes::Key k = SwfKeyCodes::fromQt(Qt::Key_A, false, QStringLiteral("a"));
            p.keyPress(k.code, k.ascii);
            // With nobody listening the list is empty and joins to an empty string, which is what
            // the row with the string expects.
            EXPECT_EQ(r.out.join(u'|'), QString::fromLatin1(row.traced)) << row.script << " in SWF " << v;
            EXPECT_EQ(p.scriptError(), QString());
        }
}

TEST(SwfAvm1PlayerInputRules, IsDownReadsItsKeyAsA32BitInteger)
{
    // A held with each way of naming it: fractions cut, texts read as
    // numbers, a number past 32 bits wrapped round.
    for (int v = 6; v <= kLastTableVersion; ++v) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        // Worked through: 4294967361 - 4294967296 = 65 and -4294967231 + 4294967296 = 65, so both
        // name the held key. 66 and -65 must answer false, which shows that a neighbour does not
        // match and that the sign is not dropped.
        ASSERT_TRUE(p.loadBytes(scriptMovie({},
                                            "k = {onKeyDown: function () {"
                                            " trace([Key.isDown(65), Key.isDown(65.9), Key.isDown('65'),"
                                            " Key.isDown(4294967361), Key.isDown(-4294967231), Key.isDown(66),"
                                            " Key.isDown(-65)].join()); }};"
                                            "Key.addListener(k); stop();",
                                            v)));
        const SwfKeyCodes::Key k = SwfKeyCodes::fromQt(Qt::Key_A, false, QStringLiteral("a"));
        p.keyPress(k.code, k.ascii);
        // The script joins its answers with commas into one trace, so the list holds a single
        // string.
        EXPECT_EQ(r.out, QStringList{"true,true,true,true,true,false,false"}) << "SWF " << v;
        EXPECT_EQ(p.scriptError(), QString());
    }
}

TEST(SwfAvm1PlayerInputRules, AKeyIsToggledWhenItHasGoneDownAnOddNumberOfTimes)
{
    // Each press turns the toggle over; a press repeated while the key is
    // held does not.
    for (int v = 6; v <= kLastTableVersion; ++v) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(scriptMovie({},
                                            "k = {onKeyDown: function () { trace('down ' + Key.isToggled(20)"
                                            " + ' ' + Key.isToggled('20') + ' ' + Key.isToggled(65)); }};"
                                            "Key.addListener(k); stop();",
                                            v)));
        const SwfKeyCodes::Key caps = SwfKeyCodes::fromQt(Qt::Key_CapsLock, false, QString());
        // The script asks for key 20 by number, so the test stops here if Caps Lock translates to
        // something else.
        ASSERT_EQ(caps.code, 20);
        p.keyPress(caps.code, caps.ascii);
        p.keyPress(caps.code, caps.ascii); // held: the press repeats
        // The release is what lets the next press count as a new one; it traces nothing, as the
        // listener has no onKeyUp.
        p.keyRelease(caps.code, caps.ascii);
        p.keyPress(caps.code, caps.ascii);
        p.keyRelease(caps.code, caps.ascii);
        p.keyPress(caps.code, caps.ascii);
        // Four presses give four lines, because the repeat is still heard though it turns nothing.
        // The toggle goes on, stays on, goes off, then on again, and is already turned when the
        // listener runs. Key 65 is never pressed, so it stays false.
        EXPECT_EQ(r.out, (QStringList{"down true true false", "down true true false", "down false false false",
                                      "down true true false"}))
            << "SWF " << v;
        EXPECT_EQ(p.scriptError(), QString());
    }
}
