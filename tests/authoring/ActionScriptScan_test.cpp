#include "authoring/ActionScriptScan.h"
#include "swf/mdlSWFTag.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

struct VersionScope {
    explicit VersionScope(int v) : old(TargetSWFVersion()) { SetTargetSWFVersion(v); }
    ~VersionScope() { SetTargetSWFVersion(old); }
    int old;
};

// Every handler of a script, as the writer's setters walk them.
std::vector<EventHandlerRecord> handlersOf(const QString &script, int mode, bool &ok, EventHandlerRecord &error)
{
    std::vector<EventHandlerRecord> out;
    int pos = 1;
    for (;;) {
        EventHandlerRecord r;
        ok = ParseEventHandler(script, pos, r, mode);
        if (!ok) {
            error = r;
            return out;
        }
        if (pos == 0)
            return out;
        out.push_back(r);
        pos += 1;
    }
}

} // namespace

TEST(ActionScriptScan, LineCommentsEndAtAnyLineEnd)
{
    // A line comment ends at LF, at CR and at CR LF alike.
    for (const char *eol : {"\n", "\r", "\r\n"}) {
        const QString text = QStringLiteral("  // note") + QLatin1String(eol) + QStringLiteral("x");
        EXPECT_EQ(SkipSpaceAndComment(text, 1), text.size()) << eol;
    }
    EXPECT_EQ(SkipSpaceAndComment(QStringLiteral("/* a */ /* b"), 1), 13);
    EXPECT_EQ(SkipSpaceAndComment(QStringLiteral(" / x"), 1), 2); // a lone "/" stops it
    EXPECT_EQ(SkipToWord(QStringLiteral(" ( / -x"), 1), 7);
    EXPECT_EQ(SkipToWord(QStringLiteral("\u3000\tx"), 1), 3);
}

TEST(ActionScriptScan, WordNameStatementAndBlockEnds)
{
    EXPECT_EQ(GetWordEnd(QStringLiteral("abc=1"), 1, QLatin1Char('='), QChar()), 4);
    EXPECT_EQ(GetWordEnd(QStringLiteral("abc//x"), 1), 4);
    EXPECT_EQ(GetNameEnd(QStringLiteral("a.b.c(1)"), 1, QLatin1Char('.')), 6);
    EXPECT_EQ(GetNameEnd(QStringLiteral("a.b"), 1), 2);
    EXPECT_EQ(GetStatementEnd(QStringLiteral("f({a;b});c;"), 1), 9);
    EXPECT_EQ(GetStatementEnd(QStringLiteral("x = 1 // ;\r\n;"), 1), 13);
    EXPECT_EQ(GetStatementEnd(QStringLiteral("no end"), 1), 7);
    EXPECT_EQ(GetBlockEnd(QStringLiteral("{a}/*}*/}"), 1), 9); // "{a}" nests, the comment hides one
    EXPECT_EQ(GetBlockEnd(QStringLiteral("a{b}c}d"), 1), 6);
    EXPECT_EQ(GetBlockEnd(QStringLiteral("a{b}"), 1), 0);
}

TEST(ActionScriptScan, StringLiteralsHideBracesAndSemicolons)
{
    EXPECT_EQ(GetBlockEnd(QStringLiteral(" trace(\"}\"); }"), 1), 14);
    EXPECT_EQ(GetBlockEnd(QStringLiteral(" s = '\\'}'; }"), 1), 13);
    EXPECT_EQ(GetStatementEnd(QStringLiteral("s = \";\";"), 1), 8);
    // An unclosed literal ends with its line and hides nothing beyond.
    EXPECT_EQ(GetBlockEnd(QStringLiteral(" s = \"abc\n}"), 1), 11);
}

