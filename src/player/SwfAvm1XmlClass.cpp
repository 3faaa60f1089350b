// XMLNode and XML: a tree of element and text nodes, read from text as Flash
// Player reads it (leniently, with a status for what broke), written back as
// text, and loaded from a file beside the movie.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfHtmlText.h"

#include <algorithm>

namespace vantor::avm1builtins {

namespace {

using Node = SwfAvm1XmlNode;
// Deeper trees than this are not read or copied.
constexpr int MaxDepth = 256;

SwfAvm1Object *nodeOf(const V &v)
{
    return v.isObject() && v.o->xml ? v.o : nullptr;
}

SwfAvm1Object *parentOf(SwfAvm1Object *n)
{
    return nodeOf(n->primitive);
}

SwfAvm1Object *nodeProto(SwfAvm1 &vm)
{
    const V p = vm.getMember(vm.getMember(V::object(vm.global()), QStringLiteral("XMLNode")), QStringLiteral("prototype"));
    return p.isObject() ? p.o : nullptr;
}

void makeNode(SwfAvm1 &vm, SwfAvm1Object *o, int type, const QString &text)
{
    o->xml = std::make_unique<Node>();
    // Every type but an element's holds text (a node made as type 5 stays 5).
    o->xml->type = type;
    if (o->xml->type != Node::Element)
        o->xml->value = text.isNull() ? QStringLiteral("") : text;
    else
        o->xml->name = text;
    o->xml->attributes = vm.newObject();
}

SwfAvm1Object *newNode(SwfAvm1 &vm, int type, const QString &text)
{
    SwfAvm1Object *o = vm.newObject(nodeProto(vm));
    makeNode(vm, o, type, text);
    return o;
}

// The childNodes array a script holds follows each change of the children.
void changed(SwfAvm1Object *n)
{
    if (n && n->xml->childNodes)
        n->xml->childNodes->elements = n->elements;
}

void detach(SwfAvm1Object *n)
{
    if (SwfAvm1Object *p = parentOf(n)) {
        p->elements.removeIf([n](const V &c) { return c.o == n; });
        changed(p);
    }
    n->primitive = V();
}

// Whether a is n or holds n somewhere below it. Scripts can chain nodes
// deeper than any read document, so the walk goes to the top; a chain too
// long to walk counts as held, so no move can close a loop.
constexpr int MaxAncestorWalk = 1 << 20;

bool holds(SwfAvm1Object *a, SwfAvm1Object *n)
{
    for (int i = 0; n; ++i, n = parentOf(n))
        if (n == a || i >= MaxAncestorWalk)
            return true;
    return false;
}

// Puts child under parent before `before` (at the end when null); a node
// never goes under itself or its own children.
bool insert(SwfAvm1 &vm, SwfAvm1Object *parent, SwfAvm1Object *child, SwfAvm1Object *before)
{
    if (!parent || !child || holds(child, parent) || child == before)
        return false;
    detach(child);
    qsizetype at = parent->elements.size();
    for (qsizetype i = 0; before && i < parent->elements.size(); ++i)
        if (parent->elements[i].o == before)
            at = i;
    vm.grow(qint64(sizeof(V)));
    parent->elements.insert(at, V::object(child));
    child->primitive = V::object(parent);
    changed(parent);
    return true;
}

QString escapedText(const QString &s)
{
    QString out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

QString unescaped(const QString &s)
{
    return SwfHtmlText::unescaped(s);
}

// A node's attribute names in the order a for-in loop meets them (for a
// read document, the order they stand in).
QStringList attributeNames(SwfAvm1 &vm, SwfAvm1Object *n)
{
    QStringList names = vm.enumerate(V::object(n->xml->attributes));
    std::reverse(names.begin(), names.end());
    return names;
}

void write(SwfAvm1 &vm, SwfAvm1Object *n, QString &out, int depth)
{
    if (depth > MaxDepth || out.size() > SwfAvm1::MaxStringLength)
        return;
    const Node &x = *n->xml;
    if (x.type != Node::Element) {
        out += escapedText(x.value);
        return;
    }
    const bool named = !x.name.isNull();
    if (named) {
        out += u'<' + x.name;
        for (const QString &a : attributeNames(vm, n))
            out += u' ' + a + QStringLiteral("=\"")
                   + escapedText(vm.toString(vm.getMember(V::object(x.attributes), a))) + u'"';
        if (n->elements.isEmpty()) {
            out += QStringLiteral(" />");
            return;
        }
        out += u'>';
    }
    for (const V &c : n->elements)
        if (nodeOf(c))
            write(vm, c.o, out, depth + 1);
    if (named)
        out += QStringLiteral("</") + x.name + u'>';
}

// Reads text into the document's children; returns Flash Player's status
// (0, or the negative code of what broke).
int parse(SwfAvm1 &vm, SwfAvm1Object *doc, const QString &s, bool ignoreWhite)
{
    enum { Ok = 0, CdataOpen = -2, DeclOpen = -3, DoctypeOpen = -4, CommentOpen = -5, BadElement = -6,
           AttributeOpen = -8, EndMissing = -9, EndUnmatched = -10 };
    SwfAvm1Object *cur = doc;
    int depth = 0;
    qsizetype i = 0;
    auto text = [&](const QString &t, bool raw) {
        // White space here is tabs, line ends and spaces only.
        const bool blank = std::all_of(t.cbegin(), t.cend(), [](QChar c) {
            return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
        });
        if (t.isEmpty() || (ignoreWhite && blank))
            return;
        insert(vm, cur, newNode(vm, Node::Text, raw ? t : unescaped(t)), nullptr);
    };
    while (i < s.size() && !vm.aborted()) {
        if (s[i] != u'<') {
            const qsizetype lt = s.indexOf(u'<', i);
            const qsizetype end = lt < 0 ? s.size() : lt;
            text(s.mid(i, end - i), false);
            i = end;
            continue;
        }
        if (s.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype e = s.indexOf(QLatin1String("-->"), i + 4);
            if (e < 0)
                return CommentOpen;
            i = e + 3;
        } else if (s.mid(i, 9) == QLatin1String("<![CDATA[")) {
            const qsizetype e = s.indexOf(QLatin1String("]]>"), i + 9);
            if (e < 0)
                return CdataOpen;
            text(s.mid(i + 9, e - i - 9), true);
            i = e + 3;
        } else if (s.mid(i, 2) == QLatin1String("<?")) {
            const qsizetype e = s.indexOf(QLatin1String("?>"), i + 2);
            if (e < 0)
                return DeclOpen;
            vm.setMember(V::object(doc), QStringLiteral("xmlDecl"), V::string(s.mid(i, e + 2 - i)));
            i = e + 2;
        } else if (s.mid(i, 2) == QLatin1String("<!")) {
            const qsizetype e = s.indexOf(u'>', i + 2);
            if (e < 0)
                return DoctypeOpen;
            vm.setMember(V::object(doc), QStringLiteral("docTypeDecl"), V::string(s.mid(i, e + 1 - i)));
            i = e + 1;
        } else if (s.mid(i, 2) == QLatin1String("</")) {
            const qsizetype e = s.indexOf(u'>', i + 2);
            if (e < 0)
                return BadElement;
            const QString name = s.mid(i + 2, e - i - 2).trimmed();
            if (cur == doc || cur->xml->name != name)
                return EndUnmatched;
            cur = parentOf(cur);
            --depth;
            i = e + 1;
        } else {
            qsizetype j = i + 1;
            while (j < s.size() && !s[j].isSpace() && s[j] != u'>' && s[j] != u'/')
                ++j;
            const QString name = s.mid(i + 1, j - i - 1);
            if (name.isEmpty())
                return BadElement;
            SwfAvm1Object *el = newNode(vm, Node::Element, name);
            QVector<std::pair<QString, QString>> attributes;
            bool closed = false;
            for (;;) {
                while (j < s.size() && s[j].isSpace())
                    ++j;
                if (j >= s.size())
                    return BadElement;
                if (s[j] == u'>') {
                    ++j;
                    break;
                }
                if (s[j] == u'/' && j + 1 < s.size() && s[j + 1] == u'>') {
                    j += 2;
                    closed = true;
                    break;
                }
                const qsizetype eq = s.indexOf(u'=', j);
                if (eq < 0)
                    return BadElement;
                const QString attr = s.mid(j, eq - j).trimmed();
                qsizetype q = eq + 1;
                while (q < s.size() && s[q].isSpace())
                    ++q;
                if (q >= s.size() || (s[q] != u'"' && s[q] != u'\''))
                    return BadElement;
                const qsizetype qe = s.indexOf(s[q], q + 1);
                if (qe < 0)
                    return AttributeOpen;
                if (std::none_of(attributes.cbegin(), attributes.cend(), [&](const auto &p) { return p.first == attr; }))
                    attributes.append({attr, unescaped(s.mid(q + 1, qe - q - 1))});
                j = qe + 1;
            }
            // Made last first, so that a for-in loop meets them in their order.
            for (auto it = attributes.crbegin(); it != attributes.crend(); ++it)
                vm.setMember(V::object(el->xml->attributes), it->first, V::string(it->second));
            insert(vm, cur, el, nullptr);
            // From SWF 8 the document finds elements by their id.
            const V id = vm.getMember(V::object(el->xml->attributes), QStringLiteral("id"));
            const V idMap = vm.getMember(V::object(doc), QStringLiteral("idMap"));
            if (!id.isNil() && idMap.isObject() && vm.version() >= 8)
                vm.setMember(idMap, vm.toString(id), V::object(el));
            i = j;
            if (!closed) {
                if (++depth > MaxDepth)
                    return BadElement;
                cur = el;
            }
        }
    }
    return cur == doc ? Ok : EndMissing;
}

SwfAvm1Object *copyOf(SwfAvm1 &vm, SwfAvm1Object *n, bool deep, int depth)
{
    SwfAvm1Object *c = vm.newObject(n->proto);
    makeNode(vm, c, n->xml->type, n->xml->type != Node::Element ? n->xml->value : n->xml->name);
    c->xml->value = n->xml->value;
    for (const auto &p : n->xml->attributes->properties())
        c->xml->attributes->set(p.name, p.value);
    if (deep && depth < MaxDepth)
        for (const V &k : n->elements)
            if (nodeOf(k))
                insert(vm, c, copyOf(vm, k.o, true, depth + 1), nullptr);
    return c;
}

// --- XMLNode's properties ---

V siblingAt(SwfAvm1Object *n, int step)
{
    SwfAvm1Object *p = parentOf(n);
    if (!p)
        return V::null();
    for (qsizetype i = 0; i < p->elements.size(); ++i)
        if (p->elements[i].o == n) {
            const qsizetype j = i + step;
            return j >= 0 && j < p->elements.size() ? p->elements[j] : V::null();
        }
    return V::null();
}

#define NODE_SELF                                                                                                      \
    SwfAvm1Object *n = nodeOf(self);                                                                                   \
    if (!n)                                                                                                            \
        return V();

V xmlFirstChild(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    return n->elements.isEmpty() ? V::null() : n->elements.first();
}

V xmlLastChild(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    return n->elements.isEmpty() ? V::null() : n->elements.last();
}

V xmlChildNodes(SwfAvm1 &vm, const V &self, const Args &)
{
    NODE_SELF
    if (!n->xml->childNodes)
        n->xml->childNodes = vm.newArray(n->elements);
    return V::object(n->xml->childNodes);
}

V xmlParentNode(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    SwfAvm1Object *p = parentOf(n);
    return p ? V::object(p) : V::null();
}

V xmlNextSibling(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    return siblingAt(n, 1);
}

V xmlPreviousSibling(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    return siblingAt(n, -1);
}

// An element's name and a text's value are one field: nodeName reads it on
// an element, nodeValue on anything else, and either sets it on any node
// (an element's nodeValue renames it). undefined sets nothing.
V xmlNodeName(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    if (n->xml->type != Node::Element)
        return V::null();
    return n->xml->name.isNull() ? V::null() : V::string(n->xml->name);
}

V xmlNodeValue(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    if (n->xml->type == Node::Element)
        return V::null();
    return n->xml->value.isNull() ? V::null() : V::string(n->xml->value);
}

V xmlSetNodeField(SwfAvm1 &vm, const V &self, const Args &a)
{
    NODE_SELF
    if (a.isEmpty() || a[0].type == V::Undefined)
        return V();
    const QString text = vm.toString(a[0]);
    (n->xml->type == Node::Element ? n->xml->name : n->xml->value) = text;
    return V();
}

V xmlNodeType(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    return V::number(n->xml->type);
}

// --- Namespaces: a name's prefix is what stands before its first colon
// (when something follows the colon), bound to
// a URI by an xmlns:prefix attribute of the node or of one above it (the
// default namespace by an xmlns attribute) ---

// The colon that splits a name: its first, when something follows it.
qsizetype splittingColon(const QString &name)
{
    const qsizetype colon = name.indexOf(u':');
    return colon >= 0 && colon + 1 < name.size() ? colon : -1;
}

QString prefixOf(const QString &name)
{
    const qsizetype colon = splittingColon(name);
    return colon < 0 ? QStringLiteral("") : name.left(colon);
}

QString localNameOf(const QString &name)
{
    const qsizetype colon = splittingColon(name);
    return colon < 0 ? name : name.mid(colon + 1);
}

// The binding a prefix finds: on the node or the nearest above it, the
// first of its attributes named "xmlns:" and the prefix; for no prefix, the
// first whose name starts with "xmlns" at all. Undefined where none binds it.
V namespaceOf(SwfAvm1 &vm, SwfAvm1Object *n, const QString &prefix)
{
    for (int i = 0; n && i < MaxDepth * 4; ++i, n = parentOf(n))
        for (const QString &name : attributeNames(vm, n)) {
            const bool binds = prefix.isEmpty() ? name.startsWith(QLatin1String("xmlns"))
                                                : name == QLatin1String("xmlns:") + prefix;
            if (binds)
                return vm.getMember(V::object(n->xml->attributes), name);
        }
    return V();
}

// The prefix the nearest binding of a URI gives it: what follows "xmlns:" in
// the first attribute starting with "xmlns" whose value is the URI ("" when
// no colon follows); null where nothing binds it.
V prefixBinding(SwfAvm1 &vm, SwfAvm1Object *n, const QString &uri)
{
    for (int i = 0; n && i < MaxDepth * 4; ++i, n = parentOf(n))
        for (const QString &name : attributeNames(vm, n)) {
            if (!name.startsWith(QLatin1String("xmlns"))
                || vm.toString(vm.getMember(V::object(n->xml->attributes), name)) != uri)
                continue;
            return V::string(name.startsWith(QLatin1String("xmlns:")) ? name.mid(6) : QStringLiteral(""));
        }
    return V::null();
}

#define ELEMENT_SELF                                                                                                   \
    SwfAvm1Object *n = nodeOf(self);                                                                                   \
    if (!n || n->xml->type != Node::Element || n->xml->name.isNull())                                                  \
        return V::null();

V xmlPrefix(SwfAvm1 &, const V &self, const Args &)
{
    ELEMENT_SELF
    return V::string(prefixOf(n->xml->name));
}

V xmlLocalName(SwfAvm1 &, const V &self, const Args &)
{
    ELEMENT_SELF
    return V::string(localNameOf(n->xml->name));
}

// The URI the name's prefix finds, "" where none binds it.
V xmlNamespaceUri(SwfAvm1 &vm, const V &self, const Args &)
{
    ELEMENT_SELF
    const V uri = namespaceOf(vm, n, prefixOf(n->xml->name));
    return uri.type == V::Undefined ? V::string(QStringLiteral("")) : uri;
}

#undef ELEMENT_SELF

V xmlGetNamespaceForPrefix(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *n = nodeOf(self);
    const V uri = n ? namespaceOf(vm, n, vm.toString(arg(a, 0))) : V();
    return uri.type == V::Undefined ? V::null() : uri;
}

V xmlGetPrefixForNamespace(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfAvm1Object *n = nodeOf(self);
    return n ? prefixBinding(vm, n, vm.toString(arg(a, 0))) : V::null();
}

V xmlAttributes(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    return V::object(n->xml->attributes);
}

// --- XMLNode's methods ---

V xmlAppendChild(SwfAvm1 &vm, const V &self, const Args &a)
{
    NODE_SELF
    // A node already among this node's children stays where it is.
    SwfAvm1Object *child = nodeOf(arg(a, 0));
    if (child && parentOf(child) != n)
        insert(vm, n, child, nullptr);
    return V();
}

V xmlInsertBefore(SwfAvm1 &vm, const V &self, const Args &a)
{
    NODE_SELF
    // A node already among this node's children stays where it is.
    SwfAvm1Object *child = nodeOf(arg(a, 0)), *before = nodeOf(arg(a, 1));
    if (before && parentOf(before) == n && child && parentOf(child) != n)
        insert(vm, n, child, before);
    return V();
}

V xmlRemoveNode(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    detach(n);
    return V();
}

V xmlCloneNode(SwfAvm1 &vm, const V &self, const Args &a)
{
    NODE_SELF
    return V::object(copyOf(vm, n, vm.toBool(arg(a, 0)), 0));
}

V xmlHasChildNodes(SwfAvm1 &, const V &self, const Args &)
{
    NODE_SELF
    return V::boolean(!n->elements.isEmpty());
}

V xmlToString(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfAvm1Object *n = nodeOf(self);
    if (!n)
        return V::string(QString()); // no node: empty text
    QString out;
    if (!parentOf(n) && n->xml->name.isNull() && n->xml->type == Node::Element) { // a document
        for (const char *decl : {"xmlDecl", "docTypeDecl"}) {
            const V d = vm.getMember(self, QString::fromLatin1(decl));
            if (!d.isNil())
                out += vm.toString(d);
        }
    }
    write(vm, n, out, 0);
    return V::string(out);
}

V xmlNodeConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // With fewer than a type and a text, an empty text node.
    if (!vm.constructing() || !self.isObject())
        return V();
    // new XMLNode(type, value): the type as a byte, the value as text; made
    // with less, an empty text node.
    if (a.size() < 2)
        makeNode(vm, self.o, Node::Text, QStringLiteral(""));
    else
        makeNode(vm, self.o, quint8(vm.toInt32(a[0])), vm.toString(a[1]));
    return self;
}

// --- XML ---

V xmlParseXml(SwfAvm1 &vm, const V &self, const Args &a)
{
    NODE_SELF
    for (const V &c : QVector<V>(n->elements))
        if (nodeOf(c))
            detach(c.o);
    const bool ignoreWhite = vm.toBool(vm.getMember(self, QStringLiteral("ignoreWhite")));
    const int status = parse(vm, n, vm.toString(arg(a, 0)), ignoreWhite);
    vm.setMember(self, QStringLiteral("status"), V::number(status));
    return V();
}

V xmlConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!vm.constructing() || !self.isObject())
        return V();
    makeNode(vm, self.o, Node::Element, QString());
    if (vm.version() >= 8)
        self.o->set(QStringLiteral("idMap"), V::object(vm.newObject()), K::DontEnum);
    if (!arg(a, 0).isNil())
        xmlParseXml(vm, self, a);
    return self;
}

