// The built-in classes and global functions by movie version, each a table of
// argument kinds against SWF versions: the constructors called with and
// without new, boxed primitives, prototypes and their hidden members, the
// global functions and which versions see them, ASSetPropFlags with every
// flag bit, and the ASnative / ASconstructor tables.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int kInstanceOfVersion = 6; // instanceof came with SWF 6

// One expression and what it traces in SWF 5, 6, 7 and 8.
using Row = ByVersionRow;

// Sorted names a for-in loop meets, joined by commas.
const char *const kKeys =
    "function keys(x) { var r = []; for (var k in x) r.push(k); r.sort(); return r.join(\",\"); }";

TEST(Avm1BuiltinRules, ConstructorsCalledAsFunctionsConvert)
{
    const Row rows[] = {
        // Number(): the version's ToNumber; hex (and octal) text is read as such from SWF 6.
        {"Number(\"0x1F\")", {"NaN", "31", "31", "31"}},
        {"Number(\"010\")", {"10", "8", "8", "8"}},
        {"Number(undefined)", {"0", "0", "NaN", "NaN"}},
        {"Number(true)", {"1", "1", "1", "1"}},
        {"Number()", {"0", "0", "0", "0"}},
        {"typeof Number(\"3\")", {"number", "number", "number", "number"}},
        // String(): undefined is empty text below SWF 7.
        {"String(undefined)", {"", "", "undefined", "undefined"}},
        {"String(null)", {"null", "null", "null", "null"}},
        {"String(true)", {"true", "true", "true", "true"}},
        {"\"[\" + String() + \"]\"", {"[]", "[]", "[]", "[]"}},
        {"typeof String(1)", {"string", "string", "string", "string"}},
        // Boolean(): text is a number below SWF 7, any non-empty text is true from SWF 7.
        {"Boolean(\"\")", {"false", "false", "false", "false"}},
        {"Boolean(\"abc\")", {"false", "false", "true", "true"}},
        {"Boolean(\"0\")", {"false", "false", "true", "true"}},
        {"Boolean(\"1\")", {"true", "true", "true", "true"}},
        {"Boolean(NaN)", {"false", "false", "false", "false"}},
        {"typeof Boolean(1)", {"boolean", "boolean", "boolean", "boolean"}},
        // Array(): one number is a length, anything else the elements.
        {"Array(3).length", {"3", "3", "3", "3"}},
        {"Array(3, 4).length", {"2", "2", "2", "2"}},
        {"Array(3, 4)", {"3,4", "3,4", "3,4", "3,4"}},
        {"new Array(\"3\").length", {"1", "1", "1", "1"}},
        // One number is the length as a 32-bit integer, negative ones kept.
        {"new Array(2.7).length", {"2", "2", "2", "2"}},
        {"new Array(-1).length", {"-1", "-1", "-1", "-1"}},
        {"new Array(0 / 0).length", {"-2147483648", "-2147483648", "-2147483648", "-2147483648"}},
        {"new Array(1e10).length", {"-2147483648", "-2147483648", "-2147483648", "-2147483648"}},
        {"new Array(\"3\")[0]", {"3", "3", "3", "3"}},
        {"typeof Array(3)", {"object", "object", "object", "object"}},
        // Object(): a primitive boxed, nothing a new object.
        {"typeof Object(1)", {"object", "object", "object", "object"}},
        {"Object(1) + 1", {"2", "2", "2", "2"}},
        {"Object(\"xy\").length", {"2", "2", "2", "2"}},
        {"typeof Object(null)", {"object", "object", "object", "object"}},
        {"typeof Object(undefined)", {"object", "object", "object", "object"}},
        // Date() called bare is text; Error() makes an error either way.
        {"typeof Date()", {"string", "string", "string", "string"}},
        {"typeof new Date()", {"object", "object", "object", "object"}},
        {"typeof Error(\"x\")", {"object", "object", "object", "object"}},
        {"Error(\"x\").message", {"x", "x", "x", "x"}},
        {"new Error().message", {"Error", "Error", "Error", "Error"}},
        // The message is kept as given, and toString gives it back unconverted.
        {"typeof new Error(5).message", {"number", "number", "number", "number"}},
        {"typeof new Error(5).toString()", {"number", "number", "number", "number"}},
        {"new Error(\"m\") + \"\"", {"m", "m", "m", "m"}},
    };
    expectByVersionRows("", rows);
}

