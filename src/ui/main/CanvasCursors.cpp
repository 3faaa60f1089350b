/*
 * Draws the overlay pointers in code and turns them into monochrome cursors. Cursor asks Picture
 * for a 32 x 32 image, splits it into an ink and a mask bitmap, and adds the point from HotSpot.
 * The hot spots are coordinates in the drawings, so a shape that moves needs its hot spot moved
 * too.
 */
#include "ui/main/CanvasCursors.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <functional>

namespace vantor {

namespace {

// Draws the shape twice: a wide white stroke for the edge, then black.
void inkAndEdge(QImage &image, const std::function<void(QPainter &, const QPen &)> &draw)
{
    // The edge pen is 3 wide and the ink pen 1, so the white shows one pixel on either side of
    // each black line. White has to be drawn first or it would cover the ink.
    QPainter p(&image);
    const QPen edge(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QPen ink(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setBrush(Qt::white);
    draw(p, edge);
    p.setBrush(Qt::black);
    draw(p, ink);
}

void arrowHead(QPainter &p, int x, int y, int scale)
{
    p.drawPolygon(QPolygon({{x, y}, {x, y + 10 * scale}, {x + 3 * scale, y + 7 * scale}, {x + 7 * scale, y + 7 * scale}}));
}

QImage draw(int id)
{
    QImage image(CanvasCursors::Size, CanvasCursors::Size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    switch (id) {
    case CanvasCursors::Rotate:
        inkAndEdge(image, [](QPainter &p, const QPen &pen) {
            p.setPen(pen);
            QPainterPath arc;
            // Angles run counter-clockwise, so -300 sweeps clockwise from 160 to 220 degrees and
            // leaves a 60 degree gap at the left, where the arrow head sits.
            arc.arcMoveTo(QRectF(5, 4, 18, 18), 160);
            arc.arcTo(QRectF(5, 4, 18, 18), 160, -300);
            QPen wide = pen;
            wide.setWidth(pen.width() + 1);
            p.setPen(wide);
            // Without this the open arc would be filled like a pie.
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
            p.setPen(pen);
            p.setBrush(pen.color());
            p.drawPolygon(QPolygon({{1, 11}, {9, 11}, {5, 16}}));
        });
        break;
    case CanvasCursors::ControlPoint:
        inkAndEdge(image, [](QPainter &p, const QPen &pen) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(11, 11, 8, 8);
            p.setBrush(pen.color());
            p.drawRect(14, 14, 2, 2);
            p.drawPolygon(QPolygon({{15, 2}, {11, 7}, {19, 7}}));
            p.drawPolygon(QPolygon({{15, 28}, {11, 23}, {19, 23}}));
            p.drawPolygon(QPolygon({{2, 15}, {7, 11}, {7, 19}}));
            p.drawPolygon(QPolygon({{28, 15}, {23, 11}, {23, 19}}));
        });
        break;
    case CanvasCursors::MovementPoint:
        inkAndEdge(image, [](QPainter &p, const QPen &pen) {
            p.setPen(pen);
            arrowHead(p, 1, 1, 1);
        });
        break;
    case CanvasCursors::AddPoint:
        inkAndEdge(image, [](QPainter &p, const QPen &pen) {
            p.setPen(pen);
            arrowHead(p, 2, 3, 1);
            // The box stays white in both passes; a black fill would hide the plus drawn over it.
            p.setBrush(Qt::white);
            p.drawRect(12, 14, 8, 8);
            p.drawLine(14, 18, 18, 18);
            p.drawLine(16, 16, 16, 20);
        });
        break;
    default:
        return QImage();
    }
    return image;
}

} // namespace

QImage CanvasCursors::Picture(int id)
{
    return draw(id);
}

QPoint CanvasCursors::HotSpot(int id)
{
    switch (id) {
    // The leftmost point of the circle, inside the arrow head: the arc's rectangle starts at x 5,
    // and its middle is 4 + 18 / 2 = 13.
    case Rotate: return {5, 13};
    case ControlPoint: return {15, 15};
    case MovementPoint: return {0, 0};
    case AddPoint: return {2, 3};
    default: return {0, 0};
    }
}

QCursor CanvasCursors::Cursor(int id)
{
    const QImage picture = Picture(id);
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    QImage ink(Size, Size, QImage::Format_Mono), mask(Size, Size, QImage::Format_Mono);
    // A new QImage is uninitialised, and 0 in both bitmaps means transparent.
    ink.fill(0);
    mask.fill(0);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const QRgb c = picture.pixel(x, y);
            if (qAlpha(c) < 128)
                continue;
            // Mask 1 makes the pixel opaque; ink 1 then gives black and ink 0 white. The white
            // edge therefore sets only the mask.
            mask.setPixel(x, y, 1);
            if (qGray(c) < 128)
                ink.setPixel(x, y, 1);
        }
    }
    const QPoint hot = HotSpot(id);
    return QCursor(QBitmap::fromImage(ink), QBitmap::fromImage(mask), hot.x(), hot.y());
}

} // namespace vantor
