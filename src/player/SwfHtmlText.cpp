#include "player/SwfHtmlText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantor {

namespace {

constexpr int MaxFontSize = 127;
constexpr int ColorDigits = 6;
constexpr quint32 ColorMask = 0xFFFFFF;

// One tag as read: its name in lower case and its attributes.
struct Tag {
    QString name;
    QVector<QPair<QString, QString>> attributes; // names in lower case
    bool closing = false, empty = false;
    QString attribute(const char *name) const
    {
        for (const auto &a : attributes)
            if (a.first == QLatin1String(name))
                return a.second;
        return QString();
    }
    bool has(const char *name) const
    {
        for (const auto &a : attributes)
            if (a.first == QLatin1String(name))
                return true;
        return false;
    }
};

constexpr int KeepsLoneSpacesFromVersion = 9;
// From this version condensed white space runs on across the elements' edges.
constexpr int CondensesAcrossElementsFromVersion = 8;
// Up to this version every field reads html as a multiline one.
constexpr int LastVersionReadingHtmlAsMultiline = 6;

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The character a numeric entity's name ("#65", "#x41") stands for, in
// UTF-16: hex takes only its last four digits and decimal its last sixteen.
// Nothing when the digits are none or too many for 32 bits; empty for a
// number that is no character (it stands for nothing).
std::optional<QString> numbered(const QString &name)
{
    constexpr int HexDigitsRead = 4, DecimalDigitsRead = 16;
    const bool hex = name.size() >= 2 && name[1] == u'x';
    QString digits = name.mid(hex ? 2 : 1);
    const int kept = hex ? HexDigitsRead : DecimalDigitsRead;
    if (digits.size() > kept)
        digits = digits.right(kept);
    const bool allDigits = std::all_of(digits.cbegin(), digits.cend(), [hex](QChar c) {
        return (c >= u'0' && c <= u'9') || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
    });
    bool ok = false;
    const qulonglong code = allDigits ? digits.toULongLong(&ok, hex ? 16 : 10) : 0;
    if (!ok || digits.isEmpty() || code > 0xFFFFFFFFull)
        return std::nullopt;
    constexpr qulonglong LastCodePoint = 0x10FFFF;
    if (code > LastCodePoint || (code >= 0xD800 && code <= 0xDFFF))
        return QString();
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

// The entities both readers know by name (html reads their names in any
// case, XML as written).
struct NamedEntity {
    const char *name;
    char16_t c;
};
constexpr NamedEntity NamedEntities[] = {
    {"lt", u'<'}, {"gt", u'>'}, {"amp", u'&'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00A0'}};

// Entities as Flash Player reads them in html text, in one pass: the named
// ones in any case, and characters by decimal (&#NN;) or hex (&#xNN;)
// number; any other "&" stays as it stands.
QString decoded(const QString &s)
{
    if (!s.contains(u'&'))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const qsizetype semi = s[i] == u'&' ? s.indexOf(u';', i + 1) : -1;
        // An entity runs to the first ";", unless another "&" comes first.
        const qsizetype amp = semi < 0 ? -1 : s.indexOf(u'&', i + 1);
        if (semi < 0 || (amp >= 0 && amp < semi)) {
            out += s[i];
            continue;
        }
        const QString name = s.mid(i + 1, semi - i - 1);
        std::optional<QString> stands;
        for (const NamedEntity &n : NamedEntities)
            if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
                stands = QString(QChar(n.c));
        if (!stands && name.startsWith(u'#'))
            stands = numbered(name);
        if (!stands) {
            out += s[i];
            continue;
        }
        out += *stands;
        i = semi;
    }
    return out;
}

// Entities as the player's XML reader decodes them, in one pass: the named
// ones as written, and characters by decimal (&#NN;) or hex (&#xNN;)
// number; any other "&" stays as it stands.
QString xmlDecoded(const QString &s)
{
    if (!s.contains(u'&'))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const qsizetype semi = s[i] == u'&' ? s.indexOf(u';', i + 1) : -1;
        if (semi < 0 || semi - i > 10) {
            out += s[i];
            continue;
        }
        const QString name = s.mid(i + 1, semi - i - 1);
        bool found = false;
        for (const NamedEntity &n : NamedEntities)
            if (name == QLatin1String(n.name)) {
                out += QChar(n.c);
                found = true;
            }
        if (!found && name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                        : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code < 0x10000) {
                out += QChar(char16_t(code));
                found = true;
            }
        }
        if (!found) {
            out += s[i];
            continue;
        }
        i = semi;
    }
    return out;
}

// Reads the tags and texts of HTML one at a time.
class Reader {
public:
    explicit Reader(const QString &html) : m_s(html) {}
    bool atEnd() const { return m_i >= m_s.size(); }
    // The text up to the next tag (entities decoded), or the next tag.
    bool next(QString &text, Tag &tag)
    {
        text.clear();
        tag = Tag();
        if (m_s[m_i] != u'<') {
            const qsizetype lt = m_s.indexOf(u'<', m_i);
            const qsizetype end = lt < 0 ? m_s.size() : lt;
            text = decoded(m_s.mid(m_i, end - m_i));
            m_i = end;
            return false;
        }
        readTag(tag);
        return true;
    }

private:
    void skipSpace()
    {
        while (m_i < m_s.size() && isSpace(m_s[m_i]))
            ++m_i;
    }
    QString name()
    {
        const qsizetype from = m_i;
        while (m_i < m_s.size() && !isSpace(m_s[m_i]) && m_s[m_i] != u'>' && m_s[m_i] != u'/' && m_s[m_i] != u'='
               && m_s[m_i] != u'<')
            ++m_i;
        return m_s.mid(from, m_i - from).toLower();
    }
    void readTag(Tag &tag)
    {
        ++m_i; // '<'
        if (m_s.mid(m_i, 3) == QLatin1String("!--")) {
            const qsizetype end = m_s.indexOf(QLatin1String("-->"), m_i + 3);
            m_i = end < 0 ? m_s.size() : end + 3;
            return;
        }
        if (m_i < m_s.size() && m_s[m_i] == u'/') {
            tag.closing = true;
            ++m_i;
        }
        tag.name = name();
        while (m_i < m_s.size() && m_s[m_i] != u'>') {
            skipSpace();
            if (m_i >= m_s.size() || m_s[m_i] == u'>')
                break;
            if (m_s[m_i] == u'/') {
                tag.empty = true;
                ++m_i;
                continue;
            }
            const QString key = name();
            if (key.isEmpty()) {
                ++m_i;
                continue;
            }
            skipSpace();
            QString value;
            if (m_i < m_s.size() && m_s[m_i] == u'=') {
                ++m_i;
                skipSpace();
                value = attributeValue();
            }
            tag.attributes.append({key, decoded(value)});
        }
        if (m_i < m_s.size())
            ++m_i; // '>'
    }
    QString attributeValue()
    {
        if (m_i < m_s.size() && (m_s[m_i] == u'"' || m_s[m_i] == u'\'')) {
            const QChar quote = m_s[m_i++];
            const qsizetype end = m_s.indexOf(quote, m_i);
            const qsizetype stop = end < 0 ? m_s.size() : end;
            const QString v = m_s.mid(m_i, stop - m_i);
            m_i = end < 0 ? stop : stop + 1;
            return v;
        }
        const qsizetype from = m_i;
        while (m_i < m_s.size() && !isSpace(m_s[m_i]) && m_s[m_i] != u'>')
            ++m_i;
        return m_s.mid(from, m_i - from);
    }