TEST(Avm1BuiltinRules, ConstructorsUnderNewWrapTheConvertedValue)
{
    const Row rows[] = {
        {"new String(5).length", {"1", "1", "1", "1"}},
        {"new String(undefined).length", {"0", "0", "9", "9"}},
        {"new Number(undefined).valueOf()", {"0", "0", "NaN", "NaN"}},
        {"new Number(\"0x10\").valueOf()", {"NaN", "16", "16", "16"}},
        {"new Number(new Number(7)) + 0", {"7", "7", "7", "7"}},
        {"new Boolean(\"false\").valueOf()", {"false", "false", "true", "true"}},
        {"new Boolean(\"0\").valueOf()", {"false", "false", "true", "true"}},
        {"typeof new Object(\"s\")", {"object", "object", "object", "object"}},
        {"new Object(true) == true", {"true", "true", "true", "true"}},
        {"Object(plain) == plain", {"true", "true", "true", "true"}},
        {"Array().length", {"0", "0", "0", "0"}},
        // Called bare, the conversions give primitives, a wrapper's value unwrapped.
        {"typeof Number(new Number(3))", {"number", "number", "number", "number"}},
        {"typeof String(new String(\"q\"))", {"string", "string", "string", "string"}},
        {"Boolean(new Boolean(false))", {"true", "true", "true", "true"}},
        // The classes the player builds natively make nothing called bare.
        {"typeof Sound()", {"undefined", "undefined", "undefined", "undefined"}},
        {"typeof XML()", {"undefined", "undefined", "undefined", "undefined"}},
        {"typeof TextFormat()", {"undefined", "undefined", "undefined", "undefined"}},
        {"typeof Date(0)", {"string", "string", "string", "string"}},
        // Instances inherit their class's members; they own none.
        {"new Number(1).toString == Number.prototype.toString", {"true", "true", "true", "true"}},
        {"new Number(1).hasOwnProperty(\"valueOf\")", {"undefined", "false", "false", "false"}},
        {"Object.prototype.toString.call(new Number(1))",
         {"[object Object]", "[object Object]", "[object Object]", "[object Object]"}},
    };
    expectByVersionRows("var plain = {};", rows);
}

TEST(Avm1BuiltinRules, InstancesOfTheBuiltInClasses)
{
    const Row rows[] = {
        {"typeof new Number(1)", {"", "object", "object", "object"}},
        {"new Number(1) instanceof Number", {"", "true", "true", "true"}},
        {"1 instanceof Number", {"", "false", "false", "false"}},
        {"Object(1) instanceof Number", {"", "true", "true", "true"}},
        {"Object(\"s\") instanceof String", {"", "true", "true", "true"}},
        {"Object(true) instanceof Boolean", {"", "true", "true", "true"}},
        // Object() with nothing makes an object with no prototype at all.
        {"Object() instanceof Object", {"", "false", "false", "false"}},
        {"Object(5) instanceof Number", {"", "true", "true", "true"}},
        {"Array(3) instanceof Array", {"", "true", "true", "true"}},
        {"new Date() instanceof Date", {"", "true", "true", "true"}},
        {"new Error() instanceof Error", {"", "true", "true", "true"}},
        {"new Color() instanceof Color", {"", "true", "true", "true"}},
        {"new Sound() instanceof Sound", {"", "true", "true", "true"}},
        {"new XML() instanceof XML", {"", "true", "true", "true"}},
        {"new XML() instanceof XMLNode", {"", "true", "true", "true"}},
        {"new TextFormat() instanceof TextFormat", {"", "true", "true", "true"}},
        {"new MovieClip() instanceof MovieClip", {"", "true", "true", "true"}},
        {"typeof new Color()", {"", "object", "object", "object"}},
        {"typeof new Sound()", {"", "object", "object", "object"}},
        {"typeof new TextFormat()", {"", "object", "object", "object"}},
        {"typeof MovieClip()", {"", "undefined", "undefined", "undefined"}},
    };
    expectByVersionRows("", rows, kInstanceOfVersion);
}

TEST(Avm1BuiltinRules, BoxedPrimitivesKeepTheirValue)
{
    const char *const setUp = "var n1 = new Number(1); var s1 = new String(\"ab\"); var b1 = new Boolean(false);";
    const Row rows[] = {
        {"typeof n1", {"object", "object", "object", "object"}},
        {"n1 == 1", {"true", "true", "true", "true"}},
        {"n1 === 1", {"true", "false", "false", "false"}}, // SWF 5 has no strict equality
        // SWF 5 compares two objects by their valueOf, later versions by identity.
        {"n1 == new Number(1)", {"true", "false", "false", "false"}},
        {"n1.valueOf() === 1", {"true", "true", "true", "true"}},
        {"n1 + 1", {"2", "2", "2", "2"}},
        {"s1 == \"ab\"", {"true", "true", "true", "true"}},
        {"s1.length", {"2", "2", "2", "2"}},
        {"s1.toUpperCase()", {"AB", "AB", "AB", "AB"}},
        {"typeof s1.valueOf()", {"string", "string", "string", "string"}},
        // A Boolean object is an object: true in a test whatever it holds.
        {"b1 == false", {"true", "true", "true", "true"}},
        {"b1 ? \"t\" : \"f\"", {"t", "t", "t", "t"}},
        {"b1.toString()", {"false", "false", "false", "false"}},
        {"new Boolean().valueOf()", {"false", "false", "false", "false"}},
        {"new Number().valueOf()", {"0", "0", "0", "0"}},
        {"\"[\" + new String().valueOf() + \"]\"", {"[]", "[]", "[]", "[]"}},
        // A primitive's methods through its class's prototype.
        {"(255).toString(16)", {"ff", "ff", "ff", "ff"}},
        {"true.toString()", {"true", "true", "true", "true"}},
        {"\"abc\".charAt(1)", {"b", "b", "b", "b"}},
    };
    expectByVersionRows(setUp, rows);
}

