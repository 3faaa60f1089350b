#include "ui/main/CanvasHitTest.h"

#include "model/library/SymbolDefinition.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/format/SWFTwips.h"
#include "ui/main/CanvasGeometry.h"

#include <cmath>

namespace vantor {

namespace {
constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

void spriteBase(const std::shared_ptr<TimelineSymbol> &symbol, CanvasHitTest::Box &box)
{
    const SymbolPtr data = AsSymbolData(symbol);
    if (!data || data->eType() != SymbolTypeCode::Sprite)
        return;
    if (const auto *sprite = dynamic_cast<const clsPropertySprite *>(data->PropertyData())) {
        box.bx = float(sprite->baseX());
        box.by = float(sprite->baseY());
    }
}
} // namespace

CanvasHitTest::Box CanvasHitTest::ObjectBox(const std::shared_ptr<TimelineSymbol> &symbol)
{
    Box box;
    const SymbolPtr data = AsSymbolData(symbol);
    if (!data)
        return box;
    const SymbolDefinition *definition = data->PropertyData();
    if (!SymbolTypeCode::IsPlacedOrLink(data->eType()))
        return box;
    if (definition) {
        box.w = float(definition->Width());
        box.h = float(definition->height());
    }
    if (data->eType() == SymbolTypeCode::Sprite)
        spriteBase(symbol, box);
    else if (data->eType() == SymbolTypeCode::Button && definition)
        spriteBase(definition->UpSymbol(), box);
    return box;
}

CanvasHitTest::Outline CanvasHitTest::Corners(const clsSWFTagPlaceObject &place, const Box &box, float k, int originX,
                                              int originY)
{
    const float cx = float(place.CtrlX) / SwfTwipsPerPixel + box.bx;
    const float cy = float(place.CtrlY) / SwfTwipsPerPixel + box.by;
    const float tx = float(place.TranslateX) / SwfTwipsPerPixel;
    const float ty = float(place.TranslateY) / SwfTwipsPerPixel;
    const Outline local = {PointF{-cx * k, -cy * k}, PointF{(box.w - cx) * k, -cy * k},
                           PointF{(box.w - cx) * k, (box.h - cy) * k}, PointF{-cx * k, (box.h - cy) * k}};
    const double r = double(place.Rotate) * DegreesToRadians;
    double a = double(place.ScaleX) * std::cos(r), b = double(place.ScaleX) * std::sin(r);
    double c = -double(place.ScaleY) * std::sin(r), d = double(place.ScaleY) * std::cos(r);
    if (place.SkewX != 0) {
        const double t = std::tan(double(place.SkewX) * DegreesToRadians);
        c += t * a;
        d += t * b;
    }
    if (place.SkewY != 0) {
        const double t = std::tan(double(place.SkewY) * DegreesToRadians);
        a += t * c;
        b += t * d;
    }
    const double ox = double(originX) + double(k * tx), oy = double(originY) + double(k * ty);
    Outline out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = PointF{float(a * local[i].x + c * local[i].y + ox), float(b * local[i].x + d * local[i].y + oy)};
    return out;
}

bool CanvasHitTest::Inside(const clsSWFTagPlaceObject &place, const Outline &corners, float x, float y)
{
    // A box scaled to nothing in both directions has all corners together.
    if (place.ScaleX == 0 && place.ScaleY == 0)
        return false;
    return IsPointInQuad(corners, x, y, true);
}

qint32 CanvasHitTest::GetCanvasObjectAt(float x, float y, const Inputs &in, const CanvasGeometry &view,
                                        qint32 &hoverLayerIndex, Outline &hoverOutline)
{
    hoverLayerIndex = 0;
    if (!in.editLayer || !in.flgMouseSelect || !in.objects || !in.layers)
        return 0;
    const float k = view.ZoomFactor();
    const int originY = view.StageOriginY();
    const int originX = view.StageOriginX();
    // Without a selected span there is no reference frame to filter by.
    const auto selected = in.editLayer->Object(in.editLayer->SelectIndex());
    const bool sameFrameOnly = in.flgSameKeyFrameSelect && selected;
    const qint32 referenceFrame = selected ? selected->StartFrame() : 0;
    for (qint32 i = 1; i <= in.objects->Count(); ++i) {
        const auto &place = in.objects->Item(i);
        if (!place || place->LayerIndex < 1 || place->LayerIndex > in.layers->Count())
            continue; // the list is older than a layer deletion
        const auto &layer = in.layers->Item(place->LayerIndex);
        if (!layer)
            continue;
        const auto span = layer->Object(place->ObjIndex);
        if (!span)
            continue;
        if (sameFrameOnly && span->StartFrame() != referenceFrame)
            continue;
        const Box box = ObjectBox(layer->SymbolData());
        // An empty box (a kind that shows nothing) would still hold its
        // one corner point.
        if (box.w == 0 && box.h == 0)
            continue;
        const Outline corners = Corners(*place, box, k, originX, originY);
        if (Inside(*place, corners, x, y)) {
            hoverOutline = corners;
            hoverLayerIndex = place->LayerIndex;
            return place->LayerIndex;
        }
    }
    return 0;
}

} // namespace vantor
