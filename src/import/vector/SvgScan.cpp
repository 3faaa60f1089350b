#include "import/vector/SvgScan.h"

#include "foundation/VantorError.h"
#include <algorithm>

namespace vantor {

bool IsSvgBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == 0x3000 || u == u'\t' || u == u'\r' || u == u'\n';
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
        return t.mid(i + 1, k - i - 1);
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
    const QString endTag = QLatin1Char('/') + name;
    for (;;) {
        const QString tag = NextSvgTag(t, pos);
        if (tag.isEmpty())
            return false;
        if (tag == endTag) {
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

QString ReadSvgAttribute(const QString &t, int &pos, QString &value)
{
    const CountedRead counted{pos, pos};
    value.clear();
    const int n = int(t.size());
    const int s = SkipSvgBlanks(t, pos);
    if (s >= n) {
        pos = n;
        return QStringLiteral(">");
    }
    if (t[s] == QLatin1Char('>')) {
        pos = s + 1;
        return QStringLiteral(">");
    }
    if ((t[s] == QLatin1Char('/') || t[s] == QLatin1Char('?')) && s + 1 < n && t[s + 1] == QLatin1Char('>')) {
        pos = s + 2;
        return t.mid(s, 2);
    }
    // Everything an attribute reads lies inside its own tag, which ends at
    // the next "<" at the latest (no value holds one): a broken tag costs
    // its own length, never the rest of the document.
    const auto tagEnds = [&](int i) { return i >= n || t[i] == QLatin1Char('<'); };
    if (t[s] == QLatin1Char('<')) {
        pos = s;
        return QStringLiteral(">");
    }
    int e = s + 1;
    while (e < n && !IsSvgBlank(t[e]) && t[e] != QLatin1Char('=') && t[e] != QLatin1Char('<') &&
           t[e] != QLatin1Char('>') && !(t[e] == QLatin1Char('/') && e + 1 < n && t[e + 1] == QLatin1Char('>')))
        ++e;
    const QString name = t.mid(s, e - s);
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
    value = t.mid(q1 + 1, q2 - q1 - 1);
    // An unclosed value ends where its tag does.
    pos = q2 < n && t[q2] == quote ? q2 + 1 : q2;
    return name;
}

QString GetSvgIdAttribute(const QString &t, int pos)
{
    QString value;
    for (;;) {
        const QString name = ReadSvgAttribute(t, pos, value);
        if (name == QLatin1String("id"))
            return value;
        if (name == QLatin1String(">") || name == QLatin1String("/>"))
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
