// Unload rules by SWF version: every way a clip leaves the display list (its
// span on the timeline ends, another character takes its depth, a goto back
// drops it, removeMovieClip in both forms, its parent or its level goes, its
// content is unloaded) runs onClipEvent(unload) and onUnload; the children of
// a clip hear it before the clip; a clip removed by the timeline hears it
// before the frame's scripts, one a script removed once that script has run;
// the clip reads as itself while its handlers run and as nothing afterwards.
// Also what stays of a failed loadMovieNum, and a movie cut off before its
// End tag.
#include "Avm1Support.h"

#include "player/SwfAvm1Heap.h"
#include "player/SwfDisplayList.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int FirstClipEventVersion = 5, FirstMethodVersion = 6, LastVersion = 8;
constexpr quint32 EventLoad = 0x1, EventUnload = 0x4;
constexpr int ClipId = 10, HolderId = 11, OtherId = 12;
constexpr int XTwips = 600; // _x 30

QByteArray frame(const QString &script, int version)
{
    return scriptTag(script, version) + showFrame();
}

// CLIPACTIONS with the event flags of the version: 16 bits in SWF 5, 32 from SWF 6.
QByteArray events(int version, const QVector<std::pair<quint32, QByteArray>> &handlers)
{
    if (version > 5)
        return clipActions(handlers);
    Bits b;
    b.u16(0);
    quint32 all = 0;
    for (const auto &h : handlers)
        all |= h.first;
    b.u16(int(all));
    for (const auto &h : handlers) {
        b.u16(int(h.first));
        b.u32(uint32_t(h.second.size() + 1));
        b.bytes(h.second + '\0');
    }
    b.u16(0);
    return b.out;
}

// What undefined reads as in a string: "" up to SWF 6.
QString undef(int version)
{
    return version < 7 ? QString() : QStringLiteral("undefined");
}

// The clip events every removable clip here carries: its load sets a
// variable, its unload traces what the clip reads as then.
QByteArray tracedEvents(int version)
{
    return events(version, {{EventLoad, compiled(QStringLiteral("v = 7;"), version)},
                        {EventUnload, compiled(QStringLiteral("trace('unload ' + _name + ' ' + this + ' ' + v + ' ' "
                                                              "+ _x);"),
                                               version)}});
}

// The characters: an empty sprite, another one, and a sprite holding the
// first under the name "kid" with the same events.
QByteArray characters(int version)
{
    return sprite(ClipId, 1, showFrame()) + sprite(OtherId, 1, showFrame())
           + sprite(HolderId, 1, placeNamed(ClipId, 1, "kid", 0, 0, tracedEvents(version)) + showFrame());
}

QStringList play(const QByteArray &tags, int frames, int version, int advances)
{
    return playedMovie(tags, frames, advances + 1, version);
}

// A movie whose first frame places "mc" (events as above) and then runs the
// rows' frames.
struct RemovalRow {
    const char *what;
    const char *first;               // the first frame's script
    QByteArray (*second)(int version); // the second frame's tags, its script included
    QStringList traces;
};

QByteArray removedByTag(int version)
{
    return remove(1) + frame(QStringLiteral("trace('two ' + typeof mc);"), version);
}

QByteArray replacedByAnother(int version)
{
    return placeNamed(OtherId, 1, "other") + frame(QStringLiteral("trace('two ' + typeof mc + ' ' + other._name);"), version);
}

QByteArray removedByAMethod(int version)
{
    return frame(QStringLiteral("mc.removeMovieClip(); trace('two ' + typeof mc);"), version);
}

QByteArray removedByTheFunction(int version)
{
    return frame(QStringLiteral("removeMovieClip(mc); trace('two ' + typeof mc);"), version);
}

QByteArray removedByAPath(int version)
{
    return frame(QStringLiteral("removeMovieClip('_root.mc'); trace('two ' + typeof mc);"), version);
}

const char *const Unloaded = "unload mc _level0.mc 7 30";

} // namespace

