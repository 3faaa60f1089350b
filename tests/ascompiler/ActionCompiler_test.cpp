#include "ascompiler/ActionCompiler.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

struct Golden {
    const char *script;
    const char *hex; // blanks only for reading
};

QByteArray bytesOf(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

void expectGolden(const Golden &g, int version)
{
    const ActionCodeResult r = compileActionScript(QString::fromUtf8(g.script), version);
    ASSERT_TRUE(r.ok) << g.script << "\n" << r.errorText.toStdString();
    EXPECT_EQ(r.bytes.toHex().toStdString(), bytesOf(g.hex).toHex().toStdString())
        << "SWF" << version << ": " << g.script;
}

} // namespace

// Timeline and clip controls are the same actions in every version.
TEST(ActionCompiler, FrameAndClipControlsInEveryVersion)
{
    const Golden cases[] = {
        {"stop();", "07"},
        {"play();", "06"},
        {"", ""},
        {"// only a comment\n/* and another */", ""},
        {"nextFrame(); prevFrame(); stopAllSounds(); toggleHighQuality(); stopDrag();", "04 05 09 08 28"},
        {"gotoAndPlay(2);", "81 0200 0100 06"},
        {"gotoAndStop(1);", "81 0200 0000"},
        {"gotoAndStop(\"lbl\");", "8c 0400 6c626c00"},
        {"gotoAndPlay(\"Scene 1\", 3);", "81 0200 0200 06"},
        {"getURL(\"http://a\", \"_blank\");", "83 1000 687474703a2f2f6100 5f626c616e6b00"},
        {"fscommand(\"quit\");", "83 1000 4653436f6d6d616e643a7175697400 00"},
        {"loadMovieNum(\"a.swf\", 2);", "83 0e00 612e73776600 5f6c6576656c3200"},
        {"unloadMovieNum(3);", "83 0900 00 5f6c6576656c3300"},
        {"tellTarget(\"mc\") { play(); }", "8b 0300 6d6300 06 8b 0100 00"},
        {"ifFrameLoaded(5) { play(); stop(); }", "8a 0300 0400 02 06 07"},
        {"stop()\nplay()", "07 06"}, // a line break ends a statement
    };
    for (int version : {4, 6, 7, 8})
        for (const Golden &g : cases)
            expectGolden(g, version);
}

