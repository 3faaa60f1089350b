// Members of objects by movie version, each a table of scripts against
// SWF 5..8: the prototype a primitive's members come from, watchers and the
// letters of the names they watch, the names for-in meets along a chain,
// the scope an assignment to a plain name sets; Extends, ImplementsOp,
// InstanceOf and CastOp on classes as the compiler of classes writes them;
// the registers timeline code and functions share.
#include "Avm1Support.h"

#include <bit>

using namespace vantor;
using namespace avm1test;

namespace {

constexpr int kGetVariable = 0x1C, kSetVariable = 0x1D, kExtends = 0x69, kImplementsOp = 0x2C, kCastOp = 0x2B;

QByteArray pushNumber(double d)
{
    QByteArray bytes(1, 6); // a double: its high word first
    const quint64 bits = std::bit_cast<quint64>(d);
    for (int word : {1, 0})
        for (int b = 0; b < 4; ++b)
            bytes += char((bits >> (32 * word + 8 * b)) & 0xFF);
    return actionRecord(0x96, bytes);
}
QByteArray variable(const char *name) { return pushString(name) + actionRecord(kGetVariable); }
// sub extends super
QByteArray extendsOp(const char *sub, const char *super) { return variable(sub) + variable(super) + actionRecord(kExtends); }
// cls implements the interfaces named
QByteArray implementsOp(const char *cls, std::initializer_list<const char *> interfaces)
{
    QByteArray code;
    for (const char *i : interfaces)
        code += variable(i);
    return code + pushNumber(double(interfaces.size())) + variable(cls) + actionRecord(kImplementsOp);
}
// into = CastOp(cls, object)
QByteArray castOp(const char *into, const char *cls, const char *object)
{
    return pushString(into) + variable(cls) + variable(object) + actionRecord(kCastOp) + actionRecord(kSetVariable);
}

QByteArray storeRegister(int n) { return actionRecord(0x87, QByteArray(1, char(n))) + actionRecord(0x17); }
QByteArray traceOf(const QByteArray &value) { return value + actionRecord(0x26); }
QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }
// function name() { body } as DefineFunction, or as DefineFunction2 with `registers` of its own.
QByteArray defineFunction(const char *name, const QByteArray &body)
{
    return actionRecord(0x9B, QByteArray(name) + '\0' + le16(0) + le16(int(body.size()))) + body;
}
QByteArray defineFunction2(const char *name, int registers, const QByteArray &body)
{
    return actionRecord(0x8E, QByteArray(name) + '\0' + le16(0) + char(registers) + le16(0x02 | 0x08 | 0x20)
                                  + le16(int(body.size())))
           + body;
}
QByteArray callFunction(const char *name) { return pushNumber(0) + pushString(name) + actionRecord(0x3D) + actionRecord(0x17); }

// The set-up's script, the actions spelled by hand, then the script, in one frame of a movie of `version`.
QStringList playedAround(const QString &before, const QByteArray &actions, const QString &after, int version)
{
    return playedMovie(scriptTag(before, version) + doAction(actions) + scriptTag(after, version) + swfb::showFrame(), 1,
                       1, version);
}

// The script after classes A and B, interfaces I, J and K, wired as the
// compiler of classes does: B extends A; J extends I (an interface
// extending another); B implements J, K.
QStringList playedAfterClasses(const QString &script, int version)
{
    const char *classes = "_global.A = function() { this.a = 1; }; _global.B = function() { super(); };"
                          "_global.I = function() {}; _global.J = function() {}; _global.K = function() {};";
    const QByteArray wiring = extendsOp("B", "A") + extendsOp("J", "I") + implementsOp("B", {"J", "K"});
    return playedAround(QString::fromUtf8(classes), wiring, script, version);
}

TEST(Avm1MemberRules, APrimitivesProtoIsItsClasssPrototype)
{
    const ScriptRow rows[] = {
        {"var n = 5; trace(n.__proto__ == Number.prototype); trace(n.__proto__ == Object.prototype);",
         {"true|false", "true|false", "true|false", "true|false"}},
        {"trace('abc'.__proto__ == String.prototype); trace(true.__proto__ == Boolean.prototype);",
         {"true|true", "true|true", "true|true", "true|true"}},
        // The boxed object's own chain goes on as before.
        {"trace(new Number(5).__proto__ == Number.prototype); trace(Number.prototype.__proto__ == Object.prototype);",
         {"true|true", "true|true", "true|true", "true|true"}},
    };
    expectScripts(rows, std::size(rows));
}

TEST(Avm1MemberRules, ObjectsOwnPropertyQuestionsOnPrimitivesAndNames)
{
    const ScriptRow rows[] = {
        // A primitive stands as its wrapper object, which holds its own length.
        {"trace('abc'.hasOwnProperty('length')); trace('abc'.isPropertyEnumerable('length'));",
         {nullptr, "true|false", "true|false", "true|false"}},
        {"trace(Object.prototype.isPrototypeOf(5)); trace(Number.prototype.isPrototypeOf(5));"
         "trace(String.prototype.isPrototypeOf(5)); trace(Object.prototype.isPrototypeOf(null));",
         {nullptr, "true|true|false|false", "true|true|false|false", "true|true|false|false"}},
        // isPropertyEnumerable takes its name as a string only; hasOwnProperty converts it.
        {"var o = {}; o[5] = 1; trace(o.isPropertyEnumerable(5)); trace(o.isPropertyEnumerable('5'));"
         "trace(o.hasOwnProperty(5));",
         {nullptr, "false|true|true", "false|true|true", "false|true|true"}},
    };
    expectScripts(rows, std::size(rows));
}

