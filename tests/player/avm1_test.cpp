// Frame scripts: the values and their conversions, scripts from the compiler
// run in small movies and traced, timeline control, and hostile action bytes.
#include "SwfBuilder.h"

#include "ascompiler/ActionCompiler.h"
#include "player/SwfAvm1.h"
#include "player/SwfPlayer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantor;
using namespace swfb;

namespace {

// One frame per entry: its action bytes (DoAction), an optional label first.
struct Frame {
    QByteArray actions;
    QByteArray label;
};

QByteArray framesMovie(const QVector<Frame> &frames, int version)
{
    QByteArray tags;
    for (const Frame &f : frames) {
        if (!f.label.isEmpty())
            tags += tag(43, f.label + '\0');
        if (!f.actions.isEmpty())
            tags += tag(12, f.actions + '\0', true);
        tags += showFrame();
    }
    return movie(tags, 2000, 2000, int(frames.size()), version);
}

QByteArray compiled(const QString &script, int version)
{
    const ActionCodeResult r = compileActionScript(script, version);
    EXPECT_TRUE(r.ok) << script.toStdString() << ": " << r.errorText.toStdString();
    return r.bytes;
}

// Commands the player raised, traces as their text, others as "name:args".
struct Recorder {
    QStringList out;
    void attach(SwfPlayer &p)
    {
        QObject::connect(&p, &SwfPlayer::fsCommand, [this](const QString &c, const QString &a) {
            out << (c == QLatin1String("CorvixTrace") ? a : c + u':' + a);
        });
    }
};

} // namespace

TEST(SwfAvm1, ConversionsFollowTheMovieVersion)
{
    using V = SwfAvm1Value;
    struct Case {
        V value;
        int version;
        QString text;
        double number; // NaN spelled as such
        bool flag;
    } cases[] = {
        {V::undefined(), 6, "", 0, false},
        {V::undefined(), 7, "undefined", NAN, false},
        {V::null(), 6, "null", 0, false},
        {V::null(), 8, "null", NAN, false},
        {V::boolean(true), 8, "true", 1, true},
        {V::number(0.1 + 0.2), 8, "0.3", 0.1 + 0.2, true},
        {V::number(-0.0), 8, "0", 0, false},
        {V::number(1e21), 8, "1e+21", 1e21, true},
        {V::number(1.0 / 0.0), 8, "Infinity", INFINITY, true},
        {V::number(NAN), 8, "NaN", NAN, false},
        {V::string(" 12.5 "), 8, " 12.5 ", 12.5, true},
        {V::string("0x1F"), 8, "0x1F", 31, true},
        {V::string("abc"), 7, "abc", NAN, true},
        {V::string("abc"), 6, "abc", NAN, false}, // below 7 a string is true by its number
        {V::string("abc"), 4, "abc", 0, false},   // SWF 4: a word counts as 0
        {V::string("0"), 7, "0", 0, true},
        {V::string(""), 8, "", NAN, false},
    };
    for (const Case &c : cases) {
        const std::string what = c.text.toStdString() + " v" + std::to_string(c.version);
        EXPECT_EQ(c.value.toString(c.version), c.text) << what;
        const double n = c.value.toNumber(c.version);
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(n)) << what;
        else
            EXPECT_DOUBLE_EQ(n, c.number) << what;
        EXPECT_EQ(c.value.toBool(c.version), c.flag) << what;
    }
}

