/*
 * Turns one timeline element into a placement tag: blend mode, matrix, colour terms, then filters.
 * Blend mode and filters depend on the target SWF version and, for a move, on the previous
 * element. Matrix and colour are written from the element each time, without comparison.
 */
#include "authoring/PlaceObjectElement.h"

#include "foundation/VBConvert.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsLayerObjElement.h"
#include "swf/SWFFilters.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/format/SWFTwips.h"
#include "swf/mdlSWFTag.h"

namespace vantor {

namespace {

qint32 twips(float pixels, qint32 origin)
{
    // Pixels become twips, 20 to a pixel: X 12.5 with origin 10 gives 2.5 * 20 = 50. The
    // subtraction is done in double, so only the final result is made an integer.
    return vb::CLng((double(pixels) - double(origin)) * SwfTwipsPerPixel);
}

} // namespace

std::shared_ptr<clsSWFTagPlaceObject> SetPlaceObjectElement(qint32 characterID, qint32 depth,
                                                            const clsLayerObjElement &element,
                                                            const POINT &origin,
                                                            const clsLayerObjElement *previous,
                                                            const std::shared_ptr<SWFTagArena> &arena)
{
    auto tag = MakeTag<clsSWFTagPlaceObject>(arena);
    tag->PlaceID = characterID;
    tag->depth = depth;
    const bool swf8 = TargetSWFVersion() >= 8;

    if (swf8) {
        if (characterID != 0) {
            if (element.eBlend() != 0)
                tag->seteBlend(element.eBlend());
        } else if (previous) {
            // A move leaves the blend mode standing, so it is written just when it differs; going
            // back to 0 counts as a difference.
            if (element.eBlend() != previous->eBlend())
                tag->seteBlend(element.eBlend());
        } else {
            tag->seteBlend(element.eBlend());
        }
    }

    tag->SetMatrix(element.ScaleX(), element.ScaleY(), element.Angle(), twips(element.X(), origin.x),
                   twips(element.Y(), origin.y), twips(element.OffsetX(), 0), twips(element.OffsetY(), 0),
                   element.SkewX(), element.SkewY());

    const auto &filters = element.inFilter();
    if (filters && filters->blEditColor() && filters->fltEditColor()) {
        tag->SetEditColorFilter(*filters->fltEditColor(), element.Bright(), element.Toumei());
    } else {
        // Percentages become terms: Bright 100 adds 255, Toumei 100 multiplies by 256, which is
        // 1.0 in the format's 8.8 fixed point.
        tag->SetColorAddTerm(element.Bright() * 255 / 100);
        tag->SetColorAlpha(element.Toumei() * 256 / 100);
    }

    if (swf8 && filters) {
        const clsFilterData *before = previous ? previous->inFilter().get() : nullptr;
        // Every placement of every frame has its set: made straight from the
        // element's filters, and shared where it has none on.
        tag->setinFilter(SWFFilterSet::SharedFromAuthoring(*filters, before));
    }
    return tag;
}

} // namespace vantor
