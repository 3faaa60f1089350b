// Frame scripts: the values and their conversions, scripts from the compiler
// run in small movies and traced, timeline control, and hostile action bytes.
#include "Avm1Support.h"

#include "player/SwfAvm1.h"
#include "player/SwfPlayer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantor;
using namespace swfb;

using namespace avm1test;

namespace {

// One frame per entry: its action bytes (DoAction), an optional label first.
struct Frame {
    QByteArray actions;
    QByteArray label;
};

QByteArray framesMovie(const QVector<Frame> &frames, int version)
{
    QByteArray tags;
    for (const Frame &f : frames) {
        if (!f.label.isEmpty())
            tags += tag(43, f.label + '\0');
        if (!f.actions.isEmpty())
            tags += tag(12, f.actions + '\0', true);
        tags += showFrame();
    }
    return movie(tags, 2000, 2000, int(frames.size()), version);
}

} // namespace

TEST(SwfAvm1, ConversionsFollowTheMovieVersion)
{
    using V = SwfAvm1Value;
    struct Case {
        V value;
        int version;
        QString text;
        double number; // NaN spelled as such
        bool flag;
    } cases[] = {
        {V::undefined(), 6, "", 0, false},
        {V::undefined(), 7, "undefined", NAN, false},
        {V::null(), 6, "null", 0, false},
        {V::null(), 8, "null", NAN, false},
        {V::boolean(true), 8, "true", 1, true},
        {V::boolean(false), 4, "0", 0, false}, // SWF 4 writes a Boolean as a number
        {V::number(0.1 + 0.2), 8, "0.3", 0.1 + 0.2, true},
        {V::number(-0.0), 8, "0", 0, false},
        {V::number(1e21), 8, "1e+21", 1e21, true},
        {V::number(1.0 / 0.0), 8, "Infinity", INFINITY, true},
        {V::number(NAN), 8, "NaN", NAN, false},
        {V::string(" 12.5"), 8, " 12.5", 12.5, true},
        {V::string("12.5 "), 8, "12.5 ", NAN, true}, // blanks may lead, not trail
        {V::string("Infinity"), 8, "Infinity", NAN, true},
        {V::string("-010"), 6, "-010", -8, true},              // octal from SWF 6 on
        {V::string("037777777777"), 7, "037777777777", -1, true}, // … in 32 bits
        {V::string(" 010"), 7, " 010", 10, true},
        {V::string("010"), 5, "010", 10, true},
        {V::string("0x1F"), 8, "0x1F", 31, true},
        {V::string("0x1F"), 5, "0x1F", NAN, false}, // SWF 5 reads no hex
        {V::string("abc"), 7, "abc", NAN, true},
        {V::string("abc"), 6, "abc", NAN, false}, // below 7 a string is true by its number
        {V::string("abc"), 4, "abc", 0, false},   // SWF 4: a word counts as 0
        {V::string("101ABC"), 4, "101ABC", 101, true}, // … and a text by the number it begins with
        {V::string("0"), 7, "0", 0, true},
        {V::string(""), 8, "", NAN, false},
    };
    for (const Case &c : cases) {
        const std::string what = c.text.toStdString() + " v" + std::to_string(c.version);
        EXPECT_EQ(c.value.toString(c.version), c.text) << what;
        const double n = c.value.toNumber(c.version);
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(n)) << what;
        else
            EXPECT_DOUBLE_EQ(n, c.number) << what;
        EXPECT_EQ(c.value.toBool(c.version), c.flag) << what;
    }
}

// Property indexes, depths, flags and character codes all take a number as
// a 32-bit integer, whatever number a script gives.
TEST(SwfAvm1, IntegersAreNumbersWrappedTo32Bits)
{
    const struct {
        double number;
        qint32 integer;
    } cases[] = {{NAN, 0}, {INFINITY, 0}, {-INFINITY, 0}, {12.9, 12}, {-12.9, -12}, {4294967296.0 + 5, 5},
                 {2147483648.0, -2147483647 - 1}, {-1e300, 0}, {1e19, -1981284352}};
    for (const auto &c : cases)
        EXPECT_EQ(SwfAvm1::toInt32(c.number), c.integer) << c.number;
}