TEST(Avm1BuiltinRules, WrapperMethodsOnOtherObjectsAnswerUndefined)
{
    // The prototypes are plain objects, not wrappers: their own toString and
    // valueOf have nothing to read (and do not call themselves without end).
    const Row rows[] = {
        {"Number.prototype.valueOf()", {"undefined", "undefined", "undefined", "undefined"}},
        {"Number.prototype.toString()", {"undefined", "undefined", "undefined", "undefined"}},
        {"String.prototype.valueOf()", {"undefined", "undefined", "undefined", "undefined"}},
        {"String.prototype.toString()", {"undefined", "undefined", "undefined", "undefined"}},
        {"Boolean.prototype.valueOf()", {"undefined", "undefined", "undefined", "undefined"}},
        {"Boolean.prototype.toString()", {"undefined", "undefined", "undefined", "undefined"}},
        {"(o = {}, o.f = Number.prototype.valueOf, o.f())", {"undefined", "undefined", "undefined", "undefined"}},
        // Each wrapper's methods read only a primitive of their own type.
        {"(o = new Number(4), o.f = String.prototype.toString, o.f())", {"undefined", "undefined", "undefined", "undefined"}},
        {"Boolean.prototype.toString.call(5)", {"undefined", "undefined", "undefined", "undefined"}},
        {"Boolean.prototype.valueOf.call(\"x\")", {"undefined", "undefined", "undefined", "undefined"}},
        {"Number.prototype.toString.call(\"12\")", {"undefined", "undefined", "undefined", "undefined"}},
        {"Number.prototype.valueOf.call(true)", {"undefined", "undefined", "undefined", "undefined"}},
        {"String.prototype.valueOf.call(true)", {"undefined", "undefined", "undefined", "undefined"}},
        {"Number.prototype.toString.call(12)", {"12", "12", "12", "12"}},
        {"String.prototype.toString.call(\"s\")", {"s", "s", "s", "s"}},
        {"Boolean.prototype.toString.call(false)", {"false", "false", "false", "false"}},
    };
    expectByVersionRows("var o;", rows);
}

TEST(Avm1BuiltinRules, PrototypesAndConstructorsLinkUp)
{
    const Row rows[] = {
        {"Number.prototype.constructor == Number", {"true", "true", "true", "true"}},
        {"String.prototype.constructor == String", {"true", "true", "true", "true"}},
        {"Boolean.prototype.constructor == Boolean", {"true", "true", "true", "true"}},
        {"Array.prototype.constructor == Array", {"true", "true", "true", "true"}},
        {"Object.prototype.constructor == Object", {"true", "true", "true", "true"}},
        {"Function.prototype.constructor == Function", {"true", "true", "true", "true"}},
        {"Date.prototype.constructor == Date", {"true", "true", "true", "true"}},
        {"Error.prototype.constructor == Error", {"true", "true", "true", "true"}},
        {"Color.prototype.constructor == Color", {"true", "true", "true", "true"}},
        {"Sound.prototype.constructor == Sound", {"true", "true", "true", "true"}},
        {"XML.prototype.constructor == XML", {"true", "true", "true", "true"}},
        {"TextFormat.prototype.constructor == TextFormat", {"true", "true", "true", "true"}},
        {"MovieClip.prototype.constructor == MovieClip", {"true", "true", "true", "true"}},
        {"new Number(1).__proto__ == Number.prototype", {"true", "true", "true", "true"}},
        {"new Number(1).constructor == Number", {"true", "true", "true", "true"}},
        {"Number.prototype.__proto__ == Object.prototype", {"true", "true", "true", "true"}},
        {"Number.__proto__ == Function.prototype", {"true", "true", "true", "true"}},
        {"Function.prototype.__proto__ == Object.prototype", {"true", "true", "true", "true"}},
        {"Object.prototype.__proto__", {"undefined", "undefined", "undefined", "undefined"}},
        {"typeof Object.prototype", {"object", "object", "object", "object"}},
        {"typeof Function.prototype", {"object", "object", "object", "object"}},
        {"typeof Math", {"object", "object", "object", "object"}},
        {"typeof Math.prototype", {"undefined", "undefined", "undefined", "undefined"}},
    };
    expectByVersionRows("", rows);
}

TEST(Avm1BuiltinRules, BuiltInMembersAreHiddenAndKept)
{
    const Row rows[] = {
        // for-in meets none of the built-in members.
        {"keys(_global)", {"", "", "", ""}},
        {"keys(Object.prototype)", {"", "", "", ""}},
        {"keys(Number.prototype)", {"", "", "", ""}},
        {"keys(String.prototype)", {"", "", "", ""}},
        {"keys(Boolean.prototype)", {"", "", "", ""}},
        {"keys(Array.prototype)", {"", "", "", ""}},
        {"keys(Function.prototype)", {"", "", "", ""}},
        {"keys(Date.prototype)", {"", "", "", ""}},
        {"keys(MovieClip.prototype)", {"", "", "", ""}},
        {"keys(Math)", {"", "", "", ""}},
        {"keys(Number)", {"", "", "", ""}},
        {"keys(new Number(1))", {"", "", "", ""}},
        {"keys(new String(\"ab\"))", {"", "", "", ""}},
        {"keys([])", {"", "", "", ""}},
        {"keys({})", {"", "", "", ""}},
        // Methods stay through delete; constants can be neither deleted nor written.
        {"delete Number.prototype.toString", {"false", "false", "false", "false"}},
        {"typeof Number.prototype.toString", {"function", "function", "function", "function"}},
        {"delete Object.prototype", {"false", "false", "false", "false"}},
        {"delete Math.PI", {"false", "false", "false", "false"}},
        {"(Math.PI = 3, Math.PI)", {"3.14159265358979", "3.14159265358979", "3.14159265358979", "3.14159265358979"}},
        {"delete Number.MAX_VALUE", {"false", "false", "false", "false"}},
        {"(Number.NaN = 1, Number.NaN)", {"NaN", "NaN", "NaN", "NaN"}},
        // The Object methods of Flash Player 6 are kept from SWF 5 movies.
        {"typeof {}.hasOwnProperty", {"undefined", "function", "function", "function"}},
        {"typeof {}.isPropertyEnumerable", {"undefined", "function", "function", "function"}},
        {"typeof {}.isPrototypeOf", {"undefined", "function", "function", "function"}},
        {"typeof {}.addProperty", {"undefined", "function", "function", "function"}},
        {"typeof {}.watch", {"undefined", "function", "function", "function"}},
        {"typeof {}.unwatch", {"undefined", "function", "function", "function"}},
        {"typeof {}.toString", {"function", "function", "function", "function"}},
        {"typeof {}.valueOf", {"function", "function", "function", "function"}},
        {"typeof Object.registerClass", {"function", "function", "function", "function"}},
        {"Number.prototype.hasOwnProperty(\"toString\")", {"undefined", "true", "true", "true"}},
        {"Number.prototype.isPropertyEnumerable(\"toString\")", {"undefined", "false", "false", "false"}},
        {"Number.hasOwnProperty(\"prototype\")", {"undefined", "true", "true", "true"}},
        {"Number.isPropertyEnumerable(\"prototype\")", {"undefined", "false", "false", "false"}},
        {"Number.prototype.isPropertyEnumerable(\"constructor\")", {"undefined", "false", "false", "false"}},
        {"new String(\"ab\").hasOwnProperty(\"length\")", {"undefined", "true", "true", "true"}},
    };
    expectByVersionRows(kKeys, rows);
}

