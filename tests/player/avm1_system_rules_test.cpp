// System, System.capabilities, Key, Stage and PrintJob as a stand-alone
// player on Linux has them, by version and by the kind of what a movie
// gives them.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

QStringList tracedIn(const QString &script, int version)
{
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(movie(doAction(compiled(script, version)) + showFrame(), 2000, 1000, 1, version)));
    EXPECT_EQ(p.scriptError(), QString());
    return r.out;
}

} // namespace

// Every member of System.capabilities with its type and value, the same in
// every version; they cannot be written or deleted.
TEST(SwfAvm1SystemRules, CapabilitiesOfAStandAloneLinuxPlayer)
{
    const char *script = R"(
        var c = System.capabilities;
        var names = ["hasAudio", "hasStreamingAudio", "hasStreamingVideo", "hasEmbeddedVideo", "hasMP3",
            "hasAudioEncoder", "hasVideoEncoder", "hasAccessibility", "hasPrinting", "hasScreenPlayback",
            "hasScreenBroadcast", "isDebugger", "version", "manufacturer", "screenResolutionX", "screenResolutionY",
            "screenDPI", "screenColor", "pixelAspectRatio", "os", "language", "playerType", "avHardwareDisable",
            "localFileReadDisable", "windowlessDisable", "hasIME"];
        for (var i = 0; i < names.length; i++) trace(names[i] + " " + typeof c[names[i]] + " " + c[names[i]]);
        trace(c.serverString);
        c.os = "Windows"; delete c.language; trace(c.os + " " + c.language);
    )";
    const QStringList want = {
        "hasAudio boolean true", "hasStreamingAudio boolean true", "hasStreamingVideo boolean true",
        "hasEmbeddedVideo boolean true", "hasMP3 boolean true", "hasAudioEncoder boolean true",
        "hasVideoEncoder boolean true", "hasAccessibility boolean false", "hasPrinting boolean true",
        "hasScreenPlayback boolean false", "hasScreenBroadcast boolean false", "isDebugger boolean false",
        "version string LNX 8,0,0,0", "manufacturer string Adobe Linux", "screenResolutionX number 1920",
        "screenResolutionY number 1080", "screenDPI number 72", "screenColor string color",
        "pixelAspectRatio number 1", "os string Linux", "language string ja", "playerType string StandAlone",
        "avHardwareDisable boolean false", "localFileReadDisable boolean false", "windowlessDisable boolean false",
        "hasIME boolean false",
        "A=t&SA=t&SV=t&EV=t&MP3=t&AE=t&VE=t&ACC=f&PR=t&SP=f&SB=f&DEB=f&V=LNX%208%2C0%2C0%2C0&M=Adobe%20Linux"
        "&R=1920x1080&DP=72&COL=color&AR=1.0&OS=Linux&L=ja&PT=StandAlone&AVD=f&LFD=f&WD=f&IME=f",
        "Linux ja"};
    for (int version = 6; version <= 8; ++version)
        EXPECT_EQ(tracedIn(QString::fromLatin1(script), version), want) << "SWF " << version;
}

// System.security: the local file's sandbox; its methods answer nothing.
TEST(SwfAvm1SystemRules, SecurityMembers)
{
    const char *script = R"(
        var s = System.security;
        trace(s.sandboxType + " " + typeof s.allowDomain + " " + typeof s.allowInsecureDomain + " "
              + typeof s.loadPolicyFile);
        trace(s.allowDomain("example.com") + " " + s.loadPolicyFile("x.xml"));
    )";
    for (int version = 7; version <= 8; ++version)
        EXPECT_EQ(tracedIn(QString::fromLatin1(script), version),
                  (QStringList{"localWithFile function function function", "undefined undefined"}))
            << "SWF " << version;
}