TEST(SwfAvm1, CompiledScriptsTraceWhatTheyMean)
{
    struct Case {
        int version;
        const char *script;
        QStringList traces;
    } cases[] = {
        {8, "trace(1 + 2); trace(\"a\" + 1); trace(7 / 2); trace(1 / 0); trace(2 * 3 - 10);",
         {"3", "a1", "3.5", "Infinity", "-4"}},
        {4, "trace(1 + 2); trace(7 / 2);", {"3", "3.5"}},
        {6, "trace(\"x\" + undefined); trace(undefined);", {"x", "undefined"}},
        {7, "trace(\"x\" + undefined);", {"xundefined"}},
        {8, "trace(null == undefined); trace(1 == \"1\"); trace(\"a\" < \"b\"); trace(true && false); trace(!0);",
         {"true", "true", "true", "false", "true"}},
        {8, "if (3 < 4) { trace(\"yes\"); } else { trace(\"no\"); }", {"yes"}},
        {6, "s = \"\"; i = 0; while (i < 3) { s += i; i++; } trace(s); trace(i);", {"012", "3"}},
        {8, "var a = 5; var b; a = a * 2; trace(a); trace(b);", {"10", "undefined"}},
        {7, "fscommand(\"fullscreen\", \"true\"); trace(\"after\");", {"fullscreen:true", "after"}},
        // A toString that gives no string makes "[type Object]"; valueOf is not asked.
        {7, "o = {toString: function() { return 4; }, valueOf: function() { trace(\"v\"); return 1; }}; trace(o);"
            " p = {toString: function() { return \"p\"; }}; trace(p);",
         {"[type Object]", "p"}},
        // parseInt: a leading "0x" is hex (a sign before it is lost with the "0"), an all-octal text octal.
        {8, "trace(parseInt(\"0x-100\")); trace(parseInt(\"-0x100\", 36)); trace(parseInt(\"077\"));"
            " trace(parseInt(\" 077\")); trace(parseInt(\"100\", 0)); trace(parseInt());",
         {"-256", "1540944", "63", "77", "NaN", "undefined"}},
        // Math reads a missing argument as NaN, not as undefined converted.
        {6, "trace(Math.abs()); trace(Math.min(1)); trace(Math.max()); trace(Math.pow(1)); trace(isNaN());",
         {"NaN", "NaN", "-Infinity", "1", "true"}},
        // substr with a negative count counts back from the end, up to short of the last character.
        {8, "s = \"abcd\"; trace(s.substr(0, -1)); trace(s.substr(1, -2)); trace(s.substr(1, -1) == \"\");",
         {"abc", "bc", "true"}},
        // String indexes are 32-bit integers, a NUL ends what fromCharCode makes, bare calls give undefined.
        {8, "s = \"hello\"; trace(s.charAt(4294967297)); trace(s.substr(4294967296, -4294967294));"
            " trace(String.fromCharCode(80, 0, 82)); trace(s.indexOf()); trace(s.indexOf(\"\", 100));",
         {"e", "he", "P", "undefined", "-1"}},
        // An object with no valueOf or toString to ask equals undefined.
        {6, "o = new Object(); o.__proto__ = undefined; trace(o == undefined); trace({} == undefined);",
         {"true", "false"}},
        // Without a valueOf to ask an object adds as undefined: its toString is not asked.
        {6, "o = {valueOf: undefined, toString: function() { return \"x\"; }}; trace(\"a\" + o + \"b\");",
         {"ab"}},
        // A function's prototype cannot be deleted.
        {6, "function F() {} delete F.prototype; trace(typeof F.prototype);", {"object"}},
        // A String object's length is its own property.
        {6, "s = new String(\"abc\"); trace(s.length); trace(s.hasOwnProperty(\"length\")); s.length = 9; trace(s.length);",
         {"3", "true", "9"}},
        // for-in hands out an array's indexes from the highest down.
        {6, "a = [1, 2, 3]; s = \"\"; for (var k in a) { s += k; } trace(s);", {"210"}},
    };
    for (const Case &c : cases) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(framesMovie({{compiled(c.script, c.version)}}, c.version))) << c.script;
        EXPECT_EQ(r.out, c.traces) << c.script;
        EXPECT_EQ(p.scriptError(), QString()) << c.script;
    }
}

