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

TEST(ActionCompiler, Swf7FunctionsUseRegistersAndTry)
{
    const Golden cases[] = {
        // DefineFunction2: parameters and locals in registers 1.., this/arguments/super suppressed
        {"function f(a, b) { var c = a * b; return c; }",
         "8e 0f00 6600 0200 04 2a00 01 6100 02 6200 1300"
         "  96 0400 0401 0402  0c  87 0100 03  17  96 0200 0403  3e"},
        // a local that a nested function reads stays a named variable
        {"function g(x) { var n = 0; var h = function () { return n; }; return x; }",
         "88 0400 0100 6e00  8e 0c00 6700 0100 03 2a00 01 7800 2800"
         "  96 0700 0800 0700000000  3c"
         "  8e 0800 00 0000 01 2a00 0700  96 0200 0800 1c  3e"
         "  87 0100 02  17  96 0200 0401  3e"},
        // eval in a nested function may reach any local by name: none goes into a register
        {"function f() { var x = 1; var g = function () { return eval(\"x\"); }; return g; }",
         "88 0600 0200 7800 6700  8e 0900 6600 0000 01 2a00 2a00"
         "  96 0700 0800 0701000000  3c  96 0200 0801"
         "  8e 0800 00 0000 01 0000 0700  96 0200 0800 1c  3e"
         "  3c  96 0200 0801 1c  3e"},
        // this, arguments and _root preloaded into registers 1, 2, 3
        {"function k() { this.x = arguments[0]; _root.stop(); }",
         "88 0900 0200 7800 73746f7000  8e 0900 6b00 0000 04 6500 1e00"
         "  96 0b00 0401 0800 0402 0700000000  4e  4f"
         "  96 0900 0700000000 0403 0801  52  17"},
        // super() calls the base constructor through its register; this is kept for it
        {"C = function () { super(); };",
         "88 0400 0100 4300  96 0200 0800  8e 0800 00 0000 02 1800 0d00"
         "  96 0800 0700000000 0401 03  52  17  1d"},
        // with: names are looked up at run time, so nothing goes into registers
        {"function w(o) { with (o) { x = 1; } var y = 2; }",
         "88 0800 0300 6f00 7800 7900  8e 0c00 7700 0100 01 0000 00 6f00 2100"
         "  96 0200 0800 1c  94 0200 0b00  96 0700 0801 0701000000  1d"
         "  96 0700 0802 0702000000  3c"},
        // try/catch/finally: the try block jumps over the catch block
        {"try { throw \"x\"; } catch (e) { trace(e); } finally { trace(\"f\"); }",
         "88 0800 0300 7800 6500 6600  8f 0900 03 0b00 0700 0600 6500"
         "  96 0200 0800  2a  99 0200 0700"
         "  96 0200 0801 1c  26"
         "  96 0200 0802  26"},
        {"try { a(); } finally { b(); }",
         "88 0600 0200 6100 6200  8f 0800 02 0c00 0000 0c00 00"
         "  96 0700 0700000000 0800  3d  17"
         "  96 0700 0700000000 0801  3d  17"},
        // inside a function the caught value goes into a register
        {"function t() { try { throw new Error(\"e\"); } catch (err) { trace(err); } }",
         "88 0a00 0200 6500 4572726f7200  8e 0900 7400 0000 02 2a00 2400"
         "  8f 0800 05 1300 0600 0000 01"
         "  96 0900 0800 0701000000 0801  40  2a  99 0200 0600"
         "  96 0200 0401  26"},
        // break out of for-in: the names left on the stack are dropped first
        {"f = function (o) { for (var k in o) { if (k == \"a\") break; } };",
         "88 0600 0200 6600 6100  96 0200 0800"
         "  8e 0b00 00 0100 04 2a00 01 6f00 4100"
         "  96 0200 0401  55"
         "  87 0100 03  96 0100 02  49  9d 0200 2d00"
         "  96 0200 0403  87 0100 02  17"
         "  96 0400 0402 0801  49  12  9d 0200 1000"
         "  96 0100 02  49  12  9d 0200 f5ff  99 0200 0500"
         "  99 0200 c5ff  1d"},
    };
    for (const Golden &g : cases)
        expectGolden(g, 7);
    // SWF 8 compiles the same way
    expectGolden(cases[0], 8);
}

