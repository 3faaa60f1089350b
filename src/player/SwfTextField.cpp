/*
 * Holds a field's text beside one format for each character, and lays the two out only when
 * somebody asks for lines. The methods that change the text or its formats end in changed(), which
 * clamps the selection and goes on to relayout(): the cached lines are dropped, the scroll returns
 * to the start and an auto-sized field is fitted again. Measurements and scroll limits are worked
 * out from lines(), which rebuilds the cache if it was dropped.
 */
#include "player/SwfTextField.h"

#include "player/SwfAvm1Object.h"
#include "player/SwfDisplayList.h"
#include "player/SwfHtmlText.h"
#include "player/SwfMovie.h"
#include "player/SwfTextLayout.h"
#include "swf/format/SWFTwips.h"

#include <cmath>

namespace vantor {

QString SwfTextField::normalisedBreaks(const QString &text)
{
    // Pairs go first, or "\r\n" would turn into two breaks: "a\r\nb\nc" becomes "a\rb\rc".
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    t.replace(u'\n', u'\r');
    return t;
}

// The new-text format must be complete before the initial text is set at the end, since that text
// takes it or is parsed on top of it.
SwfTextField::SwfTextField(const SwfMovie &movie, const SwfEditTextChar &definition) : edit(definition), m_movie(movie)
{
    SwfTextFormat &f = m_newFormat;
    f = SwfTextFormat::defaults();
    const SwfFontChar *font =
        definition.hasFont ? movie.characterAs<SwfFontChar>(definition.fontId, SwfCharacter::Font) : nullptr;
    if (font) {
        f.font = font->name;
        // An html field's text says itself what is bold or italic.
        f.bold = font->bold && !definition.html;
        f.italic = font->italic && !definition.html;
    }
    // The size depends on hasFont alone, so it is taken even when the font itself was not found in
    // the movie.
    if (definition.hasFont)
        f.size = definition.fontHeight / double(SwfTwipsPerPixel);
    // Drops the alpha byte; a format's colour is a plain 24-bit number.
    f.color = double(definition.color.rgb() & 0xFFFFFF);
    // Before SWF 8 an html field's text starts on the left whatever its
    // definition says; its html text says where its paragraphs go.
    f.align = definition.html && movie.version < 8 ? int(SwfTextFormat::Left) : definition.align;
    f.leftMargin = definition.leftMargin / double(SwfTwipsPerPixel);
    f.rightMargin = definition.rightMargin / double(SwfTwipsPerPixel);
    f.indent = definition.indent / double(SwfTwipsPerPixel);
    f.leading = definition.leading / double(SwfTwipsPerPixel);
    // Set before the initial text, so that setting the text already fits the field to it.
    if (definition.autoSize)
        autoSize = AutoLeft;
    background = definition.border; // a defined border comes with its white ground
    static const char *const gridFits[] = {"none", "pixel", "subpixel"};
    antiAliasType = QLatin1String(definition.advancedAntiAlias ? "advanced" : "normal");
    // The clamp keeps an out-of-range value from indexing past the three names.
    gridFitType = QLatin1String(gridFits[qBound(0, definition.gridFit, 2)]);
    thickness = definition.thickness;
    sharpness = definition.sharpness;
    // The initial text, html text read as htmlText is.
    if (definition.html) {
        SwfHtmlText::Options o;
        o.version = movie.version;
        o.multiline = definition.multiline;
        const SwfHtmlText::Result r = SwfHtmlText::parse(definition.initialText, m_newFormat, o);
        setRichText(r.text, r.formats);
        // Has to follow setRichText, which clears html.
        html = definition.initialText;
    } else {
        setText(definition.initialText);
    }
}

SwfTextField::~SwfTextField()
{
    // Either link may have been handed to another field by now, so it is cleared only while it
    // still points here.
    if (script && script->textField == this)
        script->textField = nullptr;
    if (maskee && maskee->fieldMasker == this)
        maskee->fieldMasker = nullptr;
}

void SwfTextField::setText(const QString &text)
{
    // Cutting before the breaks are normalised still keeps the limit, as normalising can only
    // shorten the text.
    m_text = normalisedBreaks(text.left(MaxTextLength));
    m_formats = QVector<SwfTextFormat>(m_text.size(), m_newFormat);
    html = QString();
    styledHtml = QString();
    changed();
}

void SwfTextField::setRichText(const QString &text, const QVector<SwfTextFormat> &formats)
{
    // Formats that do not match the text one for one are dropped, and the text takes the new-text
    // format throughout. Breaks are not normalised on the path below, where a shortened text would
    // slip against its formats.
    if (formats.size() != text.size()) {
        setText(text);
        return;
    }
    const qsizetype n = qMin<qsizetype>(text.size(), MaxTextLength);
    m_text = text.left(n);
    m_formats = formats.mid(0, n);
    html = QString();
    styledHtml = QString();
    changed();
}

void SwfTextField::select(int begin, int end)
{
    // The ends may come in either order and lie outside the text: select(7, 3) on five characters
    // gives 3 to 5.
    selectionBegin = qBound(0, qMin(begin, end), length());
    selectionEnd = qBound(0, qMax(begin, end), length());
}

void SwfTextField::replaceText(int begin, int end, const QString &text)
{
    begin = qBound(0, begin, length());
    end = qBound(begin, end, length());
    // Only as much is inserted as the limit leaves once the replaced characters are gone:
    // replacing 3 of 131070 characters leaves room for 131072 - 131067 = 5.
    const QString t = normalisedBreaks(text.left(MaxTextLength - (length() - (end - begin))));
    // Copied before m_formats is altered below. At the text's end there is no character to
    // replace, so the one before it lends its format; the new-text format serves only an empty
    // field.
    const SwfTextFormat f = begin < length() ? m_formats[begin] : (begin > 0 ? m_formats[begin - 1] : m_newFormat);
    m_text.replace(begin, end - begin, t);
    html = QString();
    styledHtml = QString();
    m_formats.remove(begin, end - begin);
    m_formats.insert(begin, t.size(), f);
    changed();
}

const SwfTextFormat &SwfTextField::formatAt(int index) const
{
    return index >= 0 && index < m_formats.size() ? m_formats[index] : m_newFormat;
}

SwfTextFormat SwfTextField::textFormat(int begin, int end) const
{
    begin = qBound(0, begin, length());
    end = qBound(begin, end, length());
    // An empty range is a caret and answers as replaceText would for text typed there.
    if (begin == end)
        return begin < length() ? m_formats[begin] : (begin > 0 ? m_formats[begin - 1] : m_newFormat);
    SwfTextFormat f = m_formats[begin];
    for (int i = begin + 1; i < end; ++i)
        f.intersect(m_formats[i]);
    return f;
}

void SwfTextField::setTextFormat(int begin, int end, const SwfTextFormat &format)
{
    begin = qBound(0, begin, length());
    end = qBound(begin, end, length());
    for (int i = begin; i < end; ++i)
        m_formats[i].merge(format);
    changed();
}

void SwfTextField::setNewTextFormat(const SwfTextFormat &format)
{
    // Merged into the present format, not put in its place; characters already in the field keep
    // their own.
    m_newFormat.merge(format);
}

void SwfTextField::changed()
{
    // The text may have become shorter, so the old selection is clamped to its new length.
    select(selectionBegin, selectionEnd);
    relayout();
}

void SwfTextField::relayout()
{
    // Must come before fitToText, which would otherwise measure the old lines. The scroll is set
    // directly because setScroll would force a layout just to find its limit.
    invalidate();
    m_scroll = 1;
    hscroll = 0;
    fitToText();
}

void SwfTextField::invalidate()
{
    m_laidOut = false;
}

const SwfFontChar *SwfTextField::embeddedFont(const SwfTextFormat &format) const
{
    if (!edit.useOutlines)
        return nullptr;
    const QString name = format.font.value_or(QString());
    return m_movie.fontNamed(name, format.bold.value_or(false), format.italic.value_or(false));
}

void SwfTextField::layoutLines() const
{
    if (m_laidOut)
        return;
    // The layout receives this field while m_laidOut is still false, so calling lines() from
    // within it would recurse without end.
    m_lines = SwfTextLayout::layOut(*this);
    m_laidOut = true;
}

const QVector<SwfTextLine> &SwfTextField::lines() const
{
    layoutLines();
    return m_lines;
}

double SwfTextField::textWidth() const
{
    double w = 0;
    for (const SwfTextLine &l : lines())
        w = std::max(w, l.width);
    return w;
}

double SwfTextField::textExtentWidth() const
{
    double w = 0;
    for (const SwfTextLine &l : lines())
        w = std::max(w, l.extent);
    return w;
}

double SwfTextField::textHeight() const
{
    const QVector<SwfTextLine> &ls = lines();
    // An empty text still has a line laid out, but counts as having no height.
    if (m_text.isEmpty())
        return 0;
    double h = 0;
    for (const SwfTextLine &l : ls)
        h += l.height() + l.leading;
    // The last line's leading counts only in a field of one line.
    if (ls.size() > 1)
        h -= ls.last().leading;
    return h;
}

void SwfTextField::setScroll(int line)
{
    m_scroll = qBound(1, line, maxScroll());
}

int SwfTextField::maxScroll() const
{
    // The last first line that still shows the text's end.
    const QVector<SwfTextLine> &ls = lines();
    const double visible = edit.bounds.height() - 2 * Gutter;
    const double bottom = ls.last().top + ls.last().height();
    for (int i = 0; i < ls.size(); ++i)
        if (bottom - ls[i].top <= visible + 0.5)
            return i + 1;
    return int(ls.size());
}

int SwfTextField::bottomScroll() const
{
    const QVector<SwfTextLine> &ls = lines();
    const int first = qBound(0, m_scroll - 1, int(ls.size()) - 1);
    const double limit = ls[first].top + edit.bounds.height() - 2 * Gutter;
    // Starting from the first shown line means that a line too tall for the box still counts as
    // the bottom one.
    int last = first;
    for (int i = first; i < ls.size(); ++i)
        if (ls[i].top + ls[i].height() <= limit + 0.5)
            last = i;
    return last + 1;
}

int SwfTextField::maxHScroll() const
{
    if (edit.wordWrap)
        return 0; // wrapped lines never reach past the width
    const double visible = std::max(0.0, edit.bounds.width() - 2 * Gutter);
    // An input field leaves a quarter of its width free past the text's end.
    const double text = textWidth() + (edit.readOnly ? 0.0 : visible / InputScrollRoom);
    return std::max(0, int(std::trunc((text - visible) / SwfTwipsPerPixel)));
}

void SwfTextField::fitToText()
{
    if (autoSize == NoAutoSize)
        return;
    QRectF &b = edit.bounds;
    // The field grows to show its widest line with that line's margins.
    // An input field keeps room for its caret past the text.
    const double caretRoom = edit.readOnly ? 0.0 : InputCaretRoom;
    // Both are measured before the box changes, from the same layout.
    const double w = textExtentWidth() + 2 * Gutter + caretRoom, h = textHeight() + 2 * Gutter;
    // A wrapped field keeps its width, since its line breaks depend on it; only the height follows
    // the text. Otherwise the left edge, the centre or the right edge stays put: centred on 1000
    // with a width of 600, the box runs from 700 to 1300.
    if (!edit.wordWrap) {
        switch (autoSize) {
        case AutoLeft:
            b.setWidth(w);
            break;
        case AutoCenter:
            b = QRectF(b.center().x() - w / 2, b.top(), w, b.height());
            break;
        case AutoRight:
            b.setLeft(b.right() - w);
            break;
        default:
            break;
        }
    }
    b.setHeight(h);
    // An unwrapped field keeps the lines just measured; a wrapped one is laid out again at the
    // next request.
    m_laidOut = m_laidOut && !edit.wordWrap;
}

double SwfTextField::WholePixels(double twips)
{
    // The tiny addition keeps a quotient such as 2.9999999999, left by floating-point sums, from
    // dropping to 2; 59 twips are still 2 pixels.
    return std::floor(twips / SwfTwipsPerPixel + 1e-9);
}

} // namespace vantor
