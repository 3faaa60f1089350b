/*
 * Breaks edit text into lines and paints them in twips, with embedded glyph outlines or a device
 * font. For a SwfTextField, layOut measures lines through LineBreaker, and drawField paints the
 * lines the field holds. Both rely on metricsOf, tabAdvance and advanceIn, so a change to spacing
 * has to reach measuring and painting alike. For a SwfEditTextChar, draw does the whole job in one
 * call, through drawOutlines or a QTextDocument.
 */
#include "player/SwfTextLayout.h"

#include "player/SwfDeviceFonts.h"
#include "player/SwfMovie.h"
#include "swf/format/SWFTwips.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QMutex>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {
// The numbers are those of SwfTextFormat::Align; 0 and unknown values fall to the left.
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
    // A character without a glyph still takes half the font height here, unlike in advanceIn,
    // where it takes none. Without a layout table the outline's right edge serves as the advance,
    // so a glyph with an empty outline takes no room.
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
    // Runs parallel to lines: each push to one needs a push to the other, as the drawing loop
    // indexes both with the same i.
    QVector<double> widths(1, 0);
    int lastSpace = -1;
    // The pair has to go first; replacing single returns before it would turn each \r\n into two
    // line breaks.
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
        // A line must hold a glyph before it can wrap, so a glyph wider than the field stands on a
        // line of its own and leaves no empty line above it.
        if (e.wordWrap && widths.last() + a > width && !lines.last().isEmpty()) {
            QVector<int> carry;
            // With equal glyphs and room for six, "one two" overflows at its last o: lastSpace is
            // 3, "tw" is carried down, the line is cut to "one" (dropping the space), and the o
            // then joins the carried part. Without a space the word is split where it overflows.
            if (c != ' ' && lastSpace >= 0) { // move the partial word down
                carry = lines.last().mid(lastSpace + 1);
                lines.last().resize(lastSpace);
            }
            double cw = 0;
            for (int x : carry)
                cw += advance(x);
            // Summed anew because the cut took glyphs off the line; alignment needs the width of
            // what remains.
            widths.last() = 0;
            for (int x : lines.last())
                widths.last() += advance(x);
            lines.push_back(carry);
            widths.push_back(cw);
            // The index pointed into the line just closed and means nothing in the new one.
            lastSpace = -1;
            // A space that overflows ends the line and is itself dropped, so the next line does
            // not start with a blank.
            if (c == ' ')
                continue;
        }
        if (c == ' ')
            lastSpace = int(lines.last().size());
        lines.last().push_back(g);
        widths.last() += a;
    }
    const QTransform base = p.worldTransform();
    double y = e.bounds.top() + SwfTextField::Gutter + ascent;
    for (int i = 0; i < lines.size(); ++i) {
        double x = left;
        // Justified text is not stretched on this path; it starts at the left like any other
        // alignment value.
        if (e.align == 1)
            x = left + width - widths[i];
        else if (e.align == 2)
            x = left + (width - widths[i]) / 2;
        for (int g : lines[i]) {
            if (g >= 0 && g < font.glyphs.size()) {
                // Scales font units to twips, moves the glyph to its pen position, then applies
                // the caller's mapping. Starting from base each time keeps one glyph's offset from
                // adding to the next.
                p.setWorldTransform(QTransform(k, 0, 0, k, x, y) * base);
                p.fillPath(font.glyphs[g], brush);
            }
            x += advance(g);
        }
        y += lineStep;
    }
    p.setWorldTransform(base);
}

// Extents within this much of a whole pixel are that pixel (the engine
// works in 64ths).
constexpr double kMetricSlack = 1.0 / 64;

// A format's font: its outlines' scale, or the device font standing in.
struct FontMetrics {
    // Null when the field has no embedded font for the format; device is set up in that case
    // alone, so callers test font before choosing how to measure or draw.
    const SwfFontChar *font = nullptr;
    double scale = 0; // twips per font unit
    QFont device;
    double ascent = 0, descent = 0; // twips
};