TEST(ActionCompiler, Swf4UsesTheOlderActions)
{
    const Golden cases[] = {
        // values are text, no constant pool; "+" with a string is StringAdd
        {"x = \"a\" + b; y = 1.5;",
         "96 0900 007800 006100 006200  1c  21  1d  96 0800 007900 00312e3500  1d"},
        // no Greater: the operands are read in reverse order; && is And
        {"if (x > 3 && y <= 2) { _root.mc.gotoAndStop(5); }",
         "96 0600 003300 007800  1c  0f  96 0600 003200 007900  1c  0f  12  10  12  9d 0200 1000"
         "  8b 0400 2f6d6300  81 0200 0400  8b 0100 00"},
        // no Increment: n = n - 1, the old value read first
        {"m = n--;",
         "96 0600 006d00 006e00  1c  96 0600 006e00 006e00  1c  96 0300 003100  0b  1d  1d"},
        // clip properties through GetProperty/SetProperty and slash paths
        {"trace(_parent.mc.v); _root.a._visible = false; _x = 5;",
         "96 0900 002e2e2f6d633a7600  1c  26  96 0a00 002f6100 003700 003000  23"
         "  96 0800 0000 003000 003500  23"},
        {"startDrag(this, true);", "96 0800 003000 003100 0000  27"},
        {"switch (k) { case 1: stop(); case \"b\": play(); }",
         "96 0300 006b00  1c  96 0300 003100  0e  9d 0200 1800"
         "  96 0300 006b00  1c  96 0300 006200  13  9d 0200 0600"
         "  99 0200 0200  07  06"},
        {"duplicateMovieClip(a, \"b\", n);",
         "96 0300 006100  1c  96 0600 006200 006e00  1c  96 0700 003136333834 00  0a  24"},
        {"tellTarget(\"/mc\") { nextFrame(); }", "8b 0400 2f6d6300  04  8b 0100 00"},
    };
    for (const Golden &g : cases)
        expectGolden(g, 4);
}

TEST(ActionCompiler, StringsAreUtf8From6AndCp932Below)
{
    const Golden utf8 = {"trace(\"あ\");", "88 0600 0100 e3818200  96 0200 0800  26"};
    expectGolden(utf8, 6);
    expectGolden(utf8, 8);
    expectGolden({"trace(\"あ\");", "96 0400 0082a000  26"}, 4);
    expectGolden({"trace(\"あ\");", "88 0500 0100 82a000  96 0200 0800  26"}, 5);
    // numbers: integers as Integer, the rest as Double with its words swapped
    expectGolden({"x = 1e21; y = 0.1; z = 4294967296; w = -0;",
                  "88 0a00 0400 7800 7900 7a00 7700"
                  "  96 0b00 0800 06 e41a4b44 50efe2d6  1d"
                  "  96 0b00 0801 06 9999b93f 9a999999  1d"
                  "  96 0b00 0802 06 0000f041 00000000  1d"
                  "  96 0b00 0803 06 00000080 00000000  1d"},
                 6);
}

TEST(ActionCompiler, ByteEntryPointDecodesByVersionAndAnswersInCp932)
{
    // What the front end sends: LF line ends and one NUL.
    const QByteArray utf8 = QByteArray("trace(\"\xE3\x81\x82\");\n") + '\0';
    ActionCodeResult r = compileSWFActionCode(utf8, 6);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.bytes.contains(QByteArray::fromHex("e3818200")));

    const QByteArray sjis = codepage::toAnsi(QString::fromUtf8("trace(\"表\");")) + '\0';
    r = compileSWFActionCode(sjis, 4); // 表 ends in 0x5C, which must not escape the quote
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(r.bytes, QByteArray::fromHex("96040000") + codepage::toAnsi(QString::fromUtf8("表")) + QByteArray::fromHex("0026"));

    r = compileSWFActionCode(QByteArray("x = \"\xE3\x81\x82\n") + '\0', 6);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.bytes, codepage::toAnsi(r.errorText));
    EXPECT_EQ(r.errorText, QString::fromUtf8("Error:文字列が閉じていません。\nLine 1: 'x = \"あ'\nWarning:"));
}

