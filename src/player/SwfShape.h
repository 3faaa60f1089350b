#pragma once
// Shape records (the edges of DefineShape 1-4, morph shapes and glyphs) and
// their conversion into painter paths per fill and line style.
#include "player/SwfRecords.h"

#include <QPainterPath>

#include <optional>

namespace vantor {

// One style group: the styles in force until the next new-styles record.
struct SwfStyleGroup {
    QVector<SwfFillStyle> fills;
    QVector<SwfLineStyle> lines;
};

// A record with absolute coordinates in twips.
struct SwfShapeRecord {
    enum Kind : quint8 { Style, Straight, Curve };
    Kind kind = Style;
    bool moveTo = false;
    int fill0 = -1, fill1 = -1, line = -1; // -1 unchanged; 0 none; styles count from 1
    int group = -1;                        // >= 0: new styles start here
    double cx = 0, cy = 0;                 // control point of a curve
    double x = 0, y = 0;                   // move target or edge end
};

// What a shape draws: per style group, one fill path per fill style and one
// stroke path per line style (index 0 of each is unused, styles count from 1).
struct SwfGeometry {
    // A fill path that is one axis-aligned rectangle, and that rectangle:
    // the painter fills a rectangle on a road of its own, found out once
    // here rather than on every draw.
    struct FillRect {
        int style = 0; // the index of the fill path
        QRectF rect;   // normalized, neither width nor height zero
    };
    struct Layer {
        SwfStyleGroup styles;
        QVector<QPainterPath> fillPaths;
        QVector<QPainterPath> linePaths;
        QVector<FillRect> fillRects; // only the fill paths that are rectangles, by rising style
        // Finds the fill paths that are rectangles again (after the paths changed).
        void findFillRects();
    };
    QVector<Layer> layers;
    QRectF bounds;
    bool empty() const { return layers.isEmpty(); }

    // The rectangle a path fills when it is one closed subpath of four
    // straight axis-aligned edges in any order and direction; nothing for
    // curves, more subpaths, other outlines or a rectangle without area.
    static std::optional<QRectF> rectangleOf(const QPainterPath &path);
};

class SwfShape {
public:
    QRectF bounds;
    QVector<SwfStyleGroup> groups;
    QVector<SwfShapeRecord> records;
    bool windingRule = false;

    // SHAPEWITHSTYLE of DefineShape{shapeVersion}: styles, bit counts, records.
    void readWithStyles(SWFBitReader &r, int shapeVersion);
    // SHAPE (glyphs, morph edges): bit counts and records, no styles.
    void readPlain(SWFBitReader &r, int shapeVersion);

    SwfGeometry geometry() const { return build(records, groups, windingRule); }
    // Paths from records and style groups (morph shapes pass interpolated ones).
    static SwfGeometry build(const QVector<SwfShapeRecord> &records, const QVector<SwfStyleGroup> &groups,
                             bool windingRule);

private:
    void readRecords(SWFBitReader &r, int shapeVersion, int fillBits, int lineBits);
};

} // namespace vantor
