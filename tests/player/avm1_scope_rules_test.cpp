// Scope and functions of ActionScript beyond the tables of scripts: a
// timeline function called from another clip, DefineFunction2's preloaded
// registers and suppressed names (spelled by hand), super and instanceof
// along extends chains, __resolve and getter/setter recursion, each beside
// the clips "mc" and "a.b". The tables by version are in
// cases/avm1_scope_rules.cases.
#include "ScriptPlayers.h"

#include <QtEndian>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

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

TEST(Avm1ScopeRules, DefineFunction2PreloadsInOrderAndSuppressesNames)
{
    // Registers from 1 in the order this, arguments, super, _root, _parent,
    // _global (_parent only where there is one: not on the root); a value in
    // a register, or suppressed, is no name in the function, but for `this`:
    // kept in a register or suppressed, the name answers the calling code's
    // `this` (here the root). `this` or `super` both preloaded and
    // suppressed leave the register undefined.
    struct Row {
        int flags;
        const char *traced;
    };
    const Row rows[] = {
        {0x000, "undefined|undefined|undefined|undefined|undefined|object|object|object|undefined"},
        {0x001, "object|undefined|undefined|undefined|undefined|movieclip|object|object|O"},
        {0x002, "undefined|undefined|undefined|undefined|undefined|movieclip|object|object|undefined"},
        {0x003, "undefined|undefined|undefined|undefined|undefined|movieclip|object|object|undefined"},
        {0x004, "object|undefined|undefined|undefined|undefined|object|undefined|object|7,8"},
        {0x008, "undefined|undefined|undefined|undefined|undefined|object|undefined|object|undefined"},
        {0x010, "object|undefined|undefined|undefined|undefined|object|object|undefined|[object Object]"},
        {0x020, "undefined|undefined|undefined|undefined|undefined|object|object|undefined|undefined"},
        {0x030, "undefined|undefined|undefined|undefined|undefined|object|object|undefined|undefined"},
        {0x040, "movieclip|undefined|undefined|undefined|undefined|object|object|object|_level0"},
        {0x080, "undefined|undefined|undefined|undefined|undefined|object|object|object|undefined"},
        {0x100, "object|undefined|undefined|undefined|undefined|object|object|object|[type Object]"},
        {0x145, "object|object|movieclip|object|undefined|movieclip|undefined|object|O"},
        {0x1FF & ~0x2A, "object|object|object|movieclip|object|movieclip|undefined|undefined|O"},
        {0x1AA, "object|undefined|undefined|undefined|undefined|movieclip|undefined|undefined|[type Object]"},
    };
    for (int version = 6; version <= kLastTableVersion; ++version)
        for (const Row &row : rows) {
            const QByteArray code = callAsMethod(defineFunction2(8, row.flags, preloadReport()));
            EXPECT_EQ(playedActionsBesideClips(code, version).join(u'|'), QString::fromLatin1(row.traced))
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
        EXPECT_EQ(playedBesideClips(script, version).join(u'|'),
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
        EXPECT_EQ(playedBesideClips(QString::fromLatin1(script), version).join(u'|'), want)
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
        EXPECT_EQ(playedBesideClips(QString::fromLatin1(script), version).join(u'|'), want)
            << "SWF " << version;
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
        EXPECT_EQ(playedBesideClips(QString::fromLatin1(script), version).join(u'|'), want)
            << "SWF " << version;
}