TEST(SwfAvm1, VariablesAreTheRootTimelines)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    p.setVariable("n", "4"); // set from outside: a string
    ASSERT_TRUE(p.loadBytes(framesMovie({{compiled("trace(n + 1); trace(n * 2); score = 3 * 4;", 8)}}, 8)));
    EXPECT_EQ(r.out, QStringList({"41", "8"}));
    EXPECT_EQ(p.getVariable("score"), "12");
}

// A movie loaded again, or another one, starts with none of the variables
// the last one left (a set-up guarded by "if (init == undefined)" runs
// again, its object is an object again); what the host set while no movie
// was shown is the next movie's.
TEST(SwfAvm1, AMovieLoadedAgainStartsWithoutTheLastOnesVariables)
{
    const QByteArray guarded = framesMovie(
        {{compiled("if (init == undefined) { init = 1; runs = 0; o = new Object(); } runs++; "
                   "trace(typeof o + ' ' + runs + ' ' + given);",
                   8)}},
        8);
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    p.setVariable("given", "host");
    ASSERT_TRUE(p.loadBytes(guarded));
    ASSERT_TRUE(p.loadBytes(guarded));
    p.setMovie(QStringLiteral("Window"));
    EXPECT_TRUE(p.variables().isEmpty());
    p.setVariable("given", "again");
    ASSERT_TRUE(p.loadBytes(guarded));
    EXPECT_EQ(r.out, QStringList({"object 1 host", "object 1 undefined", "object 1 again"}));
}

TEST(SwfAvm1, FrameScriptsControlTheTimeline)
{
    const int v = 8;
    {
        // stop() in the first frame holds the movie there.
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(framesMovie({{compiled("stop();", v)}, {}, {}}, v)));
        EXPECT_FALSE(p.isPlaying());
        EXPECT_EQ(p.frameNum(), 0);
    }
    {
        // A goto runs the reached frame's script, not those passed over.
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(framesMovie({{compiled("gotoAndStop(4);", v)},
                                             {compiled("trace(\"two\");", v)},
                                             {compiled("trace(\"three\");", v)},
                                             {compiled("trace(\"four\"); gotoAndPlay(\"end\");", v)},
                                             {compiled("trace(\"five\");", v), "end"}},
                                            v)));
        EXPECT_EQ(r.out, QStringList({"four", "five"}));
        EXPECT_EQ(p.frameNum(), 4);
        EXPECT_TRUE(p.isPlaying());
        r.out.clear();
        p.setFrameNum(1); // a host goto runs the frame's script too
        EXPECT_EQ(r.out, QStringList({"two"}));
        p.advance();
        EXPECT_EQ(r.out, QStringList({"two", "three"}));
    }
    {
        // SWF 3 actions by hand: NextFrame and PrevFrame move one frame and stop.
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(framesMovie({{QByteArray("\x04", 1)}, {}, {QByteArray("\x05", 1)}}, 4)));
        EXPECT_EQ(p.frameNum(), 1);
        EXPECT_FALSE(p.isPlaying());
        p.play();
        p.setFrameNum(2);
        EXPECT_EQ(p.frameNum(), 1);
        EXPECT_FALSE(p.isPlaying());
    }
}

