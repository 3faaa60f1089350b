#pragma once
// Cutting finished shapes to the viewport a symbol is drawn in: what lies
// outside it is not drawn.
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTagDefineShape.h"

#include <QPainterPath>
#include <QTransform>
#include <vector>

namespace vantor {

// The parts of a shape (one fill style, one line style, as the SVG reader
// makes them) inside clip, in twips: its fill, and its stroke as a filled
// outline of the stroke's colour, each a shape of its own in that order.
// Nothing is returned for a part that lies wholly outside.
std::vector<clsSWFTagDefineShape> ClipSvgShape(const clsSWFTagDefineShape &shape, const QPainterPath &clip);

// The area of an outline's fill that its stroke leaves uncovered; the
// outline's records start with both the fill and the line set.
QPainterPath SvgFillUncoveredByStroke(const clsSWFTShapeRecords &outline, const clsSWFTLineStyle &line);

// The areas of an outline's fill and stroke apart: where only the fill
// shows, where the stroke lies over the fill, and where only the stroke does.
struct SvgStrokeAndFillAreas {
    QPainterPath fillOnly, both, strokeOnly;
};
SvgStrokeAndFillAreas SvgSplitStrokeAndFill(const clsSWFTShapeRecords &outline, const clsSWFTLineStyle &line);

// The area of an outline's fill.
QPainterPath SvgFillArea(const clsSWFTShapeRecords &outline);

// The area an outline's stroke covers (the outline given on the drawing,
// where t carried it) when the pen of localWidth is held in the outline's
// own space: as a stretched or skewed drawing stretches its strokes.
QPainterPath SvgStrokeAreaUnder(const clsSWFTShapeRecords &outline, const clsSWFTLineStyle &line, double localWidth,
                                const QTransform &t);

// An area as records of straight edges; null when it is empty.
std::shared_ptr<clsSWFTShapeRecords> SvgAreaRecords(const QPainterPath &area);

// The cuts of this file cost far more than the edges they cut (an outline
// that crosses itself everywhere takes about a second at 256 edges, minutes
// at a thousand): the reader cuts no outline of more edges than this, and
// stops cutting once its cuts have taken kMaxCutMilliseconds of one read.
constexpr int kMaxCutEdges = 256;
constexpr int kMaxCutMilliseconds = 2000;

// How many edges a shape's records draw.
int SvgEdgeCount(const clsSWFTShapeRecords &r);

// Whether every style of a shape draws at the given alpha (0-255).
bool SvgShapeAlphaIs(const clsSWFTagDefineShape &shape, int alpha);

// Shapes drawn in order as one picture, so that a later one hides what lies
// under it: each keeps only what no later shape covers (a stroke cut so
// becoming a filled outline of its colour).
std::vector<clsSWFTagDefineShape> FlattenSvgShapes(const std::vector<clsSWFTagDefineShape> &shapes);

// Appends an outline's records to a shape's, with its bounds and edge bounds.
void AppendSvgOutline(clsSWFTShapeRecords &r, const clsSWFTShapeRecords &outline);

} // namespace vantor
