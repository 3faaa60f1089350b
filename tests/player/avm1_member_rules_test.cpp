// Members of objects that take actions spelled by hand: CastOp on classes
// as the compiler of classes writes them, the registers timeline code and
// functions share; and the names for-in meets on a clip. The tables of
// scripts by version are in cases/avm1_member_rules.cases.
#include "ScriptPlayers.h"

using namespace avm1test;

namespace {

constexpr int kSetVariable = 0x1D, kCastOp = 0x2B;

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
QByteArray callFunction(const char *name) { return pushDouble(0) + pushString(name) + actionRecord(0x3D) + actionRecord(0x17); }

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
    const QByteArray made = extendsOp("B", "A") + implementsOp("B", {"I"}) + pushString("obj") + pushDouble(0)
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