TEST(SwfAvm1, HostileActionsEndWithAReason)
{
    const struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"endless jump", QByteArray("\x99\x02\x00\xFB\xFF", 5)},
        {"push length beyond the end", QByteArray("\x96\x10\x00\x07\x01", 5)},
        {"truncated integer", QByteArray("\x96\x02\x00\x07\x01", 5)},
        {"unterminated string", QByteArray("\x96\x02\x00\x00\x41", 5)},
        {"branch outside", QByteArray("\x99\x02\x00\x00\x10", 5)},
        {"pool beyond its length", QByteArray("\x88\x04\x00\xFF\xFF\x41\x00", 7)},
        {"truncated length", QByteArray("\x96\x02", 2)},
    };
    for (const Case &c : cases) {
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(framesMovie({{c.bytes}}, 8))) << c.what;
        EXPECT_FALSE(p.scriptError().isEmpty()) << c.what;
    }
    // Frames that keep going to each other stop too.
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(framesMovie({{compiled("gotoAndPlay(2);", 8)}, {compiled("gotoAndPlay(1);", 8)}}, 8)));
    EXPECT_TRUE(p.isLoaded());
}

TEST(SwfAvm1, FunctionsCallReturnAndCloseOverTheirScope)
{
    const ScriptCase cases[] = {
        {{6, 7, 8}, "function plus(a, b) { return a + b; } trace(plus(2, 3)); trace(plus(\"x\", 1));", {"5", "x1"}},
        {{6, 7, 8}, "function f(n) { if (n <= 1) return 1; return n * f(n - 1); } trace(f(10));", {"3628800"}},
        {{6, 7, 8}, "var k = function (x) { return x * 2; }; trace(k(21));", {"42"}},
        {{6, 7, 8},
         "function counter() { var n = 0; return function () { n++; return n; }; }"
         "var c = counter(); c(); c(); trace(c());",
         {"3"}},
        {{6, 7, 8}, "function f() { return arguments.length; } trace(f(1, 2, 3));", {"3"}},
        {{6, 7, 8}, "function f() { x = 5; var y = 6; } f(); trace(x); trace(typeof y);", {"5", "undefined"}},
        {{7, 8}, "function f(a) { var b = a + 1; return b; } trace(f(1)); trace(f.length);", {"2", "1"}},
        {{6, 7, 8}, "o = {n: 3, get: function () { return this.n; }}; trace(o.get());", {"3"}},
        {{6, 7, 8}, "function f(a, b) { return this.k + a + b; } o = {k: 1}; trace(f.call(o, 2, 3)); trace(f.apply(o, [4, 5]));",
         {"6", "10"}},
    };
    expectScriptCases(cases);
}

