// The language as Flash Player runs it: `this` of call and apply, ASnew,
// __resolve, getters, setters and watchers that call themselves up to their
// nesting bound, looping prototype chains, odd array counts and the classes
// that stand in for those the player does not run.
#include "Avm1Support.h"

#include "swf/SWFActionCode.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

struct LanguageCase {
    QVector<int> versions;
    const char *script;
    QStringList traces;
};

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

void expectCases(const LanguageCase *cases, size_t n)
{
    for (size_t k = 0; k < n; ++k)
        for (int version : cases[k].versions) {
            const Played r = play(compiled(QString::fromUtf8(cases[k].script), version), version);
            const std::string what = std::string(cases[k].script) + " (SWF " + std::to_string(version) + ")";
            EXPECT_EQ(r.traces, cases[k].traces) << what;
            EXPECT_EQ(r.error, QString()) << what;
        }
}

} // namespace

TEST(Avm1Language, ThisOfCallApplyAndEmptyMethodNames)
{
    const LanguageCase cases[] = {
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
    expectCases(cases, std::size(cases));
}

TEST(Avm1Language, ResolveAnswersForMissingMembers)
{
    const LanguageCase cases[] = {
        {{6, 7},
         "o = {a: 1}; o.__resolve = function (name) { return \"no \" + name; }; trace(o.a); trace(o.b);"
         "delete o.__resolve; trace(o.b);",
         {"1", "no b", "undefined"}},
    };
    expectCases(cases, std::size(cases));
}

TEST(Avm1Language, AccessorsAndWatchersRecurseUpToTheirBound)
{
    const LanguageCase cases[] = {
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
    expectCases(cases, std::size(cases));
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
    const LanguageCase cases[] = {
        {{7}, "trace(typeof Camera); trace(typeof Camera.prototype); trace(typeof Stage); trace(typeof flash);"
              "trace(typeof System.capabilities); trace(TextField.StyleSheet);",
         {"function", "object", "object", "undefined", "object", "[type Function]"}},
        {{8}, "trace(typeof flash.geom.Point); trace(typeof flash.filters); trace(typeof XMLUI);",
         {"function", "object", "undefined"}},
    };
    expectCases(cases, std::size(cases));
}