// An unset size counts as 12 and a negative one as 0. Extents come back in twips for both kinds of
// font, which lets addLine compare them within a line of mixed formats.
FontMetrics metricsOf(const SwfTextField &field, const SwfTextFormat &f)
{
    FontMetrics m;
    const double size = std::max(0.0, f.size.value_or(12)) * SwfTwipsPerPixel;
    m.font = field.embeddedFont(f);
    if (m.font) {
        m.scale = size / m.font->emSize();
        // The player keeps a font's extents and advances in whole twips.
        m.ascent = std::floor(m.font->hasLayout ? m.font->ascent * m.scale : size * 0.8);
        m.descent = std::floor(m.font->hasLayout ? m.font->descent * m.scale : size * 0.2);
        return m;
    }
    m.device = QFont(SwfTextLayout::deviceFamily(f.font.value_or(QString())));
    // Qt accepts only pixel sizes above zero, so tiny or zero sizes are raised to 1.
    m.device.setPixelSize(std::max(1, int(std::lround(size / SwfTwipsPerPixel))));
    m.device.setBold(f.bold.value_or(false));
    m.device.setItalic(f.italic.value_or(false));
    const QFontMetricsF fm(m.device);
    // A device font's extents come in whole pixels, rounded out, as the
    // font engine gives them for the size it draws at.
    m.ascent = std::ceil(fm.ascent() - kMetricSlack) * SwfTwipsPerPixel;
    // The slack keeps a hair's excess from costing a pixel: an extent of 3.01 less 1/64 is about
    // 2.99 and rounds up to 3, where 3.01 itself would give 4.
    m.descent = std::ceil(fm.descent() - kMetricSlack) * SwfTwipsPerPixel;
    return m;
}

// Without stops of its own a format has one every 2.7 times its size.
constexpr double DefaultTabsPerSize = 2.7;

// A tab goes to the format's next stop past x (twips from the line's
// start); past the last of the format's own stops it takes no room.
double tabAdvance(const SwfTextFormat &f, double x)
{
    // An empty list of stops, which defaults() sets, means the same as an unset one.
    if (!f.tabStops || f.tabStops->isEmpty()) {
        // In whole twips, as the player keeps the interval.
        const double interval = std::trunc(std::max(0.0, f.size.value_or(12)) * DefaultTabsPerSize * SwfTwipsPerPixel);
        if (interval <= 0)
            return 0;
        // With 20 twips to the pixel, size 12 gives an interval of 648. From x = 700 the next stop
        // is 1296, an advance of 596; from exactly 648 it is also 1296, so a tab on a stop still
        // moves on.
        return (std::floor(x / interval) + 1) * interval - x;
    }
    // Stops are pixels and are tried in stored order. The first one past x wins, so an unsorted
    // list can pass over a nearer stop.
    for (int stop : *f.tabStops)
        if (stop * double(SwfTwipsPerPixel) > x)
            return stop * double(SwfTwipsPerPixel) - x;
    return 0;
}

// The advance in twips. Embedded advances are cut to whole twips before the letter spacing is
// added; device advances are measured at the pixel size and scaled up, unrounded. Letter spacing
// may be negative, so the result may be too.
double advanceIn(const FontMetrics &m, const SwfTextFormat &f, QChar c)
{
    const double spacing = f.letterSpacing.value_or(0) * SwfTwipsPerPixel;
    if (m.font) {
        const int g = m.font->glyphOf(c);
        if (g < 0)
            return 0; // a character the font leaves out takes no room
        if (m.font->hasLayout && g < m.font->advances.size())
            return std::floor(m.font->advances[g] * m.scale) + spacing;
        return std::floor(m.font->glyphs.value(g).boundingRect().right() * m.scale) + spacing;
    }
    return QFontMetricsF(m.device).horizontalAdvance(c) * SwfTwipsPerPixel + spacing;
}

// A bulleted paragraph's text stands this far right of its margins and
// indents (twips), its bullet at BulletX.
constexpr double BulletIndent = 35 * SwfTwipsPerPixel;
constexpr double BulletX = 18 * SwfTwipsPerPixel;
constexpr QChar BulletCharacter = QChar(0x2022);