// The timeline's removals hear it before the frame's scripts; a script's
// once it has run. A duplicate can be removed by removeMovieClip, named by
// itself or by its path, as its clip events were copied with it.
TEST(SwfAvm1UnloadRules, EveryRemovalRunsTheUnloadClipEvent)
{
    const RemovalRow rows[] = {
        {"RemoveObject2 ends its span", "", removedByTag, {"one", Unloaded, "two undefined"}},
        {"a PlaceObject of another character at its depth", "", replacedByAnother,
         {"one", Unloaded, "two undefined other"}},
        {"removeMovieClip()", "src.duplicateMovieClip('mc', 20); mc._x = 30; src._x = 0;", removedByAMethod,
         {"one", "two undefined", Unloaded}},
        {"removeMovieClip(clip)", "src.duplicateMovieClip('mc', 20); mc._x = 30; src._x = 0;",
         removedByTheFunction, {"one", "two undefined", Unloaded}},
        {"removeMovieClip('path')", "src.duplicateMovieClip('mc', 20); mc._x = 30; src._x = 0;", removedByAPath,
         {"one", "two undefined", Unloaded}},
    };
    for (int version = FirstClipEventVersion; version <= LastVersion; ++version)
        for (const RemovalRow &row : rows) {
            const bool duplicated = *row.first != '\0';
            const QByteArray tags = characters(version)
                                    + placeNamed(ClipId, 1, duplicated ? "src" : "mc", XTwips, 0, tracedEvents(version))
                                    + frame(QString::fromLatin1(row.first) + QStringLiteral("trace('one');"), version)
                                    + row.second(version) + frame(QStringLiteral("stop();"), version);
            // The source of a duplicate stays: only the removed clip hears it.
            EXPECT_EQ(play(tags, 3, version, 2), row.traces) << row.what << " SWF " << version;
        }
}

// A goto back to a frame before the clip's span drops it: it hears so before
// the actions of the frame reached.
TEST(SwfAvm1UnloadRules, AGotoBackDropsTheClipAndItHearsSo)
{
    for (int version = FirstClipEventVersion; version <= LastVersion; ++version) {
        const QByteArray tags = characters(version) + frame(QStringLiteral("trace('one ' + typeof mc);"), version)
                                + placeNamed(ClipId, 1, "mc", XTwips, 0, tracedEvents(version))
                                + frame(QStringLiteral("trace('two');"), version)
                                + frame(QStringLiteral("gotoAndStop(1); trace('three');"), version);
        EXPECT_EQ(play(tags, 3, version, 2),
                  (QStringList{"one undefined", "two", "three", Unloaded, "one undefined"}))
            << "SWF " << version;
    }
}

// The clips inside a removed clip hear it too, each before the clip holding
// it, whichever way the clip went.
TEST(SwfAvm1UnloadRules, TheChildrenOfARemovedClipHearItBeforeIt)
{
    struct Row {
        const char *what;
        const char *first;
        const char *second;
        int depth; // where the holder is placed
    } rows[] = {
        {"its span ends", "", "", 1},
        {"removeMovieClip()", "", "mc.removeMovieClip();", 1},
        {"unloadMovie", "", "mc.unloadMovie();", 1},
    };
    for (int version = FirstClipEventVersion; version <= LastVersion; ++version)
        for (const Row &row : rows) {
            const bool byTag = *row.second == '\0';
            QByteArray tags = characters(version) + placeNamed(HolderId, 1, "holder", XTwips, 0, tracedEvents(version));
            const QString first = QStringLiteral("holder._name = 'mc';");
            tags += frame(first + QString::fromLatin1(row.first), version);
            if (byTag) {
                tags += remove(1) + frame(QStringLiteral("trace('two');"), version);
            } else if (QByteArray(row.second).contains("removeMovieClip")) {
                tags += frame(QStringLiteral("mc.swapDepths(30); %1 trace('two');").arg(QString::fromLatin1(row.second)),
                              version);
            } else {
                tags += frame(QString::fromLatin1(row.second) + QStringLiteral("trace('two');"), version);
            }
            tags += frame(QStringLiteral("stop();"), version);
            const QStringList got = play(tags, 3, version, 2);
            const QStringList kid{"unload kid _level0.mc.kid 7 0"};
            const QStringList expected = byTag ? kid + QStringList{Unloaded, "two"}
                                               : QStringList{"two"} + kid + QStringList{Unloaded};
            EXPECT_EQ(got, expected) << row.what << " SWF " << version;
        }
}

