// The SWF 4 operators Add, Less and Equals, spelled by hand since the
// compiler writes their later forms, against the same texts in every
// version. The tables of the later operators against every kind of operand
// are in cases/avm1_operator_rules.cases.
#include "ScriptPlayers.h"

#include <QHash>
#include <cmath>
#include <limits>

using namespace avm1test;

TEST(Avm1OperatorRules, Swf4AddLessAndEqualsConvertToNumbers)
{
    // The SWF 4 operators take both sides as numbers: SWF 4 reads the number
    // a text begins with (a word is 0) and writes a truth as 1 or 0; later
    // versions read the whole text (a word is NaN) and write true or false.
    struct Raw {
        const char *left, *op, *right;
        const char *traced[kTableVersions + 1]; // SWF 4..8
    };
    const Raw rows[] = {
        {"2", "add", "3", {"5", "5", "5", "5", "5"}},
        {"12abc", "add", "1", {"13", "NaN", "NaN", "NaN", "NaN"}},
        {"abc", "equals", "0", {"1", "false", "false", "false", "false"}},
        {"1", "equals", "1.0", {"1", "true", "true", "true", "true"}},
        {"10", "less", "9", {"0", "false", "false", "false", "false"}},
        {"", "less", "1", {"1", "false", "false", "false", "false"}},
        {"0x10", "add", "0", {"0", "NaN", "16", "16", "16"}},
    };
    const QHash<QString, int> ops{{QStringLiteral("add"), 0x0A}, {QStringLiteral("equals"), 0x0E},
                                  {QStringLiteral("less"), 0x0F}};
    for (int version = 4; version <= kLastTableVersion; ++version)
        for (const Raw &r : rows) {
            const QByteArray code = pushString(r.left) + pushString(r.right)
                                    + actionRecord(ops.value(QString::fromLatin1(r.op))) + actionRecord(0x26);
            EXPECT_EQ(playedActionsBesideMc(code, version).join(u'|'), QString::fromLatin1(r.traced[version - 4]))
                << r.left << ' ' << r.op << ' ' << r.right << " in SWF " << version;
        }
}

TEST(Avm1OperatorRules, InitObjectOfACountPastThirtyTwoBitsMakesNothing)
{
    // A count below 0 (or past 2^31 - 1) pops nothing and pushes undefined;
    // NaN makes an empty object. What InitObject left is traced, then what
    // lay below it.
    constexpr int InitObject = 0x43, Trace = 0x26, TypeOf = 0x44;
    const struct {
        double count;
        const char *traced;
    } rows[] = {{-1, "undefined|below"}, {4294967296.0, "undefined|below"}, {std::nan(""), "object|below"}};
    for (int version = 5; version <= kLastTableVersion; ++version)
        for (const auto &r : rows) {
            const QByteArray code = pushString("below") + pushDouble(r.count) + actionRecord(InitObject)
                                    + actionRecord(TypeOf) + actionRecord(Trace) + actionRecord(Trace);
            EXPECT_EQ(playedActionsBesideMc(code, version).join(u'|'), QString::fromLatin1(r.traced))
                << r.count << " in SWF " << version;
        }
}

TEST(Avm1OperatorRules, GetPropertyNamesAPropertyByItsNumberCutTowardZero)
{
    // A number above -1 is cut toward zero (13.9 and 13 are _name, -0.5 is
    // _x); an infinity, -1 and below, or one past every property's number
    // (it does not wrap to 32 bits) name none.
    constexpr int GetProperty = 0x22, Trace = 0x26;
    const struct {
        double index;
        const char *traced;
    } rows[] = {{13, "mc"}, {13.9, "mc"}, {-0.5, "0"}, {-1, "undefined"},
                {std::numeric_limits<double>::infinity(), "undefined"}, {4294967296.0 + 13, "undefined"}};
    for (int version = 5; version <= kLastTableVersion; ++version)
        for (const auto &r : rows) {
            const QByteArray code = pushString("mc") + pushDouble(r.index) + actionRecord(GetProperty) + actionRecord(Trace);
            EXPECT_EQ(playedActionsBesideMc(code, version).join(u'|'), QString::fromLatin1(r.traced))
                << r.index << " in SWF " << version;
        }
}

TEST(Avm1OperatorRules, ImplementsOpTakesACountThatIsAnObjectForNone)
{
    // The count is not asked its valueOf: the class implements nothing.
    constexpr int ImplementsOp = 0x2C;
    const QString before = QStringLiteral("function C() {} function I() {}"
                                          "var n = {valueOf: function () { trace(\"count read\"); return 1; }};");
    const QByteArray code = variable("I") + variable("n") + variable("C") + actionRecord(ImplementsOp);
    for (int version = 7; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedAround(before, code, QStringLiteral("trace(new C() instanceof I);"), version).join(u'|'),
                  QStringLiteral("false"))
            << "SWF " << version;
}

TEST(Avm1OperatorRules, CallMethodWithANullNameCallsTheMethodNamedNull)
{
    // undefined calls the object itself; null is a name as its text is.
    constexpr int CallMethod = 0x52, Trace = 0x26;
    const QString before = QStringLiteral("var o = function () { return \"itself\"; };"
                                          "o[\"null\"] = function () { return \"named null\"; };");
    const QByteArray none = actionRecord(0x96, QByteArray(1, 3)), null = actionRecord(0x96, QByteArray(1, 2));
    const QByteArray code = pushDouble(0) + variable("o") + null + actionRecord(CallMethod) + actionRecord(Trace)
                            + pushDouble(0) + variable("o") + none + actionRecord(CallMethod) + actionRecord(Trace);
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedAround(before, code, QString(), version).join(u'|'), QStringLiteral("named null|itself"))
            << "SWF " << version;
}