bool bulleted(const SwfTextFormat &f)
{
    return f.bullet.value_or(false);
}

// An underline: a pixel-high line (in twips) under a character's advance,
// two pixels below the baseline whatever the size.
constexpr double UnderlineThickness = SwfTwipsPerPixel;
constexpr double UnderlineDrop = 2 * SwfTwipsPerPixel;

void drawUnderline(QPainter &p, double x, double baseline, double width, const QColor &colour)
{
    // Negative letter spacing can bring an advance to zero or below, which leaves nothing to
    // underline.
    if (width <= 0)
        return;
    p.fillRect(QRectF(x, baseline + UnderlineDrop, width, UnderlineThickness), colour);
}

// A paragraph's bullet, in the format its first character has.
void drawBullet(QPainter &p, const SwfTextField &field, const SwfTextFormat &f, QPointF at, const SwfCxForm &cx)
{
    const FontMetrics m = metricsOf(field, f);
    const QColor colour = cx.apply(QColor::fromRgb(quint32(f.color.value_or(0)) | 0xFF000000u));
    const QTransform base = p.worldTransform();
    if (m.font) {
        // An embedded font draws the bullet only when it holds one.
        const int g = m.font->glyphOf(BulletCharacter);
        if (g >= 0 && g < m.font->glyphs.size()) {
            p.setWorldTransform(QTransform(m.scale, 0, 0, m.scale, at.x(), at.y()) * base);
            p.fillPath(m.font->glyphs[g], colour);
            p.setWorldTransform(base);
        }
        return;
    }
    QFont device = m.device;
    // The font was sized in pixels for measuring, while the painter works in twips, so it is
    // enlarged by the same factor for drawing.
    device.setPixelSize(std::max(1, device.pixelSize()) * SwfTwipsPerPixel);
    p.setFont(device);
    p.setPen(colour);
    p.drawText(at, QString(BulletCharacter));
}

// Lays out lines one after another, caching a font per format.
class LineBreaker {
public:
    // Keeps a reference to the field, which must therefore outlive the breaker and stay unchanged
    // while run() works.
    explicit LineBreaker(const SwfTextField &field) : m_field(field), m_text(field.text()) {}

    // Walks the text from line to line. Empty text still yields one line, which drawField depends
    // on when it reads its first line. "ab\r" yields two: the first holds all three characters,
    // the second is empty at index 3.
    QVector<SwfTextLine> run()
    {
        const int n = int(m_text.size());
        int start = 0;
        bool paragraphStart = true;
        while (start < n || m_lines.isEmpty()) {
            const int end = lineEnd(start, paragraphStart);
            addLine(start, end, paragraphStart);
            paragraphStart = end > start && m_text[end - 1] == u'\r';
            if (end >= n) {
                if (paragraphStart)
                    addLine(n, n, true); // an empty last paragraph
                break;
            }
            start = end;
        }
        return m_lines;
    }

private:
    // The reference is to the single cached entry, so a later call for another format overwrites
    // what it shows. Comparing addresses first spares comparing every field while the text stays
    // in one format.
    const FontMetrics &metrics(int index)
    {
        const SwfTextFormat &f = m_field.formatAt(index);
        if (m_cachedFormat != &f && !(m_cachedFormat && *m_cachedFormat == f)) {
            m_cached = metricsOf(m_field, f);
            m_cachedFormat = &f;
        }
        return m_cached;
    }

    // A tab goes by the stops (or the size) of the format its line starts
    // with, as the line's margins do.
    double advance(int i, double x, int lineStart)
    {
        const QChar c = m_text[i];
        if (c == u'\r')
            return 0;
        if (c == u'\t')
            return tabAdvance(m_field.formatAt(lineStart), x);
        return advanceIn(metrics(i), m_field.formatAt(i), c);
    }