// Every error has the three lines the front end reads.
TEST(ActionCompiler, ErrorsHaveTheTextFormTheFrontEndParses)
{
    struct Case {
        int version;
        const char *script;
        const char *message;
        int line;
        const char *excerpt;
    } cases[] = {
        {6, "stop();\nx = ;", "; があるべきではない場所にあります。", 2, "x = ;"},
        {6, "if (a {\n}", ") が必要です。", 1, "if (a {"},
        {6, "trace(1", ") が必要です。", 1, "trace(1"},
        {6, "function f() {\n  x = 1;\n", "} が必要です。", 3, ""},
        {6, "x = 'abc", "文字列が閉じていません。", 1, "x = \"abc"},
        {6, "/* open", "コメントが閉じていません。", 1, "/* open"},
        {6, "x = 1 @ 2;", "使用できない文字 '@' があります。", 1, "x = 1 @ 2;"},
        {6, "#initclip\nx = 1;", "#initclip はここでは使用できません。", 1, "#initclip"},
        {6, "class A {}", "class はここでは使用できません。", 1, "class A {}"},
        {6, "1 = x;", "代入先が正しくありません。", 1, "1 = x;"},
        {6, "x = 0x;", "数値が正しくありません。", 1, "x = 0x;"},
        {6, "x = 1a;", "数値が正しくありません。", 1, "x = 1a;"},
        {6, "x = 1e;", "数値が正しくありません。", 1, "x = 1e;"},
        {6, "a b", "; が必要です。", 1, "a b"},
        {6, "break;", "break はループまたは switch の中でのみ使用できます。", 1, "break;"},
        {6, "switch (a) { case 1: continue; }", "continue はループの中でのみ使用できます。", 1,
         "switch (a) { case 1: continue; }"},
        {6, "gotoAndPlay();", "gotoAndPlay の引数の数が正しくありません。", 1, "gotoAndPlay();"},
        {6, "stop(1);", "stop の引数の数が正しくありません。", 1, "stop(1);"},
        {6, "startDrag(a, true, 1);", "startDrag の引数の数が正しくありません。", 1, "startDrag(a, true, 1);"},
        {6, "getURL(u, \"_self\", \"PUT\");", "送信方法には \"GET\" または \"POST\" を指定してください。", 1,
         "getURL(u, \"_self\", \"PUT\");"},
        {6, "x = getProperty(mc, _nothing);", "プロパティ名が正しくありません。", 1, "x = getProperty(mc, _nothing);"},
        {6, "try { a(); } catch (e) {}", "try は SWF7 以降で使用できます（SWF6 では使用できません）。", 1,
         "try { a(); } catch (e) {}"},
        {6, "throw x;", "throw は SWF7 以降で使用できます（SWF6 では使用できません）。", 1, "throw x;"},
        {7, "try { a(); }", "catch または finally が必要です。", 1, "try { a(); }"},
        {4, "function f() {}", "関数は SWF5 以降で使用できます（SWF4 では使用できません）。", 1, "function f() {}"},
        {4, "f();", "SWF4 では関数を使用できません。", 1, "f();"},
        {4, "o = new Object();", "new は SWF5 以降で使用できます（SWF4 では使用できません）。", 1, "o = new Object();"},
        {4, "a = [1];", "配列は SWF5 以降で使用できます（SWF4 では使用できません）。", 1, "a = [1];"},
        {4, "x = o[1];", "SWF4 ではオブジェクトを使用できません。", 1, "x = o[1];"},
        {4, "x = a << 1;", "演算子 << は SWF4 では使用できません。", 1, "x = a << 1;"},
        {4, "for (k in o) {}", "for-in は SWF5 以降で使用できます（SWF4 では使用できません）。", 1, "for (k in o) {}"},
        {5, "x = a instanceof B;", "instanceof は SWF6 以降で使用できます（SWF5 では使用できません）。", 1,
         "x = a instanceof B;"},
        {6, "x =", "スクリプトが途中で終わっています。", 1, "x ="},
        {8, "import flash.filters.*;", "import にはクラス名まで書いてください（* は使用できません）。", 1,
         "import flash.filters.*;"},
        {6, "var 1;", "名前が必要です。", 1, "var 1;"},
        {6, "var x: = 1;", "型の名前が必要です。", 1, "var x: = 1;"},
        {6, "for (f() in o) {}", "for-in の変数が正しくありません。", 1, "for (f() in o) {}"},
        {6, "do { stop(); } until (a);", "while が必要です。", 1, "do { stop(); } until (a);"},
        {6, "switch (a) {\ndefault: stop();\ndefault: play(); }", "default が二つあります。", 3, "default: play(); }"},
        {6, "switch (a) { stop(); }", "case が必要です。", 1, "switch (a) { stop(); }"},
        {6, "delete 1;", "delete の対象が正しくありません。", 1, "delete 1;"},
        {6, "o = {+: 1};", "プロパティ名が必要です。", 1, "o = {+: 1};"},
        {6, "x = o.;", "名前が必要です。", 1, "x = o.;"},
        {5, "for (k in a.b) {}", "SWF5 の for-in には変数名を指定してください。", 1, "for (k in a.b) {}"},
    };
    for (const Case &c : cases) {
        const ActionCodeResult r = compileActionScript(QString::fromUtf8(c.script), c.version);
        ASSERT_FALSE(r.ok) << c.script;
        const QString expected = QStringLiteral("Error:%1\nLine %2: '%3'\nWarning:")
                                     .arg(QString::fromUtf8(c.message))
                                     .arg(c.line)
                                     .arg(QString::fromUtf8(c.excerpt));
        EXPECT_EQ(r.errorText.toStdString(), expected.toStdString()) << c.script;
        EXPECT_TRUE(r.bytes.isEmpty() == false);
    }
}

