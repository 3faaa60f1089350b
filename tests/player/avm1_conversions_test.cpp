// The conversions and operators of ActionScript by movie version, each a
// table of operand kinds against SWF versions: ToNumber, ToString and
// ToBoolean of every kind of value, the number-to-text form, Add and Add2,
// the less-than family, Equals2 and StrictEquals, the bit operators, and the
// case of names below and from SWF 7.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// One expression and what Flash Player traces for it in SWF 5, 6, 7 and 8.
using Row = ByVersionRow;

// Values of every kind the rows use, made before them in each movie.
const char *const kOperands =
    "var plain = {};"
    "var withValueOf = {valueOf: function () { return 5; }};"
    "var stringValueOf = {valueOf: function () { return \"7\"; }};"
    "var undefinedValueOf = {valueOf: function () { return undefined; }};"
    "var named = {toString: function () { return \"42\"; }};"
    "var fn = function () {};"
    "var clip = this;"
    "var nothing;";

} // namespace

TEST(Avm1Conversions, ToNumberOfEveryKindByVersion)
{
    // Undefined and null are 0 up to SWF 6 and NaN from 7; "0x" opens a hex
    // number from SWF 6; an object is asked its valueOf only, never toString,
    // and one still an object after it is NaN; a clip is NaN.
    const Row rows[] = {
        {"nothing - 0", {"0", "0", "NaN", "NaN"}},
        {"null - 0", {"0", "0", "NaN", "NaN"}},
        {"true - 0", {"1", "1", "1", "1"}},
        {"false - 0", {"0", "0", "0", "0"}},
        {"\"12\" - 0", {"12", "12", "12", "12"}},
        {"\" 12\" - 0", {"12", "12", "12", "12"}},
        {"\"1e3\" - 0", {"1000", "1000", "1000", "1000"}},
        {"\"-2.5\" - 0", {"-2.5", "-2.5", "-2.5", "-2.5"}},
        {"\"\" - 0", {"NaN", "NaN", "NaN", "NaN"}},
        {"\"abc\" - 0", {"NaN", "NaN", "NaN", "NaN"}},
        {"\"Infinity\" - 0", {"NaN", "NaN", "NaN", "NaN"}},
        {"\"0x1A\" - 0", {"NaN", "26", "26", "26"}},
        {"plain - 0", {"NaN", "NaN", "NaN", "NaN"}},
        {"withValueOf - 0", {"5", "5", "5", "5"}},
        {"stringValueOf - 0", {"7", "7", "7", "7"}},
        {"undefinedValueOf - 0", {"0", "0", "NaN", "NaN"}},
        {"named - 0", {"NaN", "NaN", "NaN", "NaN"}},
        // A function of SWF 5 code has no prototype: no valueOf to ask, so undefined.
        {"fn - 0", {"0", "NaN", "NaN", "NaN"}},
        {"clip - 0", {"NaN", "NaN", "NaN", "NaN"}},
        {"clip * 1", {"NaN", "NaN", "NaN", "NaN"}},
        {"-clip", {"NaN", "NaN", "NaN", "NaN"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, ToStringOfEveryKindByVersion)
{
    // Undefined is "" up to SWF 6 and "undefined" from 7; an object is asked
    // its valueOf and then, while still an object, its toString; a clip is
    // its target path.
    const Row rows[] = {
        {"\"<\" + nothing", {"<", "<", "<undefined", "<undefined"}},
        {"\"<\" + null", {"<null", "<null", "<null", "<null"}},
        {"\"<\" + true", {"<true", "<true", "<true", "<true"}},
        {"\"<\" + plain", {"<[object Object]", "<[object Object]", "<[object Object]", "<[object Object]"}},
        {"\"<\" + withValueOf", {"<5", "<5", "<5", "<5"}},
        {"\"<\" + undefinedValueOf", {"<", "<", "<undefined", "<undefined"}},
        {"\"<\" + named", {"<42", "<42", "<42", "<42"}},
        {"\"<\" + fn", {"<", "<[type Function]", "<[type Function]", "<[type Function]"}},
        {"\"<\" + clip", {"<_level0", "<_level0", "<_level0", "<_level0"}},
        {"clip + \">\"", {"_level0>", "_level0>", "_level0>", "_level0>"}},
        // A toString that gives no text leaves the object named by its type.
        {"String({toString: function () { return 5; }})", {"[type Object]", "[type Object]", "[type Object]", "[type Object]"}},
        {"(function () { var f = function () {}; f.toString = function () { return 5; }; return String(f); })()",
         {"[type Function]", "[type Function]", "[type Function]", "[type Function]"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, NumbersAreWrittenWithFifteenDigits)
{
    // Fifteen significant digits at most; the exponent form from 1e15 up and below 1e-5.
    const Row rows[] = {
        {"1e15", {"1e+15", "1e+15", "1e+15", "1e+15"}},
        {"123456789012345", {"123456789012345", "123456789012345", "123456789012345", "123456789012345"}},
        {"2147483648", {"2147483648", "2147483648", "2147483648", "2147483648"}},
        {"1e21", {"1e+21", "1e+21", "1e+21", "1e+21"}},
        {"1.5e300", {"1.5e+300", "1.5e+300", "1.5e+300", "1.5e+300"}},
        {"-1.25e16", {"-1.25e+16", "-1.25e+16", "-1.25e+16", "-1.25e+16"}},
        {"0.1 + 0.2", {"0.3", "0.3", "0.3", "0.3"}},
        {"1 / 3", {"0.333333333333333", "0.333333333333333", "0.333333333333333", "0.333333333333333"}},
        {"2 / 3", {"0.666666666666667", "0.666666666666667", "0.666666666666667", "0.666666666666667"}},
        {"123.456", {"123.456", "123.456", "123.456", "123.456"}},
        {"0.00001", {"0.00001", "0.00001", "0.00001", "0.00001"}},
        {"0.000015", {"0.000015", "0.000015", "0.000015", "0.000015"}},
        {"0.000001", {"1e-6", "1e-6", "1e-6", "1e-6"}},
        {"-1.5e-7", {"-1.5e-7", "-1.5e-7", "-1.5e-7", "-1.5e-7"}},
        {"0 * -1", {"0", "0", "0", "0"}},
        {"1 / 0", {"Infinity", "Infinity", "Infinity", "Infinity"}},
        {"-1 / 0", {"-Infinity", "-Infinity", "-Infinity", "-Infinity"}},
        {"0 / 0", {"NaN", "NaN", "NaN", "NaN"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, Add2ConcatenatesOnlyWithAStringSide)
{
    // Both sides become primitives first (valueOf; a clip stays a clip); a
    // string on either side makes the other its text, else both add as numbers.
    const Row rows[] = {
        {"clip + 1", {"NaN", "NaN", "NaN", "NaN"}},
        {"1 + clip", {"NaN", "NaN", "NaN", "NaN"}},
        {"clip + clip", {"NaN", "NaN", "NaN", "NaN"}},
        {"clip + nothing", {"NaN", "NaN", "NaN", "NaN"}},
        {"clip + true", {"NaN", "NaN", "NaN", "NaN"}},
        {"clip + \"x\"", {"_level0x", "_level0x", "_level0x", "_level0x"}},
        {"\"x\" + clip", {"x_level0", "x_level0", "x_level0", "x_level0"}},
        {"plain + 1", {"NaN", "NaN", "NaN", "NaN"}},
        {"plain + \"x\"", {"[object Object]x", "[object Object]x", "[object Object]x", "[object Object]x"}},
        {"withValueOf + 1", {"6", "6", "6", "6"}},
        {"withValueOf + \"x\"", {"5x", "5x", "5x", "5x"}},
        {"stringValueOf + 1", {"71", "71", "71", "71"}},
        {"named + 1", {"NaN", "NaN", "NaN", "NaN"}},
        {"named + \"x\"", {"42x", "42x", "42x", "42x"}},
        {"fn + 1", {"1", "NaN", "NaN", "NaN"}},
        {"nothing + 1", {"1", "1", "NaN", "NaN"}},
        {"nothing + nothing", {"0", "0", "NaN", "NaN"}},
        {"nothing + \"x\"", {"x", "x", "undefinedx", "undefinedx"}},
        {"null + 1", {"1", "1", "NaN", "NaN"}},
        {"null + \"x\"", {"nullx", "nullx", "nullx", "nullx"}},
        {"true + 1", {"2", "2", "2", "2"}},
        {"true + \"x\"", {"truex", "truex", "truex", "truex"}},
        {"\"1\" + 1", {"11", "11", "11", "11"}},
        {"1 + 2", {"3", "3", "3", "3"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, LessThanFamilyByVersion)
{
    // Two strings compare as text, else both as numbers; NaN on a side gives
    // undefined; an object whose valueOf gives an object makes it false; a clip is NaN.
    const Row rows[] = {
        {"1 < 2", {"true", "true", "true", "true"}},
        {"\"10\" < \"9\"", {"true", "true", "true", "true"}},
        {"10 < \"9\"", {"false", "false", "false", "false"}},
        {"\"abc\" < 1", {"undefined", "undefined", "undefined", "undefined"}},
        {"(0 / 0) < 1", {"undefined", "undefined", "undefined", "undefined"}},
        {"nothing < 1", {"true", "true", "undefined", "undefined"}},
        {"null < 1", {"true", "true", "undefined", "undefined"}},
        {"true < 2", {"true", "true", "true", "true"}},
        {"clip < 1", {"undefined", "undefined", "undefined", "undefined"}},
        {"1 < clip", {"undefined", "undefined", "undefined", "undefined"}},
        {"plain < 1", {"false", "false", "false", "false"}},
        {"1 < plain", {"false", "false", "false", "false"}},
        {"withValueOf < 6", {"true", "true", "true", "true"}},
        {"2 > 1", {"true", "true", "true", "true"}},
        {"\"b\" > \"a\"", {"true", "true", "true", "true"}},
        {"clip > 1", {"undefined", "undefined", "undefined", "undefined"}},
        {"nothing > -1", {"true", "true", "undefined", "undefined"}},
        {"withValueOf > 4", {"true", "true", "true", "true"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, Equals2AndStrictEqualsByVersion)
{
    // Equals2: undefined and null equal each other only; an object meets a
    // primitive as its valueOf, and one still an object (a clip always)
    // equals no primitive; NaN equals NaN. StrictEquals: same type and value.
    const Row rows[] = {
        {"nothing == null", {"true", "true", "true", "true"}},
        {"nothing == 0", {"false", "false", "false", "false"}},
        {"null == false", {"false", "false", "false", "false"}},
        {"\"1\" == 1", {"true", "true", "true", "true"}},
        {"\"\" == 0", {"false", "false", "false", "false"}},
        {"true == \"1\"", {"true", "true", "true", "true"}},
        {"0 == 0 * -1", {"true", "true", "true", "true"}},
        {"(0 / 0) == (0 / 0)", {"true", "true", "true", "true"}},
        {"withValueOf == 5", {"true", "true", "true", "true"}},
        {"5 == withValueOf", {"true", "true", "true", "true"}},
        {"plain == plain", {"true", "true", "true", "true"}},
        {"plain == \"[object Object]\"", {"false", "false", "false", "false"}},
        {"clip == this", {"true", "true", "true", "true"}},
        {"clip == \"_level0\"", {"false", "false", "false", "false"}},
        {"clip == nothing", {"false", "false", "false", "false"}},
    };
    expectByVersionRows(kOperands, rows);
    const Row strict[] = {
        {"(0 / 0) === (0 / 0)", {"", "true", "true", "true"}}, // the player takes NaN for NaN
        {"0 === 0 * -1", {"", "true", "true", "true"}},
        {"\"1\" === 1", {"", "false", "false", "false"}},
        {"nothing === null", {"", "false", "false", "false"}},
        {"clip === this", {"", "true", "true", "true"}},
        {"withValueOf === 5", {"", "false", "false", "false"}},
        {"plain !== plain", {"", "false", "false", "false"}},
    };
    expectByVersionRows(kOperands, strict, 6);
}

TEST(Avm1Conversions, BitOperatorsTakeThirtyTwoBitIntegers)
{
    // Both sides as ToInt32 (NaN and the infinities 0, others modulo 2^32), the shift count its low five bits.
    const Row rows[] = {
        {"1 << 33", {"2", "2", "2", "2"}},
        {"1 << 31", {"-2147483648", "-2147483648", "-2147483648", "-2147483648"}},
        {"1 << -1", {"-2147483648", "-2147483648", "-2147483648", "-2147483648"}},
        {"-1 >>> 0", {"4294967295", "4294967295", "4294967295", "-1"}}, // SWF 8 keeps it signed
        {"-1 >>> 28", {"15", "15", "15", "15"}},
        {"-8 >> 1", {"-4", "-4", "-4", "-4"}},
        {"\"8\" >> \"1\"", {"4", "4", "4", "4"}},
        {"4294967301 | 0", {"5", "5", "5", "5"}},
        {"(0 / 0) | 0", {"0", "0", "0", "0"}},
        {"(1 / 0) | 0", {"0", "0", "0", "0"}},
        {"-5.9 | 0", {"-5", "-5", "-5", "-5"}},
        {"nothing | 1", {"1", "1", "1", "1"}},
        {"clip | 1", {"1", "1", "1", "1"}},
        {"withValueOf << 1", {"10", "10", "10", "10"}},
        {"\"0x10\" | 0", {"0", "16", "16", "16"}},
        {"6 & 3", {"2", "2", "2", "2"}},
        {"6 ^ 3", {"5", "5", "5", "5"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, StringsAsBooleansByVersion)
{
    // Up to SWF 6 a string is true when it reads as a number other than 0;
    // from SWF 7 when it is not empty.
    const Row rows[] = {
        {"!\"true\"", {"true", "true", "false", "false"}},
        {"!\"1\"", {"false", "false", "false", "false"}},
        {"!\"0\"", {"true", "true", "false", "false"}},
        {"!\"2.5\"", {"false", "false", "false", "false"}},
        {"!\"\"", {"true", "true", "true", "true"}},
        {"!nothing", {"true", "true", "true", "true"}},
        {"!(0 / 0)", {"true", "true", "true", "true"}},
        {"!plain", {"false", "false", "false", "false"}},
        {"!clip", {"false", "false", "false", "false"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, NamesAreCaseBlindUpToSwf6)
{
    const Row rows[] = {
        {"typeof CLIP", {"movieclip", "movieclip", "undefined", "undefined"}},
        {"typeof math.PI", {"number", "number", "undefined", "undefined"}},
        {"typeof PLAIN", {"object", "object", "undefined", "undefined"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, Swf4ArithmeticReadsTheNumberATextBeginsWith)
{
    // SWF 4 has no NaN: a text is the number it begins with, or 0.
    const char *const script = "a = \"12abc\"; b = \"abc\"; c = \"\"; d = \" 7\"; e = \"1.5e1x\";"
                               "trace(a - 0); trace(b - 0); trace(c - 0); trace(d - 0); trace(e - 0); trace(u - 0);"
                               "x = a + 1; trace(x); trace(b * 2);";
    EXPECT_EQ(playedScript(QString::fromLatin1(script), 4), QStringList({"12", "0", "0", "7", "15", "0", "13", "0"}));
    // A clip is an object, 0 as a number there.
    EXPECT_EQ(playedScript(QStringLiteral("trace(_root - 1); trace(_root * 1);"), 4), QStringList({"-1", "0"}));
}

TEST(Avm1Conversions, GreaterConvertsItsRightSideFirst)
{
    // a > b is b < a: b is asked first, and an object it answers with ends the comparison as false.
    const char *const script = "var t = {valueOf: function () { trace(\"t\"); return 1; }};"
                               "var u = {valueOf: function () { trace(\"u\"); return 2; }};"
                               "var plain = {};"
                               "trace(t < u); trace(t > u); trace(plain > t); trace(t > plain); trace(plain < t);";
    for (int version : {5, 6, 8})
        EXPECT_EQ(playedScript(QString::fromLatin1(script), version),
                  QStringList({"t", "u", "true", "u", "t", "false", "t", "false", "false", "false"}))
            << "SWF " << version;
}

TEST(Avm1Conversions, BuiltInConstructorsWithAndWithoutNew)
{
    // Called as functions Number, String and Boolean convert (Number() is 0,
    // String() "", Boolean() undefined); under new they box.
    const Row rows[] = {
        {"typeof Number(\"5\")", {"number", "number", "number", "number"}},
        {"typeof new Number(\"5\")", {"object", "object", "object", "object"}},
        {"Number(\"5\") + 1", {"6", "6", "6", "6"}},
        {"new Number(5) + 1", {"6", "6", "6", "6"}},
        {"Number()", {"0", "0", "0", "0"}},
        {"Number(nothing)", {"0", "0", "NaN", "NaN"}},
        {"typeof String(5)", {"string", "string", "string", "string"}},
        {"typeof new String(5)", {"object", "object", "object", "object"}},
        {"\"<\" + String()", {"<", "<", "<", "<"}},
        {"String(nothing)", {"", "", "undefined", "undefined"}},
        {"typeof Boolean(1)", {"boolean", "boolean", "boolean", "boolean"}},
        {"typeof new Boolean(1)", {"object", "object", "object", "object"}},
        {"Boolean()", {"undefined", "undefined", "undefined", "undefined"}}, // no argument, no value
        {"Boolean(\"true\")", {"false", "false", "true", "true"}},
        {"Boolean(new Boolean(false))", {"true", "true", "true", "true"}},
        {"typeof Object(5)", {"object", "object", "object", "object"}},
        {"Object(5) + 1", {"6", "6", "6", "6"}},
        {"Array(3).length", {"3", "3", "3", "3"}},
        {"Array(1, 2).length", {"2", "2", "2", "2"}},
        {"new Array(\"3\").length", {"1", "1", "1", "1"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, AsSetPropFlagsHidesMembersBelowAVersion)
{
    // The version flags keep a member from code of movies before 6 (128), 7 (1024), 8 (4096), 9 (8192) and 10 (16384).
    const Row rows[] = {
        {"(o = {p: 1}, ASSetPropFlags(o, \"p\", 0), o.p)", {"1", "1", "1", "1"}},
        {"(o = {p: 1}, ASSetPropFlags(o, \"p\", 128), o.p)", {"undefined", "1", "1", "1"}},
        {"(o = {p: 1}, ASSetPropFlags(o, \"p\", 1024), o.p)", {"undefined", "undefined", "1", "1"}},
        {"(o = {p: 1}, ASSetPropFlags(o, \"p\", 4096), o.p)", {"undefined", "undefined", "undefined", "1"}},
        {"(o = {p: 1}, ASSetPropFlags(o, \"p\", 8192), o.p)", {"undefined", "undefined", "undefined", "undefined"}},
        {"(o = {p: 1}, ASSetPropFlags(o, \"p\", 16384), o.p)", {"undefined", "undefined", "undefined", "undefined"}},
        {"(o = {p: 1}, ASSetPropFlags(o, \"p\", 8192), ASSetPropFlags(o, \"p\", 0, 8192), o.p)", {"1", "1", "1", "1"}},
        {"(o = {p: 1, q: 2}, ASSetPropFlags(o, null, 1024), \"\" + o.p + o.q)", {"", "", "12", "12"}},
        {"(o = {p: 1, q: 2}, ASSetPropFlags(o, \"p,q\", 1024), \"\" + o.p + o.q)", {"", "", "12", "12"}},
        {"(o = {p: 1, q: 2}, ASSetPropFlags(o, [\"q\"], 1024), \"\" + o.p + o.q)", {"1", "1", "12", "12"}},
        // The names are found by the case rule of the running code.
        {"(o = {p: 1}, ASSetPropFlags(o, \"P\", 4096), o.p)", {"undefined", "undefined", "1", "1"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, NumberToStringInARadixWritesA32BitInteger)
{
    const Row rows[] = {
        {"(255).toString(16)", {"ff", "ff", "ff", "ff"}},
        {"(-255).toString(2)", {"-11111111", "-11111111", "-11111111", "-11111111"}},
        {"(3.7).toString(16)", {"3", "3", "3", "3"}},
        {"(255).toString(1)", {"255", "255", "255", "255"}},
        {"(0.5).toString(10)", {"0.5", "0.5", "0.5", "0.5"}},
        {"(2147483647).toString(36)", {"zik0zj", "zik0zj", "zik0zj", "zik0zj"}},
        // NaN and numbers past 32 bits are the lowest integer, whose digits
        // the player writes from negative remainders.
        {"(1e20).toString(16)", {"-(0000000", "-(0000000", "-(0000000", "-(0000000"}},
        {"(0 / 0).toString(2)", {"-/0000000000000000000000000000000", "-/0000000000000000000000000000000",
                                 "-/0000000000000000000000000000000", "-/0000000000000000000000000000000"}},
        {"(-2147483648).toString(16)", {"-(0000000", "-(0000000", "-(0000000", "-(0000000"}},
        {"(1.9).toString(2)", {"1", "1", "1", "1"}},
        {"(0).toString(2)", {"0", "0", "0", "0"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, Swf5EqualityAsksBothSidesTheirValueOfRightFirst)
{
    const QString setUp = QStringLiteral(
        "var o1 = {valueOf: function () { trace(\"v1\"); return 1; }};"
        "var o2 = {valueOf: function () { trace(\"v2\"); return 1; }};");
    EXPECT_EQ(playedScript(setUp + QStringLiteral("trace(o1 == o2);"), 5), (QStringList{"v2", "v1", "true"}));
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedScript(setUp + QStringLiteral("trace(o1 == o2);"), version), QStringList{"false"})
            << "SWF " << version;
    for (int version = kFirstTableVersion; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedScript(setUp + QStringLiteral("trace(o1 == 1);"), version), (QStringList{"v1", "true"}))
            << "SWF " << version;
}

TEST(Avm1Conversions, TraceOfAThrowingToStringWritesTheTypeAndThrows)
{
    for (int version = 7; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedScript(QStringLiteral("try { trace({toString: function () { throw \"boom\"; }}); }"
                                              " catch (x) { trace(\"caught \" + x); }"),
                               version),
                  (QStringList{"[type Object]", "caught boom"}))
            << "SWF " << version;
}

TEST(Avm1Conversions, FunctionsOfSwf5CodeHaveNoPrototype)
{
    const char *setUp = "Object.prototype.a = \"a\"; var f = function () {};";
    const Row rows[] = {
        {"f.__proto__", {"undefined", "[object Object]", "[object Object]", "[object Object]"}},
        {"f.a", {"undefined", "a", "a", "a"}},
        {"typeof f.call", {"undefined", "function", "function", "function"}},
        {"Number(f)", {"0", "NaN", "NaN", "NaN"}},
        {"123 + f", {"123", "NaN", "NaN", "NaN"}},
        {"f.prototype.a", {"a", "a", "a", "a"}},
        {"String(f)", {"[type Function]", "[type Function]", "[type Function]", "[type Function]"}},
    };
    expectByVersionRows(QString::fromLatin1(setUp), rows, std::size(rows));
}

TEST(Avm1Conversions, IntWrapsToThirtyTwoBits)
{
    // int() is ToInt32: it truncates toward zero and wraps modulo 2^32; NaN
    // and the infinities are 0.
    const Row rows[] = {
        {"int(3.7)", {"3", "3", "3", "3"}},
        {"int(-3.7)", {"-3", "-3", "-3", "-3"}},
        {"int(3000000000)", {"-1294967296", "-1294967296", "-1294967296", "-1294967296"}},
        {"int(4294967297.5)", {"1", "1", "1", "1"}},
        {"int(\"12.9\")", {"12", "12", "12", "12"}},
        {"int(0 / 0)", {"0", "0", "0", "0"}},
        {"int(1 / 0)", {"0", "0", "0", "0"}},
        {"int(nothing)", {"0", "0", "0", "0"}},
    };
    expectByVersionRows(kOperands, rows);
}

TEST(Avm1Conversions, WithBoxesPrimitivesAndSkipsNothing)
{
    // A primitive's members are the block's names; undefined and null skip
    // the block, and the player writes its error to the trace.
    const QString missing = QStringLiteral("Error: A 'with' action failed because the specified object did not exist.\n");
    for (int version = kFirstTableVersion; version <= kLastTableVersion; ++version) {
        EXPECT_EQ(playedScript(QStringLiteral("var r; with (\"abc\") { r = length; } trace(r);"), version),
                  QStringList{QStringLiteral("3")})
            << "SWF " << version;
        EXPECT_EQ(playedScript(QStringLiteral("var r = 1; var n; with (n) { r = 2; } with (null) { r = 3; } trace(r);"),
                               version),
                  (QStringList{missing, missing, QStringLiteral("1")}))
            << "SWF " << version;
    }
}
