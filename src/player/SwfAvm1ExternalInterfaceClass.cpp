// flash.external.ExternalInterface as a standalone player has it: there is
// no page around the movie, so it is not available, calls answer null and
// no callback is added. Its helpers that write values as the XML of the
// page calls (and as JavaScript), and read that XML back into values, still
// work, as movies may use them on their own.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1StopTexts.h"

#include <algorithm>

namespace vantor::avm1builtins {

namespace {

// Values nested deeper than this, or more of them than that, are not written:
// an array holding itself would never end.
constexpr int MaxNesting = 64;
constexpr qint64 MaxValues = 1000000;

struct XmlWriter {
    SwfAvm1 &vm;
    qint64 values = 0;
    bool stopped = false;

    bool spent()
    {
        if (!stopped && (++values > MaxValues || vm.aborted() || vm.throwing())) {
            stopped = true;
            if (values > MaxValues)
                vm.fail(avm1stop::tooLargeForXml());
        }
        return stopped;
    }
    QString value(const V &v, int depth);
    QString array(const V &v, int first, const QString &open, const QString &close, bool named, int depth);
    QString object(const V &v, int depth);
};

// The five characters XML escapes; an empty text comes out as null, as Flash Player writes it.
V escapedXml(const QString &s)
{
    if (s.isEmpty())
        return V::null();
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default: out += c; break;
        }
    }
    return V::string(out);
}

V unescapedXml(const QString &s)
{
    if (s.isEmpty())
        return V::null();
    static const struct { const char *entity; char c; } entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == u'&') {
            for (const auto &e : entities) {
                const QLatin1String entity(e.entity);
                if (QStringView(s).mid(i).startsWith(entity)) { // entities are case-sensitive
                    out += QLatin1Char(e.c);
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += s[i++];
    }
    return V::string(out);
}

QString XmlWriter::value(const V &v, int depth)
{
    if (spent())
        return QString();
    switch (v.type) {
    case V::Undefined:
        return QStringLiteral("<undefined/>");
    case V::Null:
        return QStringLiteral("<null/>");
    case V::Bool:
        return v.b ? QStringLiteral("<true/>") : QStringLiteral("<false/>");
    case V::Number:
        return QStringLiteral("<number>") + vm.toString(v) + QStringLiteral("</number>");
    case V::String:
        return QStringLiteral("<string>") + vm.toString(escapedXml(v.s)) + QStringLiteral("</string>");
    case V::Object:
        break;
    }
    // Only what typeof calls an object is written as one: functions and
    // movie clips are null.
    if (!v.o || v.o->isCallable() || v.o->kind == SwfAvm1Object::Clip || depth >= MaxNesting)
        return QStringLiteral("<null/>");
    // Anything with a length is written as an array.
    if (vm.getMember(v, QStringLiteral("length")).type != V::Undefined)
        return array(v, 0, QStringLiteral("<array>"), QStringLiteral("</array>"), true, depth);
    return object(v, depth);
}

QString XmlWriter::array(const V &v, int first, const QString &open, const QString &close, bool named, int depth)
{
    QString out = open;
    // A function is written with no items, whatever its length says.
    const bool itemless = v.type == V::Undefined || (v.isObject() && v.o->isCallable());
    const double length = itemless ? 0 : vm.toNumber(vm.getMember(v, QStringLiteral("length")));
    const qint64 count = std::isnan(length) ? 0 : qint64(std::clamp(length, 0.0, double(SwfAvm1::MaxArrayLength)));
    for (qint64 i = first; i < count && !spent(); ++i) {
        const QString item = value(vm.getMember(v, QString::number(i)), depth + 1);
        out += named ? QStringLiteral("<property id=\"%1\">").arg(i) + item + QStringLiteral("</property>") : item;
        if (out.size() > SwfAvm1::MaxStringLength) {
            values = MaxValues;
            spent();
        }
    }
    return out + close;
}

QString XmlWriter::object(const V &v, int depth)
{
    QString out = QStringLiteral("<object>");
    QStringList names = vm.enumerate(v);
    std::reverse(names.begin(), names.end()); // as a for-in loop meets them
    for (const QString &name : names) {
        if (spent())
            break;
        out += QStringLiteral("<property id=\"") + name + QStringLiteral("\">")
               + value(vm.getMember(v, name), depth + 1) + QStringLiteral("</property>");
        if (out.size() > SwfAvm1::MaxStringLength) {
            values = MaxValues;
            spent();
        }
    }
    return out + QStringLiteral("</object>");
}

V externalToXml(SwfAvm1 &vm, const V &, const Args &a)
{
    XmlWriter w{vm};
    const QString out = w.value(arg(a, 0), 0);
    return w.stopped ? V() : V::string(out);
}

V externalArrayToXml(SwfAvm1 &vm, const V &, const Args &a)
{
    XmlWriter w{vm};
    const QString out = w.array(arg(a, 0), 0, QStringLiteral("<array>"), QStringLiteral("</array>"), true, 0);
    return w.stopped ? V() : V::string(out);
}

// The arguments of a call, the first (the function's name) left out.
V externalArgumentsToXml(SwfAvm1 &vm, const V &, const Args &a)
{
    XmlWriter w{vm};
    const QString out =
        w.array(arg(a, 0), 1, QStringLiteral("<arguments>"), QStringLiteral("</arguments>"), false, 0);
    return w.stopped ? V() : V::string(out);
}

V externalObjectToXml(SwfAvm1 &vm, const V &, const Args &a)
{
    XmlWriter w{vm};
    const QString out = w.object(arg(a, 0), 0);
    return w.stopped ? V() : V::string(out);
}

V externalEscapeXml(SwfAvm1 &vm, const V &, const Args &a)
{
    return a.isEmpty() ? V::null() : escapedXml(vm.toString(a[0]));
}

V externalUnescapeXml(SwfAvm1 &vm, const V &, const Args &a)
{
    return a.isEmpty() ? V::null() : unescapedXml(vm.toString(a[0]));
}

// --- Values written as JavaScript: a string quoted, an array in brackets,
// any other object as an object literal in parentheses, the rest as the
// text it converts to ---

// A string as it stands inside a JavaScript string literal in double quotes.
QString jsQuoted(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c; break;
        }
    }
    return out;
}