    // The room for text in twips, by the format of the line's first character. It takes off the
    // same margins, indent and bullet space that addLine puts to the left of the text, so the two
    // must change together. It can be negative when margins exceed the field.
    double available(int index, bool paragraphStart) const
    {
        const SwfTextFormat &f = m_field.formatAt(index);
        double w = m_field.edit.bounds.width() - 2 * SwfTextField::Gutter;
        w -= (f.leftMargin.value_or(0) + f.rightMargin.value_or(0) + f.blockIndent.value_or(0)) * SwfTwipsPerPixel;
        if (paragraphStart)
            w -= f.indent.value_or(0) * SwfTwipsPerPixel;
        if (bulleted(f))
            w -= BulletIndent;
        return w;
    }

    // The end (exclusive) of the line beginning at start.
    int lineEnd(int start, bool paragraphStart)
    {
        const int n = int(m_text.size());
        const bool wrap = m_field.edit.wordWrap;
        const double avail = available(start, paragraphStart);
        double x = 0;
        int lastBreak = -1;
        for (int i = start; i < n; ++i) {
            const QChar c = m_text[i];
            if (c == u'\r')
                return i + 1;
            const double a = advance(i, x, start);
            // A space never starts a wrap; it may hang past the edge. The test i > start
            // guarantees each line at least one character, without which run() would not advance
            // in a narrow field. With equal advances and room for six, "one two" overflows at
            // index 6 and is cut at 4, after the space; with no break point the word is split at
            // i.
            if (wrap && i > start && c != u' ' && x + a > avail)
                return lastBreak > start ? lastBreak : i;
            x += a;
            // The break lies after the space or hyphen, so both stay on the upper line.
            if (c == u' ' || c == u'-')
                lastBreak = i + 1;
        }
        return n;
    }

    void addLine(int start, int end, bool paragraphStart)
    {
        SwfTextLine l;
        l.start = start;
        l.length = end - start;
        // Blanks at the end of a paragraph count (from SWF 8 only in one
        // aligned left); the one a line wraps at does not.
        int shown = end;
        // For "one two" wrapped after the space, the first line shows three characters. A space
        // before \r, or at the very end of the text, is kept by this step.
        if (shown > start && m_text[shown - 1] == u'\r')
            --shown;
        else if (shown > start && shown < m_text.size() && m_text[shown - 1] == u' ')
            --shown;
        const int paragraphAlign = m_field.formatAt(start < m_text.size() ? start : -1).align.value_or(0);
        if (m_field.movie().version >= 8 && paragraphAlign != SwfTextFormat::Left)
            while (shown > start && m_text[shown - 1] == u' ')
                --shown;
        // The width so far is passed as x, since a tab's advance depends on how far into the line
        // it stands.
        for (int i = start; i < shown; ++i)
            l.width += advance(i, l.width, start);
        // An empty line is as high as the character before it (or the new-text format).
        const int n = int(m_text.size());
        // Past the last character the format of the one before it is used; -1 is passed only when
        // there is no text at all. The loop below runs at least once, so an empty line gets a
        // height too.
        const int first = n == 0 ? -1 : std::min(start, n - 1);
        for (int i = first; i < std::max(end, first + 1); ++i) {
            const FontMetrics &m = metrics(i);
            l.ascent = std::max(l.ascent, m.ascent);
            l.descent = std::max(l.descent, m.descent);
        }
        const SwfTextFormat &f = m_field.formatAt(first);
        // The line's leading is its first character's, as its margins are,
        // and may be below zero (lines then overlap). A font's own leading
        // adds nothing.
        l.leading = f.leading.value_or(0) * SwfTwipsPerPixel;
        const double margins = SwfTextField::Gutter
                               + (f.leftMargin.value_or(0) + f.blockIndent.value_or(0)
                                  + (paragraphStart ? f.indent.value_or(0) : 0)) * SwfTwipsPerPixel;
        const bool bullet = bulleted(f);
        const double left = margins + (bullet ? BulletIndent : 0);
        // The bullet opens a paragraph's first line that holds text.
        if (bullet && paragraphStart && shown > start)
            l.bulletX = margins + BulletX;
        // The width the line asks for between the gutters: margins, indent and bullet space plus
        // the text, whatever the alignment.
        l.extent = left - SwfTextField::Gutter + l.width + f.rightMargin.value_or(0) * SwfTwipsPerPixel;
        // A line wider than the field starts at its left; bulleted ones are always on the left.
        const double slack = std::max(0.0, available(first, paragraphStart) - l.width);
        const int align = bullet ? int(SwfTextFormat::Left) : f.align.value_or(SwfTextFormat::Left);
        l.x = left + (align == SwfTextFormat::Right ? slack : align == SwfTextFormat::Center ? slack / 2 : 0);
        // A justified line that a wrap ended shares what is left between its spaces.
        const bool endsParagraph = end >= m_text.size() || m_text[end - 1] == u'\r';
        if (align == SwfTextFormat::Justify && !endsParagraph) {
            const int spaces = int(std::count(m_text.cbegin() + start, m_text.cbegin() + shown, u' '));
            // With 60 twips left over and three spaces, each space grows by 20. The gap stays out
            // of l.width; drawField adds it to each space as it paints.
            l.gap = spaces > 0 ? slack / spaces : 0;
        }
        // Stacks the line below the previous one using that line's leading, so lines must be added
        // from top to bottom.
        l.top = m_lines.isEmpty() ? SwfTextField::Gutter
                                  : m_lines.last().top + m_lines.last().height() + m_lines.last().leading;
        m_lines.push_back(l);
    }

