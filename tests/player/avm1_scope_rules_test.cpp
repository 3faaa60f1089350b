// Scope and functions of ActionScript by movie version, each a table of
// cases against SWF 5..8: `this`, closures and the timeline a function acts
// on; variable paths and tellTarget with good and bad targets;
// DefineFunction2's preloaded registers and suppressed names; super and
// instanceof along extends chains; __resolve; watchers and getter/setter
// recursion.
#include "Avm1Support.h"

#include <QtEndian>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// An empty sprite, a sprite holding it as "b"; the root places them as "mc" and "a".
constexpr int kEmptySprite = 1, kHolderSprite = 2;

QByteArray clipsThenFrameCode(const QByteArray &rootActions)
{
    const QByteArray empty = sprite(kEmptySprite, 1, showFrame());
    const QByteArray holder = sprite(kHolderSprite, 1, placeNamed(kEmptySprite, 1, "b") + showFrame());
    return empty + holder + placeNamed(kEmptySprite, 1, "mc") + placeNamed(kHolderSprite, 2, "a")
           + doAction(rootActions) + showFrame();
}

QStringList tracesOf(const QByteArray &rootActions, int version)
{
    return playedMovie(clipsThenFrameCode(rootActions), 1, 1, version);
}

// A script played as the root's code beside the clips.
QStringList playedBesideClips(const QString &script, int version)
{
    return tracesOf(compiled(script, version), version);
}

// --- action records spelled by hand ---

QByteArray pushNumber(int v)
{
    char bytes[4];
    qToLittleEndian<qint32>(v, bytes);
    return actionRecord(0x96, QByteArray(1, 7) + QByteArray(bytes, 4));
}

constexpr int kTrace = 0x26, kTypeOf = 0x44, kGetVariable = 0x1C, kSetVariable = 0x1D, kCallMethod = 0x52,
              kInitObject = 0x43, kSetMember = 0x4F, kPop = 0x17, kDefineFunction2 = 0x8E, kDefineFunction = 0x9B;

// DefineFunction2 of an unnamed function with no parameters.
QByteArray defineFunction2(int registers, int flags, const QByteArray &body)
{
    QByteArray d;
    d += '\0';          // no name
    d += QByteArray(2, 0); // no parameters
    d += char(registers);
    char f[2];
    qToLittleEndian<quint16>(quint16(flags), f);
    d += QByteArray(f, 2);
    char size[2];
    qToLittleEndian<quint16>(quint16(body.size()), size);
    d += QByteArray(size, 2);
    return actionRecord(kDefineFunction2, d) + body;
}

// The body tracing typeof each of registers 1..5, then typeof of the names this, arguments and super.
QByteArray preloadReport()
{
    QByteArray body;
    constexpr int Registers = 5;
    for (int r = 1; r <= Registers; ++r)
        body += pushRegister(r) + actionRecord(kTypeOf) + actionRecord(kTrace);
    for (const char *name : {"this", "arguments", "super"})
        body += pushString(name) + actionRecord(kGetVariable) + actionRecord(kTypeOf) + actionRecord(kTrace);
    body += pushRegister(1) + actionRecord(kTrace); // what the first register holds
    return body;
}

// o = {}; o.toString = a function answering "O"; o.f = the function; o.f(7, 8).
QByteArray callAsMethod(const QByteArray &function)
{
    QByteArray toString = pushString("O") + actionRecord(0x3E);
    QByteArray d;
    d += QByteArray("\0", 1) + QByteArray(2, 0);
    char size[2];
    qToLittleEndian<quint16>(quint16(toString.size()), size);
    d += QByteArray(size, 2);
    QByteArray code;
    code += pushString("o") + pushNumber(0) + actionRecord(kInitObject) + actionRecord(kSetVariable);
    code += pushString("o") + actionRecord(kGetVariable) + pushString("toString") + actionRecord(kDefineFunction, d)
            + toString + actionRecord(kSetMember);
    code += pushString("o") + actionRecord(kGetVariable) + pushString("f") + function + actionRecord(kSetMember);
    code += pushNumber(8) + pushNumber(7) + pushNumber(2) + pushString("o") + actionRecord(kGetVariable)
            + pushString("f") + actionRecord(kCallMethod) + actionRecord(kPop);
    return code;
}

} // namespace