// The script is read a statement at a time, yet the error reported is the
// one of reading it whole: a lexical error anywhere first, then the first
// error of the grammar, then the first error found while making records.
TEST(ActionCompiler, TheFirstErrorOfTheEarliestStageIsReported)
{
    struct Case {
        const char *script;
        const char *message;
        int line;
    } cases[] = {
        {"function f() { throw 1; }\nx = ;", "; があるべきではない場所にあります。", 2},
        {"function f() { throw 1; }\nfunction g() {\n", "} が必要です。", 3},
        {"x = ;\ny = 'open", "文字列が閉じていません。", 2},
        {"function f() { try { a(); } catch (e) {} }\nx = 1 @ 2;", "使用できない文字 '@' があります。", 2},
        {"x = 1;\nfunction f() {\n  break;\n}\nfunction g() { throw 1; }",
         "break はループまたは switch の中でのみ使用できます。", 3},
        {"throw x;\nfunction f() { break; }", "break はループまたは switch の中でのみ使用できます。", 2},
        {"function f() { return 1; }\nthrow x;", "throw は SWF7 以降で使用できます（SWF6 では使用できません）。", 2},
    };
    for (const Case &c : cases) {
        const ActionCodeResult r = compileActionScript(QString::fromUtf8(c.script), 6);
        ASSERT_FALSE(r.ok) << c.script;
        const QString head = QStringLiteral("Error:%1\nLine %2: '").arg(QString::fromUtf8(c.message)).arg(c.line);
        EXPECT_EQ(r.errorText.left(head.size()).toStdString(), head.toStdString())
            << c.script;
    }
}

// The prototype code the authoring module writes for a class symbol (a.b.C
// extending Base, one method, typed members, two linked sprites), as it
// reaches the compiler inside the cut-out #initclip block.
TEST(ActionCompiler, GeneratedClassCodeCompiles)
{
    const char *lines[] = {
        "if(!a.b.C){",
        "if(!a){",
        "_global.a = new Object();",
        "}",
        "if(!a.b){",
        "_global.a.b = new Object();",
        "}",
        "_global.a.b.C=function(){",
        "super();",
        "};",
        "_global.a.b.C.prototype.__proto__=Base.prototype;",
        "_global.a.b.C.prototype.__constructor__=Base;",
        "Object.registerClass(\"s1\",a.b.C);",
        "Object.registerClass(\"s2\",a.b.C);",
        "var v1=_global.a.b.C.prototype;",
        "v1.m=function(p:Number, q:String):Number{var r:Number = p * 2; return r;};",
        "v1.n=function():Void{trace(this.v);};",
        "ASSetPropFlags(v1,null,1);",
        "v1.v = 1;",
        "v1.w:Number = 5;",
        // members with modifiers, copied as written
        "v1.private var z:Number = 2;",
        "v1.static var s;",
        "v1.public function k(a:Number):Number { return a; };",
        "}",
    };
    QString body;
    for (const char *l : lines)
        body += QString::fromUtf8(l) + QStringLiteral("\r\n"); // as stored; CR is a blank
    // ... mean what the plain assignments mean
    QString plain = body;
    plain.replace(QStringLiteral("v1.private var z:Number = 2;"), QStringLiteral("v1.z = 2;"));
    plain.remove(QStringLiteral("v1.static var s;\r\n"));
    plain.replace(QStringLiteral("v1.public function k("), QStringLiteral("v1.k = function ("));
    for (int version : {6, 7, 8}) {
        const ActionCodeResult r = compileActionScript(body, version);
        ASSERT_TRUE(r.ok) << "SWF" << version << "\n" << r.errorText.toStdString();
        const ActionCodeResult same = compileActionScript(plain, version);
        ASSERT_TRUE(same.ok) << same.errorText.toStdString();
        EXPECT_EQ(r.bytes.toHex().toStdString(), same.bytes.toHex().toStdString());
        const QByteArray &b = r.bytes;
        EXPECT_EQ(quint8(b[0]), 0x88) << "starts with the constant pool";
        EXPECT_TRUE(b.contains(QByteArray("registerClass\0", 14)));
        if (version >= 7) {
            // the constructor preloads super into register 1 and calls it
            EXPECT_TRUE(b.contains(QByteArray::fromHex("8e0800000000021800")));
            EXPECT_TRUE(b.contains(QByteArray::fromHex("0700000000040103" "52")));
        } else {
            // super by name in a DefineFunction
            EXPECT_TRUE(b.contains(QByteArray("super\0", 6)));
            EXPECT_TRUE(b.contains(QByteArray::fromHex("9b0500000000")));
        }
    }
}

