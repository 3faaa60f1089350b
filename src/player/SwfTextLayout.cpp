#include "player/SwfTextLayout.h"

#include "platform/fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextOption>

namespace vantor {

namespace {
constexpr double Gutter = 40; // two pixels around the text, in twips

Qt::Alignment alignmentOf(int align)
{
    switch (align) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

// Glyph outlines laid out line by line, wrapped at the field's width.
void drawOutlines(QPainter &p, const SwfEditTextChar &e, const SwfFontChar &font, const QString &text,
                  const QBrush &brush, double left, double width)
{
    const double k = e.fontHeight / font.emSize();
    auto advance = [&](int g) {
        if (g < 0)
            return e.fontHeight * 0.5;
        if (font.hasLayout && g < font.advances.size())
            return font.advances[g] * k;
        return font.glyphs.value(g).boundingRect().right() * k;
    };
    const double ascent = font.hasLayout ? font.ascent * k : e.fontHeight * 0.8;
    const double descent = font.hasLayout ? font.descent * k : e.fontHeight * 0.2;
    const double lineStep = ascent + descent + e.leading;

    // Break into lines of glyph indexes.
    QVector<QVector<int>> lines(1);
    QVector<double> widths(1, 0);
    int lastSpace = -1;
    const QString t = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    for (QChar c : t) {
        if (c == '\n') {
            if (!e.multiline)
                continue;
            lines.push_back({});
            widths.push_back(0);
            lastSpace = -1;
            continue;
        }
        const int g = font.glyphOf(c);
        const double a = advance(g);
        if (e.wordWrap && widths.last() + a > width && !lines.last().isEmpty()) {
            QVector<int> carry;
            if (c != ' ' && lastSpace >= 0) { // move the partial word down
                carry = lines.last().mid(lastSpace + 1);
                lines.last().resize(lastSpace);
            }
            double cw = 0;
            for (int x : carry)
                cw += advance(x);
            widths.last() = 0;
            for (int x : lines.last())
                widths.last() += advance(x);
            lines.push_back(carry);
            widths.push_back(cw);
            lastSpace = -1;
            if (c == ' ')
                continue;
        }
        if (c == ' ')
            lastSpace = int(lines.last().size());
        lines.last().push_back(g);
        widths.last() += a;
    }
    const QTransform base = p.worldTransform();
    double y = e.bounds.top() + Gutter + ascent;
    for (int i = 0; i < lines.size(); ++i) {
        double x = left;
        if (e.align == 1)
            x = left + width - widths[i];
        else if (e.align == 2)
            x = left + (width - widths[i]) / 2;
        for (int g : lines[i]) {
            if (g >= 0 && g < font.glyphs.size()) {
                p.setWorldTransform(QTransform(k, 0, 0, k, x, y) * base);
                p.fillPath(font.glyphs[g], brush);
            }
            x += advance(g);
        }
        y += lineStep;
    }
    p.setWorldTransform(base);
}

} // namespace

QString SwfTextLayout::deviceFamily(const QString &name)
{
    const QString n = name.trimmed();
    // The player's own device font names.
    if (n.isEmpty() || n == QLatin1String("_sans"))
        return QStringLiteral("IPAPGothic");
    if (n == QLatin1String("_serif"))
        return QStringLiteral("IPAPMincho");
    if (n == QLatin1String("_typewriter") || n == QStringLiteral("_等幅") || n == QStringLiteral("_ゴシック"))
        return QStringLiteral("IPAGothic");
    if (n == QStringLiteral("_明朝"))
        return QStringLiteral("IPAMincho");
    // Installed families and the Windows names of the font layer's alias table.
    const QString resolved = fonts::resolveFamily(n);
    if (!resolved.isEmpty())
        return resolved;
    if (n.contains(QStringLiteral("明朝")) || n.contains(QLatin1String("Mincho"), Qt::CaseInsensitive))
        return QStringLiteral("IPAMincho");
    if (n.contains(QStringLiteral("ゴシック")) || n.contains(QLatin1String("Gothic"), Qt::CaseInsensitive))
        return QStringLiteral("IPAGothic");
    return n;
}

QString SwfTextLayout::toQtHtml(const QString &flashHtml, double pixelScale)
{
    static const QRegularExpression size(QStringLiteral("(<font\\b[^>]*?)\\bsize\\s*=\\s*\"?(\\d+)\"?"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    auto it = size.globalMatch(flashHtml);
    while (it.hasNext()) {
        const auto m = it.next();
        out += flashHtml.mid(last, m.capturedStart() - last);
        out += m.captured(1) + QStringLiteral("style=\"font-size:%1px\"").arg(m.captured(2).toDouble() * pixelScale);
        last = m.capturedEnd();
    }
    out += flashHtml.mid(last);
    return out;
}

QString SwfTextLayout::plainOfHtml(const QString &flashHtml)
{
    QString s = flashHtml;
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</p>|</li>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    s.replace(breaks, QStringLiteral("\n"));
    s.replace(tags, QString());
    if (s.endsWith('\n'))
        s.chop(1);
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

void SwfTextLayout::draw(QPainter &p, const SwfEditTextChar &e, const SwfFontChar *font, const QString &rawText,
                         const SwfCxForm &cx)
{
    QString text = rawText;
    if (e.maxLength > 0 && !e.html && text.size() > e.maxLength)
        text.truncate(e.maxLength);
    if (e.password)
        text = QString(text.size(), QChar('*'));
    if (text.isEmpty())
        return;
    const double left = e.bounds.left() + Gutter + e.leftMargin;
    const double width = qMax(1.0, e.bounds.width() - 2 * Gutter - e.leftMargin - e.rightMargin);
    const QColor color = cx.apply(e.color);

    if (e.useOutlines && font && !font->glyphs.isEmpty()) {
        drawOutlines(p, e, *font, e.html ? plainOfHtml(text) : text, QBrush(color), left, width);
        return;
    }

    QFont qf(deviceFamily(font ? font->name : QString()));
    qf.setPixelSize(qMax(1, e.fontHeight));
    if (font) {
        qf.setBold(font->bold);
        qf.setItalic(font->italic);
    }
    qf.setStyleStrategy(p.testRenderHint(QPainter::Antialiasing) ? QFont::PreferAntialias : QFont::NoAntialias);
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(qf);
    doc.setDefaultStyleSheet(QStringLiteral("p { margin: 0px; }"));
    QTextOption opt(alignmentOf(e.align));
    opt.setWrapMode(e.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc.setDefaultTextOption(opt);
    doc.setTextWidth(width);
    if (e.html)
        doc.setHtml(toQtHtml(text, 20));
    else
        doc.setPlainText(e.multiline ? text : QString(text).replace('\r', ' ').replace('\n', ' '));
    p.translate(left, e.bounds.top() + Gutter);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, color);
    doc.documentLayout()->draw(&p, ctx);
}

} // namespace vantor