TEST(SwfAvm1, CompiledScriptsTraceWhatTheyMean)
{
    struct Case {
        int version;
        const char *script;
        QStringList traces;
    } cases[] = {
        {8, "trace(1 + 2); trace(\"a\" + 1); trace(7 / 2); trace(1 / 0); trace(2 * 3 - 10);",
         {"3", "a1", "3.5", "Infinity", "-4"}},
        {4, "trace(1 + 2); trace(7 / 2);", {"3", "3.5"}},
        {6, "trace(\"x\" + undefined); trace(undefined);", {"x", "undefined"}},
        {7, "trace(\"x\" + undefined);", {"xundefined"}},
        {8, "trace(null == undefined); trace(1 == \"1\"); trace(\"a\" < \"b\"); trace(true && false); trace(!0);",
         {"true", "true", "true", "false", "true"}},
        {8, "if (3 < 4) { trace(\"yes\"); } else { trace(\"no\"); }", {"yes"}},
        {6, "s = \"\"; i = 0; while (i < 3) { s += i; i++; } trace(s); trace(i);", {"012", "3"}},
        {8, "var a = 5; var b; a = a * 2; trace(a); trace(b);", {"10", "undefined"}},
        {7, "fscommand(\"fullscreen\", \"true\"); trace(\"after\");", {"fullscreen:true", "after"}},
    };
    for (const Case &c : cases) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(framesMovie({{compiled(c.script, c.version)}}, c.version))) << c.script;
        EXPECT_EQ(r.out, c.traces) << c.script;
        EXPECT_EQ(p.scriptError(), QString()) << c.script;
    }
}

TEST(SwfAvm1, VariablesAreTheRootTimelines)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    p.setVariable("n", "4"); // set from outside: a string
    ASSERT_TRUE(p.loadBytes(framesMovie({{compiled("trace(n + 1); trace(n * 2); score = 3 * 4;", 8)}}, 8)));
    EXPECT_EQ(r.out, QStringList({"41", "8"}));
    EXPECT_EQ(p.getVariable("score"), "12");
}

TEST(SwfAvm1, FrameScriptsControlTheTimeline)
{
    const int v = 8;
    {
        // stop() in the first frame holds the movie there.
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(framesMovie({{compiled("stop();", v)}, {}, {}}, v)));
        EXPECT_FALSE(p.isPlaying());
        EXPECT_EQ(p.frameNum(), 0);
    }
    {
        // A goto runs the reached frame's script, not those passed over.
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(framesMovie({{compiled("gotoAndStop(4);", v)},
                                             {compiled("trace(\"two\");", v)},
                                             {compiled("trace(\"three\");", v)},
                                             {compiled("trace(\"four\"); gotoAndPlay(\"end\");", v)},
                                             {compiled("trace(\"five\");", v), "end"}},
                                            v)));
        EXPECT_EQ(r.out, QStringList({"four", "five"}));
        EXPECT_EQ(p.frameNum(), 4);
        EXPECT_TRUE(p.isPlaying());
        r.out.clear();
        p.setFrameNum(1); // a host goto runs the frame's script too
        EXPECT_EQ(r.out, QStringList({"two"}));
        p.advance();
        EXPECT_EQ(r.out, QStringList({"two", "three"}));
    }
    {
        // SWF 3 actions by hand: NextFrame and PrevFrame move one frame and stop.
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(framesMovie({{QByteArray("\x04", 1)}, {}, {QByteArray("\x05", 1)}}, 4)));
        EXPECT_EQ(p.frameNum(), 1);
        EXPECT_FALSE(p.isPlaying());
        p.play();
        p.setFrameNum(2);
        EXPECT_EQ(p.frameNum(), 1);
        EXPECT_FALSE(p.isPlaying());
    }
}

TEST(SwfAvm1, HostileActionsEndWithAReason)
{
    const struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"endless jump", QByteArray("\x99\x02\x00\xFB\xFF", 5)},
        {"push length beyond the end", QByteArray("\x96\x10\x00\x07\x01", 5)},
        {"truncated integer", QByteArray("\x96\x02\x00\x07\x01", 5)},
        {"unterminated string", QByteArray("\x96\x02\x00\x00\x41", 5)},
        {"branch outside", QByteArray("\x99\x02\x00\x00\x10", 5)},
        {"pool beyond its length", QByteArray("\x88\x04\x00\xFF\xFF\x41\x00", 7)},
        {"truncated length", QByteArray("\x96\x02", 2)},
    };
    for (const Case &c : cases) {
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(framesMovie({{c.bytes}}, 8))) << c.what;
        EXPECT_FALSE(p.scriptError().isEmpty()) << c.what;
    }
    // Frames that keep going to each other stop too.
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(framesMovie({{compiled("gotoAndPlay(2);", 8)}, {compiled("gotoAndPlay(1);", 8)}}, 8)));
    EXPECT_TRUE(p.isLoaded());
}
