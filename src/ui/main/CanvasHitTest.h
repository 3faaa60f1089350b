#pragma once
// Which placed object of another layer lies under a canvas point: each
// placement record of the shown frame gives its object's box as a
// parallelogram in canvas pixels, and the first box (front to back) that
// holds the point wins. No pixel of the picture is read.
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/Geometry.h"
#include "model/timeline/TimelineSymbol.h"

#include <array>
#include <memory>

namespace vantor {

class CanvasGeometry;
class clsLayer;
class clsSWFTagPlaceObject;

class CanvasHitTest {
public:
    // Corners of a box in the order top-left, top-right, bottom-right,
    // bottom-left of the untransformed box.
    using Outline = std::array<PointF, 4>;

    // What the test reads.
    struct Inputs {
        const PlaceObjectCollection *objects = nullptr; // CanvasPlaceObjects
        const LayerCollection *layers = nullptr;        // colEditLayer
        const clsLayer *editLayer = nullptr;             // EditLayer
        bool flgMouseSelect = true;
        bool flgSameKeyFrameSelect = false;
    };

    // The layer index of the object found at (x, y), or 0. hoverLayerIndex
    // takes the same value; hoverOutline the found box's corners (unchanged
    // when nothing is found). Records naming a layer or span that no longer
    // exists are passed over.
    static qint32 GetCanvasObjectAt(float x, float y, const Inputs &in, const CanvasGeometry &view,
                                    qint32 &hoverLayerIndex, Outline &hoverOutline);

    // The box of a layer's symbol in pixels and its base point; an empty box
    // for kinds that show nothing.
    struct Box {
        float w = 0, h = 0, bx = 0, by = 0;
    };
    static Box ObjectBox(const std::shared_ptr<TimelineSymbol> &symbol);

    // The box of a placement on the canvas at zoom k with the stage origin
    // at (originX, originY).
    static Outline Corners(const clsSWFTagPlaceObject &place, const Box &box, float k, int originX, int originY);
    // Whether the point lies in the parallelogram, its edges included.
    static bool Inside(const clsSWFTagPlaceObject &place, const Outline &corners, float x, float y);
};

} // namespace vantor