    const SwfTextField &m_field;
    const QString &m_text;
    QVector<SwfTextLine> m_lines;
    const SwfTextFormat *m_cachedFormat = nullptr;
    FontMetrics m_cached;
};

} // namespace

QVector<SwfTextLine> SwfTextLayout::layOut(const SwfTextField &field)
{
    return LineBreaker(field).run();
}

void SwfTextLayout::drawField(QPainter &p, const SwfTextField &field, const SwfCxForm &cx)
{
    const QVector<SwfTextLine> &lines = field.lines();
    const QString &text = field.text();
    // scroll() counts lines from 1. The clamp keeps an outdated scroll position within the lines,
    // but there has to be at least one line.
    const int first = qBound(0, field.scroll() - 1, int(lines.size()) - 1);
    // dy brings the first visible line up to the top gutter, and dx turns the horizontal scroll
    // from pixels into twips.
    const double dy = SwfTextField::Gutter - lines[first].top, dx = -field.hscroll * double(SwfTwipsPerPixel);
    const double bottom = field.edit.bounds.height();
    const QTransform base = p.worldTransform();
    const QPointF origin = field.edit.bounds.topLeft();
    const SwfTextFormat *cachedFormat = nullptr;
    FontMetrics m;
    for (int li = first; li < lines.size(); ++li) {
        const SwfTextLine &l = lines[li];
        // Only a line that starts below the field ends the loop; one that is partly visible is
        // still drawn.
        if (l.top + dy > bottom)
            break;
        const double lineStart = origin.x() + l.x + dx;
        double x = lineStart;
        const double baseline = origin.y() + l.top + dy + l.ascent;
        if (l.bulletX >= 0 && l.start < text.size())
            drawBullet(p, field, field.formatAt(l.start), QPointF(origin.x() + l.bulletX + dx, baseline), cx);
        // The limit cuts what is painted, while the lines keep the positions they were laid out
        // with. Zero or less means no limit.
        const int shown = field.edit.maxLength > 0 ? std::min(int(text.size()), field.edit.maxLength) : int(text.size());
        for (int i = l.start; i < l.start + l.length && i < shown; ++i) {
            const QChar c = field.edit.password ? QChar(u'*') : text[i];
            if (c == u'\r')
                continue;
            const SwfTextFormat &f = field.formatAt(i);
            if (!cachedFormat || !(*cachedFormat == f)) {
                m = metricsOf(field, f);
                cachedFormat = &f;
            }
            const QColor colour = cx.apply(QColor::fromRgb(quint32(f.color.value_or(0)) | 0xFF000000u));
            if (m.font) {
                const int g = m.font->glyphOf(c);
                if (g >= 0 && g < m.font->glyphs.size()) {
                    p.setWorldTransform(QTransform(m.scale, 0, 0, m.scale, x, baseline) * base);
                    p.fillPath(m.font->glyphs[g], colour);
                    p.setWorldTransform(base);
                }
            } else if (c != u' ' && c != u'\t') {
                // A copy is enlarged because m is reused for the following characters: advanceIn
                // needs its pixel size, and scaling it in place would add up with every character.
                QFont device = m.device;
                device.setPixelSize(std::max(1, device.pixelSize()) * SwfTwipsPerPixel);
                p.setFont(device);
                p.setPen(colour);
                p.drawText(QPointF(x, baseline), QString(c));
            }
            // As in LineBreaker, a tab is measured from the line's start with the format of the
            // line's first character. The justification gap is part of the step, so an underline
            // runs on through widened spaces.
            const double step = (c == u'\t' ? tabAdvance(field.formatAt(l.start), x - lineStart) : advanceIn(m, f, c))
                                + (c == u' ' ? l.gap : 0);
            if (f.underline.value_or(false))
                drawUnderline(p, x, baseline, step, colour);
            x += step;
        }
    }
}

