// LocalConnection by its rules, SWF 6 to 8: a receiver connects under one
// name (case-blind; a name without "_" is qualified by the domain,
// "localhost" for a movie played from a file); send answers whether it
// could send, and at the next frame the receiver's method runs with AMF0
// copies of the arguments (40 KB of them at most), just after the sender's
// onStatus hears "status"; it hears "error" where no one was connected under
// the name at the send or is at the delivery.
// Its tables of scripts are in cases/avm1_local_connection_rules.cases.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

const TraceTable kTable{6, 8};

// Runs the script on the first frame and plays two more; the traces.
QStringList played(const char *script, int version)
{
    const QByteArray tags = scriptTag(QString::fromUtf8(script), version) + showFrame() + showFrame()
                            + scriptTag(QStringLiteral("stop();"), version) + showFrame();
    return playedMovie(tags, 3, 3, version);
}

// What the script's three frames trace, the same in every version.
void expectPlayed(const char *script, const QStringList &traced)
{
    for (int version = kTable.first; version <= kTable.last; ++version)
        EXPECT_EQ(played(script, version), traced) << "SWF " << version;
}

} // namespace

TEST(Avm1LocalConnectionRules, TheReceiverRunsAtTheNextFrameAndTheSenderHearsHowItWent)
{
    const char *script = "var r = new LocalConnection(); r.connect('chan');"
                         "r.m = function (a, b) { trace('m ' + a + ' ' + b + ' ' + (this == r)); };"
                         "var u = new LocalConnection(); u.connect('_open');"
                         "u.m = function () { trace('open'); };"
                         "var s = new LocalConnection(); s.onStatus = function (info) { trace('status ' + info.level); };"
                         "s.send('chan', 'm', 1, 'two'); s.send('localhost:chan', 'm', 3, 4); s.send('_open', 'm');"
                         "s.send('localhost:_open', 'm'); s.send('nobody', 'm'); trace('sent');";
    expectPlayed(script, {"sent", "status status", "m 1 two true", "status status", "m 3 4 true", "status status",
                          "open", "status error", "status error"});
}

TEST(Avm1LocalConnectionRules, TheReceiverGetsCopiesAsTheyWereAtTheSend)
{
    // Objects and arrays are copied (one that holds itself holds its copy),
    // dates keep their time, an XML document comes as a document, an object of a registered class comes back of
    // that class, functions come as undefined; a change after the send is
    // not seen.
    const char *script = "function P(x) { this.x = x; } P.prototype.twice = function () { return 2 * this.x; };"
                         "Object.registerClass('geo.P', P);"
                         "var sent = {list: [1, 2], when: new Date(5000), p: new P(7), f: function () {}};"
                         "sent.self = sent; var named = [1]; named.k = 'v';"
                         "var r = new LocalConnection(); r.connect('chan');"
                         "r.m = function (o, a, u, n, x) { trace(o == sent); trace(o.self == o); trace(o.list.length);"
                         " trace(o.when.getTime()); trace(o.p.twice()); trace(o.p instanceof P); trace(typeof o.f);"
                         " trace(a.length + ' ' + a.k); trace(typeof u); trace(n === null); trace(x.firstChild.attributes.k); };"
                         "var doc = new XML(\"<d k='v'/>\");"
                         "new LocalConnection().send('chan', 'm', sent, named, undefined, null, doc); sent.list.push(3);";
    expectPlayed(script,
                 {"false", "true", "2", "5000", "14", "true", "undefined", "1 v", "undefined", "true", "v"});
}

TEST(Avm1LocalConnectionRules, AClosedReceiverHearsNothing)
{
    const char *script = "var r = new LocalConnection(); r.connect('chan'); r.m = function () { trace('m'); };"
                         "var s = new LocalConnection(); s.onStatus = function (info) { trace(info.level); };"
                         "s.send('chan', 'm'); r.close();";
    expectPlayed(script, {"error"});
}

TEST(Avm1LocalConnectionRules, ASenderOfTheSameDomainIsNotAskedAbout)
{
    // allowDomain is the receiver's own handler for senders of other
    // domains; one of the same domain is let through without asking it.
    const char *script = "var r = new LocalConnection(); r.connect('chan');"
                         "r.allowDomain = function (d) { trace('asked ' + d); return false; };"
                         "r.m = function () { trace('m'); };"
                         "var s = new LocalConnection(); s.onStatus = function (info) { trace(info.level); };"
                         "s.send('chan', 'm'); trace(typeof LocalConnection.prototype.allowDomain);";
    expectPlayed(script, {"undefined", "status", "m"});
}

TEST(Avm1LocalConnectionRules, WhoIsConnectedIsJudgedAtTheSendAndAgainAtTheDelivery)
{
    // Connected only after the send: not called, the sender hears an error.
    const char *late = "var s = new LocalConnection(); var r = new LocalConnection();"
                       "r.m = function (x) { trace('m ' + x); };"
                       "s.onStatus = function (info) { trace(info.level); };"
                       "s.send('late', 'm', 1); r.connect('late'); s.send('late', 'm', 2);";
    expectPlayed(late, {"error", "status", "m 2"});
    // Closed by the sender's handler: the receiver found is still called,
    // and a message after it finds no one.
    const char *closed = "var s = new LocalConnection(); var r = new LocalConnection(); r.connect('c');"
                         "r.m = function (x) { trace('m ' + x); };"
                         "s.onStatus = function (info) { trace(info.level); r.close(); };"
                         "s.send('c', 'm', 3); s.send('c', 'm', 4);";
    expectPlayed(closed, {"status", "m 3", "error"});
}