TEST(SwfAvm1, ObjectsArraysAndPrototypes)
{
    const ScriptCase cases[] = {
        {{6, 7, 8}, "o = new Object(); o.a = 1; o[\"b\"] = 2; trace(o.a + o.b); delete o.a; trace(o.a == undefined);",
         {"3", "true"}},
        {{6, 7, 8}, "a = [1, 2, 3]; a.push(4); trace(a.length); trace(a); trace(a.pop()); trace(a.join(\"-\"));",
         {"4", "1,2,3,4", "4", "1-2-3"}},
        {{6, 7, 8}, "a = [3, 1, 2]; a.sort(); trace(a); a.reverse(); trace(a); trace(a.slice(1)); trace(a.concat([9], 8));",
         {"1,2,3", "3,2,1", "2,1", "3,2,1,9,8"}},
        {{6, 7, 8}, "a = [10, 9, 100]; a.sort(); trace(a); a.sort(Array.NUMERIC); trace(a);"
                    "a.sort(function (x, y) { return y - x; }); trace(a);",
         {"10,100,9", "9,10,100", "100,10,9"}},
        {{6, 7, 8}, "a = [1, 2, 3, 4, 5]; r = a.splice(1, 2, \"x\"); trace(r); trace(a); a.unshift(0); trace(a.shift());",
         {"2,3", "1,x,4,5", "0"}},
        {{6, 7, 8}, "a = new Array(3); trace(a.length); a[5] = 1; trace(a.length); b = new Array(1, 2); trace(b);",
         {"3", "6", "1,2"}},
        {{6, 7, 8},
         "function P(n) { this.n = n; } P.prototype.twice = function () { return this.n * 2; };"
         "q = new P(4); trace(q.twice()); trace(q instanceof P); trace(q instanceof Array); trace(q.__proto__ == P.prototype);",
         {"8", "true", "false", "true"}},
        {{6, 7, 8},
         "function A() { this.a = 1; } A.prototype.hi = function () { return \"A\" + this.a; };"
         "function B() { super(); this.b = 2; } B.prototype = new A(); B.prototype.constructor = B;"
         "x = new B(); trace(x.hi()); trace(x instanceof A);",
         {"A1", "true"}},
        {{6, 7, 8}, // the class code the authoring front end generates
         "_global.Animal = function (n) { this.name = n; }; var v1 = _global.Animal.prototype;"
         "v1.speak = function () { return this.name + \" speaks\"; }; ASSetPropFlags(v1, null, 1);"
         "_global.Dog = function (n) { super(n); this.legs = 4; };"
         "_global.Dog.prototype.__proto__ = Animal.prototype; _global.Dog.prototype.__constructor__ = Animal;"
         "Dog.prototype.speak = function () { return super.speak() + \" and barks\"; };"
         "d = new Dog(\"rex\"); trace(d.speak()); trace(d.legs); trace(d instanceof Animal);"
         "n = 0; for (var k in Animal.prototype) { n++; } trace(n);",
         {"rex speaks and barks", "4", "true", "0"}},
        {{6, 7, 8}, "o = {x: 1, y: 2}; s = \"\"; for (var k in o) { s += k + \"=\" + o[k] + \";\"; } trace(s);",
         {"x=1;y=2;"}},
        {{6, 7, 8}, "o = {v: 1}; with (o) { v = 5; w = 2; } trace(o.v); trace(w);", {"5", "2"}},
        {{6, 7, 8}, "o = {valueOf: function () { return 7; }, toString: function () { return \"seven\"; }};"
                    "trace(o * 2); trace(\"\" + o); trace(String(o));",
         {"14", "7", "seven"}},
        {{6, 7, 8}, "trace(typeof 1); trace(typeof \"a\"); trace(typeof {}); trace(typeof trace); trace(typeof null);"
                    "trace(typeof undefined); trace(typeof true); trace(typeof function () {});",
         {"number", "string", "object", "function", "null", "undefined", "boolean", "function"}},
        // _global.trace is a function, whose text the player's log does not show.
        {{6, 7, 8}, "_global.trace(\"not shown\"); var t = _global.trace; t(1); trace(typeof _global.trace);",
         {"function"}},
        // SWF 5 has no _global.
        {{5}, "trace(typeof _global); _global.g = 1; trace(g);", {"undefined", "undefined"}},
    };
    expectScriptCases(cases);
}

TEST(SwfAvm1, OperatorsAcrossVersions)
{
    const ScriptCase cases[] = {
        {{6, 7, 8}, "trace(5 & 3); trace(5 | 3); trace(5 ^ 3); trace(1 << 4); trace(-16 >> 2); trace(-1 >>> 28);",
         {"1", "7", "6", "16", "-4", "15"}},
        {{6, 7, 8}, "trace(7 % 3); trace(-7 % 3); trace(3 > 2); trace(\"b\" > \"a\"); trace(2 >= 2);",
         {"1", "-1", "true", "true", "true"}},
        {{6, 7, 8}, "trace(1 === 1); trace(1 === \"1\"); trace(null === undefined); trace(1 !== \"1\");",
         {"true", "false", "false", "true"}},
        {{6}, "trace(undefined + 1); trace(\"abc\" == 0);", {"1", "false"}},
        {{7, 8}, "trace(undefined + 1); trace(Number(\"abc\"));", {"NaN", "NaN"}},
        {{5, 6}, "Trace(\"blind\"); myVar = 1; trace(MYVAR);", {"1"}},
        {{7, 8}, "myVar = 1; trace(MYVAR); trace(myVar);", {"undefined", "1"}},
        {{4}, "a = \"4\"; b = a + 1; trace(b); trace(substring(\"hello\", 2, 3)); trace(length(\"abc\"));",
         {"5", "ell", "3"}},
        {{4}, "trace(chr(65)); trace(ord(\"a\")); trace(int(3.7)); trace(\"a\" eq \"a\");", {"A", "97", "3", "1"}},
    };
    expectScriptCases(cases);
}