// The nesting limit is reached at the same depth for a lone name, number or
// string as for a member, and no deeper for any operand.
TEST(ActionCompiler, NestingLimitIsTheSameForEveryOperand)
{
    auto nested = [](int depth, const QString &operand) {
        return QStringLiteral("x = ") + QString(depth, '(') + operand + QString(depth, ')') + QStringLiteral(";");
    };
    auto deepestCompiled = [&](const QString &operand) {
        int depth = 0;
        while (compileActionScript(nested(depth + 1, operand), 6).ok)
            ++depth;
        return depth;
    };
    const int limit = deepestCompiled(QStringLiteral("a.b"));
    EXPECT_GT(limit, 50);
    for (const char *operand : {"a", "1", "\"s\"", "a[0]", "-a", "a + b", "f(a)"}) {
        SCOPED_TRACE(operand);
        const QString o = QString::fromUtf8(operand);
        const bool lone = o == "a" || o == "1" || o == "\"s\"";
        if (lone)
            EXPECT_EQ(deepestCompiled(o), limit);
        const ActionCodeResult r = compileActionScript(nested(limit + 1, o), 6);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.errorText.section('\n', 0, 0), QStringLiteral("Error:入れ子が深すぎます。"));
    }
}

// Hostile or huge scripts end in an error or in valid records, never a crash.
TEST(ActionCompiler, LimitsGiveErrorsOrValidRecords)
{
    auto messageOf = [](const QString &script, int version) {
        const ActionCodeResult r = compileActionScript(script, version);
        return r.ok ? QString() : r.errorText.section('\n', 0, 0);
    };
    EXPECT_EQ(messageOf(QString(100000, '(') + "1" + QString(100000, ')') + ";", 6),
              QStringLiteral("Error:入れ子が深すぎます。"));
    EXPECT_EQ(messageOf(QStringLiteral("x = a") + QStringLiteral(" + a").repeated(100000) + ";", 6),
              QStringLiteral("Error:式が複雑すぎます。"));
    EXPECT_EQ(messageOf(QStringLiteral("if (a) {") + QStringLiteral("trace(\"x\");").repeated(11000) + "}", 6),
              QStringLiteral("Error:分岐先が遠すぎます。ブロックを小さく分けてください。"));
    EXPECT_EQ(messageOf(QStringLiteral("function f() {") + QStringLiteral("trace(\"x\");").repeated(11000) + "}", 6),
              QStringLiteral("Error:関数が大きすぎます。小さな関数に分けてください。"));
    EXPECT_EQ(messageOf(QStringLiteral("with (o) {") + QStringLiteral("trace(\"x\");").repeated(11000) + "}", 6),
              QStringLiteral("Error:with のブロックが大きすぎます。"));
    EXPECT_EQ(messageOf(QStringLiteral("try {") + QStringLiteral("trace(\"x\");").repeated(11000) + "} finally {}", 7),
              QStringLiteral("Error:try のブロックが大きすぎます。"));
    // the skip count of ifFrameLoaded counts actions, at most 255
    EXPECT_EQ(messageOf(QStringLiteral("ifFrameLoaded(2) {") + QStringLiteral("stop();").repeated(256) + "}", 6),
              QStringLiteral("Error:ifFrameLoaded のブロックが大きすぎます。"));
    EXPECT_TRUE(compileActionScript(QStringLiteral("ifFrameLoaded(2) {") + QStringLiteral("stop();").repeated(255) + "}", 6).ok);

    // More text than one constant pool holds: the rest is pushed in place.
    QString many;
    for (int i = 0; i < 8000; ++i)
        many += QStringLiteral("trace(\"string number %1\");\n").arg(i);
    const ActionCodeResult r = compileActionScript(many, 6);
    ASSERT_TRUE(r.ok);
    const int poolLength = quint8(r.bytes[1]) | (quint8(r.bytes[2]) << 8);
    const int poolCount = quint8(r.bytes[3]) | (quint8(r.bytes[4]) << 8);
    EXPECT_LT(poolCount, 8000);
    EXPECT_GT(poolCount, 3000);
    const QByteArray last = QByteArray("\x96\x14\x00\x00string number 7999\x00\x26", 24);
    EXPECT_TRUE(r.bytes.endsWith(last));
    EXPECT_EQ(quint8(r.bytes[3 + poolLength]), 0x96); // the pool ends where the pushes start
}