// createElement(name) and createTextNode(text): called with nothing, they make nothing.
V xmlCreateElement(SwfAvm1 &vm, const V &, const Args &a)
{
    return a.isEmpty() ? V() : V::object(newNode(vm, Node::Element, vm.toString(a[0])));
}

V xmlCreateTextNode(SwfAvm1 &vm, const V &, const Args &a)
{
    return a.isEmpty() ? V() : V::object(newNode(vm, Node::Text, vm.toString(a[0])));
}

V xmlLoad(SwfAvm1 &vm, const V &self, const Args &a)
{
    NODE_SELF
    vm.setMember(self, QStringLiteral("loaded"), V::boolean(false));
    startByteCount(vm, self);
    vm.loadData(n, vm.toString(arg(a, 0)));
    return V::boolean(true);
}

// What arrives from load: read into the tree, then onLoad(success).
V xmlOnData(SwfAvm1 &vm, const V &self, const Args &a)
{
    const bool ok = arg(a, 0).type != V::Undefined;
    if (ok)
        xmlParseXml(vm, self, a);
    vm.setMember(self, QStringLiteral("loaded"), V::boolean(ok));
    vm.callMethod(self, QStringLiteral("onLoad"), {V::boolean(ok)});
    return V();
}

// sendAndLoad(url, target): what the server answers loads into the target
// XML as its load would; a target that is no XML loads nothing.
V xmlSendAndLoad(SwfAvm1 &vm, const V &, const Args &a)
{
    const V target = arg(a, 1);
    if (!target.isObject() || !target.o->xml)
        return V::boolean(false);
    vm.setMember(target, QStringLiteral("loaded"), V::boolean(false));
    startByteCount(vm, target);
    vm.loadData(target.o, vm.toString(arg(a, 0)));
    return V::boolean(true);
}

