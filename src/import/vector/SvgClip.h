#pragma once
// Cutting finished shapes to the viewport a symbol is drawn in: what lies
// outside it is not drawn.
#include "swf/clsSWFTagDefineShape.h"

#include <QPainterPath>
#include <vector>

namespace vantor {

// The parts of a shape (one fill style, one line style, as the SVG reader
// makes them) inside clip, in twips: its fill, and its stroke as a filled
// outline of the stroke's colour, each a shape of its own in that order.
// Nothing is returned for a part that lies wholly outside.
std::vector<clsSWFTagDefineShape> ClipSvgShape(const clsSWFTagDefineShape &shape, const QPainterPath &clip);

} // namespace vantor