TEST(Avm1MemberRules, AWatchedNameIsMatchedByTheVersionsLetterRule)
{
    const ScriptRow rows[] = {
        // Below SWF 7 "C" is "c": watching it again replaces the watcher, and unwatching it removes it.
        {"var o = {}; o.watch('c', function(n, ov, nv) { trace('small ' + n); return nv; });"
         "o.watch('C', function(n, ov, nv) { trace('capital ' + n); return nv; });"
         "o.c = 3; trace(o.unwatch('C')); o.c = 4; trace(o.c);",
         {nullptr, "capital c|true|4", "small c|true|small c|4", "small c|true|small c|4"}},
    };
    expectScripts(rows, std::size(rows));
}

TEST(Avm1MemberRules, ForInListsAPrototypesNameOnlyWhereNoOwnPropertyShadowsIt)
{
    const char *setUp = "var p = {}; p.pa = 1; p.pb = 2; var o = {}; o.__proto__ = p; o.oa = 3; o.pa = 4;"
                        "function names(x) { var s = ''; for (var k in x) s += k + ','; return s; }";
    const ScriptTrace rows[] = {
        // The prototype's names first, then the own ones, each last made first.
        {"trace(names(o));", "pb,pa,oa,"},
        // An own name hidden from for-in hides the prototype's name it shadows as well.
        {"ASSetPropFlags(o, 'pa', 1); trace(names(o)); trace(o.pa);", "pb,oa,|4"},
        {"ASSetPropFlags(p, 'pb', 1); trace(names(o));", "pa,oa,"},
        // Deleted, the own name no longer hides the prototype's.
        {"ASSetPropFlags(o, 'pa', 1); delete o.pa; trace(names(o));", "pb,pa,oa,"},
        // A hidden name in the middle of a chain hides the one above it.
        {"var q = {}; q.__proto__ = o; ASSetPropFlags(o, 'pb', 1, 0); o.pb = 5; ASSetPropFlags(o, 'pb', 1);"
         "q.qa = 6; trace(names(q));",
         "pa,oa,qa,"},
    };
    expectScriptTraces(setUp, rows, 6, kLastTableVersion);
}

TEST(Avm1MemberRules, AnAssignmentSetsTheTimelineNotGlobalNorAReadOnlyName)
{
    const ScriptRow rows[] = {
        // A variable of _global is changed only through _global: the same name assigned is the timeline's.
        {"_global.gx = 1; gx = 2; trace(_global.gx); trace(_root.gx);", {nullptr, "1|2", "1|2", "1|2"}},
        {"function f() { _global.gy = 1; gy = 3; } f(); trace(_global.gy); trace(_root.gy);",
         {nullptr, "1|3", "1|3", "1|3"}},
        {"_global.gz = 1; with ({}) { gz = 4; } trace(_global.gz); trace(_root.gz);", {nullptr, "1|4", "1|4", "1|4"}},
        // A name an outer object holds read-only is passed over to the timeline.
        {"var o = {r: 1}; ASSetPropFlags(o, 'r', 4); with (o) { r = 9; } trace(o.r); trace(_root.r);",
         {"1|9", "1|9", "1|9", "1|9"}},
        {"var o = {}; o.addProperty('g', function() { return 1; }, null); with (o) { g = 7; } trace(o.g); trace(_root.g);",
         {nullptr, "1|7", "1|7", "1|7"}},
        // What the with object and a function's locals hold they keep; other names go to the timeline.
        {"var o = {k: 1}; with (o) { k = 2; nk = 3; } trace(o.k); trace(o.nk); trace(nk);",
         {"2|undefined|3", "2|undefined|3", "2|undefined|3", "2|undefined|3"}},
        {"function f() { var lv = 1; lv = 2; nv = 5; return lv; } trace(f()); trace(nv);",
         {"2|5", "2|5", "2|5", "2|5"}},
        // Set by its name, `this` is the running code's own, replaced for the rest of it (from SWF 7
        // the compiled function reads `this` from the register it was preloaded into).
        {"var o = {n: 'o'}; o.f = function() { set('this', {n: 'other'}); return this.n; }; trace(o.f()); trace(o.n);",
         {"other|o", "other|o", nullptr, nullptr}},
    };
    expectScripts(rows, std::size(rows));
}