TEST(Avm1BuiltinRules, GlobalNumberFunctions)
{
    const Row rows[] = {
        // parseInt: "0x" opens hex, "0" and octal digits alone octal, else blanks and one sign first.
        {"parseInt(\"0x1F\")", {"31", "31", "31", "31"}},
        {"parseInt(\"-0x1F\")", {"NaN", "NaN", "NaN", "NaN"}},
        {"parseInt(\"010\")", {"8", "8", "8", "8"}},
        {"parseInt(\"-010\")", {"-8", "-8", "-8", "-8"}},
        {"parseInt(\"  010\")", {"10", "10", "10", "10"}},
        {"parseInt(\"08\")", {"8", "8", "8", "8"}},
        {"parseInt(\"  12\")", {"12", "12", "12", "12"}},
        {"parseInt(\"+5\")", {"5", "5", "5", "5"}},
        {"parseInt(\"-  5\")", {"NaN", "NaN", "NaN", "NaN"}},
        {"parseInt(\"12abc\")", {"12", "12", "12", "12"}},
        {"parseInt(\"1e3\")", {"1", "1", "1", "1"}},
        {"parseInt(\"ff\", 16)", {"255", "255", "255", "255"}},
        {"parseInt(\"0x1F\", 10)", {"1", "1", "1", "1"}}, // "0x" is passed over whatever the base
        {"parseInt(\"11\", 2)", {"3", "3", "3", "3"}},
        {"parseInt(\"z\", 36)", {"35", "35", "35", "35"}},
        {"parseInt(\"11\", 1)", {"NaN", "NaN", "NaN", "NaN"}},
        {"parseInt(\"11\", 37)", {"NaN", "NaN", "NaN", "NaN"}},
        {"parseInt(\"\")", {"NaN", "NaN", "NaN", "NaN"}},
        {"parseInt()", {"undefined", "undefined", "undefined", "undefined"}},
        {"parseInt(null)", {"NaN", "NaN", "NaN", "NaN"}},
        {"parseInt(3.7)", {"3", "3", "3", "3"}},
        // parseFloat: the decimal number after blanks, the rest ignored; the
        // player adds up every digit up to the first foreign character, so a
        // second point is passed over.
        {"parseFloat(\"3.5e2x\")", {"350", "350", "350", "350"}},
        {"parseFloat(\"  .5\")", {"0.5", "0.5", "0.5", "0.5"}},
        {"parseFloat(\"-.5e\")", {"-0.5", "-0.5", "-0.5", "-0.5"}},
        {"parseFloat(\"1.2.3\")", {"1.23", "1.23", "1.23", "1.23"}},
        {"parseFloat(\"1e\")", {"1", "1", "1", "1"}},
        {"parseFloat(\".\")", {"0", "0", "0", "0"}},
        {"parseFloat(\"0x10\")", {"0", "0", "0", "0"}},
        {"parseFloat(\"\")", {"NaN", "NaN", "NaN", "NaN"}},
        {"parseFloat()", {"undefined", "undefined", "undefined", "undefined"}},
        // isNaN and isFinite: the version's ToNumber; no argument at all is NaN.
        {"isNaN()", {"true", "true", "true", "true"}},
        {"isNaN(\"a\")", {"true", "true", "true", "true"}},
        {"isNaN(\"1\")", {"false", "false", "false", "false"}},
        {"isNaN(undefined)", {"false", "false", "true", "true"}},
        {"isNaN(\"\")", {"true", "true", "true", "true"}},
        {"isFinite()", {"false", "false", "false", "false"}},
        {"isFinite(\"1\")", {"true", "true", "true", "true"}},
        {"isFinite(undefined)", {"true", "true", "false", "false"}},
        {"isFinite(Infinity)", {"false", "false", "false", "false"}},
        {"isFinite(true)", {"true", "true", "true", "true"}},
    };
    expectByVersionRows("", rows);
}

