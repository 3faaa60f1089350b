// SwfHtmlText::write: a field's text and formats as htmlText. Each
// paragraph is a P (or LI for bullets) in a TEXTFORMAT when its margins,
// indents, leading or tab stops are set, with one FONT holding all font
// attributes; runs that differ open nested tags for what differs and close
// them back to the level whose format they match.
#include "player/SwfHtmlText.h"

#include <cmath>

namespace vantor {

namespace {

constexpr double LargestWhole = 1e15;

QString number(double v)
{
    if (v == std::trunc(v) && std::abs(v) < LargestWhole)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

QString url(const SwfTextFormat &f) { return f.url.value_or(QString()); }
QString target(const SwfTextFormat &f) { return f.target.value_or(QString()); }

bool sameFont(const SwfTextFormat &a, const SwfTextFormat &b)
{
    return a.font == b.font && a.size == b.size && a.color == b.color && a.letterSpacing == b.letterSpacing
           && a.kerning.value_or(false) == b.kerning.value_or(false);
}

bool sameCharacters(const SwfTextFormat &a, const SwfTextFormat &b)
{
    return sameFont(a, b) && url(a) == url(b) && target(a) == target(b) && a.bold.value_or(false) == b.bold.value_or(false)
           && a.italic.value_or(false) == b.italic.value_or(false)
           && a.underline.value_or(false) == b.underline.value_or(false);
}

QString colorText(double c)
{
    return QStringLiteral("#%1").arg(quint32(c) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// FONT attributes of f; with against, only those that differ from it.
QString fontAttributes(const SwfTextFormat &f, const SwfTextFormat *against)
{
    QString out;
    auto add = [&](const char *name, const QString &value) {
        out += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), SwfHtmlText::escaped(value));
    };
    if (!against || f.font != against->font)
        add("FACE", f.font.value_or(QString()));
    if (!against || f.size != against->size)
        add("SIZE", number(f.size.value_or(0)));
    if (!against || f.color != against->color)
        add("COLOR", colorText(f.color.value_or(0)));
    if (!against || f.letterSpacing != against->letterSpacing)
        add("LETTERSPACING", number(f.letterSpacing.value_or(0)));
    if (!against || f.kerning.value_or(false) != against->kerning.value_or(false))
        add("KERNING", f.kerning.value_or(false) ? QStringLiteral("1") : QStringLiteral("0"));
    return out;
}

QString textFormatAttributes(const SwfTextFormat &f)
{
    QString out;
    const struct { const char *name; const std::optional<double> &value; } numbers[] = {
        {"LEFTMARGIN", f.leftMargin}, {"RIGHTMARGIN", f.rightMargin}, {"INDENT", f.indent},
        {"BLOCKINDENT", f.blockIndent}, {"LEADING", f.leading}};
    for (const auto &n : numbers)
        if (n.value.value_or(0) != 0)
            out += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(n.name), number(*n.value));
    if (f.tabStops && !f.tabStops->isEmpty()) {
        QStringList stops;
        for (int s : *f.tabStops)
            stops << QString::number(s);
        out += QStringLiteral(" TABSTOPS=\"%1\"").arg(stops.join(u','));
    }
    return out;
}

// The tags open inside one paragraph's FONT: nested FONT tags for what
// differs from the level around, and inside the innermost the A, B, I and
// U tags of the run, closed whenever the font changes.
class Runs {
public:
    Runs(QString &out, const SwfTextFormat &first) : m_out(out)
    {
        m_fonts.append(first);
        m_out += QStringLiteral("<FONT") + fontAttributes(first, nullptr) + u'>';
    }

    void add(const SwfTextFormat &f, const QString &text)
    {
        placeFont(f);
        placeStyles(f);
        m_out += SwfHtmlText::escaped(text);
    }