struct JsWriter {
    SwfAvm1 &vm;
    qint64 values = 0;
    bool stopped = false;

    bool spent()
    {
        if (!stopped && (++values > MaxValues || vm.aborted() || vm.throwing()))
            stopped = true;
        return stopped;
    }
    QString value(const V &v, int depth)
    {
        if (spent())
            return QString();
        if (v.type == V::String)
            return u'"' + jsQuoted(v.s) + u'"';
        if (!v.isObject() || !v.o || v.o->isCallable() || v.o->kind == SwfAvm1Object::Clip)
            return vm.toString(v);
        if (depth >= MaxNesting)
            return QStringLiteral("null");
        return v.o->kind == SwfAvm1Object::Array ? array(v, depth) : object(v, depth);
    }
    QString array(const V &v, int depth)
    {
        QStringList items;
        const double length = vm.toNumber(vm.getMember(v, QStringLiteral("length")));
        const qint64 count = std::isnan(length) ? 0 : qint64(std::clamp(length, 0.0, double(SwfAvm1::MaxArrayLength)));
        for (qint64 i = 0; i < count && !spent(); ++i)
            items << value(vm.getMember(v, QString::number(i)), depth + 1);
        return u'[' + items.join(u',') + u']';
    }
    QString object(const V &v, int depth)
    {
        QStringList members;
        if (v.isObject()) {
            QStringList names = vm.enumerate(v);
            std::reverse(names.begin(), names.end()); // as a for-in loop meets them
            for (const QString &name : names) {
                if (spent())
                    break;
                members << name + u':' + value(vm.getMember(v, name), depth + 1);
            }
        }
        return QStringLiteral("({") + members.join(u',') + QStringLiteral("})");
    }
};

V externalToJs(SwfAvm1 &vm, const V &, const Args &a)
{
    JsWriter w{vm};
    const QString out = w.value(arg(a, 0), 0);
    return w.stopped ? V() : V::string(out);
}

V externalArrayToJs(SwfAvm1 &vm, const V &, const Args &a)
{
    JsWriter w{vm};
    const QString out = w.array(arg(a, 0), 0);
    return w.stopped ? V() : V::string(out);
}

V externalObjectToJs(SwfAvm1 &vm, const V &, const Args &a)
{
    JsWriter w{vm};
    const QString out = w.object(arg(a, 0), 0);
    return w.stopped ? V() : V::string(out);
}

V externalJsQuoteString(SwfAvm1 &vm, const V &, const Args &a)
{
    return a.isEmpty() ? V::null() : V::string(jsQuoted(vm.toString(a[0])));
}

