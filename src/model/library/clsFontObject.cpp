/*
 * Holds the glyphs of one font as two parallel sequences, the characters in m_map and their
 * outlines in m_glyphs; the same position in both belongs to the same character. AddGlyph turns a
 * curve outline into shape records and inserts it at the place of its code, and setblSJis re-sorts
 * both sequences when the codes change. GlyphCode supplies the order for both methods, so they
 * must keep using the same mode.
 */
#include "model/library/clsFontObject.h"

#include "foundation/VantorError.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/CharOutline.h"
#include "platform/codepage.h"

namespace vantor {

const std::shared_ptr<clsFontData> &clsFontObject::FontData(int index) const
{
    if (index < 1 || index > int(m_glyphs.size()))
        raiseSubscript(QStringLiteral("clsFontObject[FontData]"));
    return m_glyphs[std::size_t(index - 1)];
}

void clsFontObject::setAuthorFrame(qint32 frame)
{
    ModelRevision::Step();
    if (m_authorFrame != 0 && m_authorFrame <= frame)
        return;
    m_authorFrame = frame;
}

// In Shift_JIS mode a two-byte character gives its lead byte times 256 plus its trail byte, so
// 0x82 0xA0 becomes 0x82A0. A character without bytes gives 0.
quint32 clsFontObject::GlyphCode(QChar c, bool sjis)
{
    if (!sjis)
        return c.unicode();
    const QByteArray b = codepage::toAnsi(QString(c));
    if (b.size() >= 2)
        return quint32(uint8_t(b[0])) << 8 | uint8_t(b[1]);
    return b.isEmpty() ? 0 : uint8_t(b[0]);
}

int clsFontObject::GetFontIndex(const QString &character) const
{
    if (character.isEmpty())
        return 0;
    return GetFontIndex(character.at(0));
}

void clsFontObject::setblSJis(bool v)
{
    ModelRevision::Step();
    if (v == m_sjis)
        return;
    m_sjis = v;
    // Insertion sort that moves each glyph with its character; equal codes
    // keep their order.
    for (int i = 1; i < int(m_map.size()); ++i) {
        const QChar c = m_map.at(i);
        const quint32 code = GlyphCode(c, v);
        int j = i;
        while (j > 0 && GlyphCode(m_map.at(j - 1), v) > code)
            --j;
        if (j == i)
            continue;
        auto glyph = m_glyphs[std::size_t(i)];
        // j is below i here, so removing position i leaves j valid for the insert. Both sequences
        // must get the same move.
        m_glyphs.erase(m_glyphs.begin() + i);
        m_glyphs.insert(m_glyphs.begin() + j, glyph);
        m_map.remove(i, 1);
        m_map.insert(j, c);
    }
}

void clsFontObject::AddGlyph(const QString &character, const CharOutline &outline)
{
    ModelRevision::Step();
    if (character.isEmpty())
        return;
    auto glyph = std::make_shared<clsFontData>();
    glyph->CellIncX = outline.cellIncX;
    clsSWFTShapeRecords &shape = *glyph->tagShapeRecords;
    shape.SetFill0(1);
    for (const OutlinePolygon &p : outline.polygons) {
        shape.MovePenTo(p.startX, p.startY);
        POINT last{p.startX, p.startY};
        for (const OutlineCurve &c : p.curves) {
            const auto &pts = c.points;
            if (c.type == 1) {
                for (const POINT &pt : pts)
                    shape.DrawLineTo(pt.x, pt.y);
            } else if (c.type == 2 && pts.size() >= 2) {
                // Between two control points the curve passes through their midpoint; the last
                // point is the end itself. Points (10,0), (20,10), (20,20) give a curve by (10,0)
                // to (15,5), then one by (20,10) to (20,20).
                const std::size_t n = pts.size();
                for (std::size_t k = 0; k + 2 < n; ++k)
                    shape.DrawCurveTo(pts[k].x, pts[k].y, (pts[k].x + pts[k + 1].x) / 2,
                                      (pts[k].y + pts[k + 1].y) / 2);
                shape.DrawCurveTo(pts[n - 2].x, pts[n - 2].y, pts[n - 1].x, pts[n - 1].y);
            } else {
                continue;
            }
            if (!pts.empty())
                last = pts.back();
        }
        if (!(last == POINT{p.startX, p.startY}))
            shape.DrawLineTo(p.startX, p.startY);
    }
    const QChar c = character.at(0);
    const quint32 code = GlyphCode(c, m_sjis);
    int at = int(m_map.size());
    for (int i = 0; i < int(m_map.size()); ++i)
        if (GlyphCode(m_map.at(i), m_sjis) > code) {
            at = i;
            break;
        }
    m_map.insert(at, c);
    m_glyphs.insert(m_glyphs.begin() + at, glyph);
}

} // namespace vantor
