// Movie clips beyond the tables of their properties: property numbers the
// compiler never writes, pushed by hand (cut toward zero, undefined out of
// range), a reference that follows its path across the timeline, and the
// members every clip inherits. The tables by SWF version (properties, paths,
// names, the MovieClip methods' arguments) are in cases/avm1_clip_rules.cases.
#include "ScriptPlayers.h"

#include <cmath>
#include <cstring>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// The pieces of the stage a reference follows across: a box of three
// frames drawing a 100 x 50 rectangle, and an empty clip.
constexpr int kBoxWidth = 2000, kBoxHeight = 1000;
enum Id { BoxShape = 1, Box = 2, Empty = 3 };

// Pushes the target and the property number by hand, then GetProperty and
// trace, so numbers the compiler would never write reach the player.
QByteArray rawGetProperty(const char *target, double index)
{
    Bits push;
    push.u8(0);
    push.str(target);
    push.u8(6); // a double, its high word first
    quint64 bits;
    std::memcpy(&bits, &index, sizeof bits);
    push.u32(quint32(bits >> 32));
    push.u32(quint32(bits));
    Bits b;
    b.u8(0x96);
    b.u16(int(push.out.size()));
    b.bytes(push.out);
    b.u8(0x22); // GetProperty
    b.u8(0x26); // Trace
    return b.out;
}

// A clip's property read by its number, and what it traces.
struct PropertyNumberRow {
    const char *target;
    double index;
    const char *traced;
};

TEST(Avm1ClipRules, PropertyNumbersAreCutTowardZeroAndOutOfRangeIsUndefined)
{
    const PropertyNumberRow rows[] = {
        {"/a", 0, "20"},          {"/a", -0.8, "20"},       {"/a", 1.9, "30"},  {"/a/b", 11, "/a/b"},
        {"/a/b", 13, "b"},        {"/a/b", 5, "3"},         {"/a", -1, "undefined"},
        {"/a", 22, "undefined"},  {"/a", std::nan(""), "undefined"}, {"/nothere", 0, "undefined"},
    };
    constexpr int Swf4 = 4; // reads properties by number too, but has no undefined of its own
    for (int version = Swf4; version <= kLastTableVersion; ++version)
        for (const auto &row : rows) {
            if (version == Swf4 && QByteArray(row.traced) == "undefined")
                continue;
            SwfPlayer p;
            Recorder r;
            r.attach(p);
            ASSERT_TRUE(p.loadBytes(clipStageMovie(rawGetProperty(row.target, row.index), version)));
            ASSERT_EQ(r.out.size(), 1) << row.index << " in SWF " << version;
            EXPECT_EQ(r.out[0], QString::fromUtf8(row.traced))
                << row.target << " " << row.index << " in SWF " << version;
        }
}

TEST(Avm1ClipRules, AReferenceFollowsItsPathAcrossTheTimeline)
{
    // The timeline takes t away in its second frame and places another t in
    // its third: the reference of the first frame names the new one.
    for (int version = kFirstTableVersion; version <= kLastTableVersion; ++version) {
        const QByteArray tags = rectShape(BoxShape, Qt::red, 0, 0, kBoxWidth, kBoxHeight)
                                + sprite(Box, 3, place(BoxShape, 1) + showFrame() + showFrame() + showFrame())
                                + sprite(Empty, 1, showFrame()) + placeNamed(Box, 1, "t")
                                + doAction(compiled("r = t; r.v = 1; trace(r._totalframes);", version)) + showFrame()
                                + remove(1) + doAction(compiled("trace(typeof t + \" \" + r._totalframes);", version))
                                + showFrame() + placeNamed(Empty, 1, "t")
                                + doAction(compiled("trace(r._totalframes + \" \" + (r == t) + \" \" + r.v); stop();",
                                                    version))
                                + showFrame();
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(movie(tags, 8000, 8000, 3, version)));
        p.advance();
        p.advance();
        EXPECT_EQ(p.scriptError(), QString());
        const bool undefinedIsText = version >= 7;
        EXPECT_EQ(r.out, (QStringList{"3", undefinedIsText ? "undefined undefined" : "undefined ",
                                      undefinedIsText ? "1 true undefined" : "1 true "}))
            << "SWF " << version;
    }
}

} // namespace

TEST(Avm1ClipRules, ClipsInheritEnabledUseHandCursorAndLockroot)
{
    const char *script = "var mc = this.createEmptyMovieClip(\"m\", 1);"
                         "trace(mc.enabled + \" \" + mc.useHandCursor + \" \" + mc._lockroot);"
                         "var s = \"\"; for (var k in mc) s += k; trace(\"[\" + s + \"]\");"
                         "mc.enabled = false; trace(mc.enabled + \" \" + MovieClip.prototype.enabled);";
    for (int version = 6; version <= kLastTableVersion; ++version)
        EXPECT_EQ(playedScript(QString::fromLatin1(script), version),
                  (QStringList{"true true false", "[]", "false true"}))
            << "SWF " << version;
    // attachAudio came with SWF 6.
    EXPECT_EQ(playedScript(QStringLiteral("trace(typeof this.attachAudio);"), 5), QStringList{"undefined"});
    EXPECT_EQ(playedScript(QStringLiteral("trace(typeof this.attachAudio);"), 6), QStringList{"function"});
}