// While its handler runs the clip is still itself: its name, path,
// variables and properties read as they were, and a script holding it reads
// it too until the handler has run. Then the reference reads nothing: an
// empty path, no properties, no variables, in every version.
TEST(SwfAvm1UnloadRules, TheClipIsReadableWhileItsHandlerRunsAndNothingAfter)
{
    const char *const setUp = "src.duplicateMovieClip('mc', 20); mc._x = 12; mc.w = 3; var ref = mc;";
    for (int version = FirstClipEventVersion; version <= LastVersion; ++version) {
        const QByteArray unload = events(version,
            {{EventUnload, compiled(QStringLiteral("trace('in ' + _name + ' ' + _target + ' ' + w + ' ' + _x + ' ' "
                                                   "+ this._name + ' ' + typeof this);"),
                                    version)}});
        const QByteArray tags =
            characters(version) + placeNamed(ClipId, 1, "src", 0, 0, unload)
            + frame(QString::fromLatin1(setUp)
                        + QStringLiteral("removeMovieClip(mc); trace('same ' + ref._name + ' ' + ref.w + ' ' + ref);"),
                    version)
            + frame(QStringLiteral("trace('next [' + ref + '] ' + ref._name + ' ' + ref.w + ' ' + ref._x + ' ' "
                                   "+ typeof ref);"
                                   "stop();"),
                    version);
        const QString u = undef(version);
        EXPECT_EQ(play(tags, 2, version, 1),
                  (QStringList{"same mc 3 _level0.mc", "in mc /mc 3 12 mc movieclip",
                               QStringLiteral("next [] %1 %1 %1 movieclip").arg(u)}))
            << "SWF " << version;
    }
}

// A clip without unload handlers goes at once: a reference reads nothing
// right after the call.
TEST(SwfAvm1UnloadRules, AClipNobodyHearsGoesAtOnce)
{
    for (int version = FirstClipEventVersion; version <= LastVersion; ++version) {
        const QByteArray tags = characters(version) + placeNamed(ClipId, 1, "src")
                                + frame(QStringLiteral("src.duplicateMovieClip('mc', 20); mc.w = 3; var ref = mc;"
                                                       "removeMovieClip(mc); trace('[' + ref + '] ' + ref.w + ' ' + "
                                                       "ref._name + ' ' + typeof mc); stop();"),
                                        version);
        EXPECT_EQ(play(tags, 1, version, 0), (QStringList{QStringLiteral("[] %1 %1 undefined").arg(undef(version))}))
            << "SWF " << version;
    }
}

// onUnload (from SWF 6), set on the clip or on its class's prototype, runs
// as the clip event does, after it.
TEST(SwfAvm1UnloadRules, OnUnloadRunsForEveryRemoval)
{
    const char *const ways[] = {"mc.removeMovieClip();", "removeMovieClip(mc);", "removeMovieClip('mc');",
                                "_root.attachMovie('other', 'mc', 1);", "_root.createEmptyMovieClip('mc', 1);"};
    for (int version = FirstMethodVersion; version <= LastVersion; ++version)
        for (const char *way : ways) {
            QByteArray exports;
            {
                Bits b;
                b.u16(1);
                b.u16(OtherId);
                b.str("other");
                exports = tag(56, b.out);
            }
            const QString script =
                QStringLiteral("createEmptyMovieClip('mc', 1); mc.v = 4;"
                               "mc.onUnload = function() { trace('onUnload ' + this + ' ' + this.v); };"
                               "%1 trace('asked');")
                    .arg(QString::fromLatin1(way));
            const QByteArray tags = characters(version) + exports + frame(script, version)
                                    + frame(QStringLiteral("trace(typeof mc.onUnload); stop();"), version);
            EXPECT_EQ(play(tags, 2, version, 1), (QStringList{"asked", "onUnload _level0.mc 4", "undefined"}))
                << way << " SWF " << version;
        }
}

