/*
 * Lays out static text and writes it as a text tag. LayoutText does the groundwork: it fills the
 * lines, the letters, Width and the vertical offset that alignOffset, GetLetterCenter and
 * WriteTextRecords read, so it must run before them and again after a change of text, size or
 * spacing. Save runs it itself, with fresh advances.
 */
#include "swf/clsSWFTagDefineText.h"

#include "foundation/VantorError.h"
#include "model/library/clsFontObject.h"

#include <algorithm>

namespace vantor {

void clsSWFTagDefineText::setFontColor(qint32 rgb)
{
    // Red sits in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
    FontColorRed = uint8_t(rgb);
    FontColorGreen = uint8_t(rgb >> 8);
    FontColorBlue = uint8_t(rgb >> 16);
}

void clsSWFTagDefineText::setText(const QString &text)
{
    QString t = text;
    // The pair goes first; otherwise CR LF would end as two line feeds and add an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text = t;
}

// Glyph widths count in 1024ths of the text size: size 240 and CellIncX 512 give 120. The results
// are stored in the font object, so another text that scales the same font at another size
// replaces them.
void clsSWFTagDefineText::recomputeAdvances()
{
    m_minAdvance = m_maxAdvance = 0;
    if (!FontObject)
        return;
    for (int i = 1; i <= FontObject->GlyphCount(); ++i) {
        clsFontData &g = *FontObject->FontData(i);
        g.Advance = int32_t(int64_t(FontSize) * g.CellIncX / 1024);
        // The first glyph seeds both limits, since a minimum started at 0 would never rise to the
        // real one.
        if (i == 1 || g.Advance < m_minAdvance)
            m_minAdvance = g.Advance;
        if (i == 1 || g.Advance > m_maxAdvance)
            m_maxAdvance = g.Advance;
    }
}

SWFRect clsSWFTagDefineText::LayoutText(bool recompute)
{
    if (!FontObject && !m_text.isEmpty())
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("clsSWFTagDefineText[LayoutText]"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    // One line exists even for empty text, so m_lines holds one entry more than the text has line
    // feeds.
    m_lines.assign(1, Line{});
    m_letters.clear();
    // Leading below minus the text size stacks lines upward. At size 240 and leading -500 the
    // second line runs from -260 to -20, so the height is 500 and m_vOffset 260.
    int32_t x = 0, top = 0, bottom = FontSize, minTop = 0, maxBottom = FontSize;
    if (recompute)
        recomputeAdvances();
    for (const QChar c : m_text) {
        if (c == QLatin1Char('\n')) {
            top = FontLeading + bottom;
            bottom = FontSize + top;
            minTop = std::min(minTop, top);
            maxBottom = std::max(maxBottom, bottom);
            m_lines.push_back(Line{});
            x = 0;
            continue;
        }
        const int32_t advance = FontObject->FontData(FontObject->GetFontIndex(QString(c)))->Advance;
        m_letters.push_back({x, top, advance});
        // The right edge leaves out the spacing after the last letter: advances of 100 and 100
        // with spacing 20 end at 220. The left edge drops below 0 when negative spacing outweighs
        // an advance.
        Line &l = m_lines.back();
        l.left = std::min(l.left, x);
        l.right = std::max(l.right, x + advance);
        x = x + advance + FontCharSpace;
    }
    Width = 0;
    for (const Line &l : m_lines)
        Width = std::max(Width, int(l.right - l.left));
    m_vOffset = -minTop;
    return {0, 0, Width, maxBottom - minTop};
}

// Measures from the first letter's centre and skips line feeds without going back, so all the text
// counts as one line. Advances of 100 and 60 with spacing 10 put the second centre at 50 + 10 + 30
// = 90.
void clsSWFTagDefineText::GetWidth4FitMode(int &offset, int &width)
{
    LayoutText(true);
    bool first = true;
    int32_t centre = 0, prevAdvance = 0, lo = 0, hi = 0;
    for (const QChar c : m_text) {
        if (c == QLatin1Char('\n'))
            continue;
        const int32_t advance = FontObject->FontData(FontObject->GetFontIndex(QString(c)))->Advance;
        if (!first)
            centre = centre + prevAdvance / 2 + FontCharSpace + advance / 2;
        first = false;
        lo = std::min(lo, centre);
        hi = std::max(hi, centre);
        prevAdvance = advance;
    }
    offset = -lo;
    width = hi - lo;
}

int32_t clsSWFTagDefineText::alignOffset(const Line &line) const
{
    if (Alignment == 1)
        return Width - line.right;
    // Subtracting left as well allows for a line that starts below 0: with Width 300, a line from
    // -20 to 180 shifts by 70 and covers 50 to 250.
    if (Alignment == 2)
        return (Width - line.right - line.left) / 2;
    return -line.left;
}

void clsSWFTagDefineText::GetLetterCenter(int k, float &x, float &y) const
{
    if (k < 0 || k >= int(m_letters.size())) {
        x = y = 0;
        return;
    }
    // The line of a letter: count the line feeds before it.
    int line = 0, seen = -1;
    for (const QChar c : m_text) {
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (++seen == k) {
            break;
        }
    }
    const Letter &l = m_letters[std::size_t(k)];
    x = float(l.x + alignOffset(m_lines[std::size_t(line)])) + float(l.advance) / 2.0f;
    y = float(l.top) + float(FontSize) / 2.0f;
}

void clsSWFTagDefineText::WriteTextRecords(mdlSWFTag &out, int glyphBits, int advanceBits) const
{
    // A line of 300 glyphs goes out as runs of 127, 127 and 46 below version 7, and as 255 and 45
    // from there on.
    const int maxRun = out.TargetVersion() >= 7 ? 255 : 127;
    auto si16 = [](int64_t v) { return ClampSigned(v, -32768, 32767); };
    int64_t y = m_vOffset;
    int line = 0;
    qsizetype pos = 0;
    const qsizetype n = m_text.size();
    while (pos < n) {
        // Each line feed moves y and the line index on together, so empty lines take their height
        // without a record.
        while (pos < n && m_text.at(pos) == QLatin1Char('\n')) {
            y += FontSize + FontLeading;
            ++line;
            ++pos;
        }
        if (pos >= n)
            break;
        qsizetype end = pos;
        while (end < n && m_text.at(end) != QLatin1Char('\n'))
            ++end;
        bool firstRecord = true;
        while (pos < end) {
            out.ByteAlign();
            if (firstRecord) {
                // These eight bits make 0x8F: a record that sets font, colour and both offsets.
                out.SetBits(1, 1);
                out.SetBits(3, 0);
                out.SetBits(4, 15);
                out.SetBytes(2, m_fontID);
                out.SetBytes(1, FontColorRed);
                out.SetBytes(1, FontColorGreen);
                out.SetBytes(1, FontColorBlue);
                if (Ver != 1)
                    out.SetBytes(1, 255);
                out.SetBytes(2, si16(alignOffset(m_lines[std::size_t(line)])));
                out.SetBytes(2, si16(y));
                out.SetBytes(2, FontSize);
            } else {
                // The line goes on at the pen the glyphs before left.
                out.SetBytes(1, 0x80);
            }
            firstRecord = false;
            const int run = int(std::min<qsizetype>(end - pos, maxRun));
            out.SetBytes(1, run);
            for (int i = 0; i < run; ++i, ++pos) {
                const int index = FontObject->GetFontIndex(QString(m_text.at(pos)));
                // The font counts glyphs from 1, the tag from 0.
                out.SetBits(glyphBits, index - 1);
                out.SetBits(advanceBits, FontObject->FontData(index)->Advance + FontCharSpace);
            }
        }
    }
    out.SetBits(8, 0);
}

void clsSWFTagDefineText::Save(mdlSWFTag &out)
{
    if (PlaceCnt == 0)
        return;
    const int lengthPos = out.BeginLongTag(TagNum());
    out.SetBytes(2, m_id);
    const SWFRect bounds = LayoutText(true);
    out.WriteRect(0, bounds.Xmax, 0, bounds.Ymax);
    out.WriteMatrix(1, 1, 0, {0, 0}, {0, 0}, 0, 0);
    const int glyphs = FontObject ? FontObject->GlyphCount() : 0;
    const int glyphBits = mdlSWFTag::GetBitCount(glyphs - 1, true);
    // Both limits are measured because negative spacing can make the smaller one need more bits:
    // advances of 100 to 300 with spacing -290 become -190 to 10.
    const int advanceBits = mdlSWFTag::MaxLong(mdlSWFTag::GetBitCount(m_maxAdvance + FontCharSpace, false),
                                               mdlSWFTag::GetBitCount(m_minAdvance + FontCharSpace, false));
    out.SetBytes(1, glyphBits);
    out.SetBytes(1, advanceBits);
    WriteTextRecords(out, glyphBits, advanceBits);
    out.EndLongTag(lengthPos);
}

} // namespace vantor
