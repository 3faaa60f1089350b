// The String methods, String() and the SWF 4 string actions with every kind
// of argument, by SWF version.
#include "Avm1Support.h"

#include "platform/codepage.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int FirstVersion = 4;
constexpr int LastVersion = 8;

// An expression and what each version from SWF 4 traces for it; a null entry
// repeats the one before.
struct VersionRow {
    const char *expr;
    const char *traced[LastVersion - FirstVersion + 1];
};

void expectByVersion(const char *setUp, const VersionRow *rows, size_t n, int first)
{
    for (int version = first; version <= LastVersion; ++version) {
        QString script = QString::fromUtf8(setUp);
        for (size_t k = 0; k < n; ++k)
            script += QStringLiteral("trace(%1);").arg(QString::fromUtf8(rows[k].expr));
        const QStringList out = playedScript(script, version);
        ASSERT_EQ(out.size(), qsizetype(n)) << "SWF " << version << ": " << out.join(u'|').toStdString();
        for (size_t k = 0; k < n; ++k) {
            const char *want = nullptr;
            for (int v = version; v >= FirstVersion && !want; --v)
                want = rows[k].traced[v - FirstVersion];
            EXPECT_EQ(out[qsizetype(k)], QString::fromUtf8(want)) << rows[k].expr << " in SWF " << version;
        }
    }
}

} // namespace

constexpr const char *StringSetUp =
    "var s = 'hello'; var o = {toString: function () { return 'ob'; }};"
    "function codes(t) { var c = []; for (var i = 0; i < t.length; i++) c.push(t.charCodeAt(i)); return c.join(','); }";

// Positions convert as 32-bit integers (fractions cut, NaN and undefined 0,
// strings read as numbers); a position outside the text gives nothing, and
// charCodeAt reads the end as 0 in SWF 5, NaN from SWF 6.
TEST(SwfAvm1StringRules, CharAtAndCharCodeAtByArgumentKind)
{
    const VersionRow rows[] = {
        {"s.charAt(1.9)", {nullptr, "e"}},           {"s.charAt(-0.5)", {nullptr, "h"}},
        {"s.charAt('2')", {nullptr, "l"}},           {"s.charAt(undefined)", {nullptr, "h"}},
        {"s.charAt(NaN)", {nullptr, "h"}},           {"s.charAt(5)", {nullptr, ""}},
        {"s.charAt(-1)", {nullptr, ""}},             {"s.charAt(true)", {nullptr, "e"}},
        {"s.charAt(4294967297)", {nullptr, "e"}},    {"s.charAt()", {nullptr, "h"}},
        {"s.charCodeAt(5)", {nullptr, "0", "NaN"}},  {"s.charCodeAt(-1)", {nullptr, "NaN"}},
        {"s.charCodeAt(1.5)", {nullptr, "101"}},     {"s.charCodeAt('x')", {nullptr, "104"}},
        {"s.charCodeAt(null)", {nullptr, "104"}},
    };
    expectByVersion(StringSetUp, rows, std::size(rows), 5);
}

