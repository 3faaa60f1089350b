#include "import/vector/SvgScan.h"

#include "foundation/VantorError.h"
#include "import/vector/SvgNamespaces.h"

#include <QHash>
#include <algorithm>

namespace vantor {

bool IsSvgBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == 0x3000 || u == u'\t' || u == u'\r' || u == u'\n';
}

namespace {

// What the reader compares names with: elements (and their end tags),
// attributes and style properties, and the signs that end a tag.
constexpr const char16_t *kElementNames[] = {
    u"svg", u"g", u"symbol", u"switch", u"use", u"defs", u"a", u"path", u"rect", u"line", u"polyline",
    u"polygon", u"circle", u"ellipse", u"linearGradient", u"radialGradient", u"stop", u"style", u"text",
    u"tspan", u"title", u"desc", u"metadata", u"image", u"pattern", u"clipPath", u"mask", u"filter",
    u"marker", kForeignSvgElement};
constexpr const char16_t *kOtherNames[] = {
    u">", u"/>", u"?>", u"?xml", u"!DOCTYPE", u"id", u"x", u"y", u"x1", u"y1", u"x2", u"y2", u"cx", u"cy",
    u"r", u"rx", u"ry", u"fx", u"fy", u"d", u"points", u"width", u"height", u"viewBox",
    u"preserveAspectRatio", u"transform", u"style", u"class", u"fill", u"fill-opacity", u"fill-rule",
    u"stroke", u"stroke-width", u"stroke-linecap", u"stroke-linejoin", u"stroke-miterlimit",
    u"stroke-opacity", u"stroke-dasharray", u"stroke-dashoffset", u"opacity", u"overflow", u"display",
    u"visibility", u"font-size", u"font-family", u"offset", u"stop-color", u"stop-opacity",
    u"gradientUnits", u"gradientTransform", u"spreadMethod", u"href", u"xlink:href", u"xmlns",
    u"xmlns:xlink", u"xml:space", u"version", u"requiredFeatures", u"requiredExtensions",
    u"systemLanguage", u"clip-path", u"mask", u"enable-background", u"baseProfile", u"encoding"};

const QHash<QStringView, QString> &knownNames()
{
    static const QHash<QStringView, QString> table = [] {
        static std::vector<QString> strings;
        for (const char16_t *name : kElementNames) {
            strings.push_back(QString::fromUtf16(name));
            strings.push_back(QLatin1Char('/') + QString::fromUtf16(name));
        }
        for (const char16_t *name : kOtherNames)
            strings.push_back(QString::fromUtf16(name));
        QHash<QStringView, QString> byView;
        for (const QString &s : strings)
            byView.insert(QStringView(s), s);
        return byView;
    }();
    return table;
}

// Names outside the table are kept as they are met, so that the passes and
// the uses that read the same tags again share one string per name: short
// ones only, and all forgotten at once when there are this many.
constexpr int kMaxMetNames = 512;
constexpr qsizetype kMaxMetNameLength = 64;

} // namespace

QString SvgKnownName(QStringView name)
{
    const auto &table = knownNames();
    if (const auto it = table.constFind(name); it != table.constEnd())
        return *it;
    if (name.size() > kMaxMetNameLength)
        return name.toString();
    // Each key is a view of its own value's characters, which live as long as the entry.
    thread_local QHash<QStringView, QString> met;
    if (const auto it = met.constFind(name); it != met.constEnd())
        return *it;
    if (met.size() >= kMaxMetNames)
        met.clear();
    const QString copy = name.toString();
    met.insert(QStringView(copy), copy);
    return copy;
}

QString NextSvgTag(const QString &t, int &pos)
{
    const int n = int(t.size());
    for (;;) {
        const int i = int(t.indexOf(QLatin1Char('<'), pos));
        if (i < 0)
            return QString();
        if (QStringView(t).mid(i + 1, 3) == u"!--") {
            const int j = int(t.indexOf(QLatin1String("-->"), i + 4));
            if (j < 0)
                return QString();
            pos = j + 3;
            continue;
        }
        // A CDATA section (in a style element) is text, not a tag.
        if (QStringView(t).mid(i + 1, 8) == u"![CDATA[") {
            const int j = int(t.indexOf(QLatin1String("]]>"), i + 9));
            if (j < 0)
                return QString();
            pos = j + 3;
            continue;
        }
        int k = i + 1;
        while (k < n && !IsSvgBlank(t[k]) && t[k] != QLatin1Char('>') &&
               !(t[k] == QLatin1Char('/') && k > i + 1))
            ++k;
        if (k >= n) {
            pos = n;
            return QString();
        }
        pos = k;
        return SvgKnownName(QStringView(t).mid(i + 1, k - i - 1));
    }
}

