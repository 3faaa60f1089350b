#pragma once
// Shape records (the edges of DefineShape 1-4, morph shapes and glyphs) and
// their conversion into painter paths per fill and line style.
#include "player/SwfRecords.h"

#include <QPainterPath>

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
    struct Layer {
        SwfStyleGroup styles;
        QVector<QPainterPath> fillPaths;
        QVector<QPainterPath> linePaths;
    };
    QVector<Layer> layers;
    QRectF bounds;
    bool empty() const { return layers.isEmpty(); }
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