TEST(Avm1BuiltinRules, EscapeAndUnescapeByVersion)
{
    const Row rows[] = {
        // Bytes of Latin-1 below SWF 6, of UTF-8 from SWF 6.
        {"escape(\"a b+c/\" + String.fromCharCode(233))",
         {"a%20b%2Bc%2F%E9", "a%20b%2Bc%2F%C3%A9", "a%20b%2Bc%2F%C3%A9", "a%20b%2Bc%2F%C3%A9"}},
        {"escape(\"Az09\")", {"Az09", "Az09", "Az09", "Az09"}},
        {"unescape(\"%41%20\")", {"A ", "A ", "A ", "A "}},
        {"unescape(\"%C3%A9\").length", {"2", "1", "1", "1"}},
        {"unescape(\"+\")", {" ", " ", " ", " "}},
        {"unescape(\"%\")", {"", "", "", ""}},
        {"unescape(\"%4\")", {"", "", "", ""}},
        {"unescape(\"%+4\")", {"4", "4", "4", "4"}},
        {"unescape(\"%4g\")", {"", "", "", ""}},
        {"unescape(\"a%4gb\")", {"ab", "ab", "ab", "ab"}},
        // Characters that are not escapes stay as they are, beside decoded ones.
        {"unescape(String.fromCharCode(233) + \"%41\").charCodeAt(0)", {"233", "233", "233", "233"}},
        {"unescape(String.fromCharCode(0x3042) + \"%C3%A9\").charCodeAt(0)", {"12354", "12354", "12354", "12354"}},
        {"unescape(\"x%C3%A9y\").length", {"4", "3", "3", "3"}},
        {"unescape(escape(\"a&b=c d\"))", {"a&b=c d", "a&b=c d", "a&b=c d", "a&b=c d"}},
    };
    expectByVersionRows("", rows);
}

TEST(Avm1BuiltinRules, GlobalFunctionsByVersion)
{
    const Row rows[] = {
        {"typeof escape", {"function", "function", "function", "function"}},
        {"typeof unescape", {"function", "function", "function", "function"}},
        {"typeof parseInt", {"function", "function", "function", "function"}},
        {"typeof parseFloat", {"function", "function", "function", "function"}},
        {"typeof isNaN", {"function", "function", "function", "function"}},
        {"typeof isFinite", {"function", "function", "function", "function"}},
        {"typeof ASSetPropFlags", {"function", "function", "function", "function"}},
        {"typeof ASnative", {"function", "function", "function", "function"}},
        {"typeof ASconstructor", {"function", "function", "function", "function"}},
        {"typeof setInterval", {"function", "function", "function", "function"}},
        {"typeof clearInterval", {"function", "function", "function", "function"}},
        {"typeof updateAfterEvent", {"function", "function", "function", "function"}},
        // Timeouts came with SWF 8, as did the flash packages.
        {"typeof setTimeout", {"undefined", "undefined", "undefined", "function"}},
        {"typeof clearTimeout", {"undefined", "undefined", "undefined", "function"}},
        {"typeof flash", {"undefined", "undefined", "undefined", "object"}},
        {"typeof NaN", {"number", "number", "number", "number"}},
        {"typeof Infinity", {"number", "number", "number", "number"}},
        {"typeof _global", {"undefined", "object", "object", "object"}}, // _global came with SWF 6
        {"typeof Math", {"object", "object", "object", "object"}},
        {"typeof Key", {"object", "object", "object", "object"}},
        {"typeof Mouse", {"object", "object", "object", "object"}},
        {"typeof Selection", {"object", "object", "object", "object"}},
        {"typeof Stage", {"object", "object", "object", "object"}},
        {"typeof System", {"object", "object", "object", "object"}},
        {"typeof Accessibility", {"object", "object", "object", "object"}},
        {"typeof Object", {"function", "function", "function", "function"}},
        {"typeof MovieClip", {"function", "function", "function", "function"}},
        {"typeof XMLNode", {"function", "function", "function", "function"}},
        {"typeof CustomActions", {"undefined", "undefined", "undefined", "undefined"}},
        // _global inherits nothing.
        {"typeof _global.valueOf", {"undefined", "undefined", "undefined", "undefined"}},
        {"typeof _global.toString", {"undefined", "undefined", "undefined", "undefined"}},
        {"typeof _global.hasOwnProperty", {"undefined", "undefined", "undefined", "undefined"}},
        {"_global.__proto__", {"undefined", "undefined", "undefined", "undefined"}},
        {"_global._global == _global", {"true", "true", "true", "true"}}, // undefined == undefined in SWF 5
        {"Object.prototype.hasOwnProperty.call(_global, \"parseInt\")", {"undefined", "true", "true", "true"}},
    };
    expectByVersionRows("", rows);
}