// substr counts from its start (a negative start from the end, a negative
// count back from the end); substring clamps both bounds into the text and
// swaps them when the first is the greater; slice counts negative bounds
// from the end and gives nothing when they cross.
TEST(SwfAvm1StringRules, SubstrSubstringAndSliceByArgumentKind)
{
    const VersionRow rows[] = {
        {"s.substr(1.7, 2.9)", {nullptr, "el"}},  {"s.substr(-2)", {nullptr, "lo"}},
        {"s.substr(NaN, 2)", {nullptr, "he"}},    {"s.substr(2, NaN)", {nullptr, ""}},
        {"s.substr(10)", {nullptr, ""}},          {"s.substr('1', '2')", {nullptr, "el"}},
        {"s.substr(1, -2)", {nullptr, "ell"}}, {"s.substr(1, -1)", {nullptr, ""}},    {"s.substr(1, 10)", {nullptr, "ello"}},
        {"s.substring(4, 1)", {nullptr, "ell"}},  {"s.substring(-3, 2)", {nullptr, "he"}},
        {"s.substring(NaN, 3)", {nullptr, "hel"}}, {"s.substring(2, NaN)", {nullptr, "he"}},
        {"s.substring(1.9, 3.9)", {nullptr, "el"}}, {"s.substring(10, 2)", {nullptr, "llo"}},
        {"s.substring('3')", {nullptr, "lo"}},    {"s.slice(-2)", {nullptr, "lo"}},
        {"s.slice(1.5, 3.5)", {nullptr, "el"}},   {"s.slice(NaN, 2)", {nullptr, "he"}},
        {"s.slice(2, NaN)", {nullptr, ""}},       {"s.slice(-10, 2)", {nullptr, "he"}},
        {"s.slice(4, 10)", {nullptr, "o"}},       {"s.slice(undefined)", {nullptr, "hello"}},
        {"s.slice(3, 1)", {nullptr, ""}},         {"s.slice(-3, -1)", {nullptr, "ll"}},
    };
    expectByVersion(StringSetUp, rows, std::size(rows), 5);
}

// The start of indexOf is cut to an integer and held at 0 or more (past the
// end nothing is found, not even ""); lastIndexOf's start is cut too, a
// negative one finds nothing. undefined searches for "" before SWF 7 and for
// "undefined" after.
TEST(SwfAvm1StringRules, IndexOfAndLastIndexOfStart)
{
    const VersionRow rows[] = {
        {"s.indexOf('l', 2.9)", {nullptr, "2"}},  {"s.indexOf('l', -5)", {nullptr, "2"}},
        {"s.indexOf('l', NaN)", {nullptr, "2"}},  {"s.indexOf('l', '3')", {nullptr, "3"}},
        {"s.indexOf('lo', 5)", {nullptr, "-1"}},  {"s.indexOf('', 5)", {nullptr, "5"}},
        {"s.indexOf('', 6)", {nullptr, "-1"}},    {"s.indexOf(undefined)", {nullptr, "0", nullptr, "-1"}},
        {"'undefined'.indexOf(undefined, 1)", {nullptr, "1", nullptr, "-1"}},
        {"s.indexOf()", {nullptr, "undefined"}},  {"s.lastIndexOf('l', 2.9)", {nullptr, "2"}},
        {"s.lastIndexOf('l', NaN)", {nullptr, "-1"}}, {"s.lastIndexOf('l', '2')", {nullptr, "2"}},
        {"s.lastIndexOf('l', 10)", {nullptr, "3"}}, {"s.lastIndexOf('l', -1)", {nullptr, "-1"}},
        {"s.lastIndexOf(undefined)", {nullptr, "5", nullptr, "-1"}}, {"s.lastIndexOf()", {nullptr, "undefined"}},
    };
    expectByVersion(StringSetUp, rows, std::size(rows), 5);
}

// split: SWF 5 splits at commas with no separator and keeps the text whole at
// an empty one; from SWF 6 no separator keeps it whole and an empty one
// splits every character. The separator and the limit convert (null is
// "null" and a limit of 0), a limit is cut to an integer and cuts the list.
TEST(SwfAvm1StringRules, SplitSeparatorsAndLimits)
{
    const VersionRow rows[] = {
        {"'a,b,,c'.split(',').length", {nullptr, "4"}},
        {"'a,b,,c'.split(',', 2).join('/')", {nullptr, "a/b"}},
        {"'a,b'.split(',', -1).length", {nullptr, "0"}},
        {"'a,b'.split(',', 1.9).length", {nullptr, "1"}},
        {"'a,b'.split(',', '1').length", {nullptr, "1"}},
        {"'a,b'.split(',', null).length", {nullptr, "0"}},
        {"'a,b'.split(',', 'x').length", {nullptr, "0"}},
        {"'abcb'.split('bc').join('/')", {nullptr, "a/b"}},
        {"'abc'.split('').join('/')", {nullptr, "abc", "a/b/c"}},
        {"''.split('').length", {nullptr, "1", "0"}},
        {"''.split(',').length", {nullptr, "1"}},
        {"'a,b'.split().join('/')", {nullptr, "a/b", "a,b"}},
        {"'a,b'.split(undefined).length", {nullptr, "2", "1"}},
        {"'anullb'.split(null).join('/')", {nullptr, "a/b"}},
        {"'a1b'.split(1).join('/')", {nullptr, "a/b"}},
        {"typeof 'abc'.split('b')[1]", {nullptr, "string"}},
    };
    expectByVersion(StringSetUp, rows, std::size(rows), 5);
}

