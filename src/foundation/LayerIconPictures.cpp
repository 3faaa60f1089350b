/*
 * Paints four small layer icons in code and keeps them in one shared array. LoadLayerIconPictures
 * fills the array, and until it has run LayerIconPictures hands out null images.
 */
#include "foundation/LayerIconPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace vantor {

namespace {

std::array<QImage, 4> &pictures()
{
    static std::array<QImage, 4> images;
    return images;
}

constexpr int kSide = 13;

QImage blank()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the drawing covers only part of them.
    image.fill(Qt::transparent);
    return image;
}

// Half-pixel coordinates centre the one-pixel pen on pixels. A quadratic curve reaches only
// halfway to its control point, so the lids peak at y = 3 and y = 10, not at -0.5 and 13.5.
QPainterPath eyeOutline()
{
    QPainterPath path;
    path.moveTo(0.5, 6.5);
    path.quadTo(6.5, -0.5, 12.5, 6.5);
    path.quadTo(6.5, 13.5, 0.5, 6.5);
    return path;
}

// An open eye: shown.
QImage shownEye()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(eyeOutline());
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(6.5, 6.5), 2.2, 2.2);
    return image;
}

// A closed eye: hidden.
QImage hiddenEye()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 96, 96), 1));
    QPainterPath lid;
    lid.moveTo(0.5, 6.5);
    lid.quadTo(6.5, 12.5, 12.5, 6.5);
    p.drawPath(lid);
    // The lid's lowest point is y = 9.5, so the middle lash starts just inside it.
    for (double x : {3.0, 6.5, 10.0})
        p.drawLine(QPointF(x, 9.0), QPointF(x, 11.5));
    return image;
}

// An eye in outline only.
QImage outlineEye()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(eyeOutline());
    p.drawEllipse(QPointF(6.5, 6.5), 2.2, 2.2);
    return image;
}

// A framed picture: the background layer, which is always shown.
QImage backgroundLayer()
{
    QImage image = blank();
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 224));
    // The pen adds one pixel to the width and height, so the frame covers columns 0 to 12 and rows
    // 1 to 11.
    p.drawRect(0, 1, kSide - 1, kSide - 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 128, 64));
    const QPointF hill[] = {{1.0, 10.0}, {5.0, 5.0}, {8.0, 8.0}, {10.0, 6.0}, {12.0, 10.0}};
    p.drawPolygon(hill, 5);
    p.setBrush(QColor(224, 96, 32));
    p.drawEllipse(QPointF(9.5, 3.8), 1.3, 1.3);
    return image;
}

} // namespace

const std::array<QImage, 4> &LayerIconPictures()
{
    return pictures();
}

void LoadLayerIconPictures()
{
    auto &images = pictures();
    // The order fixes the indexes callers use: 0 hidden, 1 shown, 2 outline, 3 background.
    // Assigning into the same array keeps references from LayerIconPictures valid.
    images = {hiddenEye(), shownEye(), outlineEye(), backgroundLayer()};
}

} // namespace vantor