// Assignments as values, compound and ++/-- on members, and the registers
// that keep a value while the rest is computed.
TEST(ActionCompiler, AssignmentFormsAndTheirValues)
{
    const Golden swf6[] = {
        // the value of b = 1 is kept in register 0 for a
        {"a = b = 1;", "88 0600 0200 6100 6200  96 0900 0800 0801 0701000000  87 0100 00  1d  96 0200 0400  1d"},
        {"x = ++i;", "88 0600 0200 7800 6900  96 0600 0800 0801 0801  1c  50  87 0100 00  1d  96 0200 0400  1d"},
        // a plain object is simply read twice
        {"o.p += 2;", "88 0600 0200 6f00 7000  96 0200 0800 1c  96 0400 0801 0800 1c  96 0200 0801  4e"
                      "  96 0500 0702000000  47  4f"},
        {"x = o.p++;", "88 0800 0300 7800 6f00 7000  96 0400 0800 0801 1c  96 0200 0802 4e"
                       "  96 0200 0801 1c  96 0400 0802 0801 1c  96 0200 0802 4e  50  4f  1d"},
        // a call is made once, its result kept in a register
        {"f().p += 1;", "88 0600 0200 6600 7000  96 0700 0700000000 0800  3d  87 0100 00  17"
                        "  96 0800 0400 0801 0400 0801  4e  96 0500 0701000000  47  4f"},
        {"o[g()]++;", "88 0600 0200 6700 6f00  96 0700 0700000000 0800  3d  87 0100 00  17"
                      "  96 0200 0801 1c  96 0400 0400 0801 1c  96 0200 0400  4e  50  4f"},
        // both calls are made before either result goes into a register
        {"f()[g()] += 1;", "88 0600 0200 6600 6700  96 0700 0700000000 0800  3d  96 0700 0700000000 0801  3d"
                           "  87 0100 01  17  87 0100 00  17  96 0800 0400 0401 0400 0401  4e"
                           "  96 0500 0701000000  47  4f"},
        {"eval(\"v\" + i) = 3; set(\"w\", 4);",
         "88 0800 0300 7600 6900 7700  96 0400 0800 0801 1c  47  96 0500 0703000000  1d"
         "  96 0700 0802 0704000000  1d"},
        {"tellTarget(mc) { stop(); }", "88 0500 0100 6d6300  96 0200 0800 1c  20  07  8b 0100 00"},
        {"ifFrameLoaded(n) { play(); }", "88 0400 0100 6e00  96 0200 0800 1c  8d 0100 01  06"},
        // return inside for-in: the value waits in a register while the names are dropped
        {"function r(o) { for (var k in o) { return k; } }",
         "88 0600 0200 6f00 6b00  9b 0800 7200 0100 6f00 3e00"
         "  96 0200 0800 1c  55  87 0100 00  96 0100 02  49  9d 0200 2900"
         "  96 0400 0801 0400  3c  96 0200 0801 1c  87 0100 00  17"
         "  96 0100 02  49  12  9d 0200 f5ff  96 0200 0400  3e  99 0200 c9ff"},
    };
    for (const Golden &g : swf6)
        expectGolden(g, 6);
    const Golden swf7[] = {
        {"function f(n) { var i = n++; return ++n + i; }",
         "8e 0c00 6600 0100 03 2a00 01 6e00 2300"
         "  96 0400 0401 0401  50  87 0100 01  17  87 0100 02  17"
         "  96 0200 0401  50  87 0100 01  96 0200 0402  47  3e"},
        // the switch value takes the register after the locals
        {"function s(v) { switch (v) { case 1: return \"a\"; } }",
         "88 0400 0100 6100  8e 0c00 7300 0100 03 2a00 01 7600 2500"
         "  96 0200 0401  87 0100 02  17  96 0700 0402 0701000000  66  9d 0200 0500"
         "  99 0200 0600  96 0200 0800  3e"},
    };
    for (const Golden &g : swf7)
        expectGolden(g, 7);
}