TEST(Avm1ScopeRules, Swf5FunctionsCloseOverNothingLaterOnesOverTheirScopeChain)
{
    // A SWF 5 function sees _global, one timeline and its own locals: the
    // locals of the function that made it are gone. From SWF 6 it sees the
    // scope chain it was defined in.
    const ScriptRow rows[] = {
        {"function make(s) { var n = 0; return function () { n++; return s + n; }; }"
         "var t = make(\"x\"); trace(t()); trace(t()); trace(n);",
         {"1|2|2", "x1|x2|undefined", "x1|x2|undefined", "x1|x2|undefined"}},
        {"function outer() { var w = \"local\"; function inner() { return w; } return inner(); }"
         "var w = \"timeline\"; trace(outer());",
         {"timeline", "local", "local", "local"}},
    };
    expectScripts(rows, std::size(rows), playedBesideClips);
}

TEST(Avm1ScopeRules, TheTimelineAFunctionActsOnByVersion)
{
    // SWF 5: the clip it is called on as a method, else the caller's
    // timeline; from SWF 6 the timeline that defined it.
    const ScriptRow rows[] = {
        {"var v = \"root\"; mc.v = \"mc\"; mc.f = function () { return v; }; trace(mc.f());",
         {"mc", "root", "root", "root"}},
        {"mc.g = function () { return _target; }; trace(mc.g()); trace(a.b.g = mc.g); trace(a.b.g());",
         {"/mc|[type Function]|/a/b", "/|[type Function]|/", "/|[type Function]|/", "/|[type Function]|/"}},
        {"function q() { return v; } var v = \"root\"; mc.v = \"mc\"; mc.q = q; trace(mc.q()); trace(q());",
         {"mc|root", "root|root", "root|root", "root|root"}},
        {"mc.s = function () { x = 1; }; mc.s(); trace(x); trace(mc.x);",
         {"undefined|1", "1|undefined", "1|undefined", "1|undefined"}},
        {"var o = {}; o.f = function () { return _target; }; tellTarget (\"mc\") { trace(_root.o.f()); }",
         {"/mc", "/", "/", "/"}},
    };
    expectScripts(rows, std::size(rows), playedBesideClips);
}

TEST(Avm1ScopeRules, ATimelineFunctionCalledFromAnotherClip)
{
    // A root function called from a child's frame code: through _root as a
    // method, and as a plain function through a variable of the child.
    constexpr int KidSprite = 3;
    const char *rootCode = "function where() { return _target + \",\" + this + \",\" + v; } var v = \"root\";";
    const char *kidCode = "var v = \"kid\"; trace(_root.where()); var w = _root.where; trace(w());";
    const char *want[kTableVersions] = {"/,_level0,root|/kid,_level0.kid,kid", "/,_level0,root|/,_level0.kid,root",
                                   "/,_level0,root|/,_level0.kid,root", "/,_level0,root|/,_level0.kid,root"};
    for (int version = kFirstTableVersion; version <= kLastTableVersion; ++version) {
        const QByteArray kid = sprite(KidSprite, 1, doAction(compiled(QString::fromLatin1(kidCode), version)) + showFrame());
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        EXPECT_TRUE(p.loadBytes(movie(kid + doAction(compiled(QString::fromLatin1(rootCode), version))
                                          + placeNamed(KidSprite, 1, "kid") + showFrame(),
                                      2000, 2000, 1, version)));
        EXPECT_EQ(r.out.join(u'|'), QString::fromLatin1(want[version - kFirstTableVersion])) << "SWF " << version;
    }
}

TEST(Avm1ScopeRules, ThisOfMethodsPlainCallsAndPaths)
{
    const ScriptRow rows[] = {
        {"mc.h = function () { return this; }; trace(mc.h()); trace(_root.mc.h()); a.b.h = mc.h; trace(a.b.h());",
         {"_level0.mc|_level0.mc|_level0.a.b", "_level0.mc|_level0.mc|_level0.a.b", "_level0.mc|_level0.mc|_level0.a.b",
          "_level0.mc|_level0.mc|_level0.a.b"}},
        {"function p() { return this; } trace(p()); var o = {k: p}; trace(o.k() == o); trace(o[\"k\"]() == o);",
         {"_level0|true|true", "_level0|true|true", "_level0|true|true", "_level0|true|true"}},
        // A function found on the object of a with block is called on that object.
        {"var o = {m: function () { return this; }}; with (o) { trace(m() == o); }"
         "function h() { return this; } mc.hh = h; with (mc) { trace(hh()); } trace(h());",
         {"true|_level0.mc|_level0", "true|_level0.mc|_level0", "true|_level0.mc|_level0", "true|_level0.mc|_level0"}},
        {"mc.tg = function () { return _target; }; with (mc) { trace(tg()); }", {"/mc", "/", "/", "/"}},
        // So is one found on a clip of the scope chain (the told target, through its prototypes too).
        {"function p() { return this; } mc.p = p; tellTarget (\"mc\") { trace(p()); }"
         "MovieClip.prototype.me = function () { return this; }; tellTarget (\"a/b\") { trace(me()); } trace(me());",
         {"_level0.mc|_level0.a.b|_level0", "_level0.mc|_level0.a.b|_level0", "_level0.mc|_level0.a.b|_level0",
          "_level0.mc|_level0.a.b|_level0"}},
    };
    expectScripts(rows, std::size(rows), playedBesideClips);
}

