#pragma once
// The parser of the records that shape, placement and text tags share:
// RECT, MATRIX, colours, colour transforms, gradients, fill and line styles
// and their morph pairs. One parser for the player and the vector import;
// each turns the records into its own forms.
#include "swf/format/SWFBitReader.h"
#include "swf/format/SWFRecordTypes.h"

namespace vantor::swfrecord {

// Each record starts at a byte boundary; none aligns after itself (a byte
// read after it does).
SWFRect readRect(SWFBitReader &r);
SWFMatrix readMatrix(SWFBitReader &r);
SWFColour readRGB(SWFBitReader &r);
SWFColour readRGBA(SWFBitReader &r);
// CXFORM (withAlpha false: the alpha terms keep their neutral values) or
// CXFORMWITHALPHA.
SWFColorTransform readCxForm(SWFBitReader &r, bool withAlpha);

// The colour of a record of a shape tag of the given version (1 to 4): RGB
// before DefineShape3, RGBA from it.
SWFColour readShapeColour(SWFBitReader &r, int shapeVersion);
// count gradient stops (ratio, then colour as readShapeColour).
void readGradientStops(SWFBitReader &r, int count, int shapeVersion, SWFGradientRecord &g);
// GRADIENT, or FOCALGRADIENT with its focal point.
SWFGradientRecord readGradient(SWFBitReader &r, int shapeVersion, bool focal);
// One FILLSTYLE. An unknown fill type raises ("GetFillStyle").
SWFFillStyleRecord readFillStyle(SWFBitReader &r, int shapeVersion);
// LINESTYLE (versions 1 to 3) or LINESTYLE2 (version 4).
SWFLineStyleRecord readLineStyle(SWFBitReader &r, int shapeVersion);
// A style array's count: 8 bits, where extended 0xFF means 16 bits follow.
int readStyleCount(SWFBitReader &r, bool extended);

// Morph styles come as start and end pairs (DefineMorphShape 1 and 2).
void readMorphFillStyle(SWFBitReader &r, SWFFillStyleRecord &start, SWFFillStyleRecord &end);
void readMorphLineStyle(SWFBitReader &r, int morphVersion, SWFLineStyleRecord &start, SWFLineStyleRecord &end);

} // namespace vantor::swfrecord