void PassSvgTag(const QString &t, int &pos)
{
    const int g = int(t.indexOf(QLatin1Char('>'), pos));
    pos = g < 0 ? int(t.size()) : g + 1;
}

bool SkipSvgContent(const QString &t, int &pos, const QString &name,
                    const std::function<bool(const QString &tag)> &child)
{
    // "/" and the name, compared in place rather than made once per element.
    const auto isEndTag = [&](const QString &tag) {
        return tag.size() == name.size() + 1 && tag.startsWith(QLatin1Char('/')) && QStringView(tag).mid(1) == name;
    };
    for (;;) {
        const QString tag = NextSvgTag(t, pos);
        if (tag.isEmpty())
            return false;
        if (isEndTag(tag)) {
            PassSvgTag(t, pos);
            return true;
        }
        // Stray end tags, declarations and instructions are no elements.
        if (tag.startsWith(QLatin1Char('/')) || tag.startsWith(QLatin1Char('?')) || tag.startsWith(QLatin1Char('!'))) {
            PassSvgTag(t, pos);
            continue;
        }
        if (!child(tag))
            return false;
    }
}

bool SkipSvgElement(const QString &t, int &pos, const QString &name, int depth)
{
    if (depth > kMaxSvgDepth)
        throw SvgRefusal(QStringLiteral("要素の入れ子が深すぎます。"));
    const int g = int(t.indexOf(QLatin1Char('>'), pos));
    if (g < 0)
        return false;
    pos = g + 1;
    if (g > 0 && t[g - 1] == QLatin1Char('/'))
        return true;
    return SkipSvgContent(t, pos, name, [&](const QString &tag) { return SkipSvgElement(t, pos, tag, depth + 1); });
}

int SkipSvgBlanks(const QString &t, int start, QStringView extra)
{
    const int n = int(t.size());
    int i = std::max(start, 0);
    while (i < n && (IsSvgBlank(t[i]) || extra.contains(t[i])))
        ++i;
    return i;
}

int FindSvgDelimiter(const QString &t, int start, QChar first, QChar second)
{
    const int n = int(t.size());
    int i = std::max(start, 0);
    while (i < n && !IsSvgBlank(t[i]) && t[i] != first && t[i] != second)
        ++i;
    return i;
}

namespace {
thread_local qint64 t_attributeWork = 0;

// Counts what one attribute read passed over, from where it began to where it ended.
struct CountedRead {
    const int from;
    const int &to;
    ~CountedRead() { t_attributeWork += std::max(0, to - from); }
};
} // namespace

qint64 SvgAttributeReadWork() { return t_attributeWork; }