// Builds the font metrics anew on each call, so it is costly in a loop. A tab is measured as an
// ordinary character here, without regard to tab stops.
double SwfTextLayout::advance(const SwfTextField &field, const SwfTextFormat &format, QChar c)
{
    return advanceIn(metricsOf(field, format), format, c);
}

QString SwfTextLayout::deviceFamily(const QString &name)
{
    return SwfDeviceFonts::family(name);
}

// Turns a font tag's size attribute into an inline style in scaled pixels: size="12" at a scale of
// 20 becomes font-size:240px. Relative sizes such as "+2" do not match the pattern and pass
// through unchanged, as does all text between matches.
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
    // The last paragraph's closing tag has also become a newline; one is removed so that it does
    // not add an empty line.
    if (s.endsWith('\n'))
        s.chop(1);
    // Entities are decoded after the tags are stripped, so an escaped &lt;b&gt; survives as
    // visible text. &amp; comes last: otherwise &amp;lt; would become &lt; and then be decoded a
    // second time.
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
    // HTML is exempt because the count would include its markup and a cut could fall inside a tag.
    if (e.maxLength > 0 && !e.html && text.size() > e.maxLength)
        text.truncate(e.maxLength);
    if (e.password)
        text = QString(text.size(), QChar('*'));
    if (text.isEmpty())
        return;
    const double left = e.bounds.left() + SwfTextField::Gutter + e.leftMargin;
    // Kept at 1 or more, since QTextDocument takes a width of -1 as no limit at all.
    const double width = qMax(1.0, e.bounds.width() - 2 * SwfTextField::Gutter - e.leftMargin - e.rightMargin);
    const QColor color = cx.apply(e.color);

    if (e.useOutlines && font && !font->glyphs.isEmpty()) {
        // Outlines are drawn in one font and one colour, so HTML is reduced to its plain text
        // first.
        drawOutlines(p, e, *font, e.html ? plainOfHtml(text) : text, QBrush(color), left, width);
        return;
    }

    QFont qf(deviceFamily(font ? font->name : QString()));
    // The painter maps twips, so the height serves directly as a pixel size and one document pixel
    // is one twip. HTML font sizes are scaled by SwfTwipsPerPixel below for the same reason.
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
        doc.setHtml(toQtHtml(text, SwfTwipsPerPixel));
    else
        doc.setPlainText(e.multiline ? text : QString(text).replace('\r', ' ').replace('\n', ' '));
    // The shift stays on the painter after the call, so a caller that draws on must save and
    // restore its state.
    p.translate(left, e.bounds.top() + SwfTextField::Gutter);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // Colours the text that sets no colour of its own; colours given in the HTML take precedence.
    ctx.palette.setColor(QPalette::Text, color);
    doc.documentLayout()->draw(&p, ctx);
}

} // namespace vantor
