// The interpreter's actions beyond the tables of scripts, spelled by hand
// where the compiler writes other forms: a value caught by name inside a
// function, a parameter given a register past the function's own, the name
// `this` where it is kept in a register, and Call of a frame named through
// a path. The tables
// by version are in cases/avm1_activation_rules.cases.
#include "ScriptPlayers.h"

#include <QtEndian>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int kTrace = 0x26, kGetVariable = 0x1C, kSetVariable = 0x1D, kCallFunction = 0x3D, kPop = 0x17,
              kThrow = 0x2A, kDefineLocal2 = 0x41, kTry = 0x8F, kDefineFunction2 = 0x8E;

QByteArray le16(int v)
{
    char b[2];
    qToLittleEndian<quint16>(quint16(v), b);
    return QByteArray(b, 2);
}

QByteArray pushZero()
{
    return actionRecord(0x96, QByteArray(1, 7) + QByteArray(4, 0));
}

// DefineFunction2 of a function with named parameters (each with its
// register, 0 for none), `registers` of its own and no flags.
QByteArray defineFunction2(const char *name, const QVector<std::pair<const char *, int>> &params, int registers,
                           const QByteArray &body)
{
    QByteArray d = QByteArray(name) + '\0' + le16(int(params.size())) + char(registers) + le16(0);
    for (const auto &[param, reg] : params)
        d += char(reg) + QByteArray(param) + '\0';
    d += le16(int(body.size()));
    return actionRecord(kDefineFunction2, d) + body;
}

// try { throw "e"; } catch (<name>) { trace(<name>); }
QByteArray throwAndCatchByName(const char *name)
{
    const QByteArray tryBody = pushString("e") + actionRecord(kThrow);
    const QByteArray catchBody = pushString(name) + actionRecord(kGetVariable) + actionRecord(kTrace);
    constexpr int CatchBlock = 0x01;
    const QByteArray d = QByteArray(1, char(CatchBlock)) + le16(int(tryBody.size())) + le16(int(catchBody.size()))
                         + le16(0) + QByteArray(name) + '\0';
    return actionRecord(kTry, d) + tryBody + catchBody;
}

QByteArray callWithNoArguments(const char *function)
{
    return pushZero() + pushString(function) + actionRecord(kCallFunction) + actionRecord(kPop);
}

QByteArray traceVariable(const char *name)
{
    return pushString(name) + actionRecord(kGetVariable) + actionRecord(kTrace);
}

} // namespace

TEST(Avm1ActivationRules, AValueCaughtByNameIsSetAsSetVariableSetsIt)
{
    // Inside a function the caught value goes to a local of the name when
    // there is one, else along the scope chain to the timeline.
    const QByteArray noLocal = defineFunction2("f", {}, 0, throwAndCatchByName("err"));
    const QByteArray withLocal =
        defineFunction2("g", {}, 0, pushString("err2") + actionRecord(kDefineLocal2) + throwAndCatchByName("err2"));
    const QByteArray code = noLocal + withLocal + callWithNoArguments("f") + traceVariable("err")
                            + callWithNoArguments("g") + traceVariable("err2");
    for (int version = 7; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedActionsBesideMc(code, version).join(u'|'), QStringLiteral("e|e|e|undefined"))
            << "SWF " << version;
}

TEST(Avm1ActivationRules, AParameterGivenARegisterPastTheFunctionsOwnIsDropped)
{
    // The function has two registers; "late" asks for register 5: the
    // argument is kept nowhere, neither in a register nor as a name.
    const QByteArray body = traceVariable("early") + traceVariable("late") + pushRegister(1) + actionRecord(kTrace);
    const QByteArray function = defineFunction2("f", {{"early", 1}, {"late", 5}}, 2, body);
    const QByteArray call = pushString("L") + pushString("E") + actionRecord(0x96, QByteArray(1, 7) + le16(2) + le16(0))
                            + pushString("f") + actionRecord(kCallFunction) + actionRecord(kPop);
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedActionsBesideMc(function + call, version).join(u'|'),
                  QStringLiteral("undefined|undefined|E"))
            << "SWF " << version;
}

TEST(Avm1ActivationRules, CallRunsAFrameNamedThroughAPath)
{
    // "kid:two", "kid.two" (from SWF 5), "/kid:2" and "kid.2" run the
    // frame's actions of the clip kid; a number is a frame of the target.
    constexpr int KidSprite = 3;
    for (int version = 5; version <= kLastTableVersion; ++version) {
        const QByteArray kid =
            sprite(KidSprite, 2,
                   doAction(compiled(QStringLiteral("stop();"), version)) + showFrame() + frameLabel("two")
                       + doAction(compiled(QStringLiteral("trace('two of ' + this);"), version)) + showFrame());
        const QString script = QStringLiteral("call('kid:two'); call('kid.two'); call('/kid:2'); call('kid.2');"
                                              "call('nothing.two'); trace('done');");
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        EXPECT_TRUE(p.loadBytes(movie(kid + placeNamed(KidSprite, 1, "kid") + doAction(compiled(script, version))
                                          + showFrame(),
                                      2000, 2000, 1, version)));
        EXPECT_EQ(r.out.join(u'|'),
                  QStringLiteral("two of _level0.kid|two of _level0.kid|two of _level0.kid|two of _level0.kid|done"))
            << "SWF " << version;
    }
}

