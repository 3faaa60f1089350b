// The operators against every kind of operand by movie version: Add2, the
// less-than family, Equals2 and StrictEquals, the bit shifts, and the SWF 4
// Add, Less and Equals, with objects that have valueOf, toString, both or
// neither, functions, Dates and movie clips.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

using Row = ByVersionRow;

// Operands of every kind; the Date answers fixed values so no clock shows.
const char *const kOperands =
    "var plain = {};"
    "var both = {valueOf: function () { return 3; }, toString: function () { return \"T\"; }};"
    "var onlyText = {toString: function () { return \"S\"; }};"
    "var objectValueOf = {valueOf: function () { return {}; }, toString: function () { return \"9\"; }};"
    "var boolValueOf = {valueOf: function () { return true; }};"
    "var fn = function () {};"
    "var fnValue = function () {}; fnValue.valueOf = function () { return 4; };"
    "var day = new Date(0); day.valueOf = function () { return 10; }; day.toString = function () { return \"D\"; };"
    "var nothing;";

// What the hand-spelled actions traced in a movie of `version` whose stage holds "mc".
QStringList played(const QByteArray &actions, int version)
{
    return playedMovie(sprite(1, 1, showFrame()) + placeNamed(1, 1, "mc") + doAction(actions) + showFrame(), 1, 1,
                       version);
}

// The same for a script.
QStringList playedScriptWithClip(const QString &script, int version)
{
    return played(compiled(script, version), version);
}

// The operands, then every row traced, in one movie per version with "mc".
template <size_t N> void expectRows(const Row (&rows)[N], int first = kFirstTableVersion)
{
    expectByVersionRows(kOperands, rows, first, playedScriptWithClip);
}

} // namespace

TEST(Avm1OperatorRules, Add2OfEveryObjectKindByVersion)
{
    // Each side is asked valueOf (a Date from SWF 6 its toString; a clip
    // nothing); a side still an object is its text when the other side is a
    // string (asked its other method), else NaN.
    const Row rows[] = {
        {"both + 1", {"4", "4", "4", "4"}},
        {"both + \"x\"", {"3x", "3x", "3x", "3x"}},
        {"onlyText + 1", {"NaN", "NaN", "NaN", "NaN"}},
        {"onlyText + \"x\"", {"Sx", "Sx", "Sx", "Sx"}},
        {"\"x\" + onlyText", {"xS", "xS", "xS", "xS"}},
        {"objectValueOf + 1", {"NaN", "NaN", "NaN", "NaN"}},
        {"objectValueOf + \"x\"", {"9x", "9x", "9x", "9x"}},
        {"boolValueOf + 1", {"2", "2", "2", "2"}},
        // A function of SWF 5 code has no prototype, so no valueOf: it adds as undefined.
        {"fn + \"x\"", {"x", "[type Function]x", "[type Function]x", "[type Function]x"}},
        {"fn + 1", {"1", "NaN", "NaN", "NaN"}},
        {"fnValue + 1", {"5", "5", "5", "5"}},
        {"day + 1", {"11", "D1", "D1", "D1"}},
        {"day + \"x\"", {"10x", "Dx", "Dx", "Dx"}},
        {"mc + 1", {"NaN", "NaN", "NaN", "NaN"}},
        {"mc + \"x\"", {"_level0.mcx", "_level0.mcx", "_level0.mcx", "_level0.mcx"}},
        {"\"x\" + mc + 1", {"x_level0.mc1", "x_level0.mc1", "x_level0.mc1", "x_level0.mc1"}},
        {"mc + fn", {"NaN", "NaN", "NaN", "NaN"}},
        {"mc + both", {"NaN", "NaN", "NaN", "NaN"}},
        {"mc + day", {"NaN", "_level0.mcD", "_level0.mcD", "_level0.mcD"}},
        {"mc + nothing", {"NaN", "NaN", "NaN", "NaN"}},
        {"plain + nothing", {"NaN", "NaN", "NaN", "NaN"}},
        {"both + nothing", {"3", "3", "NaN", "NaN"}},
        {"both + null", {"3", "3", "NaN", "NaN"}},
        {"both + true", {"4", "4", "4", "4"}},
    };
    expectRows(rows);
}

