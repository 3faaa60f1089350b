// A picture file loaded into a clip becomes a movie of its own: one bitmap
// and one rectangle filled with it, placed on its only frame.
#include "player/SwfMovie.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

// Builds a small dictionary by hand and links it by id: the place tag names the shape, and the
// shape's fill names the bitmap. The picture's size in twips serves as both the stage and the
// shape's bounds, so a 100 by 50 picture gives 2000 by 1000.
std::shared_ptr<SwfMovie> SwfMovie::fromImage(const QImage &image, int version)
{
    constexpr quint16 BitmapId = 1, ShapeId = 2;
    auto movie = std::make_shared<SwfMovie>();
    movie->version = version;
    const double w = double(image.width()) * SwfTwipsPerPixel, h = double(image.height()) * SwfTwipsPerPixel;
    movie->frameRect = QRectF(0, 0, w, h);

    auto bitmap = std::make_shared<SwfBitmapChar>();
    bitmap->id = BitmapId;
    bitmap->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    movie->add(bitmap);

    auto shape = std::make_shared<SwfShapeChar>();
    shape->id = ShapeId;
    SwfFillStyle fill;
    fill.type = SwfFillStyle::BitmapClipHard;
    fill.bitmapId = BitmapId;
    // Maps bitmap pixels to twips, so the picture's far edge falls exactly on the rectangle's.
    fill.matrix = QTransform::fromScale(SwfTwipsPerPixel, SwfTwipsPerPixel);
    shape->shape.bounds = movie->frameRect;
    shape->shape.groups.push_back(SwfStyleGroup{{fill}, {}});
    SwfShapeRecord start;
    start.group = 0;
    start.moveTo = true;
    // Fill numbers count from 1, so this is the group's only fill. It lies right of each edge,
    // which is inside because the corners run clockwise with y down.
    start.fill1 = 1;
    shape->shape.records.push_back(start);
    for (const QPointF &corner : {QPointF(w, 0), QPointF(w, h), QPointF(0, h), QPointF(0, 0)}) {
        SwfShapeRecord edge;
        edge.kind = SwfShapeRecord::Straight;
        edge.x = corner.x();
        edge.y = corner.y();
        shape->shape.records.push_back(edge);
    }
    // Derived from the records, so it must follow the last edge.
    shape->geometry = shape->shape.geometry();
    movie->add(shape);

    SwfControlTag place;
    place.kind = SwfControlTag::Place;
    place.place.depth = 1;
    place.place.hasChar = true;
    place.place.charId = ShapeId;
    movie->root.frameCount = 1;
    movie->root.frames = {{place}};
    return movie;
}

} // namespace vantor