// Each flag bit ASSetPropFlags sets on a member `p`, read, listed, tested,
// written and deleted in every version. The version bits hide a member from
// older movies (0x80 below 6, 0x400 below 7, 0x1000 below 8, 0x2000 below 9)
// or from SWF 6 movies alone (0x100): hidden, it reads as undefined but
// for-in still lists it and hasOwnProperty still finds it; writing makes it
// anew, visible; delete takes it away.
TEST(Avm1BuiltinRules, SetPropFlagsBitsByVersion)
{
    // Each result: the read, the for-in names, hasOwnProperty (none in SWF 5),
    // the read after a write, delete, the read after it; "-" is undefined.
    const char *const setUp =
        "function shown(x) { return x == undefined ? \"-\" : String(x); }"
        "function probe(bits) { var o = {p: \"v\"}; ASSetPropFlags(o, \"p\", bits);"
        "  var r = shown(o.p) + \"/\" + keys(o) + \"/\" + shown(o.hasOwnProperty(\"p\"));"
        "  o.p = \"w\"; r += \"/\" + shown(o.p); r += \"/\" + (delete o.p) + \"/\" + shown(o.p); return r; }";
    const Row rows[] = {
        {"probe(0)", {"v/p/-/w/true/-", "v/p/true/w/true/-", "v/p/true/w/true/-", "v/p/true/w/true/-"}},
        {"probe(1)", {"v//-/w/true/-", "v//true/w/true/-", "v//true/w/true/-", "v//true/w/true/-"}},
        {"probe(2)", {"v/p/-/w/false/w", "v/p/true/w/false/w", "v/p/true/w/false/w", "v/p/true/w/false/w"}},
        {"probe(4)", {"v/p/-/v/true/-", "v/p/true/v/true/-", "v/p/true/v/true/-", "v/p/true/v/true/-"}},
        {"probe(7)", {"v//-/v/false/v", "v//true/v/false/v", "v//true/v/false/v", "v//true/v/false/v"}},
        {"probe(128)", {"-/p/-/w/true/-", "v/p/true/w/true/-", "v/p/true/w/true/-", "v/p/true/w/true/-"}},
        {"probe(256)", {"v/p/-/w/true/-", "-/p/true/w/true/-", "v/p/true/w/true/-", "v/p/true/w/true/-"}},
        {"probe(1024)", {"-/p/-/w/true/-", "-/p/true/w/true/-", "v/p/true/w/true/-", "v/p/true/w/true/-"}},
        {"probe(4096)", {"-/p/-/w/true/-", "-/p/true/w/true/-", "-/p/true/w/true/-", "v/p/true/w/true/-"}},
        {"probe(8192)", {"-/p/-/w/true/-", "-/p/true/w/true/-", "-/p/true/w/true/-", "-/p/true/w/true/-"}},
        // A hidden member is not there for the movie: a write makes it anew,
        // read-only or kept from delete as it was.
        {"probe(8192 | 4)", {"-/p/-/w/true/-", "-/p/true/w/true/-", "-/p/true/w/true/-", "-/p/true/w/true/-"}},
        {"probe(8192 | 2)", {"-/p/-/w/true/-", "-/p/true/w/true/-", "-/p/true/w/true/-", "-/p/true/w/true/-"}},
    };
    expectByVersionRows(QString::fromLatin1(kKeys) + QString::fromLatin1(setUp), rows);
}

TEST(Avm1BuiltinRules, SetPropFlagsNameListsAndClearing)
{
    const char *const setUp =
        "function listed(names, set, clear) { var o = {p: 1, q: 2, r: 3};"
        "  ASSetPropFlags(o, null, 1); ASSetPropFlags(o, null, 0, 1);" // all shown again
        "  ASSetPropFlags(o, names, set, clear); return keys(o); }";
    const Row rows[] = {
        // null is every member; a text is names between commas; an array its elements.
        {"listed(null, 1)", {"", "", "", ""}},
        {"listed(\"p,q\", 1)", {"r", "r", "r", "r"}},
        {"listed([\"q\"], 1)", {"p,r", "p,r", "p,r", "p,r"}},
        {"listed(\"q\", 1, 0)", {"p,r", "p,r", "p,r", "p,r"}},
        // Names are found by the version's case rule.
        {"listed(\"P\", 1)", {"q,r", "q,r", "p,q,r", "p,q,r"}},
        // The fourth argument clears bits before the third sets them.
        {"listed(\"p\", 0, 1)", {"p,q,r", "p,q,r", "p,q,r", "p,q,r"}},
        {"listed(\"p\", 1, 1)", {"q,r", "q,r", "q,r", "q,r"}},
        {"listed(\"nothere\", 1)", {"p,q,r", "p,q,r", "p,q,r", "p,q,r"}},
        // A built-in member shown again is listed.
        {"(ASSetPropFlags(Math, \"PI\", 0, 1), keys(Math))", {"PI", "PI", "PI", "PI"}},
    };
    expectByVersionRows(QString::fromLatin1(kKeys) + QString::fromLatin1(setUp), rows);
}

TEST(Avm1BuiltinRules, SetPropFlagsVersionBitsOnBuiltInsAndPrototypes)
{
    const Row rows[] = {
        // Clearing a built-in's version bit shows it to older movies.
        // (SWF 5 has no _global to name.)
        {"(ASSetPropFlags(_global, \"setTimeout\", 0, 4096), typeof setTimeout)",
         {"undefined", "function", "function", "function"}},
        {"(ASSetPropFlags(Object.prototype, \"hasOwnProperty\", 0, 128), typeof {}.hasOwnProperty)",
         {"function", "function", "function", "function"}},
        // Setting one hides a member of the global object.
        {"(ASSetPropFlags(_global, \"escape\", 1024), typeof escape)", {"function", "undefined", "function", "function"}},
        // A member hidden on a prototype is hidden from its instances; their own write is theirs.
        {"(P.prototype.m = 1, ASSetPropFlags(P.prototype, \"m\", 4096), i = new P(), i.m)",
         {"undefined", "undefined", "undefined", "1"}},
        {"(i.m = 2, i.m + \"/\" + P.prototype.m)", {"2/", "2/", "2/undefined", "2/1"}},
    };
    expectByVersionRows("var i; function P() {}", rows);
}

