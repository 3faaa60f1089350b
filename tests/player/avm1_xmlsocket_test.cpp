// XMLSocket: what a movie hears with no transport (every connection fails),
// and over a scripted peer the bytes it sends, the messages it gets (split
// at 0 bytes however they arrive), its own close and the peer's.
#include "Avm1Support.h"
#include "ScriptedSocketTransport.h"

#include <QDir>
#include <QTemporaryDir>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// Each test writes a one-frame movie, whose script adds to or replaces the shared handlers, and
// gives the player either no socket transport or a peer built from a JSON list of steps. Advancing
// the frames lets connections, messages and closes reach the script, whose traces collect in the
// recorder. The tests compare that trace, and at times the peer's own record, with what is
// expected.
constexpr int kVersion = 7;

// The handlers every test's socket has: what it hears, traced.
constexpr const char *kSocket =
    "s = new XMLSocket();"
    "s.onConnect = function (ok) { trace('connect ' + ok); };"
    "s.onClose = function () { trace('closed'); };";

// The recorder is declared before the player attached to it, so it is destroyed after it; the
// directory holding the movie goes last.
struct Played {
    QTemporaryDir dir;
    Recorder r;
    std::unique_ptr<SwfPlayer> player;
    QStringList logged;

    // Plays the script on a movie of one frame; peer null: no transport.
    void start(const QString &script, std::shared_ptr<ScriptedSocketTransport> peer = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("test.swf"));
        writeFile(path, scriptMovie({}, QString::fromLatin1(kSocket) + script, kVersion));
        player = std::make_unique<SwfPlayer>();
        // The recorder and transport go in before the movie, so they are there whenever its first
        // script runs.
        r.attach(*player);
        if (peer) {
            peer->setLog([this](const QStringList &lines) { logged << lines; });
            player->setSocketTransport(peer);
        }
        player->setMovie(path);
        // A failed ASSERT returns from start() alone; the calling test still goes on.
        ASSERT_TRUE(player->isLoaded()) << player->lastError().toStdString();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            player->advance();
        EXPECT_EQ(player->scriptError(), QString());
    }
};

std::shared_ptr<ScriptedSocketTransport> peer(const char *json)
{
    auto p = std::make_shared<ScriptedSocketTransport>();
    QString error;
    // EXPECT, since ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(p->load(QByteArray(json), error)) << error.toStdString();
    return p;
}

} // namespace

TEST(SwfAvm1XmlSocket, WithoutATransportEveryConnectionFailsOnceTheFrameHasRun)
{
    Played p;
    // connect() returning false is traced first, then the end of the script, and only then
    // onConnect(false): the failure is never reported from inside the call.
    p.start(QStringLiteral("trace(s.connect('example.com', 1234)); s.send('lost'); trace('frame end');"));
    p.frames(3);
    EXPECT_EQ(p.r.out, (QStringList{"false", "frame end", "connect false"}));
}

TEST(SwfAvm1XmlSocket, SendsEachStringWithAZeroByteOnceConnected)
{
    // The first send comes before the connection: it goes nowhere.
    auto script = peer(R"([{"type": "Receive", "expected": [104, 195, 169, 0, 60, 97, 32, 47, 62, 0]},
                          {"type": "Disconnect"}])");
    Played p;
    p.start(QStringLiteral("s.send('early');"
                           "s.onConnect = function (ok) { trace('connect ' + ok); s.send('h\\u00e9');"
                           " s.send(new XML('<a></a>')); };"
                           "trace(s.connect('localhost', 8001));"),
            script);
    p.frames(3);
    // The peer expected "h", é as its two UTF-8 bytes, 0, then the XML written out as "<a />", 0;
    // "early" would have come ahead of these.
    EXPECT_EQ(script->fault(), QString());
    EXPECT_EQ(p.r.out, (QStringList{"true", "connect true", "closed"}));
}

TEST(SwfAvm1XmlSocket, MessagesSplitAtZeroBytesHoweverTheyArrive)
{
    // The first 0 ends an empty message and the next ends "A"; "B" waits for the second payload,
    // where "C" and 0 complete "BC", and the last 0 ends another empty one.
    auto script = peer(R"([{"type": "Send", "payload": [0, 65, 0, 66]},
                          {"type": "Send", "payload": [67, 0, 0]},
                          {"type": "Send", "payload": [68]},
                          {"type": "Disconnect"}])");
    Played p;
    p.start(QStringLiteral("s.onData = function (d) { trace('[' + d + ']'); }; s.connect(null, 1);"), script);
    p.frames(3);
    // The unended "D" is not a message; the peer's close still is heard.
    EXPECT_EQ(p.r.out, (QStringList{"connect true", "[]", "[A]", "[BC]", "[]", "closed"}));
}

TEST(SwfAvm1XmlSocket, ByDefaultAMessageIsParsedAndGivenToOnXml)
{
    // The bytes spell <r><i/></r> and a 0; the trace shows the tree written back, hence the space
    // in <i />.
    auto script = peer(R"([{"type": "Send", "payload": [60, 114, 62, 60, 105, 47, 62, 60, 47, 114, 62, 0]}])");
    Played p;
    p.start(QStringLiteral("s.onXML = function (x) { trace(x.firstChild.nodeName + ' ' + x); }; s.connect(null, 1);"),
            script);
    p.frames(3);
    EXPECT_EQ(p.r.out, (QStringList{"connect true", "r <r><i /></r>"}));
}

TEST(SwfAvm1XmlSocket, ClosingInAHandlerEndsTheMessagesAndIsNotHeardAsTheirClose)
{
    // "2" arrives in the same payload as "1", yet closing in the handler for "1" drops it, as well
    // as the later "3".
    auto script = peer(R"([{"type": "Send", "payload": [49, 0, 50, 0]}, {"type": "Send", "payload": [51, 0]},
                          {"type": "WaitForDisconnect"}])");
    Played p;
    p.start(QStringLiteral("s.onData = function (d) { trace(d); s.close(); s.send('after'); }; s.connect(null, 1);"),
            script);
    p.frames(4);
    EXPECT_EQ(p.r.out, (QStringList{"connect true", "1"}));
    EXPECT_TRUE(script->closedByMovie());
}

TEST(SwfAvm1XmlSocket, NoHostIsTheMovieItselfAndNoPortIsZero)
{
    // With no steps at all, the peer accepts no connection.
    auto nobody = peer("[]");
    Played p;
    p.start(QStringLiteral("s.connect(); s.connect(undefined, '80'); s.connect('example.com', 1234);"), nobody);
    p.frames(2);
    EXPECT_EQ(p.logged, (QStringList{"Navigator::connect_socket", "    Host: localhost; Port: 0",
                                     "Navigator::connect_socket", "    Host: localhost; Port: 80",
                                     "Navigator::connect_socket", "    Host: example.com; Port: 1234"}));
    // Each attempt is answered.
    EXPECT_EQ(p.r.out, (QStringList{"connect false", "connect false", "connect false"}));
}

TEST(SwfAvm1XmlSocket, AScriptThatIsNoListOfStepsIsRefused)
{
    // In turn: broken JSON, an object in place of a list, an unknown step type, and a payload
    // value one above the largest byte, 255.
    for (const char *bad : {"{", "{}", R"([{"type": "Shout"}])", R"([{"type": "Send", "payload": [256]}])"}) {
        ScriptedSocketTransport t;
        QString error;
        EXPECT_FALSE(t.load(QByteArray(bad), error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}