// A level unloaded takes the clips on it away: each hears it (with its path
// on that level) once the script that unloaded the level has run; the level
// itself is gone at once.
TEST(SwfAvm1UnloadRules, TheClipsOfAnUnloadedLevelHearIt)
{
    for (int version = FirstClipEventVersion; version <= LastVersion; ++version) {
        FolderMovie m;
        const QByteArray child = characters(version) + placeNamed(ClipId, 1, "mc", XTwips, 0, tracedEvents(version))
                                 + frame(QStringLiteral("stop();"), version);
        m.add(QStringLiteral("a.swf"), movie(child, 2000, 2000, 1, version));
        const QByteArray main = frame(QStringLiteral("loadMovieNum('a.swf', 1);"), version)
                                + frame(QStringLiteral("unloadMovieNum(1); trace('asked ' + typeof _level1);"), version)
                                + frame(QStringLiteral("trace(typeof _level1); stop();"), version);
        ASSERT_TRUE(m.play(movie(main, 2000, 2000, 3, version)));
        m.frames(2);
        EXPECT_EQ(m.r.out, (QStringList{"asked undefined", "unload mc _level1.mc 7 30", "undefined"}))
            << "SWF " << version;
    }
}

// A load of a file that is not there keeps nothing new: no level comes for
// it, and a loader hears onLoadError; a level already there stays.
TEST(SwfAvm1UnloadRules, AFailedLoadMovieNumMakesNoLevel)
{
    for (int version = FirstClipEventVersion; version <= LastVersion; ++version) {
        FolderMovie m;
        const QString script = QStringLiteral("loadMovieNum('missing.swf', 3); loadMovie('missing.swf', '_level4');");
        ASSERT_TRUE(m.play(movie(frame(script, version)
                                     + frame(QStringLiteral("trace(typeof _level3 + ' ' + typeof _level4); stop();"),
                                             version),
                                 2000, 2000, 2, version)));
        m.frames(1);
        EXPECT_EQ(m.r.out, (QStringList{"undefined undefined"})) << "SWF " << version;
    }
    for (int version = 7; version <= LastVersion; ++version) {
        FolderMovie m;
        const QString script = QStringLiteral(
            "var l = new MovieClipLoader(); var o = {}; l.addListener(o);"
            "o.onLoadError = function(t, why) { trace(why + ' ' + typeof t); }; l.loadClip('missing.swf', 6);");
        ASSERT_TRUE(m.play(movie(frame(script, version) + frame(QStringLiteral("trace(typeof _level6); stop();"), version),
                                 2000, 2000, 2, version)));
        m.frames(1);
        EXPECT_EQ(m.r.out, (QStringList{"URLNotFound undefined", "undefined"})) << "SWF " << version;
    }
}

// A movie whose file stops before its End tag plays the frames that arrived
// and holds on the last of them: it neither loops nor runs on into frames
// that never came.
TEST(SwfAvm1UnloadRules, AMovieCutOffHoldsOnItsLastFrame)
{
    for (int version = FirstMethodVersion; version <= LastVersion; ++version) {
        QByteArray cut = movie(frame(QStringLiteral("trace('f' + _currentframe);"), version)
                                   + frame(QStringLiteral("trace('f' + _currentframe);"
                                                          "onEnterFrame = function() { trace('on ' + _currentframe); };"),
                                           version),
                               2000, 2000, 5, version);
        cut.chop(2); // no End tag
        const quint32 length = quint32(cut.size());
        for (int i = 0; i < 4; ++i)
            cut[4 + i] = char((length >> (8 * i)) & 0xff);
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        EXPECT_TRUE(p.loadBytes(cut));
        for (int i = 0; i < 4; ++i)
            p.advance();
        EXPECT_EQ(r.out, (QStringList{"f1", "f2", "on 2", "on 2", "on 2"})) << "SWF " << version;
    }
}

