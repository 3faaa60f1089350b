/*
 * Holds the style arrays, style indexes and pen move that take effect between two edges, and
 * writes them as zero, one or two records. The setters only flag what changed, and Save turns the
 * flags into header bits. Save also updates the caller's index widths and pen, which later records
 * depend on, so records must be saved in list order.
 */
#include "swf/clsSWFTShapeStyleChange.h"

#include "swf/SWFStyleArrays.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"

namespace vantor {

// Both collections exist from the start, since hasNewStyles and Save count them without a null
// test.
clsSWFTShapeStyleChange::clsSWFTShapeStyleChange()
    : colFillStyles(std::make_shared<SWFFillStyles>()), colLineStyles(std::make_shared<SWFLineStyles>())
{
}

void clsSWFTShapeStyleChange::AddNewFillStyle(SWFFillPtr fill)
{
    colFillStyles->Add(std::move(fill));
}

void clsSWFTShapeStyleChange::AddNewLineStyle(int32_t width, uint32_t color)
{
    auto s = std::make_shared<clsSWFTLineStyle>();
    s->Width = width;
    s->Color = color;
    colLineStyles->Add(s);
}

void clsSWFTShapeStyleChange::AddNewLineStyle2(int32_t width, uint32_t color, int startCap, int join, int endCap,
                                               bool pixelHinting, bool noHScale, bool noVScale, bool noClose,
                                               int miterLimitFactor, std::shared_ptr<clsSWFTFillStyle> fill)
{
    colLineStyles->Add(clsSWFTLineStyle::Make(width, color, startCap, join, endCap, pixelHinting, noHScale,
                                              noVScale, noClose, miterLimitFactor, std::move(fill)));
}

// Adding a style to the copy also adds it to this record, because the collections are shared.
// Indexes that were never set stay unflagged in the copy.
std::shared_ptr<clsSWFTShapeStyleChange> clsSWFTShapeStyleChange::Copy(int32_t fillOffset, int32_t lineOffset) const
{
    auto c = std::make_shared<clsSWFTShapeStyleChange>();
    c->colFillStyles = colFillStyles;
    c->colLineStyles = colLineStyles;
    if (m_hasMove) {
        c->setMoveX(m_moveX);
        c->setMoveY(m_moveY);
    }
    // Index 0 selects no style, so it must not move: with an offset of 4, index 3 becomes 7 and 0
    // stays 0.
    auto shifted = [](int32_t v, int32_t off) { return v == 0 ? 0 : int32_t(uint32_t(v) + uint32_t(off)); };
    if (m_hasFill0)
        c->setFillStyle0(shifted(m_fill0, fillOffset));
    if (m_hasFill1)
        c->setFillStyle1(shifted(m_fill1, fillOffset));
    if (m_hasLine)
        c->setLineStyle(shifted(m_line, lineOffset));
    return c;
}

namespace {
// Zero bits of any count (the widths of three indexes may exceed 32).
void zeroBits(mdlSWFTag &out, int n)
{
    // A count of 40 is written as 32 bits and then 8.
    while (n > 0) {
        const int k = n > 32 ? 32 : n;
        out.SetBits(k, 0);
        n -= k;
    }
}

void writeMove(mdlSWFTag &out, int32_t x, int32_t y)
{
    // A width of 32 does not fit the 5-bit field.
    x = ClampSigned(x, SB31Min, SB31Max);
    y = ClampSigned(y, SB31Min, SB31Max);
    const int n = mdlSWFTag::MaxLong(mdlSWFTag::GetBitCount(x, false), mdlSWFTag::GetBitCount(y, false));
    out.SetBits(5, n);
    out.SetBits(n, x);
    out.SetBits(n, y);
}
} // namespace

void clsSWFTShapeStyleChange::Save(mdlSWFTag &out, int &fillBits, int &lineBits, int32_t &penX, int32_t &penY,
                                   int version) const
{
    if (version <= SWFEndEdgesMode) {
        if (!m_hasMove)
            return;
        out.SetBits(5, 0);
        out.SetBits(1, 1);
        writeMove(out, m_moveX, m_moveY);
        // The pen takes the clamped position, as written by writeMove, so that the next edge's
        // delta starts where a reader's pen stands.
        penX = ClampSigned(m_moveX, SB31Min, SB31Max);
        penY = ClampSigned(m_moveY, SB31Min, SB31Max);
        return;
    }
    const bool newStyles = hasNewStyles();
    const bool changes = m_hasFill0 || m_hasFill1 || m_hasLine || m_hasMove;
    if (!newStyles && !changes)
        return;
    // New arrays need a record of their own. Indexes stand before the arrays in a record and use
    // the old widths, so this one sets all three to 0, and the record below selects from the new
    // arrays with the new widths.
    if (newStyles) {
        out.SetBits(2, 1);
        // 14 is binary 1110: line, fill 1 and fill 0 flagged, no move.
        out.SetBits(4, 14);
        zeroBits(out, fillBits + fillBits + lineBits);
        const int nf = colFillStyles->Count();
        const int nl = colLineStyles->Count();
        // Stored through the references, the new widths also hold for the records that follow. An
        // empty array still gets a width of 1, so an index of 0 can be written.
        fillBits = nf != 0 ? mdlSWFTag::GetBitCount(nf, true) : 1;
        lineBits = nl != 0 ? mdlSWFTag::GetBitCount(nl, true) : 1;
        WriteStyleArray(out, *colFillStyles, version);
        WriteStyleArray(out, *colLineStyles, version);
        out.SetBits(4, fillBits);
        out.SetBits(4, lineBits);
    }
    // The flags run line, fill 1, fill 0, move, but the values follow in the opposite order: move,
    // fill 0, fill 1, line.
    out.SetBits(2, 0);
    out.SetBits(1, m_hasLine ? 1 : 0);
    out.SetBits(1, m_hasFill1 ? 1 : 0);
    out.SetBits(1, m_hasFill0 ? 1 : 0);
    if (m_hasMove || !changes) {
        const int32_t x = m_hasMove ? m_moveX : penX, y = m_hasMove ? m_moveY : penY;
        out.SetBits(1, 1);
        writeMove(out, x, y);
        penX = ClampSigned(x, SB31Min, SB31Max);
        penY = ClampSigned(y, SB31Min, SB31Max);
    } else {
        out.SetBits(1, 0);
    }
    // A width of 0 holds no index: nothing is written for it.
    if (m_hasFill0 && fillBits > 0)
        out.SetBits(fillBits, m_fill0);
    if (m_hasFill1 && fillBits > 0)
        out.SetBits(fillBits, m_fill1);
    if (m_hasLine && lineBits > 0)
        out.SetBits(lineBits, m_line);
}

} // namespace vantor
