#pragma once
// The view of the 9-slice and the free-transformation editors: a picture
// box with its two scroll bars in a frame, and the list of zooms from 100%
// to 500% (the zoom as each item's data).
#include <QSize>

class QComboBox;
class QScrollBar;
class QWheelEvent;
class QWidget;

namespace vantor {

class PictureBox;

struct ZoomedCanvas {
    // Made in owner, which hears the canvas's events; the scroll bars stand
    // still (range 0 to 0) until the owner sets them.
    ZoomedCanvas(QWidget *owner, QSize minimum);

    QWidget *back;
    PictureBox *canvas;
    QScrollBar *hsc, *vsc;
    QComboBox *scale;
};

// The wheel turned over the canvas: a notch forward zooms in one item of
// the list, back out, never beyond its ends.
void ZoomByWheel(QComboBox &scale, const QWheelEvent &event);

} // namespace vantor