// The display list keeps a removed clip tree with unload handlers until they
// ran, counts it off its items at once, and lets it go entirely: the clip's
// script object then points at nothing, and the heap collects it.
TEST(SwfAvm1UnloadRules, ARemovedClipIsKeptUntilItsHandlersRanThenReleased)
{
    const QByteArray bytes =
        movie(characters(6) + placeNamed(HolderId, 1, "mc", 0, 0, tracedEvents(6)) + placeNamed(ClipId, 2, "plain")
                  + showFrame(),
              2000, 2000, 1, 6);
    const std::shared_ptr<SwfMovie> m = SwfMovie::parse(bytes);
    ASSERT_TRUE(m);
    SwfInstanceBudget budget;
    {
        SwfAvm1Heap heap(false);
        SwfTimelineInstance root(*m, &m->root, budget, 0);
        root.collectActions = true;
        root.step();
        ASSERT_EQ(root.items.size(), 2u);
        const qint64 placed = budget.items;
        SwfTimelineInstance *clip = root.items.at(1).children.get();
        ASSERT_TRUE(clip);
        SwfAvm1Object *o = heap.make(SwfAvm1Object::Clip, nullptr);
        o->clip = clip;
        clip->script = o;
        o->set(QStringLiteral("w"), SwfAvm1Value::number(3));
        SwfTimelineInstance *kid = clip->items.at(1).children.get();
        ASSERT_TRUE(kid);

        EXPECT_TRUE(root.removeDepth(2)); // nobody hears it: it goes at once
        EXPECT_TRUE(budget.departed.isEmpty());
        EXPECT_TRUE(root.removeDepth(1));
        EXPECT_EQ(root.items.size(), 0u);
        EXPECT_EQ(budget.items, placed - 2);
        EXPECT_EQ(budget.unloading, (QVector<SwfTimelineInstance *>{kid, clip})); // the child first
        EXPECT_EQ(budget.departed, QVector<SwfTimelineInstance *>{clip});
        EXPECT_EQ(o->clip, clip); // still itself, at a depth nothing reaches
        EXPECT_EQ(clip->owner->depth, SwfTimelineInstance::departedDepth(1));
        EXPECT_EQ(clip->owner->name, QStringLiteral("mc"));
        heap.collect({});
        EXPECT_EQ(heap.size(), 1u);

        budget.releaseDeparted();
        EXPECT_TRUE(budget.unloading.isEmpty());
        EXPECT_TRUE(budget.departed.isEmpty());
        EXPECT_EQ(o->clip, nullptr);
        EXPECT_EQ(o->find(QStringLiteral("w")), nullptr); // its variables went with it
        EXPECT_EQ(budget.items, 0);
        heap.collect({});
        EXPECT_EQ(heap.size(), 0u);
    }
    EXPECT_EQ(budget.items, 0);
}

// A tree still kept when what holds it goes (a player closing mid-frame)
// goes with it and leaves the lists; a level taken away is kept by the
// budget while a tree in it is, and released with it.
TEST(SwfAvm1UnloadRules, AKeptTreeGoesWithItsHolder)
{
    const QByteArray bytes = movie(characters(6) + placeNamed(HolderId, 1, "mc", 0, 0, tracedEvents(6)) + showFrame(),
                                   2000, 2000, 1, 6);
    const std::shared_ptr<SwfMovie> m = SwfMovie::parse(bytes);
    ASSERT_TRUE(m);
    SwfInstanceBudget budget;
    for (const bool retired : {false, true}) {
        auto root = std::make_unique<SwfTimelineInstance>(*m, &m->root, budget, 0);
        root->collectActions = true;
        root->step();
        EXPECT_TRUE(root->removeDepth(1));
        EXPECT_EQ(budget.departed.size(), 1);
        EXPECT_EQ(budget.unloading.size(), 2);
        if (retired) {
            SwfTimelineInstance::retire(std::move(root));
            EXPECT_EQ(budget.retired.size(), 1u);
            EXPECT_EQ(budget.departed.size(), 2);
            budget.releaseDeparted();
        } else {
            root.reset();
        }
        EXPECT_TRUE(budget.unloading.isEmpty()) << retired;
        EXPECT_TRUE(budget.departed.isEmpty()) << retired;
        EXPECT_TRUE(budget.retired.empty()) << retired;
        EXPECT_EQ(budget.items, 0) << retired;
    }
}

