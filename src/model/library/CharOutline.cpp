#include "model/library/CharOutline.h"

#include "foundation/RoundHalfEven.h"
#include "platform/GlyphOutlines.h"
#include "platform/codepage.h"

#include <cmath>

namespace vantor {

CharFontDescription MakeFontDescription(const QString &face, qint32 height, bool bold, bool italic)
{
    return {face.left(31), height, bold, italic};
}

void GetCharOutline(CharOutline &outline, const QString &character, const CharFontDescription &font, bool unicode)
{
    outline = CharOutline();
    if (font.height <= 1 || character.isEmpty())
        return;
    char32_t code = character.at(0).unicode();
    if (character.at(0).isHighSurrogate() && character.size() > 1 && character.at(1).isLowSurrogate())
        code = QChar::surrogateToUcs4(character.at(0), character.at(1));
    if (!unicode) {
        const QString back = codepage::fromAnsi(codepage::toAnsi(character.left(1)));
        code = back.isEmpty() ? U'?' : back.at(0).unicode();
    }
    // The engine realises the font at the cell height asked for; the
    // outline comes back in 1024ths of it.
    const float scale = 1024.0f / float(font.height);
    const fonts::GlyphOutline g = fonts::glyphOutline({font.face, int(font.height), font.bold, font.italic}, code);
    outline.character = character.left(1);
    outline.font = font;
    outline.tmAscent = g.ascent;
    outline.cellIncX = g.cellIncX;
    outline.originX = g.originX;
    outline.originY = g.ascent - g.originY;
    outline.blackBoxX = g.blackBoxX;
    outline.blackBoxY = g.blackBoxY;
    auto R = [](double v) { return qint32(RoundHalfEvenInt32(v)); };
    const qint32 A = R(double(g.ascent) * scale);
    for (const fonts::GlyphPolygon &p : g.polygons) {
        OutlinePolygon op;
        op.startX = R(p.start.x * scale);
        op.startY = A - R(p.start.y * scale);
        for (const fonts::GlyphCurve &c : p.curves) {
            OutlineCurve oc;
            oc.type = c.type;
            for (const fonts::GlyphPoint &pt : c.points)
                oc.points.push_back({R(pt.x * scale), A - R(pt.y * scale)});
            outline.largestPointCount = std::max(outline.largestPointCount, oc.pointCount());
            op.curves.push_back(std::move(oc));
        }
        outline.polygons.push_back(std::move(op));
    }
}

} // namespace vantor
