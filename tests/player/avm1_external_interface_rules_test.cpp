// flash.external.ExternalInterface as a player of its own answers it (SWF 8,
// where the package is): no page, so not available, calls answer null and
// callbacks are not added; its helpers write every kind of value as the XML
// (and the JavaScript) of a page call and read that XML back into values.
#include "Avm1Support.h"

using namespace avm1test;

namespace {

// SWF 8 only; every set-up has the class and kind().
const TraceTable kTable{8, 8,
                        "var ei = flash.external.ExternalInterface;"
                        "function kind(v) { return v + ' (' + typeof v + ')'; }"};

} // namespace

const TraceCase kExternalInterfaceRulesCases[] = {
    {"AStandAlonePlayerHasNoPageToCall",
     "",
     {
         {"kind(ei.available)", "false (boolean)"},
         {"kind(ei.call('f', 1, 'two'))", "null (null)"},
         {"kind(ei.call())", "null (null)"},
         {"kind(ei.addCallback('f', null, function () {}))", "false (boolean)"},
         {"kind(ei._evalJS('1'))", "null (null)"},
     }},
    // A text escaped (an empty one comes out null), numbers as they convert,
    // anything with a length as an array of that many items, functions and
    // movie clips as null, other objects by the members a for-in loop meets.
    {"EachKindOfValueIsWrittenAsXml",
     "",
     {
         {"ei._toXML(undefined)", "<undefined/>"},
         {"ei._toXML(null)", "<null/>"},
         {"ei._toXML(true) + ei._toXML(false)", "<true/><false/>"},
         {"ei._toXML(-1.5) + ei._toXML(1/0) + ei._toXML(0/0)",
          "<number>-1.5</number><number>Infinity</number><number>NaN</number>"},
         {"ei._toXML('a<b&\"')", "<string>a&lt;b&amp;&quot;</string>"},
         {"ei._toXML('')", "<string>null</string>"},
         {"ei._toXML(function () {})", "<null/>"},
         {"ei._toXML(_root)", "<null/>"},
         {"ei._toXML([1, 'x'])",
          "<array><property id=\"0\"><number>1</number></property><property id=\"1\"><string>x</string></property></array>"},
         {"ei._toXML({length: 1})", "<array><property id=\"0\"><undefined/></property></array>"},
         {"ei._objectToXML({k: [true]})",
          "<object><property id=\"k\"><array><property id=\"0\"><true/></property></array></property></object>"},
         {"ei._argumentsToXML(['f', 1, null])", "<arguments><number>1</number><null/></arguments>"},
         {"ei._arrayToXML()", "<array></array>"},
     }},
    {"EscapingTouchesOnlyTheFiveEntitiesAsSpelled",
     "",
     {
         {"ei._escapeXML('&<>\"\\'')", "&amp;&lt;&gt;&quot;&apos;"},
         {"kind(ei._escapeXML(''))", "null (null)"},
         {"kind(ei._escapeXML(5))", "5 (string)"},
         {"kind(ei._escapeXML())", "null (null)"},
         {"ei._unescapeXML('&amp;lt;&lt;&LT;&#65;')", "&lt;<&LT;&#65;"},
         {"kind(ei._unescapeXML(''))", "null (null)"},
     }},
    // Strings quoted with their quotes, backslashes and line ends escaped;
    // arrays in brackets; other objects as literals in parentheses in the
    // order a for-in loop meets their members; the rest as they convert.
    {"ValuesAreWrittenAsJavaScript",
     "",
     {
         {"ei._toJS('a\"b\\\\c\\n')", "\"a\\\"b\\\\c\\n\""},
         {"ei._toJS([1, 'x', null, undefined, true])", "[1,\"x\",null,undefined,true]"},
         {"ei._toJS({k: [2]})", "({k:[2]})"},
         {"ei._toJS(5) + ' ' + ei._toJS(null) + ' ' + ei._toJS(undefined)", "5 null undefined"},
         {"ei._arrayToJS([])", "[]"},
         {"ei._toJS(_root)", "_level0"},
         {"ei._objectToJS({})", "({})"},
         {"ei._jsQuoteString('\"\\\\')", "\\\"\\\\"},
     }},
    {"XmlIsReadBackIntoTheValuesItWrites",
     "function back(v) { return ei._toAS(new XML(ei._toXML(v)).firstChild); }"
     "var o = back({n: 1.5, s: 'a<b', t: true, z: null, a: [1, [2]]});"
     "var args = ei._argumentsToAS(new XML('<arguments><number>3</number><false/></arguments>').firstChild);",
     {
         {"o.n + 1", "2.5"},
         {"o.s", "a<b"},
         {"o.t === true", "true"},
         {"o.z === null", "true"},
         {"o.a.length + ' ' + o.a[1][0]", "2 2"},
         {"o.a instanceof Array", "true"},
         {"typeof back(undefined)", "undefined"},
         {"back('x&y')", "x&y"},
         {"args.length + ' ' + args[0] + ' ' + args[1]", "2 3 false"},
         {"typeof ei._toAS(new XML('<unknown/>').firstChild)", "undefined"},
         {"ei._toAS(new XML('<date>86400000</date>').firstChild).getTime()", "86400000"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1ExternalInterfaceRules, kTable, kExternalInterfaceRulesCases);