TEST(SwfAvm1, TryCatchFinallyAndThrow)
{
    const ScriptCase cases[] = {
        {{7, 8}, "try { throw \"boom\"; trace(\"no\"); } catch (e) { trace(\"caught \" + e); } finally { trace(\"fin\"); }",
         {"caught boom", "fin"}},
        {{7, 8}, "function f() { throw new Error(\"deep\"); } try { f(); } catch (e) { trace(e.message); trace(e); }",
         {"deep", "deep"}},
        {{7, 8}, "function f() { try { return 1; } finally { trace(\"cleanup\"); } } trace(f());", {"cleanup", "1"}},
        {{7, 8}, "try { try { throw 1; } finally { trace(\"inner\"); } } catch (e) { trace(\"outer \" + e); }",
         {"inner", "outer 1"}},
    };
    expectScriptCases(cases);
}

TEST(SwfAvm1, BuiltInObjects)
{
    const ScriptCase cases[] = {
        {{6, 7, 8}, "s = \"Hello, World\"; trace(s.length); trace(s.charAt(4)); trace(s.indexOf(\"o\"));"
                    "trace(s.lastIndexOf(\"o\")); trace(s.substr(7, 3)); trace(s.substring(5, 0)); trace(s.toUpperCase());",
         {"12", "o", "4", "8", "Wor", "Hello", "HELLO, WORLD"}},
        {{6, 7, 8}, "p = \"a,b,,c\".split(\",\"); trace(p.length); trace(p[3]); trace(\"abc\".charCodeAt(1));"
                    "trace(String.fromCharCode(72, 105)); trace(\"x\".concat(1, 2)); trace(\"abcdef\".slice(-3));",
         {"4", "c", "98", "Hi", "x12", "def"}},
        {{6, 7, 8}, "trace(Math.max(1, 5, 3)); trace(Math.min(2, -1)); trace(Math.floor(-1.5)); trace(Math.round(2.5));"
                    "trace(Math.abs(-3)); trace(Math.sqrt(16)); trace(Math.pow(2, 10)); trace(Math.round(Math.PI * 100));",
         {"5", "-1", "-2", "3", "3", "4", "1024", "314"}},
        {{6, 7, 8}, "r = Math.random(); trace(r >= 0 && r < 1);", {"true"}},
        {{6, 7, 8}, "trace(parseInt(\"42px\")); trace(parseInt(\"ff\", 16)); trace(parseFloat(\"3.5e2x\"));"
                    "trace(isNaN(\"x\")); trace(isFinite(1)); trace((255).toString(16)); trace(Number(\"0x10\"));",
         {"42", "255", "350", "true", "true", "ff", "16"}},
        {{6, 7, 8}, "n = new Number(5); trace(n + 1); b = new Boolean(false); trace(b.toString()); s = new String(\"ab\");"
                    "trace(s.length); trace(typeof s);",
         {"6", "false", "2", "object"}},
        {{6, 7, 8}, "d = new Date(2024, 0, 31, 10, 20, 30); trace(d.getFullYear()); trace(d.getMonth()); trace(d.getDate());"
                    "trace(d.getHours()); trace(d.getMinutes()); trace(d.getSeconds()); trace(d.getDay());",
         {"2024", "0", "31", "10", "20", "30", "3"}},
        {{6, 7, 8}, "d = new Date(0); e = new Date(d.getTime() + 1000); trace(e.getTime() - d.getTime());", {"1000"}},
        {{6, 7, 8}, "trace(escape(\"a b&c\")); trace(unescape(\"%41%20\"));", {"a%20b%26c", "A "}},
        {{6, 7, 8}, "o = {}; o.addProperty(\"v\", function () { return 9; }, null); trace(o.v);", {"9"}},
    };
    expectScriptCases(cases);
}