TEST(Avm1OperatorRules, Add2OfADateWhoseToStringGivesAnObjectAsksValueOf)
{
    const char *script =
        "var d = new Date(0); d.toString = function () { trace(\"toString\"); return {}; };"
        "d.valueOf = function () { trace(\"valueOf\"); return \"v\"; }; trace(\"<\" + d);";
    const ScriptRow rows[] = {
        {script, {"valueOf|<v", "toString|valueOf|<v", "toString|valueOf|<v", "toString|valueOf|<v"}}};
    expectScripts(rows, std::size(rows), playedScriptWithClip);
}

TEST(Avm1OperatorRules, ComparisonsOfEveryObjectKindByVersion)
{
    // Less2 and Greater ask valueOf only: one still an object makes the
    // comparison false, a clip is NaN (undefined). Equals2 meets a primitive
    // with the object's valueOf; StrictEquals compares kinds and identity.
    const Row rows[] = {
        {"both < 4", {"true", "true", "true", "true"}},
        {"4 > both", {"true", "true", "true", "true"}},
        {"onlyText < 1", {"false", "false", "false", "false"}},
        {"1 > onlyText", {"false", "false", "false", "false"}},
        {"fn < 1", {"true", "false", "false", "false"}},
        {"fnValue < 5", {"true", "true", "true", "true"}},
        {"day < 11", {"true", "true", "true", "true"}},
        {"mc < 1", {"undefined", "undefined", "undefined", "undefined"}},
        {"1 > mc", {"undefined", "undefined", "undefined", "undefined"}},
        {"mc < \"z\"", {"undefined", "undefined", "undefined", "undefined"}},
        {"nothing < 1", {"true", "true", "undefined", "undefined"}},
        {"\"10\" < \"9\"", {"true", "true", "true", "true"}},
        {"\"b\" > \"a\"", {"true", "true", "true", "true"}},
        {"both == 3", {"true", "true", "true", "true"}},
        {"3 == both", {"true", "true", "true", "true"}},
        {"both == \"3\"", {"true", "true", "true", "true"}},
        {"boolValueOf == 1", {"true", "true", "true", "true"}},
        {"fn == fn", {"true", "true", "true", "true"}},
        {"fnValue == 4", {"true", "true", "true", "true"}},
        {"mc == mc", {"true", "true", "true", "true"}},
        {"mc == \"_level0.mc\"", {"false", "false", "false", "false"}},
        {"plain == nothing", {"false", "false", "false", "false"}},
        {"\"true\" == true", {"false", "false", "false", "false"}},
        {"\"1\" == true", {"true", "true", "true", "true"}},
    };
    expectRows(rows);
    const Row strict[] = {
        {"both === 3", {"", "false", "false", "false"}},
        {"mc === mc", {"", "true", "true", "true"}},
        {"day === day", {"", "true", "true", "true"}},
        {"fn === fnValue", {"", "false", "false", "false"}},
        {"nothing === undefined", {"", "true", "true", "true"}},
        {"null === nothing", {"", "false", "false", "false"}},
    };
    expectRows(strict, 6);
}

TEST(Avm1OperatorRules, ShiftsTakeThirtyTwoBitIntegersOfEveryKind)
{
    // Both sides through ToNumber (valueOf; a clip NaN) then ToInt32; the
    // count is its low five bits.
    const Row rows[] = {
        {"\"1\" << 2", {"4", "4", "4", "4"}},
        {"both << 1", {"6", "6", "6", "6"}},
        {"mc << 1", {"0", "0", "0", "0"}},
        {"fnValue >> 1", {"2", "2", "2", "2"}},
        {"\"0x10\" >> 1", {"0", "8", "8", "8"}},
        {"-1 >>> 28", {"15", "15", "15", "15"}},
        {"1 << -1", {"-2147483648", "-2147483648", "-2147483648", "-2147483648"}},
        {"(0 / 0) >> 1", {"0", "0", "0", "0"}},
        {"4294967297 >> 0", {"1", "1", "1", "1"}},
        {"-8 >> 1", {"-4", "-4", "-4", "-4"}},
        {"-8 >>> 1", {"2147483644", "2147483644", "2147483644", "2147483644"}},
        {"nothing << 1", {"0", "0", "0", "0"}},
    };
    expectRows(rows);
}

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
            EXPECT_EQ(played(code, version).join(u'|'), QString::fromLatin1(r.traced[version - 4]))
                << r.left << ' ' << r.op << ' ' << r.right << " in SWF " << version;
        }
}