// A clip a script removes runs none of its own frame actions or events after
// that, though it is kept for its unload handler.
TEST(SwfAvm1UnloadRules, ARemovedClipRunsOnlyItsUnloadHandler)
{
    constexpr int ScriptedId = 13;
    for (int version = FirstClipEventVersion; version <= LastVersion; ++version) {
        const QByteArray scriptedSprite =
            sprite(ScriptedId, 1, doAction(compiled(QStringLiteral("trace('frame of ' + _name);"), version)) + showFrame());
        // Placed after the frame's script, so its own frame would run after it.
        const QByteArray tags = characters(version) + scriptedSprite
                                + doAction(compiled(QStringLiteral("mc.swapDepths(30); mc.removeMovieClip();"
                                                                   "trace('removed'); stop();"),
                                                    version))
                                + placeNamed(ScriptedId, 1, "mc", XTwips, 0, tracedEvents(version)) + showFrame();
        EXPECT_EQ(play(tags, 1, version, 1), (QStringList{"removed", QStringLiteral("unload mc _level0.mc %1 30")
                                                                          .arg(undef(version))}))
            << "SWF " << version;
    }
}

// Unload handlers may change the display list themselves: clips they remove
// hear it in turn in the same frame; the clip hearing it cannot be removed
// again (it is at a depth no script reaches), and a clip made under its name
// meanwhile is a new one that stays.
TEST(SwfAvm1UnloadRules, UnloadHandlersThatRemoveOrMakeClips)
{
    struct Row {
        const char *what;
        const char *handler; // mc's onUnload
        const char *next;    // the next frame's script
        QStringList traces;
    } rows[] = {
        {"another clip removed", "trace('a'); _root.other.removeMovieClip();", "trace(typeof other);",
         {"asked", "a", "b", "undefined"}},
        {"itself removed again", "trace('a ' + this.getDepth()); this.removeMovieClip(); removeMovieClip(this);",
         "trace(typeof mc);", {"asked", "a -49153", "undefined"}},
        {"itself unloaded", "trace('a'); this.unloadMovie(); unloadMovie(this);", "trace(typeof mc);",
         {"asked", "a", "undefined"}},
        {"a new clip of its name", "trace('a'); _root.createEmptyMovieClip('mc', 16384); _root.mc.v = 2;",
         "trace(typeof mc + ' ' + mc.v + ' ' + typeof mc.onUnload);", {"asked", "a", "movieclip 2 undefined"}},
        {"its parent's timeline sent back", "trace('a'); _root.gotoAndStop(2);", "trace('then');",
         {"asked", "a", "then"}},
    };
    for (int version = FirstMethodVersion; version <= LastVersion; ++version)
        for (const Row &row : rows) {
            const QString first =
                QStringLiteral("createEmptyMovieClip('mc', 16384); createEmptyMovieClip('other', 16385);"
                               "mc.onUnload = function() { %1 };"
                               "other.onUnload = function() { trace('b'); };"
                               "mc.removeMovieClip(); trace('asked');")
                    .arg(QString::fromLatin1(row.handler));
            const QByteArray tags = frame(first, version)
                                    + frame(QString::fromLatin1(row.next) + QStringLiteral("stop();"), version);
            EXPECT_EQ(play(tags, 2, version, 1), row.traces) << row.what << " SWF " << version;
        }
}

// A movie loaded into a clip takes the place of what it showed: the clips
// in it hear their unload first, then the clip itself, before the movie's
// first frame runs.
TEST(SwfAvm1UnloadRules, ALoadIntoAClipUnloadsTheClipsInItFirst)
{
    for (int version = FirstClipEventVersion; version <= LastVersion; ++version) {
        FolderMovie m;
        m.add(QStringLiteral("a.swf"),
              movie(frame(QStringLiteral("trace('loaded ' + this); stop();"), version), 2000, 2000, 1, version));
        const QByteArray main = characters(version)
                                + placeNamed(HolderId, 1, "mc", XTwips, 0, tracedEvents(version))
                                + frame(QStringLiteral("mc.loadMovie('a.swf'); trace('asked');"), version)
                                + frame(QStringLiteral("stop();"), version);
        ASSERT_TRUE(m.play(movie(main, 2000, 2000, 2, version)));
        m.frames(0);
        EXPECT_EQ(m.r.out, (QStringList{"asked", "unload kid _level0.mc.kid 7 0", Unloaded, "loaded _level0.mc"}))
            << "SWF " << version;
    }
}
