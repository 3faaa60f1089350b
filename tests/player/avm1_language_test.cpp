// The language as Flash Player runs it: `this` of call and apply, ASnew,
// __resolve, getters, setters and watchers that call themselves up to their
// nesting bound, looping prototype chains, odd array counts and the classes
// that stand in for those the player does not run.
#include "Avm1Support.h"

#include "swf/format/SWFActionCode.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

QByteArray oneFrame(const QByteArray &actions, int version)
{
    return movie(doAction(actions) + showFrame(), 2000, 2000, 1, version);
}

struct Played {
    QStringList traces;
    QString error;
};

Played play(const QByteArray &actions, int version)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(oneFrame(actions, version)));
    return {r.out, p.scriptError()};
}

} // namespace

TEST(Avm1Language, ThisOfCallApplyAndEmptyMethodNames)
{
    const ScriptCase cases[] = {
        // call and apply with no object hand the function _global.
        {{6, 7, 8}, "function t() { trace(this == _global); } t.call(null); t.apply(undefined, []); t.call(5);",
         {"true", "true", "false"}},
        // apply takes the length and numbered members of any object.
        {{7}, "function s(a, b) { trace(a + b); } args = {length: 2}; args[0] = 1; args[1] = 2; s.apply(null, args);",
         {"3"}},
        // ASnew: whether the calling function runs under new, also through call and a getter.
        {{7, 8},
         "isNew = ASnative(2, 0); function C() { trace(isNew()); trace(isNew.call(null)); "
         "var w = function () { return isNew(); }; trace(w()); } C(); new C();",
         {"false", "false", "false", "true", "true", "false"}},
        // A built-in called in a constructor does not run under new itself.
        {{7}, "function C() { trace(typeof Number(\"5\")); trace(typeof String(5)); } new C();", {"number", "string"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, ResolveAnswersForMissingMembers)
{
    const ScriptCase cases[] = {
        {{6, 7},
         "o = {a: 1}; o.__resolve = function (name) { return \"no \" + name; }; trace(o.a); trace(o.b);"
         "delete o.__resolve; trace(o.b);",
         {"1", "no b", "undefined"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, AccessorsAndWatchersRecurseUpToTheirBound)
{
    const ScriptCase cases[] = {
        // A watcher is asked again for its own sets, 65 deep; the innermost set is stored as given
        // and each level then stores what its watcher answered.
        {{7, 8},
         "n = 0; o = {p: 0}; o.watch(\"p\", function (k, was, now) { n++; this.p = now + 1; return now * 2; });"
         "o.p = 1; trace(n); trace(o.p); o.unwatch(\"p\"); o.p = 3; trace(o.p);",
         {"65", "2", "3"}},
        // A setter that sets itself runs 130 deep; a getter past the bound answers with the value last set.
        {{7, 8},
         "g = 0; s = 0; o = {}; o.addProperty(\"v\", function () { g++; return this.v; },"
         "function (x) { s++; this.v = x; }); o.v = 5; trace(s); trace(o.v); trace(g);",
         {"130", "5", "130"}},
        // Without recursion the getter's answer is what scripts see.
        {{7}, "o = {}; o.addProperty(\"v\", function () { return 9; }, function (x) {}); o.v = 5; trace(o.v);",
         {"9"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, ALoopingPrototypeChainEndsTheActionList)
{
    const Played r = play(compiled(QStringLiteral("a = {}; a.__proto__ = a; trace(a.foo); trace(\"after\");"), 6), 6);
    EXPECT_TRUE(r.traces.isEmpty()) << r.traces.join(u'|').toStdString();
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(Avm1Language, InitArrayWithACountPastThirtyTwoBitsMakesNothing)
{
    // Push "a", "b", 2^32 + 1; InitArray; then trace three values off the stack.
    Bits push;
    push.u8(swfop::push::String);
    push.str("a");
    push.u8(swfop::push::String);
    push.str("b");
    push.u8(swfop::push::Double);
    const double count = 4294967297.0;
    quint64 bits;
    std::memcpy(&bits, &count, sizeof bits);
    push.u32(quint32(bits >> 32)); // the high word first
    push.u32(quint32(bits));
    QByteArray actions;
    actions += char(swfop::Push);
    actions += char(push.out.size() & 0xff);
    actions += char(push.out.size() >> 8);
    actions += push.out;
    actions += char(swfop::InitArray);
    actions += QByteArray(3, char(swfop::Trace));
    const Played r = play(actions, 8);
    EXPECT_EQ(r.traces, QStringList({"undefined", "b", "a"}));
}

TEST(Avm1Language, ClassesThePlayerDoesNotRunStandInByVersion)
{
    const ScriptCase cases[] = {
        {{7}, "trace(typeof Camera); trace(typeof Camera.prototype); trace(typeof Stage); trace(typeof flash);"
              "trace(typeof System.capabilities); trace(TextField.StyleSheet);",
         {"function", "object", "object", "undefined", "object", "[type Function]"}},
        {{8}, "trace(typeof flash.geom.Point); trace(typeof flash.filters); trace(typeof XMLUI);",
         {"function", "object", "undefined"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, HasOwnPropertyCameWithSwf6)
{
    // SWF 5 movies find no hasOwnProperty, even on the prototypes that have it.
    const ScriptCase cases[] = {
        {{5}, "o = {a: 1}; trace(typeof o.hasOwnProperty); trace(typeof MovieClip.prototype.hasOwnProperty);",
         {"undefined", "undefined"}},
        {{6, 8}, "o = {a: 1}; trace(typeof o.hasOwnProperty); trace(o.hasOwnProperty(\"a\"));", {"function", "true"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, ObjectsMeetOperatorsThroughValueOf)
{
    const ScriptCase cases[] = {
        // Add2 asks toString only when the other side is a string; else an object adds as NaN.
        {{7, 8},
         "a = {toString: function () { trace(\"asked\"); return \"X\"; }}; trace(a + \"s\"); trace(a + a); trace(1 + a);",
         {"asked", "Xs", "NaN", "NaN"}},
        // Equals2 asks valueOf only: an object whose valueOf gives itself equals no string.
        {{7}, "a = {toString: function () { return \"a\"; }}; trace(a == \"a\"); trace(a == a);", {"false", "true"}},
        // NaN from a valueOf equals NaN; NaN made from a string does not.
        {{6, 7}, "n = {valueOf: function () { return NaN; }}; trace(n == NaN); trace(\"NaN\" == NaN); trace(NaN == NaN);",
         {"true", "false", "true"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, SuperStartsAboveTheObjectTheMethodWasFoundOn)
{
    // Three classes by hand, each prototype an instance of the one below,
    // as compilers for SWF 6 make them; super() is called by name.
    const ScriptCase cases[] = {
        {{6},
         "function A() { trace(\"A \" + (super.__proto__ == undefined)); }"
         "A.prototype.m = function () { trace(\"A.m\"); };"
         "function B() { super(); trace(\"B \" + (super.__proto__ == Object.prototype)); }"
         "B.prototype = new A(); B.prototype.m = function () { super.m(); trace(\"B.m\"); };"
         "function C() { super(); trace(\"C \" + (super.__proto__ == A.prototype)); }"
         "C.prototype = new B(); C.prototype.m = function () { super.m(); trace(\"C.m\"); };"
         "trace(\"-\"); c = new C(); c.m();",
         {"A true", "A true", "B true", "-", "A true", "B true", "C true", "A.m", "B.m", "C.m"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, ArrayLengthsAreThirtyTwoBits)
{
    const ScriptCase cases[] = {
        {{7},
         "a = []; a.length = 3; trace(a.length); s = \"\"; for (k in a) s += k; trace(s);"
         "a[1] = 1; a[3] = 3; a[-5] = 5; a[2147483648] = 8; trace(a.length);"
         "a[2147483647] = 7; trace(a.length); trace(a[1]); trace(a[-5]);"
         "a[\"302231454903657293676544\"] = 0; trace(a.length);",
         {"3", "", "4", "-2147483648", "undefined", "5", "1"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, CaseBlindNamesFoldAsFlashPlayersTablesDo)
{
    const ScriptCase cases[] = {
        {{6},
         "o = {}; o[\"\\u00C4\"] = 1; o[\"\\u01F1\"] = 2; o[\"\\u023A\"] = 3;"
         "trace(o[\"\\u00E4\"]); trace(o[\"\\u01F2\"]); trace(o[\"\\u01F3\"]); trace(o[\"\\u2C65\"]); trace(o.FOO == o.foo);",
         {"1", "2", "2", "undefined", "true"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, SpritesPlacedWithoutANameAreNumbered)
{
    // A shape, then a sprite and a second sprite, all placed without names.
    QByteArray tags = rectShape(1, Qt::red, 0, 0, 100, 100) + place(1, 1);
    tags += sprite(2, 1, showFrame());
    tags += place(2, 2) + place(2, 3);
    tags += doAction(compiled(QStringLiteral("for (k in this) if (typeof this[k] == \"movieclip\") trace(this[k]._name);"), 7));
    tags += showFrame();
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(movie(tags, 2000, 2000, 1, 7)));
    QStringList names = r.out;
    names.sort();
    EXPECT_EQ(names, QStringList({"instance1", "instance2"}));
}

TEST(Avm1Language, ColorTransformReadsAndSetsAClipsColours)
{
    // Sprite 2 placed as "mc"; its colour transform set through a ColorTransform and read back.
    QByteArray tags = sprite(2, 1, showFrame()) + placeNamed(2, 1, "mc");
    tags += doAction(compiled(QStringLiteral(
        "ct = new flash.geom.ColorTransform(); trace(ct.redMultiplier + \" \" + ct.alphaOffset);"
        "ct.redOffset = 100; ct.blueMultiplier = 0.5; mc.transform.colorTransform = ct;"
        "back = mc.transform.colorTransform; trace(back.redOffset + \" \" + back.blueMultiplier);"
        "trace(back instanceof flash.geom.ColorTransform);"), 8));
    tags += showFrame();
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(movie(tags, 2000, 2000, 1, 8)));
    EXPECT_EQ(r.out, QStringList({"1 0", "100 0.5", "true"}));
    EXPECT_EQ(p.scriptError(), QString());
}

TEST(Avm1Language, ClipPropertiesInsideTellTargetOfANonClipAreUndefined)
{
    const ScriptCase cases[] = {
        {{5, 6, 7, 8},
         "var o = {}; tellTarget (o) { trace(_name); trace(_x); } tellTarget (\"nowhere\") { trace(_name); }"
         "tellTarget (this) { trace(_name == \"\"); trace(_target); }",
         {"undefined", "undefined", "undefined", "true", "/"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, SwapDepthsMovesOrSwapsAClipAmongItsSiblings)
{
    const ScriptCase cases[] = {
        // To a free depth the clip moves; to a taken one, or to a sibling, the two trade places
        // (getInstanceAtDepth answers from SWF 7).
        {{6},
         "var a = createEmptyMovieClip(\"a\", 5); var b = createEmptyMovieClip(\"b\", 9);"
         "a.swapDepths(7); trace(a.getDepth()); a.swapDepths(b); trace(a.getDepth() + \" \" + b.getDepth());"
         "a.swapDepths(9); trace(a.getDepth() + \" \" + b.getDepth());",
         {"7", "9 7", "9 7"}},
        {{7, 8},
         "var a = createEmptyMovieClip(\"a\", 5); var b = createEmptyMovieClip(\"b\", 9);"
         "a.swapDepths(7); trace(a.getDepth()); trace(getInstanceAtDepth(5)); trace(getInstanceAtDepth(7));"
         "a.swapDepths(b); trace(a.getDepth() + \" \" + b.getDepth()); a.swapDepths(9);"
         "trace(a.getDepth() + \" \" + b.getDepth()); trace(getInstanceAtDepth(9)._name);",
         {"7", "undefined", "_level0.a", "9 7", "9 7", "a"}},
        // A depth out of range, a clip of another parent and the root change nothing; NaN is
        // depth 0; _level0 is at -16384.
        {{6, 8},
         "var a = createEmptyMovieClip(\"a\", 5); var k = a.createEmptyMovieClip(\"k\", 1);"
         "a.swapDepths(-20000); trace(a.getDepth()); k.swapDepths(a); trace(k.getDepth());"
         "a.swapDepths(NaN); trace(a.getDepth()); a.v = 1; a.swapDepths(3); trace(a.v + a._name);"
         "_root.swapDepths(3); trace(_root.getDepth());",
         {"5", "1", "0", "1a", "-16384"}},
    };
    expectScriptCases(cases);
}

TEST(Avm1Language, CallAndApplyWrapAPrimitiveThisAndArgumentsNameTheCaller)
{
    const ScriptCase cases[] = {
        // A primitive `this` is passed as its wrapper object.
        {{6, 7, 8},
         "function h() { trace(typeof this + ' ' + this); } h.call(5); h.call('s'); h.apply(true, []);"
         "function n() { return this + 1; } trace(n.call(5));",
         {"object 5", "object s", "object true", "6"}},
        // arguments.caller: the function that called, null from a timeline.
        {{6, 7, 8},
         "function f() { return arguments.caller; } function g() { return f(); }"
         "trace(g() == g); trace(f() === null); trace(typeof f());",
         {"true", "true", "null"}},
    };
    expectScriptCases(cases);
}
