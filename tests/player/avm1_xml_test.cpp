// XML and XMLNode by the rules of the language's XML objects, each a table of
// expressions traced in SWF 5 to 8: text written back with its five special
// characters as entities, entities (named and numbered) read on parse, the
// links between nodes as they are moved, inserted, removed and copied, and
// the status of each kind of broken document.
#include "Avm1Support.h"

using namespace avm1test;

const TraceTable kTable{5, 8};

const TraceCase kXmlCases[] = {
    // & < > " and ' become entities in text and in attribute values alike; an
    // element without children closes itself with " />".
    {"TextIsWrittenWithItsSpecialCharactersAsEntities",
     "var x = new XML();"
     "var t = x.createTextNode(\"a&b<c>d\\\"e'f\");"
     "var e = x.createElement(\"e\"); e.attributes.v = \"<&\\\">'\";"
     "var w = x.createElement(\"w\"); w.appendChild(x.createTextNode(\"1 < 2\"));",
     {
         {"t", "a&amp;b&lt;c&gt;d&quot;e&apos;f"},
         {"e", "<e v=\"&lt;&amp;&quot;&gt;&apos;\" />"},
         {"w", "<w>1 &lt; 2</w>"},
         {"x.createElement(\"empty\")", "<empty />"},
         {"new XML(\"<a   b='1'   c=\\\"2\\\"/>\")", "<a b=\"1\" c=\"2\" />"},
         {"new XML(\"<?xml version='1.0'?><a/>\")", "<?xml version='1.0'?><a />"},
     }},
    // The five named entities and characters by decimal and hex number are
    // read in one pass (so "&amp;lt;" is "&lt;"); an unknown entity and a
    // lone "&" stay as they stand; CDATA is taken as it stands.
    {"EntitiesAreReadBackOnParse",
     "function text(s) { return new XML(s).firstChild.firstChild.nodeValue; }",
     {
         {"text(\"<a>&lt;&gt;&amp;&quot;&apos;</a>\")", "<>&\"'"},
         {"text(\"<a>&#65;&#x42;&#X43;</a>\")", "ABC"},
         {"text(\"<a>&amp;lt;</a>\")", "&lt;"},
         {"text(\"<a>&unknown; & b</a>\")", "&unknown; & b"},
         {"text(\"<a><![CDATA[&lt;x>]]></a>\")", "&lt;x>"},
         {"new XML(\"<a v='&#65;&amp;&lt;'/>\").firstChild.attributes.v", "A&<"},
         {"new XML(\"<a>&#65;&amp;</a>\")", "<a>A&amp;</a>"},
     }},
    // An element is type 1 with a name and a null value; a text node is type 3
    // with a value and a null name; a node without children has null for its
    // first and last child, and one without a parent null for its siblings.
    {"NodesKnowTheirKindNameAndValue",
     "var x = new XML(\"<r><a>t</a><b/></r>\"); var r = x.firstChild; var a = r.firstChild;",
     {
         {"r.nodeType", "1"},
         {"r.nodeName", "r"},
         {"r.nodeValue", "null"},
         {"a.firstChild.nodeType", "3"},
         {"a.firstChild.nodeName", "null"},
         {"a.firstChild.nodeValue", "t"},
         {"r.lastChild.firstChild", "null"},
         {"r.lastChild.hasChildNodes()", "false"},
         {"a.hasChildNodes()", "true"},
         {"a.nextSibling.nodeName", "b"},
         {"a.previousSibling", "null"},
         {"r.lastChild.nextSibling", "null"},
         {"r.nextSibling", "null"},
         {"x.parentNode", "null"},
         {"r.parentNode == x", "true"},
         {"r.childNodes.length", "2"},
         {"x.nodeType", "1"},
         {"x.nodeName", "null"},
     }},
    // appendChild and insertBefore take a node from its old parent; the links of
    // both parents follow; removeNode leaves the node without parent or siblings.
    {"ANodeWithAParentMovesWhenAppendedOrInserted",
     "var x = new XML(\"<r><p><c/><d/></p><q/></r>\");"
     "var r = x.firstChild; var p = r.firstChild; var q = r.lastChild;"
     "var c = p.firstChild; var d = p.lastChild;"
     "q.appendChild(c); var afterAppend = x.toString();"
     "var cParent = c.parentNode.nodeName; var pFirst = p.firstChild.nodeName;"
     "q.insertBefore(d, c); var afterInsert = x.toString();"
     "var pEmpty = p.firstChild; var dNext = d.nextSibling.nodeName; var cPrev = c.previousSibling.nodeName;"
     "d.removeNode(); var afterRemove = x.toString();",
     {
         {"afterAppend", "<r><p><d /></p><q><c /></q></r>"},
         {"cParent", "q"},
         {"pFirst", "d"},
         {"afterInsert", "<r><p /><q><d /><c /></q></r>"},
         {"pEmpty", "null"},
         {"dNext", "c"},
         {"cPrev", "d"},
         {"afterRemove", "<r><p /><q><c /></q></r>"},
         {"d.parentNode", "null"},
         {"d.nextSibling", "null"},
         {"c.previousSibling", "null"},
         {"q.childNodes.length", "1"},
     }},
    // A copy has the name, value and attributes but no parent; a deep copy has
    // copies of all the children, so changing them leaves the original alone.
    {"CloneNodeCopiesShallowOrDeepWithoutAParent",
     "var x = new XML(\"<r k='v'><a>t</a><b/></r>\"); var r = x.firstChild;"
     "var shallow = r.cloneNode(false); var deep = r.cloneNode(true);"
     "deep.firstChild.firstChild.nodeValue = \"changed\"; deep.attributes.k = \"w\";",
     {
         {"shallow", "<r k=\"v\" />"},
         {"shallow.parentNode", "null"},
         {"shallow.hasChildNodes()", "false"},
         {"deep", "<r k=\"w\"><a>changed</a><b /></r>"},
         {"deep.parentNode", "null"},
         {"deep.firstChild.parentNode == deep", "true"},
         {"r", "<r k=\"v\"><a>t</a><b /></r>"},
         {"r.firstChild.firstChild.cloneNode(true).nodeValue", "t"},
     }},
    // 0 for a sound document, then a negative code for each kind of break;
    // ignoreWhite drops text nodes of white space only (tabs, line ends and
    // spaces) and keeps others whole.
    {"StatusNamesWhatBrokeAndIgnoreWhiteDropsBlankText",
     "function status(s) { return new XML(s).status; }"
     "function kids(s, white) { var x = new XML(); x.ignoreWhite = white; x.parseXML(s);"
     " return x.firstChild.childNodes.length + \":\" + x.firstChild.firstChild.nodeValue; }",
     {
         {"status(\"<a><b/>t</a>\")", "0"},
         {"status(\"<a><![CDATA[x</a>\")", "-2"},
         {"status(\"<?xml version='1.0'\")", "-3"},
         {"status(\"<!DOCTYPE a\")", "-4"},
         {"status(\"<a><!-- x</a>\")", "-5"},
         {"status(\"<a v='1/>\")", "-8"},
         {"status(\"<a><b>\")", "-9"},
         {"status(\"</a>\")", "-10"},
         {"status(\"<a></b>\")", "-10"},
         {"kids(\"<a> <b/> t </a>\", false)", "3: "},
         {"kids(\"<a> <b/> t </a>\", true)", "2:null"},
         {"kids(\"<a> t <b/></a>\", true)", "2: t "},
         {"kids(\"<a>\\u00A0<b/></a>\", true) == \"2:\\u00A0\"", "true"},
         {"kids(\"<a>\\t\\r\\n <b/></a>\", true)", "1:null"},
     }},
    // A name's prefix stands before its first colon ("" without one, or
    // when nothing follows the colon). A prefix is bound by the first
    // attribute "xmlns:prefix" of the node or of the nearest above it; no
    // prefix takes the first attribute whose name starts with "xmlns" at
    // all. namespaceURI is "" where nothing binds, the lookups null; a text
    // node has no name to split.
    {"NamesSplitIntoPrefixAndLocalNameBoundByXmlns",
     "var x = new XML('<x:a xmlns:x=\"u\" xmlns=\"d\"><b/><x:c/><y:e/><f xmlns=\"g\"/></x:a>');"
     "var a = x.firstChild; var plain = new XML('<p><q/>t</p>').firstChild;",
     {
         {"a.prefix + \"|\" + a.localName + \"|\" + a.namespaceURI", "x|a|u"},
         {"a.firstChild.prefix + \"|\" + a.firstChild.localName + \"|\" + a.firstChild.namespaceURI", "|b|u"},
         {"a.childNodes[1].namespaceURI", "u"},
         {"a.childNodes[2].namespaceURI === \"\"", "true"},
         {"a.lastChild.namespaceURI", "g"},
         {"a.childNodes[2].getNamespaceForPrefix(\"x\")", "u"},
         {"a.getNamespaceForPrefix(\"\")", "u"},
         {"a.lastChild.getNamespaceForPrefix(\"\")", "g"},
         {"a.getNamespaceForPrefix(\"none\")", "null"},
         {"a.firstChild.getPrefixForNamespace(\"u\")", "x"},
         {"a.firstChild.getPrefixForNamespace(\"d\") === \"\"", "true"},
         {"a.getPrefixForNamespace(\"elsewhere\")", "null"},
         {"plain.firstChild.namespaceURI === \"\"", "true"},
         {"plain.lastChild.prefix + \",\" + plain.lastChild.localName + \",\" + plain.lastChild.namespaceURI",
          "null,null,null"},
         {"new XMLNode(1, \"p:q:r\").prefix + \",\" + new XMLNode(1, \"p:q:r\").localName", "p,q:r"},
         {"new XMLNode(1, \"p:\").prefix + \",\" + new XMLNode(1, \"p:\").localName", ",p:"},
     }, kTable.last},
    // parseXML drops the children it had; a document writes its XML and
    // DOCTYPE declarations before its children; XMLNode makes an element
    // (type 1) or a text node (type 3) of its own, a renamed element writes
    // its new name.
    {"ADocumentIsReadAgainFromNothingAndWritesItsDeclarations",
     "var y = new XML(\"<a/><b/>\"); y.parseXML(\"<c/>\");"
     "var d = new XML(\"<?xml version='1.0'?><!DOCTYPE a><a/>\");"
     "var e = new XMLNode(1, \"e\"); var t = new XMLNode(3, \"a<b\");"
     "var r = new XML(\"<old k='1'>x</old>\"); r.firstChild.nodeName = \"new\";",
     {
         {"y", "<c />"},
         {"y.childNodes.length", "1"},
         {"d", "<?xml version='1.0'?><!DOCTYPE a><a />"},
         {"d.xmlDecl", "<?xml version='1.0'?>"},
         {"d.docTypeDecl", "<!DOCTYPE a>"},
         {"d.childNodes.length", "1"},
         {"e + \",\" + e.nodeType", "<e />,1"},
         {"t + \",\" + t.nodeType + \",\" + t.nodeValue", "a&lt;b,3,a<b"},
         {"r", "<new k=\"1\">x</new>"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1Xml, kTable, kXmlCases);