// SWF 5 has the pool and functions but not Greater, StrictEquals or Enumerate2.
TEST(ActionCompiler, Swf5UsesItsOwnComparisons)
{
    const Golden cases[] = {
        {"x = a > b; y = a === b;",
         "88 0a00 0400 7800 6100 6200 7900  96 0400 0800 0801 1c  96 0200 0802 1c  4d  48  1d"
         "  96 0400 0803 0801 1c  96 0200 0802 1c  49  1d"},
        {"x = a gt b;", "88 0800 0300 7800 6100 6200  96 0400 0800 0801 1c  96 0200 0802 1c  4d  29  1d"},
        {"for (k in o) trace(k);",
         "88 0600 0200 6f00 6b00  96 0200 0800  46  87 0100 00  96 0100 02  49  9d 0200 1400"
         "  96 0400 0801 0400  1d  96 0200 0801 1c  26  99 0200 deff"},
        {"switch (a) { case \"s\": stop(); }",
         "88 0600 0200 6100 7300  96 0200 0800 1c  87 0100 00  17  96 0400 0400 0801  49"
         "  9d 0200 0500  99 0200 0100  07"},
    };
    for (const Golden &g : cases)
        expectGolden(g, 5);
}

// import a.b.C lets the short name stand for the full path, as ActionScript 2 has it.
TEST(ActionCompiler, ImportedClassNamesCompileAsTheirFullPath)
{
    expectGolden({"import flash.filters.BlurFilter;\nmc.filters = [new BlurFilter(4, 4, 2)];",
                  "88 1e00 0400 6d6300 66696c7465727300 666c61736800 426c757246696c74657200"
                  "  96 0200 0800 1c"
                  "  96 1800 0801 0702000000 0704000000 0704000000 0703000000 0802  1c"
                  "  96 0200 0801 4e  96 0200 0803  53"
                  "  96 0500 0701000000  42  4f"},
                 8);
}

// Inside tellTarget a clip property read by its bare name is asked of the told clip (GetProperty "").
TEST(ActionCompiler, ClipPropertiesInsideTellTargetAreAskedOfTheTarget)
{
    for (int version : {5, 6, 7, 8}) {
        const ActionCodeResult bare = compileActionScript(QStringLiteral("tellTarget(\"mc\") { trace(_name); }"), version);
        const ActionCodeResult asked =
            compileActionScript(QStringLiteral("tellTarget(\"mc\") { trace(getProperty(\"\", _name)); }"), version);
        ASSERT_TRUE(bare.ok && asked.ok) << version;
        EXPECT_EQ(bare.bytes.toHex().toStdString(), asked.bytes.toHex().toStdString()) << "SWF" << version;
        // Outside it the name stays a variable of the scope chain.
        const ActionCodeResult outside = compileActionScript(QStringLiteral("trace(_name);"), version);
        EXPECT_TRUE(outside.bytes.contains(char(0x1c))) << "SWF" << version; // GetVariable
    }
}