namespace {

// ReadSvgAttribute over views of the text: the name and value are the
// text's own characters, copied by the callers that keep them.
QStringView readAttribute(const QString &t, int &pos, QStringView &value)
{
    const CountedRead counted{pos, pos};
    value = QStringView();
    const int n = int(t.size());
    const int s = SkipSvgBlanks(t, pos);
    if (s >= n) {
        pos = n;
        return u">";
    }
    if (t[s] == QLatin1Char('>')) {
        pos = s + 1;
        return u">";
    }
    if ((t[s] == QLatin1Char('/') || t[s] == QLatin1Char('?')) && s + 1 < n && t[s + 1] == QLatin1Char('>')) {
        pos = s + 2;
        return QStringView(t).mid(s, 2);
    }
    // Everything an attribute reads lies inside its own tag, which ends at
    // the next "<" at the latest (no value holds one): a broken tag costs
    // its own length, never the rest of the document.
    const auto tagEnds = [&](int i) { return i >= n || t[i] == QLatin1Char('<'); };
    if (t[s] == QLatin1Char('<')) {
        pos = s;
        return u">";
    }
    int e = s + 1;
    while (e < n && !IsSvgBlank(t[e]) && t[e] != QLatin1Char('=') && t[e] != QLatin1Char('<') &&
           t[e] != QLatin1Char('>') && !(t[e] == QLatin1Char('/') && e + 1 < n && t[e + 1] == QLatin1Char('>')))
        ++e;
    const QStringView name = QStringView(t).mid(s, e - s);
    // The value is the quoted text after the "=", blanks allowed around it.
    int q1 = SkipSvgBlanks(t, e);
    if (tagEnds(q1) || t[q1] != QLatin1Char('=')) {
        pos = e;
        return name;
    }
    q1 = SkipSvgBlanks(t, q1 + 1);
    if (tagEnds(q1) || (t[q1] != QLatin1Char('"') && t[q1] != QLatin1Char('\''))) {
        pos = q1;
        return name;
    }
    const QChar quote = t[q1];
    int q2 = q1 + 1;
    while (!tagEnds(q2) && t[q2] != quote)
        ++q2;
    value = QStringView(t).mid(q1 + 1, q2 - q1 - 1);
    // An unclosed value ends where its tag does.
    pos = q2 < n && t[q2] == quote ? q2 + 1 : q2;
    return name;
}

// The value into `into`, in the room it already has when it shares it with
// no one: a walk over a tag's attributes fills one string again and again
// instead of making one per value.
void takeValue(QString &into, QStringView value)
{
    // No value (a sign, a name alone) is the empty one, and keeps the room too.
    if (!into.isNull() && into.isDetached() && into.capacity() >= value.size()) {
        into.resize(value.size());
        std::copy(value.begin(), value.end(), into.data());
    } else {
        into = value.toString();
    }
}

} // namespace

QString ReadSvgAttribute(const QString &t, int &pos, QString &value)
{
    QStringView view;
    const QStringView name = readAttribute(t, pos, view);
    takeValue(value, view);
    return SvgKnownName(name);
}

QString GetSvgIdAttribute(const QString &t, int pos)
{
    QStringView value;
    for (;;) {
        const QStringView name = readAttribute(t, pos, value);
        if (name == u"id")
            return value.toString();
        if (name == u">" || name == u"/>")
            return QString();
    }
}

QString ReadSvgStyleProperty(const QString &t, int &pos, QString &value)
{
    value.clear();
    const int n = int(t.size());
    const int s = SkipSvgBlanks(t, pos);
    if (s >= n - 1) {
        pos = s;
        return QString();
    }
    const int e = FindSvgDelimiter(t, s, QLatin1Char(':'), QChar());
    const QString name = t.mid(s, e - s);
    const int colon = int(t.indexOf(QLatin1Char(':'), s));
    if (colon >= 0) {
        const int vs = SkipSvgBlanks(t, colon + 1);
        const int ve = FindSvgDelimiter(t, vs, QLatin1Char(';'), QChar());
        value = t.mid(vs, ve - vs);
    }
    const int semi = int(t.indexOf(QLatin1Char(';'), colon < 0 ? s : colon));
    pos = semi < 0 ? n : semi + 1;
    return name;
}

QString ParseSvgUrlRef(const QString &t)
{
    const int hash = int(t.indexOf(QLatin1Char('#')));
    const int s = SkipSvgBlanks(t, hash < 0 ? 0 : hash + 1);
    const int e = FindSvgDelimiter(t, s, QLatin1Char(')'), QChar());
    return t.mid(s, e - s);
}

QStringList ReadSvgArgList(const QString &t, int &pos)
{
    QStringList tokens;
    const int n = int(t.size());
    int i = pos + 1;
    while (i < n) {
        const QChar c = t[i];
        if (IsSvgBlank(c) || c == QLatin1Char(',') || c == QLatin1Char('E') || c == QLatin1Char('e')) {
            ++i;
        } else if (c == QLatin1Char(')')) {
            break;
        } else {
            const int e = FindSvgDelimiter(t, i, QLatin1Char(','), QLatin1Char(')'));
            tokens << t.mid(i, e - i);
            i = e;
        }
    }
    pos = i;
    return tokens;
}

} // namespace vantor