TEST(Avm1MemberRules, ExtendsAndImplementsAsClassesAreCompiled)
{
    // (SWF 5 has no instanceof.)
    const ScriptRow rows[] = {
        // The new prototype is the superclass's child, and its constructor the superclass.
        {"var inst = new B(); trace(inst.a); trace(inst instanceof A); trace(inst.constructor == A); trace(B.prototype.constructor == A);"
         "trace(B.prototype.__constructor__ == A); trace(B.prototype.isPropertyEnumerable('constructor'));",
         // (below SWF 7 new gives the instance its own constructor, the class it was made by)
         {nullptr, "1|true|false|true|true|false", "1|true|true|true|true|false", "1|true|true|true|true|false"}},
        // The interfaces count from SWF 7, with the interfaces they extend.
        {"var inst = new B(); trace(inst instanceof J); trace(inst instanceof K); trace(inst instanceof I);"
         "trace(new A() instanceof J); trace(B.prototype instanceof J);",
         {nullptr, "false|false|false|false|false", "true|true|true|false|false", "true|true|true|false|false"}},
        // A prototype put in later has none of them.
        {"B.prototype = new A(); trace(new B() instanceof J); trace(new B() instanceof A);",
         {nullptr, "false|true", "false|true", "false|true"}},
    };
    expectScripts(rows, std::size(rows), playedAfterClasses);
}

TEST(Avm1MemberRules, CastOpGivesTheObjectOrNull)
{
    const char *classes = "_global.A = function() {}; _global.B = function() {}; _global.I = function() {};"
                          "var obj = new B(); var s = 'text';";
    const QByteArray actions = extendsOp("B", "A") + implementsOp("B", {"I"}) + castOp("toA", "A", "obj")
                               + castOp("toI", "I", "obj") + castOp("toArray", "Array", "obj") + castOp("fromText", "String", "s");
    const char *report = "trace(toA == obj); trace(toI == obj); trace(toArray === null); trace(fromText === null);";
    // obj was made before B extended A: its prototype is the old one, an instance of neither.
    EXPECT_EQ(playedAround(classes, actions, report, 7).join(u'|'), QStringLiteral("false|false|true|true"));
    const char *late = "_global.A = function() {}; _global.B = function() {}; _global.I = function() {}; var s = 'text';";
    const QByteArray made = extendsOp("B", "A") + implementsOp("B", {"I"}) + pushString("obj") + pushNumber(0)
                            + pushString("B") + actionRecord(0x40) + actionRecord(kSetVariable) // obj = new B()
                            + castOp("toA", "A", "obj") + castOp("toI", "I", "obj") + castOp("toArray", "Array", "obj")
                            + castOp("fromText", "String", "s");
    EXPECT_EQ(playedAround(late, made, report, 7).join(u'|'), QStringLiteral("true|true|true|true"));
    EXPECT_EQ(playedAround(late, made, report, 6).join(u'|'), QStringLiteral("true|false|true|true"));
}

TEST(Avm1MemberRules, TimelineCodeAndDefineFunctionShareFourRegisters)
{
    const QByteArray first = pushString("kept") + storeRegister(1);
    // DefineFunction's code reads and writes the shared registers; DefineFunction2's
    // own registers stand in front of them, and past its count the shared ones answer.
    const QByteArray second =
        traceOf(pushRegister(1))
        + defineFunction("plain", traceOf(pushRegister(1)) + pushString("fromPlain") + storeRegister(2))
        + defineFunction2("own", 3, traceOf(pushRegister(1)) + traceOf(pushRegister(2)) + traceOf(pushRegister(3))
                                     + pushString("fromOwn") + storeRegister(3) + pushString("local") + storeRegister(1))
        + callFunction("plain") + traceOf(pushRegister(2)) + pushString("three") + storeRegister(3) + callFunction("own")
        + traceOf(pushRegister(1)) + traceOf(pushRegister(3)) + traceOf(pushRegister(4));
    for (int version = 6; version <= kLastTableVersion; ++version)
        // The own function has registers 0..2 of its own, starting empty; its register 3 is the shared one.
        EXPECT_EQ(playedMovie(doAction(first) + doAction(second) + swfb::showFrame(), 1, 1, version).join(u'|'),
                  QStringLiteral("kept|kept|fromPlain|undefined|undefined|three|kept|fromOwn|undefined"))
            << "SWF " << version;
}

TEST(Avm1MemberRules, ForInOnAClipListsEveryNamedChildHighestDepthFirst)
{
    // A sprite named "mc" at depth 1, an unnamed one at 2 (the timeline calls it instance1), a shape named
    // "box" at 3; a script adds a text field at depth 10 and a variable.
    constexpr int kSprite = 1, kShape = 2;
    const QByteArray defs = swfb::sprite(kSprite, 1, swfb::showFrame()) + swfb::rectShape(kShape, Qt::red, 0, 0, 10, 10);
    const QByteArray placed = placeNamed(kSprite, 1, "mc") + swfb::place(kSprite, 2) + placeNamed(kShape, 3, "box");
    const QString script = QStringLiteral(
        "createTextField('tf', 10, 0, 0, 50, 20); v = 1;"
        "var s = ''; for (var k in _root) if (k != 's' && k != 'k' && k != '$version') s += k + ',';"
        "trace(s);");
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedScriptAfter(defs + placed, script, version), QStringList{QStringLiteral("v,tf,box,instance1,mc,")})
            << "SWF " << version;
}

} // namespace
