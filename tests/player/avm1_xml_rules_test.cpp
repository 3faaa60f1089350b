// XML and XMLNode by their rules, in every version that has them: a node
// that already has a parent is moved (never copied) and never goes under
// itself; entities are read in text and attribute values alike and written
// back escaped; copies carry no expandos; idMap comes with SWF 8; a load
// counts its bytes and hands the raw text to onData, which reads it and
// calls onLoad.
#include "Avm1Support.h"

using namespace avm1test;

const TraceTable kTable{5, 8};

const TraceCase kXmlRulesCases[] = {
    // The old parent loses it (its childNodes array too), the new one gains
    // it at the end; appending a node to its own parent moves it last.
    {"AppendingANodeWithAParentMovesItOutOfItsOldTree",
     "var a = new XML(\"<r><x/><y/></r>\"); var b = new XML(\"<s><t/></s>\");"
     "var x = a.firstChild.firstChild; var kids = a.firstChild.childNodes;"
     "b.firstChild.appendChild(x);"
     "var c = new XML(\"<r><p/><q/></r>\"); c.firstChild.appendChild(c.firstChild.firstChild);",
     {
         {"a", "<r><y /></r>"},
         {"b", "<s><t /><x /></s>"},
         {"kids.length", "1"},
         {"kids[0].nodeName", "y"},
         {"x.parentNode.nodeName", "s"},
         {"x.previousSibling.nodeName", "t"},
         {"x.nextSibling", "null"},
         {"a.firstChild.firstChild.previousSibling", "null"},
         {"b.firstChild.childNodes.length", "2"},
         {"c", "<r><q /><p /></r>"},
         {"c.firstChild.lastChild.nodeName", "p"},
     }},
    // A chain built by script lies deeper than any read document: the node
    // at its top still refuses to go under the node at its bottom.
    {"ANodeNeverGoesUnderItsOwnChildrenHoweverDeepTheyLie",
     "var x = new XML(); var top = x.createElement(\"top\"); x.appendChild(top);"
     "var n = top; for (var i = 0; i < 1500; i++) {"
     " var m = x.createElement(\"b\"); n.appendChild(m); n = m; }"
     "n.appendChild(top); n.insertBefore(top, null);"
     "var deep = 0; var w = n; while (w != null && deep < 5000) { w = w.parentNode; deep++; }",
     {
         {"top.parentNode == x", "true"},
         {"x.firstChild == top", "true"},
         {"n.firstChild", "null"},
         {"deep", "1502"},
     }},
    {"ANodeNeverGoesUnderItselfOrItsOwnChildren",
     "var d = new XML(\"<p><q><r/></q></p>\"); var p = d.firstChild; var q = p.firstChild;"
     "p.appendChild(p); q.firstChild.appendChild(p); q.appendChild(p);"
     "q.insertBefore(p, q.firstChild);",
     {
         {"d", "<p><q><r /></q></p>"},
         {"p.parentNode == d", "true"},
         {"q.parentNode == p", "true"},
     }},
    {"InsertBeforeTakesANodeFromAnotherTree",
     "var a = new XML(\"<r><x/></r>\"); var b = new XML(\"<s><t/><u/></s>\");"
     "var x = a.firstChild.firstChild; var u = b.firstChild.lastChild;"
     "b.firstChild.insertBefore(x, u); x.removeNode(); x.removeNode();"
     "b.firstChild.insertBefore(x, b.firstChild.firstChild);",
     {
         {"a", "<r />"},
         {"a.firstChild.hasChildNodes()", "false"},
         {"b", "<s><x /><t /><u /></s>"},
         {"x.nextSibling.nodeName", "t"},
         {"b.firstChild.firstChild == x", "true"},
         {"u.previousSibling.nodeName", "t"},
     }},
    // Named, decimal and hex character references become their characters
    // in one pass; an unknown name, a missing ";" and a lone "&" stay; text
    // and values are written with & < > " ' as entities.
    {"EntitiesAreReadInTextAndAttributesAndWrittenBackEscaped",
     "function v(s) { return new XML(s).firstChild.firstChild.nodeValue; }"
     "function at(s) { return new XML(s).firstChild.attributes.k; }",
     {
         {"v(\"<a>&#60;&#x3C;&#x3c;&lt;</a>\")", "<<<<"},
         {"v(\"<a>&copy; &amp &; a&b</a>\")", "&copy; &amp &; a&b"},
         {"v(\"<a>&amp;#65;</a>\")", "&#65;"},
         {"at(\"<a k='&quot;&#x41;&apos;'/>\")", "\"A'"},
         {"at(\"<a k=\\\"&lt;b&gt;\\\"/>\")", "<b>"},
         {"new XML(\"<a k='&#34;'>&#38;</a>\")", "<a k=\"&quot;\">&amp;</a>"},
         {"new XML(\"<a>&gt;&apos;</a>\")", "<a>&gt;&apos;</a>"},
     }},
    // A document writes its declarations and then its children; an element
    // without children closes itself; a text node is its escaped text; an
    // attribute value written by a script is its text.
    {"DocumentsElementsAndTextWriteThemselves",
     "var d = new XML(\"<?xml version='1.0'?><!DOCTYPE r><r a='1'><e/>t<f></f></r>\");"
     "var n = new XMLNode(1, \"n\"); n.attributes.k = 5;"
     "var m = new XML(); m.appendChild(m.createElement(\"x\")); m.appendChild(m.createTextNode(\"&\"));",
     {
         {"d", "<?xml version='1.0'?><!DOCTYPE r><r a=\"1\"><e />t<f /></r>"},
         {"d.firstChild", "<r a=\"1\"><e />t<f /></r>"},
         {"d.firstChild.childNodes[1]", "t"},
         {"n", "<n k=\"5\" />"},
         {"m", "<x />&amp;"},
         {"new XML()", ""},
         {"new XMLNode(3, \"<\")", "&lt;"},
     }},
    {"CopiesCarryNoExpandosAndOwnTheirAttributes",
     "var n = new XML(\"<a k='1'><b/>t</a>\").firstChild; n.expando = 5; n.firstChild.mine = 1;"
     "var deep = n.cloneNode(true); var shallow = n.cloneNode(false); var plain = n.cloneNode();"
     "deep.attributes.k = 2;",
     {
         {"deep.expando", "undefined"},
         {"deep.firstChild.mine", "undefined"},
         {"deep.childNodes.length", "2"},
         {"deep.lastChild.nodeValue", "t"},
         {"n.attributes.k", "1"},
         {"deep.attributes == n.attributes", "false"},
         {"shallow.hasChildNodes()", "false"},
         {"shallow.attributes.k", "1"},
         {"plain.hasChildNodes()", "false"},
         {"n.expando", "5"},
     }},
    {"SendingIsThereAndOnlySendAndLoadLoads",
     "var x = new XML(\"<a/>\");",
     {
         {"typeof x.send + ' ' + typeof x.sendAndLoad + ' ' + typeof x.addRequestHeader", "function function function"},
         {"x.send('http://example.com/')", "false"},
         {"x.sendAndLoad('http://example.com/', new XML())", "true"},
         {"x.sendAndLoad('http://example.com/', {})", "false"},
         {"x.contentType", "application/x-www-form-urlencoded"},
     }},
    // With fewer than two arguments an empty text node; the type is taken
    // as a byte, and every type but an element's (1) holds text.
    {"AnXmlNodeIsMadeOfATypeByteAndItsValue",
     "var bare = new XMLNode(); var one = new XMLNode(1); var five = new XMLNode(5, \"a<b\");"
     "var wrapped = new XMLNode(257, \"e\"); var named = new XMLNode(1, 7);",
     {
         {"bare.nodeType + \" \" + bare.nodeName + \" [\" + bare.nodeValue + \"] [\" + bare + \"]\"", "3 null [] []"},
         {"one.nodeType + \" [\" + one + \"]\"", "3 []"},
         {"five.nodeType + \" \" + five.nodeValue + \" \" + five", "5 a<b a&lt;b"},
         {"wrapped.nodeType + \" \" + wrapped", "1 <e />"},
         {"typeof named.nodeName + \" \" + named", "string <7 />"},
         // The document's makers need what they make a node of.
         {"typeof new XML().createElement() + \" \" + typeof new XML().createTextNode()", "undefined undefined"},
         {"new XML().createElement(undefined).nodeType + \" \" + new XML().createTextNode(null)", "1 null"},
     }},
    // nodeName reads an element's name, nodeValue any other node's text;
    // either sets that one field, as text; undefined sets nothing.
    {"NodeNameAndNodeValueAreOneField",
     "var x = new XML(\"<a b='1'>t</a>\"); var a = x.firstChild; var t = a.firstChild;"
     "a.nodeValue = \"v\"; t.nodeName = \"n\"; var after = x.toString();"
     "a.nodeName = undefined; t.nodeValue = undefined; var kept = x.toString();"
     "var y = new XML(\"<p>q</p>\"); y.firstChild.nodeName = null; y.firstChild.firstChild.nodeValue = 5;",
     {
         {"after", "<v b=\"1\">n</v>"},
         {"kept", "<v b=\"1\">n</v>"},
         {"a.nodeValue + \" \" + a.nodeName + \" \" + t.nodeName + \" \" + t.nodeValue", "null v null n"},
         {"y", "<null>5</null>"},
         {"typeof y.firstChild.firstChild.nodeValue", "string"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1XmlRules, kTable, kXmlRulesCases);

TEST(Avm1XmlRules, IdMapComesWithSwf8)
{
    const char *setUp = "var x = new XML(\"<a id='one'><b id='two'/></a>\");";
    for (int version = kTable.first; version <= kTable.last; ++version) {
        const bool has = version >= 8;
        const TraceRow rows[] = {
            {"typeof x.idMap", has ? "object" : "undefined"},
            {"x.idMap.two.nodeName", has ? "b" : "undefined"},
        };
        expectTraceRows(setUp, rows, std::size(rows), version, version);
    }
}

TEST(Avm1XmlRules, ALoadCountsItsBytesAndHandsTheTextToOnData)
{
    // Before a load nothing is counted; as it starts none of an unknown
    // total; when the file has come its bytes (UTF-8) for both, then onData
    // gets the text, reads it and calls onLoad(true). An onData of the
    // script's own takes the text instead, and nothing is read or loaded.
    const char *const script =
        "x = new XML(); trace(x.getBytesLoaded() + ',' + x.getBytesTotal() + ',' + x.loaded);"
        "x.onLoad = function (ok) { trace('load ' + ok + ',' + this.getBytesLoaded() + ',' + this.getBytesTotal()"
        " + ',' + this.loaded + ',' + this.firstChild.nodeName); };"
        "x.load('doc.xml'); trace(x.getBytesLoaded() + ',' + x.getBytesTotal() + ',' + x.loaded);"
        "y = new XML(); y.onData = function (src) { trace('data ' + src); };"
        "y.onLoad = function () { trace('never'); }; y.load('doc.xml');"
        "z = new XML(); z.onLoad = function (ok) { trace('missing ' + ok + ',' + this.loaded); }; z.load('none.xml');";
    for (int version : {6, 7, 8}) {
        const QStringList out =
            playedBeside({{"doc.xml", "<a>\xC3\xA9</a>"}}, QString::fromLatin1(script), QString(), version);
        const QString none = version >= 7 ? QStringLiteral("undefined") : QString();
        EXPECT_EQ(out, (QStringList{none + u',' + none + u',' + none, QStringLiteral("0,") + none + QStringLiteral(",false"),
                                    QStringLiteral("load true,9,9,true,a"), QString::fromUtf8("data <a>\xC3\xA9</a>"),
                                    QStringLiteral("missing false,false")}))
            << "SWF " << version;
    }
}