TEST(ActionCompiler, Swf6Golden)
{
    const Golden cases[] = {
        // constant pool first, then pushes of pool indexes
        {"trace(\"hi\");", "88 0500 0100 686900  96 0200 0800  26"},
        {"x = 1;", "88 0400 0100 7800  96 0700 0800 0701000000  1d"},
        {"var x = 1.5;", "88 0400 0100 7800  96 0b00 0800 06 0000f83f 00000000  3c"},
        {"var x;", "88 0400 0100 7800  96 0200 0800  41"},
        {"x = -2;", "88 0400 0100 7800  96 0700 0800 07feffffff  1d"},
        {"x = true; y = null; z = undefined;",
         "88 0800 0300 7800 7900 7a00  96 0400 0800 0501 1d  96 0300 0801 02 1d  96 0300 0802 03 1d"},
        {"x++;", "88 0400 0100 7800  96 0400 0800 0800  1c 50 1d"},
        {"x += 2;", "88 0400 0100 7800  96 0400 0800 0800  1c  96 0500 0702000000  47 1d"},
        {"gotoAndPlay(f);", "88 0400 0100 6600  96 0200 0800  1c  9f 0100 01"},
        {"getURL(u, \"_self\", \"POST\");",
         "88 0a00 0200 7500 5f73656c6600  96 0200 0800  1c  96 0200 0801  9a 0100 02"},
        {"loadMovie(\"a.swf\", mc);", "88 0b00 0200 612e73776600 6d6300  96 0400 0800 0801  1c  9a 0100 40"},
        {"loadVariablesNum(\"v.txt\", 1, \"GET\");",
         "88 1000 0200 762e74787400 5f6c6576656c3100  96 0400 0800 0801  9a 0100 81"},
        {"unloadMovie(\"mc\");", "88 0600 0200 00 6d6300  96 0400 0800 0801  9a 0100 40"},
        {"duplicateMovieClip(a, \"b\", 1);",
         "88 0600 0200 6100 6200  96 0200 0800 1c  96 0700 0801 0701400000  24"},
        {"setProperty(\"mc\", _alpha, 50);",
         "88 0500 0100 6d6300  96 0c00 0800 0706000000 0732000000  23"},
        {"x = getProperty(mc, _x);",
         "88 0700 0200 7800 6d6300  96 0400 0800 0801  1c  96 0500 0700000000  22  1d"},
        {"startDrag(\"mc\", true);", "88 0500 0100 6d6300  96 0600 0500 0501 0800  27"},
        {"startDrag(\"mc\", false, 1, 2, 3, 4);",
         "88 0500 0100 6d6300  96 1a00 0701000000 0702000000 0703000000 0704000000 0501 0500 0800  27"},
        {"x = random(6) + getTimer();",
         "88 0400 0100 7800  96 0700 0800 0706000000  30  34  47  1d"},
        {"x = substring(s, 1, 2);",
         "88 0600 0200 7800 7300  96 0400 0800 0801  1c  96 0a00 0701000000 0702000000  15  1d"},
        {"x = int(chr(65) add ord(\"A\"));",
         "88 0600 0200 7800 4100  96 0700 0800 0741000000  33  96 0200 0801  32  21  18  1d"},
        {"x = eval(\"a\" + i);",
         "88 0800 0300 7800 6100 6900  96 0600 0800 0801 0802  1c  47  1c  1d"},
        {"call(\"sub\");", "88 0600 0100 73756200  96 0200 0800  9e 0000"},
        {"removeMovieClip(mc); x = targetPath(this);",
         "88 0c00 0300 6d6300 7800 7468697300  96 0200 0800  1c  25  96 0400 0801 0802  1c  45  1d"},
        // control flow: Not + If to the else branch, Jump over it
        {"if (a) { play(); } else { stop(); }",
         "88 0400 0100 6100  96 0200 0800 1c  12  9d 0200 0600  06  99 0200 0100  07"},
        {"if (!a) stop();", "88 0400 0100 6100  96 0200 0800 1c  9d 0200 0100  07"},
        {"while (a) { stop(); }",
         "88 0400 0100 6100  96 0200 0800 1c  12  9d 0200 0600  07  99 0200 eeff"},
        {"do { stop(); } while (a);", "88 0400 0100 6100  07  96 0200 0800 1c  9d 0200 f4ff"},
        {"for (;;) { break; }", "99 0200 0500  99 0200 f6ff"},
        {"x = a ? 1 : 2;",
         "88 0600 0200 7800 6100  96 0400 0800 0801  1c  9d 0200 0d00  96 0500 0702000000  99 0200 0800  96 0500 0701000000  1d"},
        {"x = a && b;",
         "88 0800 0300 7800 6100 6200  96 0400 0800 0801  1c  4c  12  9d 0200 0700  17  96 0200 0802 1c  1d"},
        {"x = a || b;",
         "88 0800 0300 7800 6100 6200  96 0400 0800 0801  1c  4c  9d 0200 0700  17  96 0200 0802 1c  1d"},
        // comparisons: SWF 6 has Greater and StrictEquals
        {"x = a > b; y = a <= b; z = a === b;",
         "88 0c00 0500 7800 6100 6200 7900 7a00"
         "  96 0400 0800 0801 1c  96 0200 0802 1c  67  1d"
         "  96 0400 0803 0801 1c  96 0200 0802 1c  67 12  1d"
         "  96 0400 0804 0801 1c  96 0200 0802 1c  66  1d"},
        // switch: the value in a register, StrictEquals per case
        {"switch (a) { case 1: stop(); break; default: play(); }",
         "88 0400 0100 6100  96 0200 0800 1c  87 0100 00  17"
         "  96 0700 0400 0701000000  66  9d 0200 0500  99 0200 0600"
         "  07  99 0200 0100  06"},
        // objects
        {"o = {a:1, b:[1,2]};",
         "88 0800 0300 6f00 6100 6200  96 1a00 0800 0801 0701000000 0802 0702000000 0701000000 0702000000  42"
         "  96 0500 0702000000  43  1d"},
        {"o = new Foo(1);", "88 0800 0200 6f00 466f6f00  96 0e00 0800 0701000000 0701000000 0801  40  1d"},
        {"o = new a.B();",
         "88 0800 0300 6f00 6100 4200  96 0900 0800 0700000000 0801  1c  96 0200 0802  53  1d"},
        {"a.b.c = 1;", "88 0800 0300 6100 6200 6300  96 0200 0800 1c  96 0200 0801 4e  96 0700 0802 0701000000  4f"},
        {"a[i] = 1;", "88 0600 0200 6100 6900  96 0200 0800 1c  96 0200 0801 1c  96 0500 0701000000  4f"},
        {"o.f(1);", "88 0600 0200 6f00 6600  96 0c00 0701000000 0701000000 0800  1c  96 0200 0801  52  17"},
        {"f(1, \"s\");", "88 0600 0200 7300 6600  96 0e00 0800 0701000000 0702000000 0801  3d  17"},
        {"delete o.p; delete v;", "88 0800 0300 6f00 7000 7600  96 0200 0800 1c  96 0200 0801  3a  17  96 0200 0802  3b  17"},
        {"x = typeof a; y = a instanceof B;",
         "88 0a00 0400 7800 6100 7900 4200  96 0400 0800 0801  1c  44  1d  96 0400 0802 0801  1c  96 0200 0803  1c  54  1d"},
        {"with (o) { x = 1; }", "88 0600 0200 6f00 7800  96 0200 0800 1c  94 0200 0b00  96 0700 0801 0701000000  1d"},
        {"for (k in o) trace(k);",
         "88 0600 0200 6f00 6b00  96 0200 0800 1c  55"
         "  87 0100 00  96 0100 02  49  9d 0200 1400"
         "  96 0400 0801 0400  1d  96 0200 0801 1c  26  99 0200 deff"},
        // functions: DefineFunction with the parameter names
        {"function f(a) { return a; }",
         "88 0400 0100 6100  9b 0800 6600 0100 6100 0700  96 0200 0800 1c  3e"},
        {"trace(f()); function f() {}", // declarations come first
         "88 0400 0100 6600  9b 0600 6600 0000 0000  96 0700 0700000000 0800  3d  26"},
        {"o.m = function () { return this; };",
         "88 0b00 0300 6f00 6d00 7468697300  96 0200 0800 1c  96 0200 0801"
         "  9b 0500 00 0000 0700  96 0200 0802 1c  3e  4f"},
        // the old value first, then i = i + 1
        {"x = i++;", "88 0600 0200 7800 6900  96 0400 0800 0801 1c  96 0400 0801 0801 1c 50 1d  1d"},
    };
    for (const Golden &g : cases)
        expectGolden(g, 6);
}
