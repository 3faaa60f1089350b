// The objects of the player around the movie, as a standalone player has
// them: no page (ExternalInterface unavailable, its XML helpers working), no
// printer, no file dialog (browse answers as cancelled), a local sandbox,
// and getURL windows named as Flash Player names them.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// Loading already runs the first frame's script, so the Recorder has to be attached before
// loadBytes or the traces of that frame would be lost. With the default of one frame nothing is
// advanced, and the result is what the load alone traced.
QStringList traced(const QString &script, int version, int frames = 1)
{
    QByteArray tags = doAction(compiled(script, version)) + showFrame();
    // Starts at 1 because the script's own frame is already written. With frames = 3 this gives
    // three ShowFrame tags, matching the count passed to movie().
    for (int i = 1; i < frames; ++i)
        tags += showFrame();
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(movie(tags, 2000, 2000, frames, version)));
    // The load has shown frame one, so only frames - 1 steps are left.
    for (int i = 1; i < frames; ++i)
        p.advance();
    // A script that stops on an error leaves its list of traces short; checking here names the
    // reason beside the mismatch in the caller.
    EXPECT_EQ(p.scriptError(), QString());
    return r.out;
}

// The addresses and windows a SWF 8 script asks the host to open, each as
// "url target".
QStringList urlsAsked(const QString &script)
{
    SwfPlayer p;
    QStringList asked;
    // Connected before the load, since the script runs and asks for its addresses inside loadBytes
    // and no later step would repeat them.
    QObject::connect(&p, &SwfPlayer::urlRequested,
                     [&](const QString &url, const QString &target) { asked << url + u' ' + target; });
    EXPECT_TRUE(p.loadBytes(scriptMovie({}, script, 8)));
    return asked;
}

} // namespace

TEST(SwfAvm1System, ExternalInterfaceIsUnavailableAndWritesValuesAsXml)
{
    const char *script = R"(
        var ei = flash.external.ExternalInterface;
        trace(ei.available);
        trace(ei.call("f", 1));
        trace(ei.addCallback("f", null, function() {}));
        trace(ei._toXML("a<b"));
        trace(ei._toXML(""));
        trace(ei._toXML([1, true, null]));
        var o = new Object(); o.k = undefined;
        trace(ei._toXML(o));
        trace(ei._argumentsToXML(["name", 2, "x"]));
        trace(ei._toXML(function() {}));
        trace(ei._unescapeXML("&amp;lt; &Amp; &quot;"));
        trace(ei._unescapeXML(""));
    )";
    // The first entry given to _argumentsToXML is skipped, so "name" is missing from the output. A
    // function is written as null, while a property holding undefined keeps its place. Unescaping
    // makes one pass and minds case: &amp;lt; becomes &lt; and not a bare bracket, and &Amp; stays
    // as it is.
    EXPECT_EQ(traced(QString::fromLatin1(script), 8),
              (QStringList{"false", "null", "false", "<string>a&lt;b</string>", "<string>null</string>",
                           "<array><property id=\"0\"><number>1</number></property><property id=\"1\"><true/>"
                           "</property><property id=\"2\"><null/></property></array>",
                           "<object><property id=\"k\"><undefined/></property></object>",
                           "<arguments><number>2</number><string>x</string></arguments>", "<null/>", "&lt; &Amp; \"",
                           "null"}));
}

TEST(SwfAvm1System, ValuesThatHoldThemselvesEndAsXmlWithinBounds)
{
    // An array inside itself is written down to a depth, never forever.
    const QStringList out = traced(QStringLiteral("var a = [1]; a[1] = a; var s = flash.external.ExternalInterface._toXML(a);"
                                                  "trace(s.length > 0); trace(s.indexOf(\"<null/>\") > 0);"),
                                   8);
    // The array holds no null of its own, so a null element in the text can only mark where the
    // descent was cut off. The depth itself is left open, so changing the limit does not break
    // this test.
    EXPECT_EQ(out, (QStringList{"true", "true"}));
}

TEST(SwfAvm1System, PrintJobStartsNothingAndItsSizesReadZero)
{
    const char *script = R"(
        var j = new PrintJob();
        trace(j.start());
        j.pageWidth = 500;
        trace(j.pageWidth);
        var names = [];
        for (var p in j) names.push(p);
        trace(names.join(","));
    )";
    // Writing 500 to pageWidth is ignored without a script error, and the 0 read back shows it.
    // The names are joined as for-in hands them out, so their order is fixed here too.
    EXPECT_EQ(traced(QString::fromLatin1(script), 7),
              (QStringList{"false", "0", "orientation,pageWidth,pageHeight,paperWidth,paperHeight"}));
}

TEST(SwfAvm1System, FileReferenceBrowseAnswersAsCancelledAfterTheFrame)
{
    const char *script = R"(
        var f = new flash.net.FileReference();
        var l = new Object();
        l.onCancel = function(file) { trace("cancelled " + (file == f)); };
        l.onSelect = function(file) { trace("selected"); };
        f.addListener(l);
        trace(f.browse());
        trace("after browse");
        trace(f.name);
    )";
    // browse returns true at once and the listener is called only when the script has finished, so
    // "cancelled true" comes after the later traces. It still arrives without an advance(), as
    // this runs a single frame.
    EXPECT_EQ(traced(QString::fromLatin1(script), 8),
              (QStringList{"true", "after browse", "undefined", "cancelled true"}));
}