// Inside the functions of generated class code, the bare names its member
// line lists are members of this; the same text written with this. gives
// the same records. Outside functions, and where a local hides a member,
// nothing changes.
TEST(ActionCompiler, ClassMembersAreMembersOfThisInsideMethods)
{
    const QString members = QStringLiteral("\n#classmembers _x _y _rotation speed hit gotoAndStop onEnterFrame\n");
    struct Case {
        const char *bare;
        const char *qualified;
    } cases[] = {
        {"v.m = function () { _x += 2; };", "v.m = function () { this._x += 2; };"},
        {"v.m = function () { trace(_y); _rotation = speed * 2; };",
         "v.m = function () { trace(this._y); this._rotation = this.speed * 2; };"},
        {"v.m = function () { gotoAndStop(3); hit(1); _x++; };",
         "v.m = function () { this.gotoAndStop(3); this.hit(1); this._x++; };"},
        {"v.m = function () { onEnterFrame = null; delete speed; };",
         "v.m = function () { this.onEnterFrame = null; delete this.speed; };"},
        // A parameter, a local variable and a local function hide members.
        {"v.m = function (speed) { var _y = 1; function hit() {} _x = speed + _y; hit(); };",
         "v.m = function (speed) { var _y = 1; function hit() {} this._x = speed + _y; hit(); };"},
        // A nested function runs with its own this: there too the member is this's.
        {"v.m = function () { var f = function () { _x = 1; }; };",
         "v.m = function () { var f = function () { this._x = 1; }; };"},
        // Outside any function nothing is rewritten; names not listed stay.
        {"_x = 5; v.m = function () { other = _alpha; };", "_x = 5; v.m = function () { other = _alpha; };"},
    };
    for (int version : {6, 8}) {
        for (const Case &c : cases) {
            const ActionCodeResult bare = compileActionScript(QString::fromUtf8(c.bare) + members, version);
            const ActionCodeResult qualified = compileActionScript(QString::fromUtf8(c.qualified), version);
            ASSERT_TRUE(bare.ok) << c.bare << "\n" << bare.errorText.toStdString();
            ASSERT_TRUE(qualified.ok) << c.qualified;
            EXPECT_EQ(bare.bytes.toHex().toStdString(), qualified.bytes.toHex().toStdString())
                << "SWF" << version << ": " << c.bare;
        }
    }
    // The member line leaves its line empty: an error below it keeps its number.
    const ActionCodeResult wrong = compileActionScript(QStringLiteral("#classmembers a\nx = ;"), 8);
    ASSERT_FALSE(wrong.ok);
    EXPECT_TRUE(wrong.errorText.contains(QStringLiteral("Line 2:"))) << wrong.errorText.toStdString();
    // The bytes hold this, pushed, and a GetMember of _x; no GetVariable of _x.
    const ActionCodeResult moved =
        compileActionScript(QStringLiteral("v.m = function () { trace(_x); };") + members, 6);
    ASSERT_TRUE(moved.ok);
    EXPECT_TRUE(moved.bytes.contains(QByteArray("this\0", 5)));
    EXPECT_TRUE(moved.bytes.contains(char(0x4E))); // GetMember
}

// A part read and then dropped ("x.private var y;" without a value) leaves the function's registers as they would be
// without it: the names, eval and with it holds are not the body's.
TEST(ActionCompiler, ADroppedPartDoesNotChangeWhatAFunctionUses)
{
    struct Case {
        const char *withPart;
        const char *without;
    } cases[] = {
        {"function f() { var a = 1; (function () { return a; }).private var q; return a; }",
         "function f() { var a = 1; return a; }"},
        {"function f(b) { var a = 1; eval(\"a\").private var q; return a + b; }",
         "function f(b) { var a = 1; return a + b; }"},
        {"function f() { var a = 1; this.private var q; _root.public static var r; return a; }",
         "function f() { var a = 1; return a; }"},
        {"function f() { var a = 1; (function () { with (o) { a = 2; } }).private var q; return a; }",
         "function f() { var a = 1; return a; }"},
        // What is kept still counts.
        {"function f() { var a = 1; (function () { return a; }).private var q = 2; return a; }",
         "function f() { var a = 1; (function () { return a; }).q = 2; return a; }"},
    };
    for (int version : {7, 8}) {
        for (const Case &c : cases) {
            const ActionCodeResult withPart = compileActionScript(QString::fromUtf8(c.withPart), version);
            const ActionCodeResult without = compileActionScript(QString::fromUtf8(c.without), version);
            ASSERT_TRUE(withPart.ok) << c.withPart << "\n" << withPart.errorText.toStdString();
            ASSERT_TRUE(without.ok) << c.without << "\n" << without.errorText.toStdString();
            EXPECT_EQ(withPart.bytes.toHex().toStdString(), without.bytes.toHex().toStdString())
                << "SWF" << version << ": " << c.withPart;
        }
    }
    // A nested function's names keep the outer local out of a register.
    const ActionCodeResult nested = compileActionScript(
        QStringLiteral("function f() { var a = 1; g = function () { return a; }; return a; }"), 8);
    const ActionCodeResult plain = compileActionScript(QStringLiteral("function f() { var a = 1; return a; }"), 8);
    ASSERT_TRUE(nested.ok && plain.ok);
    EXPECT_FALSE(nested.bytes.contains(QByteArray("\x96\x02\x00\x04\x01", 5))); // a read as a name
    EXPECT_TRUE(plain.bytes.contains(QByteArray("\x96\x02\x00\x04\x01", 5)));   // a pushed from register 1
}