    void finish()
    {
        closeStyles(0);
        while (!m_fonts.isEmpty()) {
            m_out += QLatin1String("</FONT>");
            m_fonts.removeLast();
        }
    }

private:
    void closeStyles(qsizetype keep)
    {
        while (m_styles.size() > keep) {
            m_out += QStringLiteral("</%1>").arg(m_styles.last());
            m_styles.removeLast();
            m_styleOpen.removeLast();
        }
    }

    void placeFont(const SwfTextFormat &f)
    {
        // Back to the level with the same font, or one more inside.
        for (qsizetype k = m_fonts.size() - 1; k >= 0; --k)
            if (sameFont(m_fonts[k], f)) {
                if (k + 1 < m_fonts.size()) {
                    closeStyles(0);
                    while (m_fonts.size() > k + 1) {
                        m_out += QLatin1String("</FONT>");
                        m_fonts.removeLast();
                    }
                }
                return;
            }
        closeStyles(0);
        m_out += QStringLiteral("<FONT") + fontAttributes(f, &m_fonts.last()) + u'>';
        m_fonts.append(f);
    }

    // The A, B, I and U a run needs, in that order.
    static QStringList stylesOf(const SwfTextFormat &f)
    {
        QStringList s;
        if (!url(f).isEmpty())
            s << QStringLiteral("A HREF=\"%1\" TARGET=\"%2\"").arg(SwfHtmlText::escaped(url(f)), SwfHtmlText::escaped(target(f)));
        if (f.bold.value_or(false))
            s << QStringLiteral("B");
        if (f.italic.value_or(false))
            s << QStringLiteral("I");
        if (f.underline.value_or(false))
            s << QStringLiteral("U");
        return s;
    }

    void placeStyles(const SwfTextFormat &f)
    {
        // A run whose A, B, I and U differ from the last closes them all and opens its own.
        const QStringList want = stylesOf(f);
        if (want == m_styleOpen)
            return;
        closeStyles(0);
        for (const QString &tag : want) {
            m_out += u'<' + tag + u'>';
            m_styleOpen.append(tag);
            m_styles.append(tag.section(u' ', 0, 0));
        }
    }

    QString &m_out;
    QVector<SwfTextFormat> m_fonts; // the FONT levels open, the paragraph's first
    QStringList m_styleOpen, m_styles; // the inner tags open (as opened, and their names)
};

void writeParagraph(QString &out, const QString &text, const QVector<SwfTextFormat> &formats, qsizetype from,
                    qsizetype to, bool ended)
{
    // The paragraph takes the format of its first character.
    const SwfTextFormat &first = formats[from];
    const QString block = textFormatAttributes(first);
    if (!block.isEmpty())
        out += QStringLiteral("<TEXTFORMAT") + block + u'>';
    const bool bullet = first.bullet.value_or(false);
    out += bullet ? QStringLiteral("<LI>")
                  : QStringLiteral("<P ALIGN=\"%1\">")
                        .arg(QString::fromLatin1(SwfTextFormat::alignName(first.align.value_or(0))).toUpper());
    Runs runs(out, first);
    qsizetype i = from;
    while (i < to) {
        qsizetype j = i + 1;
        while (j < to && sameCharacters(formats[j], formats[i]))
            ++j;
        runs.add(formats[i], text.mid(i, j - i));
        i = j;
    }
    if (ended) // the paragraph's break counts as a run with no text
        runs.add(formats[to], QString());
    runs.finish();
    out += bullet ? QStringLiteral("</LI>") : QStringLiteral("</P>");
    if (!block.isEmpty())
        out += QStringLiteral("</TEXTFORMAT>");
}

} // namespace

QString SwfHtmlText::write(const QString &text, const QVector<SwfTextFormat> &formats)
{
    QString out;
    if (formats.size() != text.size())
        return out;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype end = text.indexOf(u'\r', from);
        const bool ended = end >= 0;
        const qsizetype to = ended ? end : text.size();
        writeParagraph(out, text, formats, from, to, ended);
        from = to + 1;
    }
    return out;
}

} // namespace vantor