TEST(ActionScriptScan, KeyLiterals)
{
    struct Case {
        const char *text;
        int code;
    } cases[] = {
        {"\"a\"", 97},         {"\"\\\"\"", 34},    {"\"\\'\"", 39},   {"\"\\\\\"", 92},
        {"\"<Enter>\"", 13},   {"\"<PAGEUP>\"", 16}, {"\"<pgdn>\"", 17}, {"\"<Space>\"", 32},
        {"\"<F1>\"", 0},       {"\"ab\"", 0},        {"\"<>\"", 0},     {"\"あ\"", 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        int pos = 1;
        EXPECT_EQ(ParseKeyCode(text, pos), c.code) << c.text;
        EXPECT_EQ(pos, c.code ? text.size() + 1 : 2) << c.text;
    }
    int pos = 1;
    EXPECT_EQ(ParseKeyCode(QStringLiteral("none"), pos), 0);
    EXPECT_EQ(pos, 0);
}

TEST(ActionScriptScan, EventFlagTables)
{
    EXPECT_EQ(GetButtonEventFlag(QStringLiteral("ROLLOVER"), 1), 0x0001);
    EXPECT_EQ(GetButtonEventFlag(QStringLiteral("rollOver"), 2), 0x2000);
    EXPECT_EQ(GetButtonEventFlag(QStringLiteral("releaseOutside"), 1), 0x0040);
    EXPECT_EQ(GetButtonEventFlag(QStringLiteral("dragOut"), 2), 0x10000);
    EXPECT_EQ(GetButtonEventFlag(QStringLiteral("keyPress"), 2), 0x20000);
    EXPECT_EQ(GetButtonEventFlag(QStringLiteral("load"), 1), 0);
    EXPECT_EQ(GetClipEventFlag(QStringLiteral("EnterFrame")), 0x0002);
    EXPECT_EQ(GetClipEventFlag(QStringLiteral("construct")), 0x40000);
    EXPECT_EQ(GetClipEventFlag(QStringLiteral("press")), 0);
}

TEST(ActionScriptScan, ButtonHandlersSplitWithBodiesAsWritten)
{
    bool ok = false;
    EventHandlerRecord error;
    const QString script = QStringLiteral("on (release, keyPress \"<Enter>\") { gotoAndPlay(2); }\r\n"
                                          "// done\r\non(rollOver){trace(\"}\");}\n// tail");
    const auto hs = handlersOf(script, ScriptMode::Button, ok, error);
    ASSERT_TRUE(ok) << error.text.toStdString();
    ASSERT_EQ(hs.size(), 2u);
    EXPECT_EQ(hs[0].eventFlags, 0x0208);
    EXPECT_EQ(hs[0].keyCode, 13);
    EXPECT_EQ(hs[0].text, QStringLiteral(" gotoAndPlay(2); "));
    EXPECT_EQ(hs[0].position, 35);
    EXPECT_EQ(hs[1].eventFlags, 0x0001);
    EXPECT_EQ(hs[1].keyCode, 0);
    EXPECT_EQ(hs[1].text, QStringLiteral("trace(\"}\");"));

    int pos = 1;
    EventHandlerRecord r;
    EXPECT_TRUE(ParseEventHandler(QStringLiteral(" /* only */ // comments\n "), pos, r, 1));
    EXPECT_EQ(pos, 0);
}

TEST(ActionScriptScan, ClipHandlersAndVersionGate)
{
    VersionScope v6(6);
    bool ok = false;
    EventHandlerRecord error;
    auto hs = handlersOf(QStringLiteral("onClipEvent (enterFrame) {}\nON (Press) { x++; }"), 2, ok, error);
    ASSERT_TRUE(ok);
    ASSERT_EQ(hs.size(), 2u);
    EXPECT_EQ(hs[0].eventFlags, 0x0002);
    EXPECT_TRUE(hs[0].text.isEmpty());
    EXPECT_EQ(hs[1].eventFlags, 0x0400);

    hs = handlersOf(QStringLiteral("onClipEvent(load, mouseDown){a();}"), 2, ok, error);
    ASSERT_TRUE(ok);
    EXPECT_EQ(hs[0].eventFlags, 0x0011);

    SetTargetSWFVersion(5);
    hs = handlersOf(QStringLiteral("on (press) {}"), 2, ok, error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.text, QStringLiteral("SWF5では、クリップアクションにOnイベントは使用できません。"));
}

TEST(ActionScriptScan, BrokenHandlersGiveTheirMessages)
{
    VersionScope v6(6);
    struct Case {
        const char *script;
        int mode;
        const char *message;
        int position; // 0: not checked
    } cases[] = {
        {"x", 1, "onClipEvent または on が必要です。", 1},
        {"onClipEvent (enterFrame) {}", 1, "( が必要です。", 3},
        {"on release) {}", 1, "( が必要です。", 4},
        {"on (release {", 1, ") が必要です。", 13},
        {"on (foo) {}", 1, "不明なイベント名です。\r\n\"foo\"", 5},
        {"on (,) {}", 1, "イベント名が必要です。", 5},
        {"on () {}", 1, "イベント名が必要です。", 5},
        {"on (release) x", 1, "{ が必要です。", 12},
        {"on (release) { a();", 1, "} が必要です。", 19},
        {"on (release,", 1, "イベント定義が正しくありません。", 0},
        {"on (release press) {}", 1, "イベント定義が正しくありません。", 0},
        {"on (keyPress \"<F1>\") {}", 1, "キー定義が正しくありません。", 0},
        {"on (keyPress) {}", 1, "キー定義が正しくありません。", 0},
        {"onClipEvent (press) {}", 2, "不明なイベント名です。\r\n\"press\"", 0},
    };
    for (const Case &c : cases) {
        const QString script = QString::fromUtf8(c.script);
        int pos = 1;
        EventHandlerRecord r;
        EXPECT_FALSE(ParseEventHandler(script, pos, r, c.mode)) << c.script;
        EXPECT_EQ(r.text, QString::fromUtf8(c.message)) << c.script;
        if (c.position)
            EXPECT_EQ(r.position, c.position) << c.script;
        EXPECT_EQ(pos, 1) << c.script;
    }
}
