// The conversions of ActionScript a table of rows does not show: SWF 4
// arithmetic on texts, the order in which Greater and SWF 5 equality ask
// their sides, a throwing toString under trace, and with on primitives and
// on nothing. The tables by version are in cases/avm1_conversions.cases.
#include "Avm1Support.h"

using namespace avm1test;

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