TEST(Avm1BuiltinRules, NativeTablesCallTheBuiltInFunctions)
{
    // The numbers reach the functions as the player built them, even once a
    // script has replaced the member.
    const char *const setUp = "var s; Math.abs = function () { return \"replaced\"; };"
                              "String.prototype.toUpperCase = function () { return \"replaced\"; };";
    const Row rows[] = {
        {"typeof ASnative(200, 0)", {"function", "function", "function", "function"}},
        {"ASnative(200, 0)(-3)", {"3", "3", "3", "3"}},
        // Math's members cannot be replaced; String.prototype's can.
        {"Math.abs(-3)", {"3", "3", "3", "3"}},
        {"\"abc\".toUpperCase()", {"replaced", "replaced", "replaced", "replaced"}},
        {"ASnative(200, 17)(2, 10)", {"1024", "1024", "1024", "1024"}},
        {"ASnative(200, 18)(\"x\")", {"true", "true", "true", "true"}},
        {"ASnative(200, 19)(1)", {"true", "true", "true", "true"}},
        {"ASnative(200, 50)(1)", {"NaN", "NaN", "NaN", "NaN"}},
        {"ASnative(100, 0)(\"a b\")", {"a%20b", "a%20b", "a%20b", "a%20b"}},
        {"ASnative(100, 1)(\"%41\")", {"A", "A", "A", "A"}},
        {"ASnative(100, 2)(\"0x10\")", {"16", "16", "16", "16"}},
        {"ASnative(100, 3)(\"2.5x\")", {"2.5", "2.5", "2.5", "2.5"}},
        {"ASnative(101, 4).call({})", {"[object Object]", "[object Object]", "[object Object]", "[object Object]"}},
        {"ASnative(101, 5).call({a: 1}, \"a\")", {"true", "true", "true", "true"}},
        {"typeof ASnative(101, 9)()", {"object", "object", "object", "object"}},
        {"ASnative(101, 10).call(function (x) { return x + this.k; }, {k: 1}, 2)", {"3", "3", "3", "3"}},
        {"ASnative(101, 11).call(function (x) { return x + this.k; }, {k: 1}, [4])", {"5", "5", "5", "5"}},
        {"ASnative(106, 1).call(255, 16)", {"ff", "ff", "ff", "ff"}},
        {"ASnative(106, 2)(\"7\") + 1", {"8", "8", "8", "8"}},
        {"ASnative(107, 1).call(true)", {"true", "true", "true", "true"}},
        {"ASnative(251, 3).call(\"abc\")", {"ABC", "ABC", "ABC", "ABC"}},
        {"ASnative(251, 5).call(\"abc\", 1)", {"b", "b", "b", "b"}},
        {"ASnative(251, 8).call(\"abcb\", \"b\")", {"1", "1", "1", "1"}},
        {"ASnative(251, 13).call(\"abcdef\", 1, 2)", {"bc", "bc", "bc", "bc"}},
        {"ASnative(251, 14)(65, 66)", {"AB", "AB", "AB", "AB"}},
        {"typeof ASnative(251, 0)(12)", {"string", "string", "string", "string"}},
        {"ASnative(252, 7).call([1, 2], \"-\")", {"1-2", "1-2", "1-2", "1-2"}},
        {"ASnative(252, 11).call([1, 2, 3]).join()", {"3,2,1", "3,2,1", "3,2,1", "3,2,1"}},
        {"ASnative(103, 257)(2000, 0, 1)", {"946684800000", "946684800000", "946684800000", "946684800000"}},
        {"ASnative(103, 16).call(new Date(5))", {"5", "5", "5", "5"}},
        {"typeof ASnative(1, 0)", {"function", "function", "function", "function"}},
        {"typeof ASnative(5, 0)", {"function", "function", "function", "function"}},
        {"typeof ASnative(600, 3)", {"function", "function", "function", "function"}},
        {"typeof ASnative(800, 2)", {"function", "function", "function", "function"}},
        {"ASnative(900, 10).call(this)", {"-16384", "-16384", "-16384", "-16384"}},
        {"(ASnative(900, 13).call(this), _currentframe)", {"1", "1", "1", "1"}},
        {"ASnative(900, 24).call(this)", {"5", "6", "7", "8"}},
        {"(s = new Sound(), ASnative(500, 5).call(s, 40), s.getVolume())", {"40", "40", "40", "40"}},
        {"(s = new Sound(), ASnative(500, 3).call(s, -20), ASnative(500, 0).call(s))", {"-20", "-20", "-20", "-20"}},
        // A number a table leaves empty does nothing; a table there is not is undefined.
        {"typeof ASnative(251, 99)", {"function", "function", "function", "function"}},
        {"ASnative(251, 99)(1)", {"undefined", "undefined", "undefined", "undefined"}},
        {"typeof ASnative(999, 0)", {"undefined", "undefined", "undefined", "undefined"}},
        {"typeof ASnative(251)", {"undefined", "undefined", "undefined", "undefined"}},
        // Each call makes a function of its own.
        {"ASnative(251, 3) == String.prototype.toUpperCase", {"false", "false", "false", "false"}},
        {"ASnative(251, 3) == ASnative(251, 3)", {"false", "false", "false", "false"}},
    };
    expectByVersionRows(setUp, rows);
}