// --- XML read back into values: each element names its kind (number,
// string, true, false, null, undefined, date, object, array); the members of
// objects and arrays are <property id="name"> elements ---

struct XmlReader {
    SwfAvm1 &vm;
    int depth = 0;

    V member(const V &node, const char *name) { return vm.getMember(node, QString::fromLatin1(name)); }
    QVector<V> children(const V &node)
    {
        const V list = member(node, "childNodes");
        return list.isObject() && list.o->kind == SwfAvm1Object::Array ? list.o->elements : QVector<V>();
    }
    V value(const V &node)
    {
        if (!node.isObject() || depth >= MaxNesting)
            return V();
        const QString kind = vm.toString(member(node, "nodeName"));
        const V text = member(node, "firstChild");
        if (kind == QLatin1String("number"))
            return V::number(vm.toNumber(V::string(vm.toString(text))));
        if (kind == QLatin1String("string"))
            return text.isObject() ? unescapedXml(vm.toString(text)) : V::string(QString());
        if (kind == QLatin1String("true") || kind == QLatin1String("false"))
            return V::boolean(kind == QLatin1String("true"));
        if (kind == QLatin1String("null"))
            return V::null();
        if (kind == QLatin1String("date")) // a page's date, by its time
            return vm.construct(vm.getMember(V::object(vm.global()), QStringLiteral("Date")),
                                {V::number(vm.toNumber(V::string(vm.toString(text))))});
        if (kind == QLatin1String("object") || kind == QLatin1String("array"))
            return members(node, kind == QLatin1String("array") ? vm.newArray() : vm.newObject());
        return V();
    }
    V members(const V &node, SwfAvm1Object *into)
    {
        ++depth;
        for (const V &p : children(node))
            if (p.isObject() && vm.toString(member(p, "nodeName")) == QLatin1String("property"))
                vm.setMember(V::object(into), vm.toString(vm.getMember(member(p, "attributes"), QStringLiteral("id"))),
                             value(member(p, "firstChild")));
        --depth;
        return V::object(into);
    }
    V arguments(const V &node)
    {
        QVector<V> items;
        ++depth;
        for (const V &c : children(node))
            items << value(c);
        --depth;
        return V::object(vm.newArray(items));
    }
};

V externalToAs(SwfAvm1 &vm, const V &, const Args &a)
{
    return XmlReader{vm}.value(arg(a, 0));
}

V externalObjectToAs(SwfAvm1 &vm, const V &, const Args &a)
{
    return XmlReader{vm}.members(arg(a, 0), vm.newObject());
}

V externalArrayToAs(SwfAvm1 &vm, const V &, const Args &a)
{
    return XmlReader{vm}.members(arg(a, 0), vm.newArray());
}

V externalArgumentsToAs(SwfAvm1 &vm, const V &, const Args &a)
{
    return XmlReader{vm}.arguments(arg(a, 0));
}

V externalCall(SwfAvm1 &, const V &, const Args &)
{
    return V::null();
}

} // namespace

void installExternalInterface(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *external = packageObject(vm, g, QStringLiteral("flash.external"), OnlyFromSwf8);
    SwfAvm1Object *ep = vm.newObject();
    SwfAvm1Object *c = ctor(vm, external, "ExternalInterface", [](SwfAvm1 &, const V &, const Args &) { return V(); },
                            ep);
    nativeProperty(vm, c, "available", answerFalse);
    installMethods(vm, c, {
        {"addCallback", answerFalse, 3}, {"call", externalCall, 1}, {"_toXML", externalToXml, 1},
        {"_arrayToXML", externalArrayToXml, 1}, {"_argumentsToXML", externalArgumentsToXml, 1},
        {"_objectToXML", externalObjectToXml, 1}, {"_escapeXML", externalEscapeXml, 1},
        {"_unescapeXML", externalUnescapeXml, 1}, {"_toJS", externalToJs, 1}, {"_arrayToJS", externalArrayToJs, 1},
        {"_objectToJS", externalObjectToJs, 1}, {"_jsQuoteString", externalJsQuoteString, 1},
        {"_toAS", externalToAs, 1}, {"_objectToAS", externalObjectToAs, 1}, {"_arrayToAS", externalArrayToAs, 1},
        {"_argumentsToAS", externalArgumentsToAs, 1},
        // The page's side of the calls: none in a player of its own.
        {"_addCallback", answerFalse, 2}, {"_evalJS", externalCall, 1}, {"_callOut", externalCall, 1},
        {"_objectID", externalCall},
    });
}

} // namespace vantor::avm1builtins
