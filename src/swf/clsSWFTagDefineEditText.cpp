/*
 * Writes a text field tag whose optional parts are announced by flag bits. Save works out which
 * parts are present, writes sixteen flags, then the parts in the same fixed order. A flag and its
 * part must rest on the same condition, or a reader would take the following bytes for something
 * else.
 */
#include "swf/clsSWFTagDefineEditText.h"

namespace vantor {

void clsSWFTagDefineEditText::setInitialText(const QString &text)
{
    QString t = text;
    // CR LF goes first; otherwise the next step would turn each pair into two line feeds.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text = t;
}

void clsSWFTagDefineEditText::Save(mdlSWFTag &out)
{
    const int lengthPos = out.BeginLongTag(TagNum());
    out.SetBytes(2, m_id);
    out.WriteRect(0, Width, 0, height);
    out.ByteAlign();
    const bool hasText = !m_text.isEmpty();
    // Black counts as no colour and is left out.
    const bool hasColor = FontColorRed + FontColorGreen + FontColorBlue != 0;
    // One setting other than 0 brings in all five layout fields.
    const bool hasLayout = Alignment != 0 || LeftMargin != 0 || RightMargin != 0 || Indent != 0 || FontLeading != 0;
    for (bool b : {hasText, blWordWrap, blMultiLine, blPassword, blReadOnly, hasColor, MaxLength != 0, m_fontID != 0})
        out.SetBits(1, b ? 1 : 0);
    out.SetBits(1, 0);
    // Auto size is dropped for targets below version 6.
    out.SetBits(1, out.TargetVersion() >= 6 && blAutoSize ? 1 : 0);
    for (bool b : {hasLayout, blNoSelect, blBorder, false, blHtml, blUseOutLines})
        out.SetBits(1, b ? 1 : 0);
    if (m_fontID != 0) {
        out.SetBytes(2, m_fontID);
        out.SetBytes(2, FontSize);
    }
    if (hasColor) {
        out.SetBytes(1, FontColorRed);
        out.SetBytes(1, FontColorGreen);
        out.SetBytes(1, FontColorBlue);
        out.SetBytes(1, 255);
    }
    if (MaxLength != 0)
        out.SetBytes(2, MaxLength);
    if (hasLayout) {
        out.SetBytes(1, Alignment);
        out.SetBytes(2, LeftMargin);
        out.SetBytes(2, RightMargin);
        out.SetBytes(2, Indent);
        out.SetBytes(2, FontLeading);
    }
    // The variable name has no flag, so it is written even when empty.
    out.WriteSWFString(VariableName, true, true);
    if (hasText)
        out.WriteSWFString(m_text, true, true);
    out.EndLongTag(lengthPos);
}

} // namespace vantor
