#pragma once
// The view of the 9-slice and the free-transformation editors: a picture
// box with its two scroll bars in a frame, the list of zooms from 100% to
// 500% (the zoom as each item's data), the "デフォルト値" button both editors
// have, and the editor's layout around the view.
#include <QSize>
#include <QtGlobal>
#include <functional>
#include <initializer_list>

class QComboBox;
class QLayout;
class QObject;
class QPushButton;
class QScrollBar;
class QWheelEvent;
class QWidget;

namespace vantor {

class PictureBox;
class clsNumTextBox;

struct ZoomedCanvas {
    // Made in owner, which hears the canvas's events; the scroll bars stand
    // still (range 0 to 0) until the owner sets them.
    ZoomedCanvas(QWidget *owner, QSize minimum);

    // Lays the owner out: the view on the left, taking the spare width; on
    // the right the zoom list, the panel's widgets below it and, at the
    // foot, the row of buttons.
    void layOut(QWidget *owner, std::initializer_list<QWidget *> panel, QLayout *buttons) const;
    // Calls redraw each time either scroll bar moves.
    void whenScrolled(QObject *context, const std::function<void()> &redraw) const;
    // The button that brings back the editor's starting grid or corners;
    // made after the boxes it resets, so that Tab reaches it after them.
    static QPushButton *newDefaultButton(QWidget *owner);
    // A box of a position in pixels, decimals allowed, with its controller
    // (returned; the box is its text object), both made in owner.
    static clsNumTextBox *newPixelBox(QWidget *owner, const QString &name, int maxWidth);

    QWidget *back;
    PictureBox *canvas;
    QScrollBar *hsc, *vsc;
    QComboBox *scale;
};

// Pans the view: each bar to the value given, held within its range; true
// when either bar moved.
bool PanTo(QScrollBar &hsc, QScrollBar &vsc, qint64 h, qint64 v);

// The wheel turned over the canvas: a notch forward zooms in one item of
// the list, back out, never beyond its ends.
void ZoomByWheel(QComboBox &scale, const QWheelEvent &event);

} // namespace vantor