TEST(Avm1ScopeRules, VariablePathsInEveryForm)
{
    // "/a/b:x" and "a.b:x" name a clip then a variable; "a.b.x" (from SWF 5)
    // too; "_root.x" and "_level0:x" the root; "../:x" the parent of the target.
    const char *all = "1|2|3|4|1|2|4|5|6";
    const ScriptRow rows[] = {
        {"set(\"/a/b:x\", 1); trace(a.b.x); set(\"a.b.y\", 2); trace(a.b.y);"
         "set(\"_root.z\", 3); trace(z); set(\"_level0:w\", 4); trace(w);"
         "trace(eval(\"/a/b:x\")); trace(eval(\"a.b.y\")); trace(eval(\"_level0:w\"));"
         "tellTarget (\"a/b\") { set(\"../:p\", 5); set(\"/:q\", 6); } trace(a.p); trace(q);",
         {all, all, all, all}},
        // Names in paths are compared case-blind up to SWF 6, as written from SWF 7; an object's member is a path step.
        {"set(\"/A/B:x\", 1); trace(a.b.x); trace(eval(\"A.B.x\")); trace(eval(\"_ROOT.a.b.x\"));"
         "var o = {k: 2}; trace(eval(\"o.k\")); set(\"o.k2\", 3); trace(o.k2); trace(eval(\"o.K\"));"
         "tellTarget (\"A\") { trace(_name); }",
         {"1|1|1|2|3|2|a", "1|1|1|2|3|2|a", "undefined|undefined|undefined|2|3|undefined|undefined",
          "undefined|undefined|undefined|2|3|undefined|undefined"}},
        {"set(\"/nothing:x\", 1); trace(eval(\"/nothing:x\")); trace(eval(\"nothing.x\")); trace(x);",
         {"undefined|undefined|undefined", "undefined|undefined|undefined", "undefined|undefined|undefined",
          "undefined|undefined|undefined"}},
    };
    expectScripts(rows, std::size(rows), playedBesideClips);
}

TEST(Avm1ScopeRules, VarOnATimelineDefinesTheClipsOwnVariable)
{
    // DefineLocal and a named function outside a function set the told
    // clip's own variable (the root's when the target named none), never
    // one of the same name further out (_global from SWF 6, the object of a
    // with block).
    const ScriptRow rows[] = {
        {"_global.gx = 1; var gx = 2; trace(gx); trace(_global.gx);", {nullptr, "2|1", "2|1", "2|1"}},
        {"var o = {z: 1}; with (o) { var z = 3; } trace(z); trace(o.z);", {"3|1", "3|1", "3|1", "3|1"}},
        {"tellTarget (\"a/b\") { var inB = 4; } trace(a.b.inB); trace(inB);",
         {"4|undefined", "4|undefined", "4|undefined", "4|undefined"}},
        {"tellTarget (\"nothing\") { function lostFn() { return 1; } } tellTarget (\"mc\") { function mcFn() { return 2; } }"
         "trace(lostFn()); trace(mc.mcFn()); trace(mcFn());",
         {"1|2|undefined", "1|2|undefined", "1|2|undefined", "1|2|undefined"}},
        {"function f() { var gx = 5; return gx; } _global.gx = 1; trace(f()); trace(gx);", {nullptr, "5|1", "5|1", "5|1"}},
    };
    expectScripts(rows, std::size(rows), playedBesideClips);
}