// concat converts each argument as a string does (undefined is "" before
// SWF 7); fromCharCode takes each code as a 16-bit integer and ends at a 0;
// the case maps change each UTF-16 unit to one unit; a character beyond the
// BMP counts as two units.
TEST(SwfAvm1StringRules, ConcatFromCharCodeCaseAndLength)
{
    const VersionRow rows[] = {
        {"s.concat(1, null, undefined, o)", {nullptr, "hello1nullob", nullptr, "hello1nullundefinedob"}},
        {"s.concat()", {nullptr, "hello"}},
        {"String.fromCharCode(65.9, '66', 65536 + 67)", {nullptr, "ABC"}},
        {"codes(String.fromCharCode(-1, 0x3042))", {nullptr, "65535,12354"}},
        {"String.fromCharCode(97, undefined, 98)", {nullptr, "a"}},
        {"String.fromCharCode('x').length", {nullptr, "0"}},
        {"codes(String.fromCharCode(0xE9, 0xDF, 0x130, 0x3C3, 0x3042).toUpperCase())",
         {nullptr, "201,223,304,931,12354"}},
        {"codes(String.fromCharCode(0xC9, 0x100, 0x3A3, 0xFF21).toLowerCase())", {nullptr, "233,257,963,65345"}},
        {"'teST1'.toUpperCase() + 'teST1'.toLowerCase()", {nullptr, "TEST1test1"}},
        {"String.fromCharCode(0xD83D, 0xDE00).length", {nullptr, "2"}},
        {"String.fromCharCode(0xD83D, 0xDE00).charCodeAt(1)", {nullptr, "56832"}},
    };
    expectByVersion(StringSetUp, rows, std::size(rows), 5);
}

// String(x) and x.toString() of every kind.
TEST(SwfAvm1StringRules, StringOfEveryKind)
{
    const VersionRow rows[] = {
        {"String(undefined)", {nullptr, "", nullptr, "undefined"}},
        {"String(null)", {nullptr, "null"}},
        {"String(true)", {nullptr, "true"}},
        {"String(1.5)", {nullptr, "1.5"}},
        {"String(-0)", {nullptr, "0"}},
        {"String(NaN)", {nullptr, "NaN"}},
        {"String(1e21)", {nullptr, "1e+21"}},
        {"String(o)", {nullptr, "ob"}},
        {"String({})", {nullptr, "[object Object]"}},
        {"String(_root)", {nullptr, "_level0"}},
        {"String(function () {})", {nullptr, "[type Function]"}},
        {"String()", {nullptr, ""}},
        {"typeof String(1)", {nullptr, "string"}},
        {"typeof new String(1)", {nullptr, "object"}},
        {"(1.5).toString()", {nullptr, "1.5"}},
        {"(true).toString()", {nullptr, "true"}},
        {"new String('ab').length", {nullptr, "2"}},
        {"String.prototype.charAt.call(12345, 1)", {nullptr, "2"}},
        {"String.prototype.toUpperCase.call(true)", {nullptr, "TRUE"}},
        {"String.prototype.slice.call(o, 1)", {nullptr, "b"}},
        {"String.prototype.indexOf.call(1.5, '.')", {nullptr, "1"}},
        {"String.prototype.split.call(121, 2).join('/')", {nullptr, "1/1"}},
    };
    expectByVersion(StringSetUp, rows, std::size(rows), 5);
}