#undef NODE_SELF

} // namespace

void installXml(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *np = classPrototype(vm, g, "XMLNode", xmlNodeConstructor);
    nativeProperty(vm, np, "firstChild", xmlFirstChild);
    nativeProperty(vm, np, "lastChild", xmlLastChild);
    nativeProperty(vm, np, "childNodes", xmlChildNodes);
    nativeProperty(vm, np, "parentNode", xmlParentNode);
    nativeProperty(vm, np, "nextSibling", xmlNextSibling);
    nativeProperty(vm, np, "previousSibling", xmlPreviousSibling);
    nativeProperty(vm, np, "nodeName", xmlNodeName, xmlSetNodeField);
    nativeProperty(vm, np, "nodeValue", xmlNodeValue, xmlSetNodeField);
    nativeProperty(vm, np, "nodeType", xmlNodeType);
    nativeProperty(vm, np, "attributes", xmlAttributes);
    nativeProperty(vm, np, "prefix", xmlPrefix);
    nativeProperty(vm, np, "localName", xmlLocalName);
    nativeProperty(vm, np, "namespaceURI", xmlNamespaceUri);
    installMethods(vm, np, {
        {"getNamespaceForPrefix", xmlGetNamespaceForPrefix, 1}, {"getPrefixForNamespace", xmlGetPrefixForNamespace, 1},
        {"appendChild", xmlAppendChild, 1}, {"insertBefore", xmlInsertBefore, 2}, {"removeNode", xmlRemoveNode},
        {"cloneNode", xmlCloneNode, 1}, {"hasChildNodes", xmlHasChildNodes}, {"toString", xmlToString},
    });
    SwfAvm1Object *xp = vm.newObject(np);
    ctor(vm, g, "XML", xmlConstructor, xp);
    installMethods(vm, xp, {
        {"parseXML", xmlParseXml, 1}, {"createElement", xmlCreateElement, 1}, {"createTextNode", xmlCreateTextNode, 1},
        {"load", xmlLoad, 1}, {"onData", xmlOnData, 1},
        // Sending is not offered: a player of its own posts nothing.
        {"send", answerFalse, 2}, {"sendAndLoad", xmlSendAndLoad, 2}, {"addRequestHeader", answerNothing, 2},
    });
    installLoadCounters(vm, xp);
    xp->set(QStringLiteral("ignoreWhite"), V::boolean(false), K::DontEnum);
}

} // namespace vantor::avm1builtins