TEST(Avm1ScopeRules, TellTargetOfGoodAndBadTargets)
{
    // A good target: names and clip properties are the clip's. A bad one:
    // clip properties read undefined while names are the root's. A target
    // value that is no clip is told by its text, so undefined names the
    // clip itself up to SWF 6 ("") and no clip from SWF 7 ("undefined").
    const ScriptRow rows[] = {
        {"tellTarget (\"a\") { trace(_name); var loc = 8; } trace(a.loc); trace(loc);",
         {"a|8|undefined", "a|8|undefined", "a|8|undefined", "a|8|undefined"}},
        {"tellTarget (\"nothing\") { trace(\"<\" + _name + \">\"); set(\"lost\", 7); } trace(lost);",
         {"<>|7", "<>|7", "<undefined>|7", "<undefined>|7"}},
        {"var t; tellTarget (t) { trace(\"<\" + _target + \">\"); }",
         {"</>", "</>", "<undefined>", "<undefined>"}},
        {"tellTarget (mc) { trace(_target); } tellTarget (a.b) { trace(_target); }",
         {"/mc|/a/b", "/mc|/a/b", "/mc|/a/b", "/mc|/a/b"}},
    };
    expectScripts(rows, std::size(rows), playedBesideClips);
}

TEST(Avm1ScopeRules, DefineFunction2PreloadsInOrderAndSuppressesNames)
{
    // Registers from 1 in the order this, arguments, super, _root, _parent,
    // _global (_parent only where there is one: not on the root); a value in
    // a register, or suppressed, is no name in the function.
    struct Row {
        int flags;
        const char *traced;
    };
    const Row rows[] = {
        {0x000, "undefined|undefined|undefined|undefined|undefined|object|object|object|undefined"},
        {0x001, "object|undefined|undefined|undefined|undefined|undefined|object|object|O"},
        {0x002, "undefined|undefined|undefined|undefined|undefined|undefined|object|object|undefined"},
        {0x004, "object|undefined|undefined|undefined|undefined|object|undefined|object|7,8"},
        {0x008, "undefined|undefined|undefined|undefined|undefined|object|undefined|object|undefined"},
        {0x010, "object|undefined|undefined|undefined|undefined|object|object|undefined|[object Object]"},
        {0x020, "undefined|undefined|undefined|undefined|undefined|object|object|undefined|undefined"},
        {0x040, "movieclip|undefined|undefined|undefined|undefined|object|object|object|_level0"},
        {0x080, "undefined|undefined|undefined|undefined|undefined|object|object|object|undefined"},
        {0x100, "object|undefined|undefined|undefined|undefined|object|object|object|[type Object]"},
        {0x145, "object|object|movieclip|object|undefined|undefined|undefined|object|O"},
        {0x1FF & ~0x2A, "object|object|object|movieclip|object|undefined|undefined|undefined|O"},
        {0x1AA, "object|undefined|undefined|undefined|undefined|undefined|undefined|undefined|[type Object]"},
    };
    for (int version = 6; version <= kLastTableVersion; ++version)
        for (const Row &row : rows) {
            const QByteArray code = callAsMethod(defineFunction2(8, row.flags, preloadReport()));
            EXPECT_EQ(tracesOf(code, version).join(u'|'), QString::fromLatin1(row.traced))
                << "flags 0x" << std::hex << row.flags << " in SWF " << std::dec << version;
        }
}

TEST(Avm1ScopeRules, SuperAndInstanceOfAlongExtendsChains)
{
    // super calls climb one prototype per level from where the method was
    // found, also in constructors; a __proto__ changed later moves
    // instanceof and the methods found.
    const char *classes =
        "function KA() { this.a = \"A\"; } KA.prototype.who = function () { return \"A\"; };"
        "function KB() { super(); this.b = \"B\"; } KB.prototype = new KA();"
        "KB.prototype.who = function () { return \"B>\" + super.who(); };"
        "function KC() { super(); this.c = \"C\"; } KC.prototype = new KB();"
        "KC.prototype.who = function () { return \"C>\" + super.who(); };"
        "var k = new KC();";
    const QString script = QString::fromLatin1(classes)
                           + QStringLiteral("trace(k.who()); trace(k.a + k.b + k.c);"
                                            "trace(k instanceof KC); trace(k instanceof KB); trace(k instanceof KA);"
                                            "trace(k instanceof Object); trace(k instanceof Array);"
                                            "k.__proto__ = KA.prototype; trace(k.who()); trace(k instanceof KB);"
                                            "trace(k instanceof KA);");
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(tracesOf(compiled(script, version), version).join(u'|'),
                  QStringLiteral("C>B>A|ABC|true|true|true|true|false|A|false|true"))
            << "SWF " << version;
}