TEST(Avm1ActivationRules, ThisKeptInARegisterLeavesTheNameToTheCaller)
{
    // With `this` preloaded, the name written "this" is the calling code's
    // `this` (the root), the register the function's own; "THIS" is no name.
    constexpr int kTypeOf = 0x44, PreloadThis = 0x01;
    QByteArray body = pushString("this") + actionRecord(kGetVariable) + actionRecord(kTrace);
    body += pushString("THIS") + actionRecord(kGetVariable) + actionRecord(kTypeOf) + actionRecord(kTrace);
    body += pushRegister(1) + actionRecord(kTrace);
    QByteArray d = QByteArray("f") + '\0' + le16(0) + char(2) + le16(PreloadThis) + le16(int(body.size()));
    const QByteArray function = actionRecord(kDefineFunction2, d) + body;
    // o = {}; o.f = f; o.f();
    const QByteArray call = pushString("o") + pushZero() + actionRecord(0x43) + actionRecord(kSetVariable)
                            + pushString("o") + actionRecord(kGetVariable) + pushString("f") + pushString("f")
                            + actionRecord(kGetVariable) + actionRecord(0x4F) + pushZero() + pushString("o")
                            + actionRecord(kGetVariable) + pushString("f") + actionRecord(0x52) + actionRecord(kPop);
    for (int version = 5; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedActionsBesideMc(function + call, version).join(u'|'),
                  QStringLiteral("_level0|undefined|[object Object]"))
            << "SWF " << version;
}

TEST(Avm1ActivationRules, LoadVariablesNumFillsAnyLevelThere)
{
    // The variables go to the level the number names once it is there;
    // to a level that is not, nothing goes (and none is made for them).
    for (int version = 6; version <= kLastTableVersion; ++version) {
        auto scripted = [version](const QStringList &frames) {
            QByteArray tags;
            for (const QString &f : frames)
                tags += doAction(compiled(f, version)) + showFrame();
            return movie(tags, 2000, 2000, int(frames.size()), version);
        };
        FolderMovie f;
        f.add(QStringLiteral("a.swf"), scripted({QStringLiteral("stop();")}));
        f.add(QStringLiteral("v.txt"), "k=7&m=x");
        const QStringList frames = {QStringLiteral("loadMovieNum('a.swf', 2);"),
                                    QStringLiteral("loadVariablesNum('v.txt', 2); loadVariablesNum('v.txt', 3);"),
                                    QString(), QStringLiteral("trace(_level2.k + ' ' + _level2.m + ' ' + typeof _level3);"),
                                    QStringLiteral("stop();")};
        EXPECT_EQ(f.played(scripted(frames), int(frames.size())).join(u'|'), QStringLiteral("7 x undefined"))
            << "SWF " << version;
    }
}

TEST(Avm1ActivationRules, LoadMovieNumTakesTheWholePartOfTheLevelsNumber)
{
    // "_level" + "1.0" is level 1; "_level" + undefined, "_level" alone up
    // to SWF 6, is level 0 (the new movie takes the root's place).
    struct Row {
        int first, last;
        QStringList frames, traces;
    } rows[] = {
        {6, kLastTableVersion, {"var lv = '1.0'; loadMovieNum('a.swf', lv);", "trace(typeof _level1);"},
         {"a _level1", "movieclip"}},
        {6, 6, {"var n; loadMovieNum('a.swf', n); trace('asked');"}, {"asked", "a _level0"}},
    };
    for (const Row &row : rows)
        for (int version = row.first; version <= row.last; ++version) {
            auto scripted = [version](const QStringList &frames) {
                QByteArray tags;
                for (const QString &f : frames)
                    tags += doAction(compiled(f, version)) + showFrame();
                return movie(tags, 2000, 2000, int(frames.size()), version);
            };
            FolderMovie f;
            f.add(QStringLiteral("a.swf"), scripted({QStringLiteral("trace('a ' + this); stop();")}));
            QStringList frames = row.frames;
            frames << QStringLiteral("stop();");
            EXPECT_EQ(f.played(scripted(frames), int(frames.size()) + 1), row.traces)
                << row.frames.first().toStdString() << " SWF " << version;
        }
}
