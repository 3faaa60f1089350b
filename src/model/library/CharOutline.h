#pragma once
// One character's outline in the font cell as the font service gives it:
// integer polygons of straight-line runs and quadratic splines, x to the
// right of the character origin and y down from the top of the cell (the
// baseline at the ascent), with the font's and the glyph's metrics.
#include "foundation/ValueTypes.h"

#include <QString>
#include <vector>

namespace vantor {

struct OutlineCurve {
    int type = 0; // 1 lines, 2 quadratic spline (off-curve points first)
    std::vector<POINT> points;
    int pointCount() const { return int(points.size()); }
};

struct OutlinePolygon {
    qint32 startX = 0, startY = 0;
    std::vector<OutlineCurve> curves;
};

// The font a character was asked for: face (at most 31 characters), cell
// height, bold and italic.
struct CharFontDescription {
    QString face;
    qint32 height = 0;
    bool bold = false;
    bool italic = false;
};

struct CharOutline {
    QString character; // empty when nothing was fetched
    CharFontDescription font;
    qint32 tmAscent = 0;
    qint32 cellIncX = 0;
    qint32 originX = 0, originY = 0; // originY: ascent minus the box top
    qint32 blackBoxX = 0, blackBoxY = 0;
    std::vector<OutlinePolygon> polygons;
    qint32 largestPointCount = 0;
    int polygonCount() const { return int(polygons.size()); }
};

// Fills outline for the first character of character. In Unicode mode the
// glyph is the character's own; otherwise the character goes through the
// ANSI code page first, so one it lacks gets the glyph of "?". A height of
// 1 or less, or an empty character, gives the empty outline.
void GetCharOutline(CharOutline &outline, const QString &character, const CharFontDescription &font,
                    bool unicode = true);

// The description of a font of the given cell height.
CharFontDescription MakeFontDescription(const QString &face, qint32 height, bool bold, bool italic);

} // namespace vantor