TEST(Avm1ScopeRules, InstanceOfOfEveryKind)
{
    // instanceof walks the value's prototype chain for the constructor's
    // prototype as it is now: a primitive is an instance of nothing; super
    // outside a function is no name.
    const char *script =
        "var fn = function () {}; var inst = new fn();"
        "trace(mc instanceof MovieClip); trace(mc instanceof Object); trace(fn instanceof Function);"
        "trace(\"s\" instanceof String); trace(new String(\"s\") instanceof String); trace([] instanceof Array);"
        "trace(5 instanceof Number); trace(inst instanceof fn); fn.prototype = {}; trace(inst instanceof fn);"
        "trace(Object instanceof Function); trace(typeof super);";
    const QString want = QStringLiteral("true|true|true|false|true|true|false|true|false|true|undefined");
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(tracesOf(compiled(QString::fromLatin1(script), version), version).join(u'|'), want)
            << "SWF " << version;
}

TEST(Avm1ScopeRules, ResolveAnswersOnlyForMissingMembers)
{
    // __resolve is asked for a member the object and its prototypes lack,
    // read or called as a method (what it gives is then called); never for
    // one that is there, even undefined, nor for names in a with block.
    const char *script =
        "var r = {x: 1, u: undefined}; r.__resolve = function (n) { return \"res:\" + n; };"
        "trace(r.x); trace(r.y); trace(r.u);"
        "var count = 0; var m = {}; m.__resolve = function (n) { count++;"
        "  return function () { return n + \"()\" + (this == m); }; };"
        "trace(m.go()); trace(count); m.own = function () { return \"own\"; }; trace(m.own()); trace(count);"
        "var child = {}; child.__proto__ = r; trace(child.z);"
        "with (r) { trace(zz); }";
    const QString want = QStringLiteral("1|res:y|undefined|go()true|1|own|1|res:z|undefined");
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(tracesOf(compiled(QString::fromLatin1(script), version), version).join(u'|'), want)
            << "SWF " << version;
}

TEST(Avm1ScopeRules, WatchersNestAndUnwatchFromInside)
{
    // What a watcher returns is stored; a watcher that unwatches and sets
    // the property stores that set directly; a watcher setting another
    // watched property calls its watcher; timeline variables set by name,
    // path or member are watched alike (watch comes with SWF 6 movies).
    const ScriptRow rows[] = {
        {"var o = {p: 1}; o.watch(\"p\", function (n, old, now) { trace(n + \" \" + old + \">\" + now);"
         " o.unwatch(\"p\"); o.p = now * 10; return now + 1; });"
         "o.p = 2; trace(o.p); o.p = 3; trace(o.p);",
         {nullptr, "p 1>2|3|3", "p 1>2|3|3", "p 1>2|3|3"}},
        {"var q = {}; q.watch(\"a\", function (n, old, now) { q.b = now; return now; });"
         "q.watch(\"b\", function (n, old, now) { return now + \"!\"; }); q.a = \"x\"; trace(q.a + \" \" + q.b);",
         {nullptr, "x x!", "x x!", "x x!"}},
        {"this.watch(\"score\", function (n, old, now) { trace(old + \">\" + now); return now; });"
         "score = 5; set(\"score\", 6); _root.score = 7; trace(score);",
         {nullptr, ">5|5>6|6>7|7", "undefined>5|5>6|6>7|7", "undefined>5|5>6|6>7|7"}},
    };
    expectScripts(rows, std::size(rows), playedBesideClips);
}

TEST(Avm1ScopeRules, AccessorsThatReachThemselvesStopAtTheirBound)
{
    // A getter that reads itself and a setter that sets itself nest to the
    // accessor bound and stop there: no overflow, the script goes on.
    constexpr int AccessorBound = 130;
    const char *script =
        "var gets = 0; var g = {}; g.addProperty(\"self\", function () { gets++; return this.self; }, null);"
        "trace(g.self); trace(gets);"
        "var sets = 0; var s = {}; s.addProperty(\"me\", function () { return \"got\"; },"
        " function (v) { sets++; this.me = v + 1; }); s.me = 1; trace(sets); trace(s.me); trace(\"after\");";
    const QString want = QStringLiteral("undefined|%1|%1|got|after").arg(AccessorBound);
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(tracesOf(compiled(QString::fromLatin1(script), version), version).join(u'|'), want)
            << "SWF " << version;
}
