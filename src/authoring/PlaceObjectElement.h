#pragma once
// A placed object's state (an element of the timeline) as an SWF placement:
// the one place where the editing units (pixels, percentages) become the
// placement's (twips, colour terms).
#include "foundation/ValueTypes.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class clsLayerObjElement;
class clsSWFTagPlaceObject;
class SWFTagArena;

// A new placement of characterID (0: a move of what stands at depth) with
// the element's matrix and colour transform; from SWF 8 on also its blend
// mode and filters, limited for a move to what changed since previous (the
// element of the span before at the same depth, or none). origin (pixels)
// is subtracted from the position. Made in arena when given.
std::shared_ptr<clsSWFTagPlaceObject> SetPlaceObjectElement(qint32 characterID, qint32 depth,
                                                            const clsLayerObjElement &element,
                                                            const POINT &origin,
                                                            const clsLayerObjElement *previous,
                                                            const std::shared_ptr<SWFTagArena> &arena = nullptr);

} // namespace vantor