    const QString &m_s;
    qsizetype m_i = 0;
};

std::optional<double> attributeNumber(const QString &value)
{
    bool ok = false;
    const double n = value.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

// Builds the text and formats while the elements are read.
class Builder {
public:
    Builder(const SwfTextFormat &base, const SwfHtmlText::Options &options) : m_options(options), m_lastFont(base)
    {
        m_open.append({QString(), base});
        m_kinds.append(Flowing);
    }

    // wholeElement: the text is all an element holds (between its opening
    // tag and its own closing one).
    void text(QString s, bool wholeElement)
    {
        if (m_options.condenseWhite && m_options.version < CondensesAcrossElementsFromVersion) {
            // Up to SWF 7 each text is condensed alone, and one of white
            // space alone is dropped.
            if (std::all_of(s.cbegin(), s.cend(), isSpace))
                return;
            s = condensedAlone(s);
        } else if (m_options.condenseWhite) {
            s = condensed(s);
        } else {
            // A text of white space alone between tags is dropped; from
            // SWF 9 on, spaces that are all their element holds stay
            // ("<b> </b>" is a bold space there, and nothing up to SWF 8).
            bool blank = true, breaks = false;
            for (QChar c : s) {
                blank = blank && isSpace(c);
                breaks = breaks || c == u'\n' || c == u'\r';
            }
            if (blank && !(wholeElement && !breaks && m_options.version >= KeepsLoneSpacesFromVersion))
                return;
            s.replace(QLatin1String("\r\n"), QLatin1String("\r"));
            s.replace(u'\n', u'\r');
        }
        for (QChar c : s)
            append(c);
    }

    void open(const Tag &tag)
    {
        if (m_open.size() >= SwfHtmlText::MaxDepth)
            return;
        SwfTextFormat f = current();
        const QString &n = tag.name;
        if (n == QLatin1String("br")) {
            if (breaks())
                append(u'\r');
            return;
        }
        if (n == QLatin1String("sbr")) {
            append(u'\r');
            return;
        }
        if (n == QLatin1String("p")) {
            if (m_paragraphs > 0) {
                // A P inside a P is not one of its own, yet the paragraph
                // ends with the format it found (an LI's bullet).
                m_paragraphEnd = f;
                return;
            }
            ++m_paragraphs;
            paragraph(tag, f);
        } else if (n == QLatin1String("li")) {
            if (!atParagraphStart() && breaks())
                append(u'\r');
            f.bullet = true;
        } else if (n == QLatin1String("b")) {
            f.bold = true;
        } else if (n == QLatin1String("i")) {
            f.italic = true;
        } else if (n == QLatin1String("u")) {
            f.underline = true;
        } else if (n == QLatin1String("font")) {
            font(tag, f);
        } else if (n == QLatin1String("a")) {
            f.url = tag.attribute("href");
            f.target = tag.attribute("target");
        } else if (n == QLatin1String("textformat")) {
            textFormat(tag, f);
        }
        styled(tag, f);
        if (n == QLatin1String("p"))
            m_paragraphEnd = f;
        const Kind kind = kindOf(tag);
        if (kind == Block && !atParagraphStart() && breaks())
            append(u'\r');
        m_open.append({n, f});
        m_kinds.append(kind);
        if (kind == Hidden)
            ++m_hidden;
        if (tag.empty)
            close(n);
    }

    void close(const QString &name)
    {
        // A closing tag ends the element opened last, or nothing.
        for (qsizetype i = m_open.size() - 1; i > 0 && i == m_open.size() - 1; --i) {
            if (m_open[i].first != name)
                continue;
            if (name == QLatin1String("li") && breaks())
                append(u'\r', m_open[i].second);
            if (name == QLatin1String("p") && breaks())
                append(u'\r', paragraphBreak(m_paragraphEnd));
            if (name == QLatin1String("p"))
                --m_paragraphs;
            if (name == QLatin1String("font"))
                m_lastFont = m_open[i].second; // the last FONT closed gives the next break of a P its font
            if (m_kinds[i] == Block && breaks())
                append(u'\r', m_open[i].second);
            if (m_kinds[i] == Hidden)
                --m_hidden;
            m_open.resize(i);
            m_kinds.resize(i);
            return;
        }
    }

    SwfHtmlText::Result take() { return std::move(m_result); }

private:
    const SwfTextFormat &current() const { return m_open.last().second; }

    // How an element flows, as a style sheet's display says: other elements
    // than P and LI made blocks are paragraphs of their own; any element
    // made none hides what is inside it.
    enum Kind { Flowing, Block, Hidden };
    Kind kindOf(const Tag &tag) const
    {
        if (!m_options.display)
            return Flowing;
        std::optional<SwfTextFormat::Display> d = m_options.display(tag.name, QString());
        if (tag.has("class"))
            if (auto c = m_options.display(tag.name, tag.attribute("class")))
                d = c;
        if (d == SwfTextFormat::None)
            return Hidden;
        const bool paragraphTag = tag.name == QLatin1String("p") || tag.name == QLatin1String("li");
        return d == SwfTextFormat::Block && !paragraphTag ? Block : Flowing;
    }
    // P, LI and BR break lines only in a multiline field, and in every
    // field of a movie up to SWF 6.
    bool breaks() const { return m_options.multiline || m_options.version <= LastVersionReadingHtmlAsMultiline; }

    // The break ending a P has the P's paragraph format, and the character
    // format of the last FONT closed (or the one text starts with).
    SwfTextFormat paragraphBreak(const SwfTextFormat &p) const
    {
        SwfTextFormat f = m_lastFont;
        f.align = p.align;
        f.leftMargin = p.leftMargin;
        f.rightMargin = p.rightMargin;
        f.indent = p.indent;
        f.blockIndent = p.blockIndent;
        f.leading = p.leading;
        f.tabStops = p.tabStops;
        f.bullet = p.bullet;
        f.display = p.display;
        return f;
    }

    bool atParagraphStart() const
    {
        return m_result.text.isEmpty() || m_result.text.endsWith(u'\r');
    }

    void append(QChar c) { append(c, current()); }
    void append(QChar c, const SwfTextFormat &f)
    {
        if (m_hidden > 0)
            return;
        m_result.text += c;
        m_result.formats.append(f);
    }

    // Each run of white space one space.
    static QString condensedAlone(const QString &s)
    {
        QString out;
        bool lastSpace = false;
        for (QChar c : s) {
            if (!isSpace(c))
                out += c;
            else if (!lastSpace)
                out += u' ';
            lastSpace = isSpace(c);
        }
        return out;
    }

    // Runs of white space one space across the elements too, none where a
    // paragraph starts.
    QString condensed(const QString &s)
    {
        QString out;
        for (QChar c : s) {
            if (isSpace(c)) {
                if (!m_lastSpace && (!out.isEmpty() || !atParagraphStart()))
                    out += u' ';
                m_lastSpace = true;
            } else {
                out += c;
                m_lastSpace = false;
            }
        }
        return out;
    }

    void paragraph(const Tag &tag, SwfTextFormat &f)
    {
        if (tag.has("align")) {
            const int a = SwfTextFormat::alignOf(tag.attribute("align"));
            if (a >= 0)
                f.align = a;
        }
    }

    void font(const Tag &tag, SwfTextFormat &f)
    {
        if (tag.has("face"))
            f.font = tag.attribute("face");
        if (tag.has("size"))
            if (auto s = SwfHtmlText::parseSize(tag.attribute("size"), f.size.value_or(12)))
                f.size = s;
        if (tag.has("color"))
            if (auto c = SwfHtmlText::parseColor(tag.attribute("color")))
                f.color = c;
        if (tag.has("letterspacing"))
            if (auto n = attributeNumber(tag.attribute("letterspacing")))
                f.letterSpacing = n;
        if (tag.has("kerning") && m_options.version >= 8)
            if (auto n = attributeNumber(tag.attribute("kerning")))
                f.kerning = *n != 0;
    }

    void textFormat(const Tag &tag, SwfTextFormat &f)
    {
        const struct { const char *name; std::optional<double> SwfTextFormat::*field; } numbers[] = {
            {"leftmargin", &SwfTextFormat::leftMargin}, {"rightmargin", &SwfTextFormat::rightMargin},
            {"indent", &SwfTextFormat::indent},         {"blockindent", &SwfTextFormat::blockIndent},
            {"leading", &SwfTextFormat::leading}};
        for (const auto &n : numbers)
            if (tag.has(n.name))
                if (auto v = attributeNumber(tag.attribute(n.name)))
                    f.*n.field = std::trunc(*v);
        if (tag.has("tabstops")) {
            QVector<int> stops;
            for (const QString &part : tag.attribute("tabstops").split(u',', Qt::SkipEmptyParts))
                if (auto v = attributeNumber(part))
                    stops.append(int(*v));
            f.tabStops = stops;
        }
    }

    void styled(const Tag &tag, SwfTextFormat &f)
    {
        if (!m_options.style)
            return;
        if (auto s = m_options.style(tag.name, QString()))
            f.merge(*s);
        if (tag.has("class"))
            if (auto s = m_options.style(tag.name, tag.attribute("class")))
                f.merge(*s);
    }

    const SwfHtmlText::Options &m_options;
    QVector<QPair<QString, SwfTextFormat>> m_open; // the elements open, the outermost first
    QVector<Kind> m_kinds;                          // how each of them flows
    int m_hidden = 0;                               // elements open that hide their content
    SwfTextFormat m_lastFont;
    SwfHtmlText::Result m_result;
    int m_paragraphs = 0; // P elements open: only the outermost ends a paragraph
    bool m_lastSpace = false;
    SwfTextFormat m_paragraphEnd; // the paragraph format the P open last began with
};

} // namespace

SwfHtmlText::Result SwfHtmlText::parse(const QString &html, const SwfTextFormat &base, const Options &options)
{
    Builder b(base, options);
    Reader r(html);
    QString text;
    Tag tag;
    QString opened; // the element whose opening tag came last, if the last thing read was one
    while (!r.atEnd()) {
        if (!r.next(text, tag)) {
            bool wholeElement = false;
            if (!opened.isEmpty() && !r.atEnd()) {
                Reader ahead = r;
                QString nextText;
                Tag nextTag;
                wholeElement = ahead.next(nextText, nextTag) && nextTag.closing && nextTag.name == opened;
            }
            b.text(text, wholeElement);
            opened.clear();
        } else if (!tag.name.isEmpty()) {
            opened = tag.closing || tag.empty ? QString() : tag.name;
            if (tag.closing)
                b.close(tag.name);
            else
                b.open(tag);
        }
    }
    return b.take();
}

std::optional<double> SwfHtmlText::parseColor(const QString &value)
{
    if (!value.startsWith(u'#'))
        return std::nullopt;
    qsizetype i = 1;
    while (i < value.size() && (value[i] == u' ' || value[i] == u'\t'))
        ++i;
    quint32 color = 0;
    int digits = 0;
    for (; i < value.size(); ++i, ++digits) {
        const int d = QChar(value[i]).isDigit() || (value[i].toLower() >= u'a' && value[i].toLower() <= u'f')
                          ? QString(value[i]).toInt(nullptr, 16)
                          : -1;
        if (d < 0)
            break;
        color = ((color << 4) | quint32(d)) & ColorMask; // the last six digits count
    }
    Q_UNUSED(ColorDigits)
    return digits ? std::optional<double>(color) : std::nullopt;
}

std::optional<double> SwfHtmlText::parseSize(const QString &value, double around)
{
    QString v = value.trimmed();
    int sign = 0;
    if (v.startsWith(u'+') || v.startsWith(u'-')) {
        sign = v.startsWith(u'+') ? 1 : -1;
        v.remove(0, 1);
    }
    qsizetype n = 0;
    while (n < v.size() && v[n].isDigit())
        ++n;
    if (n == 0)
        return std::nullopt;
    const double whole = v.left(n).toDouble();
    const double size = sign ? around + sign * whole : whole;
    return std::clamp(size, 1.0, double(MaxFontSize));
}

QString SwfHtmlText::unescaped(const QString &text)
{
    return xmlDecoded(text);
}

QString SwfHtmlText::escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&apos;"); break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace vantor
