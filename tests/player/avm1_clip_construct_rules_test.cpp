// A placed clip's onClipEvent(initialize) and onClipEvent(construct)
// handlers run before anything else of the clip, and before the constructor
// of the class its symbol is registered to: values they set (a component's
// parameters) are there when the constructor looks. The initialize ones run
// before the clip takes its class's prototype, the construct ones after, so
// a setter of the class hears only a construct handler's value.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr quint32 EventLoad = 0x1, EventInitialize = 0x200, EventConstruct = 0x40000;

// The symbol 10 ("Widget", one frame tracing "frame"), optionally given a
// class, placed once as "w" with the handlers; what the first frame traced.
QStringList placed(int version, const QVector<std::pair<quint32, QString>> &handlers, bool withClass)
{
    QVector<std::pair<quint32, QByteArray>> events;
    for (const auto &[event, code] : handlers)
        events.append({event, compiled(code, version)});
    Bits exports;
    exports.u16(1);
    exports.u16(10);
    exports.str("Widget");
    QByteArray tags = sprite(10, 1, doAction(compiled("trace('frame');", version)) + showFrame()) + tag(56, exports.out);
    if (withClass)
        tags += initAction(10, compiled("_global.W = function () { trace('ctor ' + this.a + ' ' + this.seen); };"
                                        "W.prototype = new MovieClip();"
                                        "W.prototype.addProperty('b', function () { return this.bValue; },"
                                        " function (v) { this.seen = 'set ' + v; this.bValue = v; });"
                                        "Object.registerClass('Widget', W);",
                                        version));
    tags += placeNamed(10, 1, "w", 0, 0, clipActions(events)) + showFrame();
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(movie(tags, 2000, 2000, 1, version)));
    EXPECT_EQ(p.scriptError(), QString());
    return r.out;
}

} // namespace

TEST(Avm1ClipConstructRules, InitializeAndConstructHandlersRunFirstAndBeforeTheClassConstructor)
{
    const QString init = QStringLiteral("trace('initialize'); a = 'A';");
    const QString construct = QStringLiteral("trace('construct ' + a); b = 'B';");
    const QString load = QStringLiteral("trace('load');");
    struct Case {
        const char *what;
        QVector<std::pair<quint32, QString>> handlers;
        bool withClass;
        QStringList traced;
    } cases[] = {
        {"handlers given in any order", {{EventLoad, load}, {EventConstruct, construct}, {EventInitialize, init}}, true,
         {"initialize", "construct A", "ctor A set B", "load", "frame"}},
        // Before the class: its setter is not heard, and the value made
        // then is the clip's own, which the construct handler sets plainly.
        {"initialize sets what the class has a setter for",
         {{EventInitialize, QStringLiteral("b = 'I'; trace('initialize ' + (this instanceof W));")},
          {EventConstruct, construct}},
         true,
         {"initialize false", "construct undefined", "ctor undefined undefined", "frame"}},
        {"construct alone: the setter hears it", {{EventConstruct, construct}}, true,
         {"construct undefined", "ctor undefined set B", "frame"}},
        {"no class", {{EventLoad, load}, {EventInitialize, init}, {EventConstruct, construct}}, false,
         {"initialize", "construct A", "load", "frame"}},
        {"no handler", {}, true, {"ctor undefined undefined", "frame"}},
    };
    for (int version : {7, 8})
        for (const Case &c : cases)
            EXPECT_EQ(placed(version, c.handlers, c.withClass), c.traced) << c.what << " in SWF " << version;
}

TEST(Avm1ClipConstructRules, TheHandlersRunOncePerClipAndNotOnLaterFrames)
{
    QVector<std::pair<quint32, QByteArray>> events{{EventInitialize, compiled("trace('initialize');", 8)},
                                                   {EventConstruct, compiled("trace('construct');", 8)}};
    // The clip stays on a root of three frames that loops: its handlers ran
    // when it was placed, and do not run again while it stays.
    const QByteArray tags = sprite(10, 1, showFrame()) + placeNamed(10, 1, "w", 0, 0, clipActions(events)) +
                            showFrame() + showFrame() + showFrame();
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(movie(tags, 2000, 2000, 3, 8)));
    for (int frame = 0; frame < 4; ++frame)
        p.advance();
    EXPECT_EQ(r.out, (QStringList{"initialize", "construct"}));
}
