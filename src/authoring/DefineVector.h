#pragma once
// Vector symbols as SWF shapes: one shape, one morph shape, or one morph
// shape per part of a divided image, with the fill bitmaps they use; and
// private copies of a vector for one placed object, distorted by the
// object's free transformation and morphing toward its tween's end object.
#include <QtGlobal>

namespace vantor {

class clsObjVector;
class clsPropertyVector;
class clsSWFAdmin;
class clsSymbolData;

// The definition of the variant DefineNum selects, filed in frame (fill
// bitmaps always in frame 1, each once per movie). Afterwards movie.DefineID
// is the ID of the last shape written. A morph that cannot be built is
// reported and written as the plain shape.
void DefineVectorSymbol(clsSWFAdmin &movie, clsSymbolData &symbol, qint32 frame);

// A copy of the definition for one placement: the first of count
// consecutive character IDs. A count other than 0 on entry forbids
// dividing; on return count is the number of shapes written.
qint32 DefineVectorInstance(clsSWFAdmin &movie, const clsPropertyVector &definition, const clsObjVector &start,
                            const clsObjVector *end, qint32 startFrame, qint32 &count);

} // namespace vantor