TEST(SwfAvm1System, FileReferenceListBrowseAnswersAsCancelledToTheListenersOfThePrototype)
{
    // The listeners stand in the prototype's list, shared by every list
    // object; fileList is an empty array of each object's own.
    const char *script = R"(
        var f = new flash.net.FileReferenceList();
        var g = new flash.net.FileReferenceList();
        var l = new Object();
        l.onCancel = function(list) { trace("cancelled " + (list == f)); };
        f.addListener(l);
        trace(typeof f.fileList + " " + f.fileList.length + " " + (f.fileList == g.fileList));
        trace(g._listeners.length + " " + (f.addListener == AsBroadcaster.addListener));
        trace(f.browse([]) + " " + typeof f.browse("x"));
        trace(f.browse());
    )";
    // Adding l through f makes g's list one long, which shows the sharing. The calls with an empty
    // array and with "x" give false and undefined and notify nobody: a single "cancelled true"
    // stands at the end, from the call without arguments.
    EXPECT_EQ(traced(QString::fromLatin1(script), 8),
              (QStringList{"object 0 false", "1 true", "false undefined", "true", "cancelled true"}));
}

TEST(SwfAvm1System, TheSandboxIsLocalWithFiles)
{
    EXPECT_EQ(traced(QStringLiteral("trace(System.security.sandboxType);"), 8), QStringList{"localWithFile"});
}

TEST(SwfAvm1System, GetUrlNamesANewWindowBlankHoweverSpelled)
{
    // "self" goes out without gaining an underscore, so blank is the spelling that is completed.
    // The clip's own getURL method must name windows as the global action does.
    EXPECT_EQ(urlsAsked(QStringLiteral("getURL(\"a\", \"BLANK\"); getURL(\"b\", \"_Blank\");"
                                       "getURL(\"c\", \"self\"); getURL(\"d\", \"\");"
                                       "this.getURL(\"e\", \"blank\");")),
              (QStringList{"a _blank", "b _blank", "c self", "d ", "e _blank"}));
}

TEST(SwfAvm1System, GetUrlToALevelNamedByNoNumberOpensNothing)
{
    // "_level" and more that is no number names no level and no window;
    // "_level" alone and other spellings are window names.
    EXPECT_EQ(urlsAsked(QStringLiteral("getURL(\"a\", \"_level1x\"); getURL(\"b\", \"_levelx\");"
                                       "getURL(\"c\", \"_level\"); getURL(\"d\", \"_LEVEL1x\");")),
              (QStringList{"c _level", "d _LEVEL1x"}));
}

TEST(SwfAvm1System, NetConnectionCallsAreWrittenAsAmfAndNeverSent)
{
    SwfPlayer p;
    QStringList urls;
    QByteArray body;
    // body keeps the latest request only, while urls collects them all; the check for exactly one
    // url below therefore also ties body to that request.
    QObject::connect(&p, &SwfPlayer::requestRefused, [&](const QString &url, const QString &type, const QByteArray &b) {
        urls << url + u' ' + type;
        body = b;
    });
    const char *script = R"(
        function Point() { this.x = 1; }
        Object.registerClass("geo.Point", Point);
        var loop = [true]; loop[1] = loop;
        var nc = new NetConnection();
        nc.connect("http://example.com/gw");
        nc.call("svc.f", {}, new Point(), loop, "é");
    )";
    // The script has to be read as UTF-8: read as Latin-1, the é would become two characters and
    // be written as four bytes instead of the two expected.
    ASSERT_TRUE(p.loadBytes(scriptMovie({}, QString::fromUtf8(script), 8)));
    ASSERT_EQ(urls, QStringList{"http://example.com/gw application/x-amf"});
    // The length is given because the text holds NUL bytes; without it the array would end at the
    // first one and startsWith would match anything.
    const QByteArray head("\x00\x00\x00\x00\x00\x01\x00\x05svc.f\x00\x02/1", 17);
    ASSERT_TRUE(body.startsWith(head));
    // Four bytes between the head and the arguments hold the arguments' length, so they are
    // stepped over here and looked at in the last check.
    const QByteArray args = body.mid(head.size() + 4);
    const QByteArray point("\x10\x00\x09geo.Point\x00\x01x\x00\x3F\xF0\x00\x00\x00\x00\x00\x00\x00\x00\x09", 27);
    // The array inside itself is a reference to the first object written after the point (index 1).
    const QByteArray loop("\x0A\x00\x00\x00\x02\x01\x01\x07\x00\x01", 10);
    const QByteArray text("\x02\x00\x02\xC3\xA9", 5);
    // The arguments travel as one array of three: the {} after the method name is the responder
    // and is not sent. That outer array takes no reference index, otherwise the loop would refer
    // to itself as 2 and not as 1.
    EXPECT_EQ(args, QByteArray("\x0A\x00\x00\x00\x03", 5) + point + loop + text);
    // Only the lowest byte of the length is compared, which is enough while the arguments stay
    // below 256 bytes: 5 + 27 + 10 + 5 = 47 here.
    EXPECT_EQ(quint32(quint8(body[head.size() + 3])), quint32(args.size()));
}
