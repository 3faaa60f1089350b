#pragma once
// The four pointers of the canvas overlay, drawn here rather than read from
// resource files: 101 rotate (a circular arrow), 102 move the control point
// (a square with a dot and four arrow heads), 103 a movement point (a plain
// arrow head), 104 add a point on the path (an arrow with a boxed plus).
// Monochrome, 32 x 32, black with a white edge.
#include <QCursor>
#include <QImage>
#include <QPoint>

namespace vantor {

class CanvasCursors {
public:
    static constexpr int Rotate = 101, ControlPoint = 102, MovementPoint = 103, AddPoint = 104;
    static constexpr int Size = 32;

    // The picture: black and white where drawn, transparent elsewhere; a
    // null image for another number.
    static QImage Picture(int id);
    static QPoint HotSpot(int id);
    // The pointer (the arrow for another number).
    static QCursor Cursor(int id);
};

} // namespace vantor