TEST(SwfAvm1, ALongScriptRunsToItsEndInOneFrame)
{
    // Some 180000 actions: more than a frame of a simple movie, well under
    // what stops an endless loop.
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(framesMovie({{compiled("n = 0; for (i = 0; i < 10000; i++) { n += i; } trace(n);", 8)}}, 8)));
    EXPECT_EQ(p.scriptError(), QString());
    EXPECT_EQ(r.out, QStringList({"49995000"}));
}

TEST(SwfAvm1, HostileScriptsStopCleanly)
{
    const struct Case {
        const char *what;
        const char *script;
    } cases[] = {
        {"endless recursion", "function f() { return f() + 1; } f(); trace(\"after\");"},
        {"endless loop in a function", "function f() { while (true) {} } f();"},
        // Lengths past the largest array allocate nothing; the loop after them is what stops.
        {"huge array", "a = []; a.length = 4294967295; a[4294967294] = 1; b = []; b.length = 4194304; while (true) {}"},
        {"arrays without end", "a = []; while (true) { a.push(new Array(1000000)); }"},
        {"long strings without end", "s = \"x\"; for (i = 0; i < 23; i++) { s += s; } a = []; while (true) { a.push(s + i); i++; }"},
    };
    for (const Case &c : cases) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(framesMovie({{compiled(c.script, 8)}}, 8))) << c.what;
        EXPECT_FALSE(p.scriptError().isEmpty()) << c.what;
        EXPECT_FALSE(r.out.contains("after")) << c.what;
    }
}

TEST(SwfAvm1, HostileBlocksAndCountsEndWithAReason)
{
    // An object (InitObject of no pairs), then a With block over all that
    // follows, thousands deep.
    QByteArray nestedWith;
    const QByteArray object("\x96\x05\x00\x07\x00\x00\x00\x00\x43", 9);
    for (int i = 0; i < 4000; ++i)
        nestedWith = object + QByteArray("\x94\x02\x00", 3) + char(nestedWith.size() & 0xFF)
                     + char((nestedWith.size() >> 8) & 0xFF) + nestedWith;
    const struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"function body beyond the end", QByteArray("\x9B\x05\x00\x00\x00\x00\xFF\xFF", 8)},
        {"truncated DefineFunction2", QByteArray("\x8E\x03\x00\x00\x00\x00", 6)},
        {"try blocks beyond the end", QByteArray("\x8F\x08\x00\x01\xFF\x00\x00\x00\x00\x00\x00", 11)},
        {"with block beyond the end", QByteArray("\x96\x05\x00\x07\x00\x00\x00\x00\x43\x94\x02\x00\xFF\x7F", 14)},
        {"nested with blocks", nestedWith},
        {"string doubling", compiled("s = \"x\"; while (true) { s += s; }", 8)},
    };
    for (const Case &c : cases) {
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(framesMovie({{c.bytes}}, 8))) << c.what;
        EXPECT_FALSE(p.scriptError().isEmpty()) << c.what;
    }
    // Counts larger than the stack holds take what there is.
    const QByteArray counts[] = {
        QByteArray("\x96\x05\x00\x07\x00\xCA\x9A\x3B\x42\x26", 10),         // InitArray of 10^9
        QByteArray("\x96\x05\x00\x07\xFF\xFF\xFF\x7F\x43\x26", 10),         // InitObject of 2^31 - 1
        QByteArray("\x96\x08\x00\x07\x00\xCA\x9A\x3B\x00\x66\x00\x3D", 12), // CallFunction f with 10^9
    };
    for (const QByteArray &bytes : counts) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(framesMovie({{bytes}}, 8)));
        EXPECT_EQ(p.scriptError(), QString());
    }
}