// Key with no key pressed: no code and no character, every key of every
// kind up and no lock on; the key codes of the named keys.
TEST(SwfAvm1SystemRules, KeyWithoutAKey)
{
    const char *script = R"(
        trace(Key.getCode() + " " + Key.getAscii() + " " + typeof Key.getCode() + " " + typeof Key.getAscii());
        trace([Key.isDown(65), Key.isDown("65"), Key.isDown(), Key.isDown(null), Key.isDown(NaN), Key.isDown({}),
               Key.isDown(-1), Key.isDown(1e10), Key.isDown(Key.SPACE)].join());
        trace([Key.isToggled(Key.CAPSLOCK), Key.isToggled(144), Key.isToggled(145), Key.isToggled()].join());
        trace([Key.BACKSPACE, Key.CAPSLOCK, Key.CONTROL, Key.DELETEKEY, Key.DOWN, Key.END, Key.ENTER, Key.ESCAPE,
               Key.HOME, Key.INSERT, Key.LEFT, Key.PGDN, Key.PGUP, Key.RIGHT, Key.SHIFT, Key.SPACE, Key.TAB,
               Key.UP, Key.ALT].join());
        Key.ALT = 5; delete Key.ALT; trace(Key.ALT);
        var n = []; for (var k in Key) n.push(k); trace(n.length);
        var l = {}; trace(Key.addListener(l));
        trace(Key.addListener(l) + " " + Key._listeners.length + " " + (Key._listeners[0] == l));
        trace(Key.removeListener(l) + " " + Key.removeListener(l) + " " + Key._listeners.length);
        trace(Key.removeListener() + " " + typeof Key.broadcastMessage);
    )";
    // The broadcaster's methods are seen from SWF 6 on.
    for (int version = 5; version <= 8; ++version)
        EXPECT_EQ(tracedIn(QString::fromLatin1(script), version),
                  (QStringList{"0 0 number number", "false,false,false,false,false,false,false,false,false",
                               "false,false,false,false", "8,20,17,46,40,35,13,27,36,45,37,34,33,39,16,32,9,38,18", "18", "0"}
                   + (version < 6 ? QStringList{"undefined", " 0 false", "  0", " undefined"}
                                  : QStringList{"true", "true 1 true", "true false 0", "false function"})))
            << "SWF " << version;
}

// Stage: the movie's size in pixels, which scripts cannot write; the scale
// modes by their names in any case, given back as named, another name
// setting showAll; align keeps the letters L, T, R and B in that order;
// showMenu converts as each version converts to a Boolean.
TEST(SwfAvm1SystemRules, StageMembersByKindAndCase)
{
    const char *script = R"(
        trace(Stage.width + " " + Stage.height + " " + typeof Stage.width + " " + Stage.scaleMode + " [" + Stage.align
              + "] " + Stage.showMenu);
        Stage.width = 5; Stage.height = "7"; trace(Stage.width + " " + Stage.height);
        Stage.scaleMode = "NOSCALE"; trace(Stage.scaleMode);
        Stage.scaleMode = "bogus"; trace(Stage.scaleMode);
        Stage.scaleMode = "noScale"; Stage.scaleMode = undefined; trace(Stage.scaleMode);
        Stage.scaleMode = "exactfit"; trace(Stage.scaleMode);
        Stage.scaleMode = "noBorder"; trace(Stage.scaleMode);
        Stage.scaleMode = "ShowAll"; trace(Stage.scaleMode);
        Stage.align = "tl"; trace(Stage.align);
        Stage.align = "BR"; trace(Stage.align);
        Stage.align = "x"; trace("[" + Stage.align + "]");
        Stage.align = "bxrtl"; trace(Stage.align);
        Stage.showMenu = 0; trace(Stage.showMenu);
        Stage.showMenu = "x"; trace(Stage.showMenu);
        Stage.showMenu = true; trace(Stage.showMenu);
        var o = {}; trace(Stage.addListener(o));
        var m = []; for (var k in Stage) m.push(k); trace(m.length);
        trace(Stage.displayState);
        Stage.displayState = "FULLSCREEN"; trace(Stage.displayState);
        Stage.displayState = "other"; trace(Stage.displayState);
        Stage.displayState = "Normal"; trace(Stage.displayState);
    )";
    for (int version = 5; version <= 8; ++version)
        EXPECT_EQ(tracedIn(QString::fromLatin1(script), version),
                  (QStringList{"100 50 number showAll [] true", "100 50", "noScale", "showAll", "showAll", "exactFit", "noBorder",
                               "showAll", "LT", "RB", "[]", "LTRB", "false", version < 7 ? "false" : "true", "true",
                               version < 6 ? "undefined" : "true", "0", "normal", "fullScreen", "fullScreen", "normal"}))
            << "SWF " << version;
}