// The SWF 4 string actions: up to SWF 5 text is in the code page (CP932),
// length, substring and ord count its bytes and mblength, mbsubstring and
// mbord its characters, mbord and mbchr giving a double-byte character as
// its two bytes; from SWF 6 text is Unicode and every form counts
// characters, the codes being code points.
TEST(SwfAvm1StringRules, Swf4StringActionsByteAndMultibyteForms)
{
    const VersionRow rows[] = {
        {"length('a\u3042b')", {"4", nullptr, "3"}},
        {"mblength('a\u3042b')", {"3"}},
        {"ord('\u3042')", {"130", nullptr, "12354"}},
        {"mbord('\u3042')", {"33440", nullptr, "12354"}},
        {"mbord('A')", {"65"}},
        {"mbchr(0x82A0)", {"\u3042", nullptr, "\u82A0"}},
        {"mbchr(0x3042)", {"0B", nullptr, "\u3042"}},
        {"substring('a\u3042b', 2, 2)", {"\u3042", nullptr, "\u3042b"}},
        {"mbsubstring('a\u3042b', 2, 2)", {"\u3042b"}},
        {"mbsubstring('abc', 0, 2)", {"ab"}},
        {"mbsubstring('abc', 2, -1)", {"bc"}},
        {"substring('abc', 'x', 1)", {"a"}},
        // A count that is no number counts as 0 (ToInt32), a negative one runs to the end.
        {"substring('abc', 2, 'x') + '|' + mbsubstring('abc', 2, 'x') + '|' + substring('abc', 2, -5)", {"||bc"}},
        {"substring('abc', 5, 1) + '|' + mbsubstring('abc', 1, 0) + '|' + substring('abc', 2, 1.9)", {"||b"}},
        {"chr(65)", {"A"}},
        {"chr(321)", {"A", nullptr, "\u0141"}},
        {"chr(0) + 'x'", {"x"}},
        {"mbchr(0x182A0)", {"\u3042", nullptr, "\U000182A0"}},
        {"mbchr(0x4100) + 'x'", {"Ax", nullptr, "\u4100x"}},
        {"ord('')", {"0"}},
    };
    expectByVersion("", rows, std::size(rows), 4);
}

// A movie's own strings decode as loaded text does: the code page up to
// SWF 5, from SWF 6 UTF-8 read without rejecting malformed bytes (a lead
// byte takes what follows, a following byte alone stands for itself, a
// sequence cut short by the end gives nothing).
TEST(SwfAvm1StringRules, MalformedUtf8InTheMovieDecodesAsThePlayerReadsIt)
{
    const struct {
        QByteArray bytes;
        QString fromSwf6;
    } rows[] = {
        {"\xC3\x84", QString(QChar(0xC4))},
        {"\xC4\xD6\xDC\x20\xDF", QString(QChar(0x156)) + QChar(0x6A0)},
        {"a\x95" "b", QStringLiteral("a") + QChar(0x95) + u'b'},
        {"\xFF\xFF\xFF\xFF", QString()},
        {"\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const auto &row : rows) {
        for (int version = 5; version <= 8; ++version) {
            Bits push;
            push.u8(0); // a string
            push.bytes(row.bytes + '\0');
            const QByteArray actions = QByteArray(1, char(0x96)) + char(push.out.size()) + char(0) + push.out
                                       + char(0x26); // Push, Trace
            SwfPlayer p;
            Recorder r;
            r.attach(p);
            ASSERT_TRUE(p.loadBytes(movie(doAction(actions) + showFrame(), 2000, 2000, 1, version)));
            const QString want = version >= 6 ? row.fromSwf6 : codepage::fromAnsi(row.bytes);
            EXPECT_EQ(r.out, QStringList{want}) << "SWF " << version;
        }
    }
}