TEST(Avm1BuiltinRules, NativeTablesSetFlagsAndFindConstructing)
{
    const Row rows[] = {
        // ASnative(1, 0) is ASSetPropFlags.
        {"(o = {p: 1}, ASnative(1, 0)(o, \"p\", 1), keys(o))", {"", "", "", ""}},
        // ASnative(2, 0) tells whether the calling function runs under new.
        {"ASnative(2, 0)()", {"false", "false", "false", "false"}},
        {"(new Probe()).made", {"true", "true", "true", "true"}},
        {"Probe().made", {"false", "false", "false", "false"}},
    };
    expectByVersionRows(
        QString::fromLatin1(kKeys) + QStringLiteral("var o; function Probe() { this.made = ASnative(2, 0)(); return this; }"),
        rows);
}

TEST(Avm1BuiltinRules, ConstructorsFromNativeTables)
{
    // ASconstructor gives the same function as a class of its own: its own
    // prototype, which new gives the instances.
    const char *const setUp = "var Str = ASconstructor(251, 0); var made = new Str(\"abc\");"
                              "var Arr = ASconstructor(252, 0); var Num = ASconstructor(106, 2);";
    const Row rows[] = {
        {"typeof Str", {"", "function", "function", "function"}},
        {"typeof Str.prototype", {"", "object", "object", "object"}},
        {"Str.prototype.constructor == Str", {"", "true", "true", "true"}},
        {"Str.prototype == String.prototype", {"", "false", "false", "false"}},
        {"typeof made", {"", "object", "object", "object"}},
        {"made instanceof Str", {"", "true", "true", "true"}},
        {"made instanceof String", {"", "false", "false", "false"}},
        {"made.length", {"", "3", "3", "3"}},
        {"typeof made.toUpperCase", {"", "undefined", "undefined", "undefined"}},
        {"new Arr(1, 2).length", {"", "2", "2", "2"}},
        {"new Arr(1, 2) instanceof Arr", {"", "true", "true", "true"}},
        {"ASnative(106, 0).call(new Num(5))", {"", "5", "5", "5"}},
        {"typeof ASconstructor(999, 0)", {"", "undefined", "undefined", "undefined"}},
    };
    expectByVersionRows(setUp, rows, kInstanceOfVersion);
}

} // namespace


TEST(Avm1BuiltinRules, AddPropertyTakesAFunctionOrNullAsSetter)
{
    const Row rows[] = {
        {"({}).addProperty(\"p\", function () { return 1; }, function (v) {})", {"", "true", "true", "true"}},
        {"({}).addProperty(\"p\", function () { return 1; }, null)", {"", "true", "true", "true"}},
        {"({}).addProperty(\"p\", function () { return 1; })", {"", "false", "false", "false"}},
        {"({}).addProperty(\"p\", function () { return 1; }, 5)", {"", "false", "false", "false"}},
        {"({}).addProperty(\"p\", 5, null)", {"", "false", "false", "false"}},
        {"({}).addProperty(\"\", function () { return 1; }, null)", {"", "false", "false", "false"}},
        {"(function () { var o = {}; o.addProperty(\"p\", function () { return 1; }, null); o.p = 5; return o.p; })()",
         {"", "1", "1", "1"}},
        {"(function () { var o = {}; o.addProperty(\"p\", function () { return 1; }); return o.p; })()",
         {"", "undefined", "undefined", "undefined"}},
    };
    expectByVersionRows("", rows, 6);
}

TEST(Avm1BuiltinRules, AsBroadcasterGivesItsOwnFunctionsAndKeepsListenersOnce)
{
    const char *setUp = "var b = {}; AsBroadcaster.initialize(b);"
                        "var log = \"\"; var l1 = {on: function (x) { log += \"1\" + x; }};"
                        "var l2 = {on: function (x) { log += \"2\" + x; }};";
    const Row rows[] = {
        {"b.addListener == AsBroadcaster.addListener", {"true", "true", "true", "true"}},
        {"b.broadcastMessage == AsBroadcaster.broadcastMessage", {"true", "true", "true", "true"}},
        {"(function () { var s = \"\"; for (var k in b) s += k; return s; })()", {"", "", "", ""}},
        // A listener added again moves to the end of the list.
        {"(b.addListener(l1), b.addListener(l2), b.addListener(l1), b._listeners.length)", {"2", "2", "2", "2"}},
        {"(b.broadcastMessage(\"on\", \"a\"), log)", {"2a1a", "2a1a", "2a1a", "2a1a"}},
        {"b.removeListener(l1) + \" \" + b.removeListener(l1)", {"true false", "true false", "true false", "true false"}},
    };
    expectByVersionRows(setUp, rows);
}

TEST(Avm1BuiltinRules, InstancesHoldTheirConstructorUpToSwf6)
{
    // new gives every instance a hidden __constructor__, and up to SWF 6 a
    // hidden constructor of its own as well, which then wins over the
    // prototype's.
    const char *setUp = "function ClassA() {} function ClassB() {} ClassB.prototype = new ClassA();"
                        "var inst = new ClassB();";
    const Row rows[] = {
        {"inst.constructor == ClassB", {"true", "true", "false", "false"}},
        {"inst.hasOwnProperty(\"constructor\")", {"undefined", "true", "false", "false"}},
        {"inst.__constructor__ == ClassB", {"true", "true", "true", "true"}},
        {"(function () { var s = \"\"; for (var k in inst) s += k; return s; })()", {"", "", "", ""}},
    };
    expectByVersionRows(setUp, rows);
}