TEST(SwfAvm1, ObjectsBehaveAsFlashPlayerHasThem)
{
    const ScriptCase cases[] = {
        // Object literals make __proto__ the prototype; for-in meets the prototype's names, then its own.
        {{6, 8}, "a = {x: 1}; b = {__proto__: a, y: 2}; trace(a.isPrototypeOf(b)); trace(b.x);"
                 "for (k in b) trace(k); trace(b.hasOwnProperty(\"__proto__\")); trace(b.hasOwnProperty());",
         {"true", "1", "x", "y", "true", "false"}},
        // ASSetPropFlags can hide a property from older movies; setting it makes it anew.
        {{8}, "o = {p: 1}; ASSetPropFlags(o, \"p\", 16384, 0); trace(o.p); trace(o.hasOwnProperty(\"p\"));"
              "o.p = 2; trace(o.p);",
         {"undefined", "true", "2"}},
        {{7, 8}, "trace(_global.__proto__); trace(_global.valueOf); trace(_global == undefined); trace(this._global == _global);",
         {"undefined", "undefined", "true", "true"}},
        // The less-than family asks valueOf only; an object whose valueOf gives an object compares false.
        {{6, 8}, "o = {}; trace(o < 1); trace(1 < o); v = {valueOf: function () { return 2; }}; trace(v < 3);"
                 "trace(this < 1); trace(NaN == NaN);",
         {"false", "false", "true", "undefined", "true"}},
        // A getter that reads its own property meets undefined rather than recursing.
        {{7, 8}, "o = {}; o.addProperty(\"k\", function () { return this.k; }, null); trace(o.k);", {"undefined"}},
        // watch: the watcher says what the property becomes.
        {{7, 8}, "o = {p: 1}; o.watch(\"p\", function (n, was, now) { trace(n + \" \" + was + \" \" + now);"
                 "return now * 10; }); o.p = 2; trace(o.p); o.unwatch(\"p\"); o.p = 3; trace(o.p);",
         {"p 1 2", "20", "3"}},
        {{7, 8}, "lv = new LoadVars(); lv.b = \"x y\"; lv.a = \"1&2\"; trace(lv.toString()); lv.decode(\"c=3&d=%41\");"
                 "trace(lv.c + lv.d);",
         {"a=1%262&b=x%20y", "3A"}},
    };
    expectScriptCases(cases);
}

TEST(SwfAvm1, XmlTreesReadAndWriteAsFlashPlayerDoes)
{
    const ScriptCase cases[] = {
        {{8}, "x = new XML(\"<a k='1' j=\\\"2\\\"><b>t &amp; u</b><c/></a>\"); trace(x.status); trace(x);"
              "r = x.firstChild; trace(r.nodeName); trace(r.attributes.k); for (n in r.attributes) trace(n);"
              "trace(r.firstChild.firstChild.nodeValue); trace(r.lastChild.previousSibling.nodeName);"
              "trace(r.firstChild.parentNode == r); trace(r.firstChild.nextSibling.nextSibling);",
         {"0", "<a k=\"1\" j=\"2\"><b>t &amp; u</b><c /></a>", "a", "1", "k", "j", "t & u", "b", "true", "null"}},
        // childNodes is one array that follows the changes; a node never goes under its own child.
        {{8}, "x = new XML(\"<l><a/></l>\"); c = x.firstChild.childNodes; x.firstChild.appendChild(x.createElement(\"b\"));"
              "trace(c); a = x.firstChild.firstChild; a.appendChild(x.firstChild); trace(x);"
              "x.firstChild.insertBefore(x.createTextNode(\"<t>\"), a); trace(x); a.removeNode(); trace(x);",
         {"<a />,<b />", "<l><a /><b /></l>", "<l>&lt;t&gt;<a /><b /></l>", "<l>&lt;t&gt;<b /></l>"}},
        {{8}, "x = new XML(\"<a>\"); trace(x.status); x.parseXML(\"</a>\"); trace(x.status); x.ignoreWhite = true; x.parseXML(\"<a> <b/> </a>\");"
              "trace(x.firstChild.childNodes.length); trace(x.firstChild.cloneNode(true)); trace(x.firstChild.cloneNode(false));",
         {"-9", "-10", "1", "<a><b /></a>", "<a />"}},
    };
    expectScriptCases(cases);
}
