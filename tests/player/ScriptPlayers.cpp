/*
 * Builds small one-frame SWF movies around a script or raw action bytes and returns the lines they
 * trace. A case's player name is looked up in a table of functions; those taking source text
 * compile it for the movie's version and wrap the bytes in a stage. Clips and class wiring come
 * ahead of the script in the tag order, because the script expects to find them when it runs. The
 * clip stage is also available as plain movie bytes, for a caller that drives a player itself.
 */
#include "ScriptPlayers.h"

#include <QHash>

#include <bit>

using namespace swfb;

namespace avm1test {

namespace {

constexpr int kPush = 0x96, kGetVariable = 0x1C, kExtends = 0x69, kImplementsOp = 0x2C;
// The type byte of a value inside a push record, not an action code like those above.
constexpr int kPushDouble = 6;

// The clips of "beside-clips": an empty sprite, and a sprite holding it as "b".
constexpr int kEmptySprite = 1, kHolderSprite = 2;

// The clip stage's pieces, in twips.
constexpr int kClipStageTwips = 8000;
constexpr int kBoxWidth = 2000, kBoxHeight = 1000; // 100 x 50 pixels
constexpr int kHolderX = 400, kHolderY = 600;       // 20, 30 pixels
constexpr int kInnerX = 200, kInnerY = 200;         // 10, 10 pixels
// Shapes and sprites share one id space in a movie, so the box's shape and the sprite showing it
// need different ids.
enum ClipStageId { BoxShape = 1, Box = 2, Empty = 3, Holder = 4 };
constexpr int kExportAssets = 56;

QByteArray clipStageExports()
{
    // The leading 2 counts the id and name pairs after it and must change with them.
    Bits b;
    b.u16(2);
    b.u16(Box);
    b.str("box");
    b.u16(Empty);
    b.str("empty");
    return tag(kExportAssets, b.out);
}

} // namespace

ScriptPlayer scriptPlayerNamed(const QString &name)
{
    static const QHash<QString, ScriptPlayer> players{
        {QStringLiteral("plain"), playedScript},
        {QStringLiteral("beside-mc"), playedBesideMc},
        {QStringLiteral("beside-clips"), playedBesideClips},
        {QStringLiteral("after-classes"), playedAfterClasses},
        {QStringLiteral("clip-stage"), playedOnClipStage},
    };
    return players.value(name, nullptr);
}

QStringList playedActionsBesideMc(const QByteArray &actions, int version)
{
    return playedMovie(sprite(1, 1, showFrame()) + placeNamed(1, 1, "mc") + doAction(actions) + showFrame(), 1, 1,
                       version);
}

QStringList playedBesideMc(const QString &script, int version)
{
    // The version goes in twice, so that the bytecode and the movie's header agree.
    return playedActionsBesideMc(compiled(script, version), version);
}

QStringList playedActionsBesideClips(const QByteArray &actions, int version)
{
    const QByteArray empty = sprite(kEmptySprite, 1, showFrame());
    const QByteArray holder = sprite(kHolderSprite, 1, placeNamed(kEmptySprite, 1, "b") + showFrame());
    // Depths 1 and 2 keep both clips on the root; "b" can reuse depth 1 because each clip has its
    // own depth list.
    return playedMovie(empty + holder + placeNamed(kEmptySprite, 1, "mc") + placeNamed(kHolderSprite, 2, "a")
                           + doAction(actions) + showFrame(),
                       1, 1, version);
}

QStringList playedBesideClips(const QString &script, int version)
{
    return playedActionsBesideClips(compiled(script, version), version);
}

QByteArray pushDouble(double d)
{
    QByteArray bytes(1, kPushDouble);
    const quint64 bits = std::bit_cast<quint64>(d);
    // Each word is written low byte first: 2.0 is 0x4000000000000000, giving 00 00 00 40, then 00
    // 00 00 00.
    for (int word : {1, 0})
        for (int b = 0; b < 4; ++b)
            bytes += char((bits >> (32 * word + 8 * b)) & 0xFF);
    return actionRecord(kPush, bytes);
}

QByteArray variable(const char *name)
{
    return pushString(name) + actionRecord(kGetVariable);
}

QByteArray extendsOp(const char *sub, const char *super)
{
    // Extends pops the superclass first, so it is pushed last.
    return variable(sub) + variable(super) + actionRecord(kExtends);
}

QByteArray implementsOp(const char *cls, std::initializer_list<const char *> interfaces)
{
    QByteArray code;
    for (const char *i : interfaces)
        code += variable(i);
    // The class ends on top of the stack, then the count, then the interfaces: for B with J and K
    // the pushes are J, K, 2, B.
    return code + pushDouble(double(interfaces.size())) + variable(cls) + actionRecord(kImplementsOp);
}

QStringList playedAround(const QString &before, const QByteArray &actions, const QString &after, int version)
{
    return playedMovie(scriptTag(before, version) + doAction(actions) + scriptTag(after, version) + showFrame(), 1, 1,
                       version);
}

QStringList playedAfterClasses(const QString &script, int version)
{
    const char *classes = "_global.A = function() { this.a = 1; }; _global.B = function() { super(); };"
                          "_global.I = function() {}; _global.J = function() {}; _global.K = function() {};";
    // The wiring needs the constructors defined by the first script, and Extends gives B a new
    // prototype, so it must run before the tested script adds to it.
    const QByteArray wiring = extendsOp("B", "A") + extendsOp("J", "I") + implementsOp("B", {"J", "K"});
    return playedAround(QString::fromUtf8(classes), wiring, script, version);
}

QByteArray clipStageMovie(const QByteArray &actions, int version)
{
    // The label follows the first showFrame, which puts it on frame two. Nothing removes the
    // rectangle, so all three frames show it.
    const QByteArray defs = rectShape(BoxShape, Qt::red, 0, 0, kBoxWidth, kBoxHeight)
                            + sprite(Box, 3, place(BoxShape, 1) + showFrame() + frameLabel("two") + showFrame()
                                                 + showFrame())
                            + sprite(Empty, 1, showFrame())
                            + sprite(Holder, 1, placeNamed(Box, 1, "b", kInnerX, kInnerY) + showFrame())
                            + clipStageExports();
    return movie(defs + placeNamed(Holder, 1, "a", kHolderX, kHolderY) + placeNamed(Empty, 2, "e") + doAction(actions)
                     + showFrame(),
                 kClipStageTwips, kClipStageTwips, 1, version);
}

QStringList playedOnClipStage(const QString &script, int version)
{
    vantor::SwfPlayer p;
    Recorder r;
    // Attached before loading, since no advance follows: the lines returned are those traced
    // during loadBytes.
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(clipStageMovie(compiled(script, version), version)));
    EXPECT_EQ(p.scriptError(), QString()) << script.toStdString();
    return r.out;
}

} // namespace avm1test
