#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "foundation/RaisedError.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace vantor;
using vantor::test::errorOf;

TEST(VBConvert, CStrOfSingleHasSevenDigitsInTheRuntimeForm)
{
    const struct {
        float value;
        const char *text;
    } cases[] = {
        {0.1f, "0.1"},           {1e20f, "1E+20"},          {-1.5e-5f, "-1.5E-05"},
        {32767.99f, "32767.99"}, {255.99f, "255.99"},       {16383.99f, "16383.99"},
        {2.0f, "2"},             {45.0f, "45"},             {2.5f, "2.5"},
        {0.0001f, "0.0001"},     {0.00001f, "1E-05"},       {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"}, {-0.0f, "0"},        {0.0f, "0"},
        {1.2346f, "1.2346"},     {29.97f, "29.97"},         {3.402823e38f, "3.402823E+38"},
        {-32768.0f, "-32768"},   {1.0f / 3.0f, "0.3333333"},
        // Whole numbers on both sides of seven digits.
        {9999999.0f, "9999999"}, {-9999999.0f, "-9999999"}, {10000000.0f, "1E+07"},
        {-10000000.0f, "-1E+07"}, {16777216.0f, "1.677722E+07"}, {1.0f, "1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vb::CStr(c.value), QString::fromLatin1(c.text)) << c.text;
        vb::NumberChars chars;
        EXPECT_EQ(vb::CStrChars(c.value, chars), QLatin1StringView(c.text)) << c.text;
    }
}

TEST(VBConvert, CStrOfDoubleIntegerAndBoolean)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {1e100, "1E+100"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {3.14159265358979, "3.14159265358979"},
        {-2.5e-7, "-2.5E-07"},
        {double(32767.99f), "32767.990234375"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1E+15"},
        {4503599627370497.0, "4.5035996273705E+15"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::CStr(c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(vb::CStr(-2147483647 - 1), QStringLiteral("-2147483648"));
    EXPECT_EQ(vb::CStr(qint64(1) << 40), QStringLiteral("1099511627776"));
    EXPECT_EQ(vb::CStr(true), QStringLiteral("True"));
    EXPECT_EQ(vb::CStr(false), QStringLiteral("False"));
}

TEST(VBConvert, DecimalPointIsAlwaysAFullStop)
{
    // A German locale writes "0,5" through the C library and Qt's default
    // locale; the runtime forms must not follow it.
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where installed
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(vb::CStr(0.5f), QStringLiteral("0.5"));
    EXPECT_EQ(vb::CStr(0.25), QStringLiteral("0.25"));
    EXPECT_EQ(vb::Format(2.5, QStringLiteral("#0.00")), QStringLiteral("2.50"));
    EXPECT_EQ(vb::CSng(QStringLiteral("1.5")), 1.5f);
    EXPECT_EQ(vb::Val(QStringLiteral("1.5")), 1.5);
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(VBConvert, ValScansTheLeadingNumber)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"  -1.5e3xyz", -1500}, {"1 2 3", 123},      {"1,000", 1},       {"", 0},
        {".5", 0.5},            {"-.5", -0.5},       {"&HFF", 255},      {"&hff", 255},
        {"&HFFFF", -1},         {"&HFFFF&", 65535},  {"&H8000", -32768}, {"&H10000", 65536},
        {"&HFFFFFFFF", -1},     {"&O17", 15},        {"&H", 0},          {"1.2.3", 1.2},
        {"1e", 1},              {"1e+", 1},          {"1d2", 100},       {"1E-2", 0.01},
        {"abc", 0},             {"-", 0},            {"++1", 0},         {"12abc", 12},
        {"  +7", 7},            {"1e-400", 0},       {"\t4\n2", 42},     {"True", 0},
        {"3\r4", 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::Val(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(errorOf([] { vb::Val(QStringLiteral("1e400")); }), ErrNo::Overflow);
    EXPECT_EQ(errorOf([] { vb::Val(QStringLiteral("&H123456789")); }), ErrNo::Overflow);
}

TEST(VBConvert, IntegerConversionsRoundHalvesToEvenAndCheckTheRange)
{
    using vb::CByte;
    using vb::CInt;
    using vb::CLng;
    const struct {
        const char *text;
        std::function<double(const QString &)> convert;
        double value; // expected result, or NaN with an error number
        int error;
    } cases[] = {
        {"1.5", [](const QString &t) { return CLng(t); }, 2, 0},
        {"2.5", [](const QString &t) { return CLng(t); }, 2, 0},
        {"-2.5", [](const QString &t) { return CLng(t); }, -2, 0},
        {"-3.5", [](const QString &t) { return CLng(t); }, -4, 0},
        {" 12 ", [](const QString &t) { return CLng(t); }, 12, 0},
        {"1e3", [](const QString &t) { return CLng(t); }, 1000, 0},
        {"+5", [](const QString &t) { return CLng(t); }, 5, 0},
        {"5.", [](const QString &t) { return CLng(t); }, 5, 0},
        {".5", [](const QString &t) { return CLng(t); }, 0, 0},
        {"&HFF8000", [](const QString &t) { return CLng(t); }, 16744448, 0},
        {"&HFFFF", [](const QString &t) { return CLng(t); }, 65535, 0},
        {"&HFFFFFFFF", [](const QString &t) { return CLng(t); }, -1, 0},
        {"True", [](const QString &t) { return CLng(t); }, -1, 0},
        {"false", [](const QString &t) { return CLng(t); }, 0, 0},
        {"2147483647", [](const QString &t) { return CLng(t); }, 2147483647, 0},
        {"-2147483648.4", [](const QString &t) { return CLng(t); }, -2147483648.0, 0},
        {"2147483647.5", [](const QString &t) { return CLng(t); }, NAN, ErrNo::Overflow},
        {"&H100000000", [](const QString &t) { return CLng(t); }, NAN, ErrNo::Overflow},
        {"1e400", [](const QString &t) { return CLng(t); }, NAN, ErrNo::Overflow},
        {"", [](const QString &t) { return CLng(t); }, NAN, ErrNo::TypeMismatch},
        {"abc", [](const QString &t) { return CLng(t); }, NAN, ErrNo::TypeMismatch},
        {"1,000", [](const QString &t) { return CLng(t); }, NAN, ErrNo::TypeMismatch},
        {"12abc", [](const QString &t) { return CLng(t); }, NAN, ErrNo::TypeMismatch},
        {"1e", [](const QString &t) { return CLng(t); }, NAN, ErrNo::TypeMismatch},
        {"-", [](const QString &t) { return CLng(t); }, NAN, ErrNo::TypeMismatch},
        {"&HG", [](const QString &t) { return CLng(t); }, NAN, ErrNo::TypeMismatch},
        {"1 2", [](const QString &t) { return CLng(t); }, NAN, ErrNo::TypeMismatch},
        {"32767.5", [](const QString &t) { return CInt(t); }, NAN, ErrNo::Overflow},
        {"-32768.5", [](const QString &t) { return CInt(t); }, -32768, 0},
        {"&HFFFF", [](const QString &t) { return CInt(t); }, -1, 0},
        {"&H10000", [](const QString &t) { return CInt(t); }, NAN, ErrNo::Overflow},
        {"0.5", [](const QString &t) { return CInt(t); }, 0, 0},
        {"255.5", [](const QString &t) { return CByte(t); }, NAN, ErrNo::Overflow},
        {"255.4", [](const QString &t) { return CByte(t); }, 255, 0},
        {"-0.5", [](const QString &t) { return CByte(t); }, 0, 0},
        {"-0.6", [](const QString &t) { return CByte(t); }, NAN, ErrNo::Overflow},
        {"256", [](const QString &t) { return CByte(t); }, NAN, ErrNo::Overflow},
        {"True", [](const QString &t) { return CByte(t); }, 255, 0},
        {"&HFF", [](const QString &t) { return CByte(t); }, 255, 0},
        {"x", [](const QString &t) { return CByte(t); }, NAN, ErrNo::TypeMismatch},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.error) {
            EXPECT_EQ(errorOf([&] { c.convert(text); }), c.error) << c.text;
        } else {
            double got = NAN;
            EXPECT_EQ(errorOf([&] { got = c.convert(text); }), 0) << c.text;
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
    EXPECT_EQ(vb::CLng(0.03125 * 10000), 312); // a held ×10000 value
    EXPECT_EQ(errorOf([] { vb::CLng(std::nan("")); }), ErrNo::Overflow);
    EXPECT_EQ(errorOf([] { vb::CInt(40000.0); }), ErrNo::Overflow);
}

TEST(VBConvert, FloatingAndBooleanConversionsFromText)
{
    EXPECT_EQ(vb::CSng(QStringLiteral("32767.99")), 32767.99f);
    EXPECT_EQ(double(vb::CSng(QStringLiteral("32767.99"))), 32767.990234375);
    EXPECT_EQ(vb::CSng(QStringLiteral("1.5E-05")), 1.5e-5f);
    EXPECT_EQ(vb::CSng(QStringLiteral("-3.402823E+38")), -3.402823e38f);
    EXPECT_EQ(vb::CSng(QStringLiteral("1e-50")), 0.0f);
    EXPECT_EQ(vb::CSng(QStringLiteral("True")), -1.0f);
    EXPECT_EQ(errorOf([] { vb::CSng(QStringLiteral("3.5E+38")); }), ErrNo::Overflow);
    EXPECT_EQ(errorOf([] { vb::CSng(QStringLiteral("1.5f")); }), ErrNo::TypeMismatch);
    EXPECT_EQ(vb::CDbl(QStringLiteral("0.1")), 0.1);
    EXPECT_EQ(vb::CDbl(QStringLiteral(" -1.5D-5 ")), -1.5e-5);
    EXPECT_EQ(vb::CDbl(QStringLiteral("&HFFFF")), 65535.0);
    EXPECT_EQ(errorOf([] { vb::CDbl(QStringLiteral("1e999")); }), ErrNo::Overflow);

    // A single given exactly by seven digits reads back to the same single.
    for (float v : {0.1f, 32767.99f, 1e20f, -1.5e-5f, 0.0312f, 1.17f, 7.006492e-45f, 3.402823e38f})
        EXPECT_EQ(vb::CSng(vb::CStr(v)), v) << vb::CStr(v).toStdString();

    const struct {
        const char *text;
        bool value;
    } bools[] = {{"True", true}, {"FALSE", false}, {" true ", true}, {"0", false},
                 {"-1", true},   {"0.4", true},    {"2", true},      {"&H0", false}};
    for (const auto &c : bools)
        EXPECT_EQ(vb::CBool(QString::fromLatin1(c.text)), c.value) << c.text;
    for (const char *bad : {"", "yes", "Tru", "1e"})
        EXPECT_EQ(errorOf([&] { vb::CBool(QString::fromLatin1(bad)); }), ErrNo::TypeMismatch) << bad;

    for (const char *numeric : {"12", " 1.5e3 ", "&HFF", ".5", "-3", "+0"})
        EXPECT_TRUE(vb::IsNumeric(QString::fromLatin1(numeric))) << numeric;
    for (const char *other : {"", " ", "True", "1,000", "abc", "1e", "&H", "1.2.3"})
        EXPECT_FALSE(vb::IsNumeric(QString::fromLatin1(other))) << other;
}

TEST(VBConvert, HexAndFormat)
{
    EXPECT_EQ(vb::Hex(255), QStringLiteral("FF"));
    EXPECT_EQ(vb::Hex(-1), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(vb::Hex(0), QStringLiteral("0"));
    EXPECT_EQ(vb::Hex(16744448), QStringLiteral("FF8000"));
    EXPECT_EQ(vb::Hex16(-1), QStringLiteral("FFFF"));

    const struct {
        float value;
        const char *pattern;
        const char *text;
    } singles[] = {
        {12.34f, "#0.0", "12.3"},  {-0.06f, "#0.0", "-0.1"},  {1.26f, "#0.0", "1.3"},
        {2.04f, "#0.0", "2.0"},    {0.25f, "#0.0", "0.3"},    {1.15f, "#0.0", "1.2"},
        {-0.04f, "#0.0", "0.0"},   {9.96f, "#0.0", "10.0"},   {12.345f, "#0.00", "12.35"},
        {24.0f, "#0.00", "24.00"}, {29.97f, "0.00", "29.97"}, {0.5f, "#.##", ".5"},
        {5.0f, "#.##", "5."},      {0.0f, "#0.0", "0.0"},     {1e-10f, "#0.00", "0.00"},
        {123456.7f, "#0.0", "123456.7"},
    };
    for (const auto &c : singles)
        EXPECT_EQ(vb::Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;

    const struct {
        double value;
        const char *pattern;
        const char *text;
    } doubles[] = {
        {1024 / 256.0, "#0.00", "4.00"}, {300 / 256.0, "#0.00", "1.17"}, {5.1, "#0.0", "5.1"},
        {12.345, "#0.00", "12.35"},      {999.5, "#,##0", "1,000"},     {-0.5, "0", "-1"},
    };
    for (const auto &c : doubles)
        EXPECT_EQ(vb::Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;

    const struct {
        qint64 value;
        const char *pattern;
        const char *text;
    } integers[] = {
        {12, "0000", "0012"},          {12345, "0000", "12345"}, {5, "00", "05"},
        {1234, "#,##0", "1,234"},      {0, "#,##0", "0"},        {-1234, "#,##0", "-1,234"},
        {1234567, "#,##0", "1,234,567"}, {1234, "#,##0 ms", "1,234 ms"},
    };
    for (const auto &c : integers)
        EXPECT_EQ(vb::Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;
}

TEST(VBConvert, RoundingHelpers)
{
    const struct {
        double value, rounded;
    } halves[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {1.5, 2}, {0.5, 0},
                  {312.5, 312}, {0.49999999999999994, 0}, {-0.4, 0}, {7.51, 8}};
    for (const auto &c : halves)
        EXPECT_EQ(vb::RoundHalfEven(c.value), c.rounded) << c.value;

    EXPECT_EQ(vb::RoundDecimals(1.23456f, 4), 1.2346f);
    EXPECT_EQ(vb::RoundDecimals(0.123456f, 4), 0.1235f);
    EXPECT_EQ(vb::RoundDecimals(0.125, 2), 0.12); // an exact half goes to even
    const struct {
        float value;
        qint32 held;
    } held[] = {{16383.99f, 163839904}, {32767.99f, 327679904}, {0.03125f, 312},
                {-16384.0f, -163840000}, {1.0f, 10000}, {0.0312f, 312}};
    for (const auto &c : held)
        EXPECT_EQ(vb::RoundSingleProduct(c.value, 10000), c.held) << c.value;
    EXPECT_EQ(errorOf([] { vb::RoundSingleProduct(1e6f, 10000); }), ErrNo::Overflow);
    EXPECT_EQ(vb::CStr(vb::RoundByFormat(12.34f, QStringLiteral("#0.0"))), QStringLiteral("12.3"));
    EXPECT_EQ(vb::CStr(vb::RoundByFormat(-0.06f, QStringLiteral("#0.0"))), QStringLiteral("-0.1"));
    EXPECT_EQ(vb::CStr(vb::CSng(vb::Format(300 / 256.0, QStringLiteral("#0.00")))), QStringLiteral("1.17"));

    const struct {
        double a, b;
        qint32 quotient, remainder;
    } division[] = {{7, 2, 3, 1},     {-7, 2, -3, -1}, {7, -3, -2, 1}, {7.5, 2, 4, 0},
                    {6.5, 2, 3, 0},   {190.5, 180, 1, 10}, {-2147483648.0, -1, 0, 0}};
    for (const auto &c : division) {
        if (c.b != -1)
            EXPECT_EQ(vb::IntDiv(c.a, c.b), c.quotient) << c.a << "\\" << c.b;
        EXPECT_EQ(vb::Mod(c.a, c.b), c.remainder) << c.a << " Mod " << c.b;
    }
    EXPECT_EQ(errorOf([] { vb::IntDiv(5, 0); }), ErrNo::DivisionByZero);
    EXPECT_EQ(errorOf([] { vb::Mod(5, 0.4); }), ErrNo::DivisionByZero);
    EXPECT_EQ(errorOf([] { vb::IntDiv(-2147483648.0, -1); }), ErrNo::Overflow);
}

TEST(VBConvert, LikePatterns)
{
    const struct {
        const char *text, *pattern;
        bool match;
    } cases[] = {
        {"PDR001", "PDR###", true},    {"PDR01", "PDR###", false},   {"c:x", "[a-z]:*", true},
        {"1:x", "[a-z]:*", false},     {"[swf8] t", "[[]swf*[]]*", true},
        {"swf8", "[[]swf*[]]*", false}, {"abc", "a*c", true},         {"ab", "a?c", false},
        {"aXb", "a[!a-z]b", true},     {"axb", "a[!a-z]b", false},   {"ABC", "abc", false},
        {"", "*", true},               {"", "", true},               {"a", "", false},
        {"ab", "a[]b", true},          {"a*b", "a[*]b", true},       {"a-b", "a[-x]b", true},
        {"mississippi", "*sip*", true}, {"abc", "*x*", false},        {"abc", "abc*", true},
        {"abcd", "a*c", false},        {"あいう", "あ?う", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vb::Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " Like " << c.pattern;
    EXPECT_EQ(errorOf([] { vb::Like(QStringLiteral("a"), QStringLiteral("[abc")); }), ErrNo::InvalidPattern);
    EXPECT_EQ(errorOf([] { vb::Like(QStringLiteral("a"), QStringLiteral("[z-a]")); }), ErrNo::InvalidPattern);
    // Many stars over a long text finish (no exponential backtracking).
    EXPECT_FALSE(vb::Like(QString(5000, u'a'), QStringLiteral("*a*a*a*a*a*a*a*a*b")));
}
