#pragma once
// A drag that turns mouse travel into two values (the canvas scroll
// positions when the canvas is panned): the values at the press plus the
// travel divided by the pixels per unit, optionally reversed.
#include <QtGlobal>

namespace vantor {

class clsDragMove {
public:
    qint32 DragX = 0, DragY = 0;   // the mouse at the press
    float CellcX = 0, CellcY = 0;  // mouse pixels per unit; 0 switches the drag off
    qint32 X = 0, Y = 0;           // the values at the press
    bool PolX = false, PolY = false; // reverse the direction

    // outX and outY are written only while both cell sizes are non-zero.
    void DragMove(qint32 mouseX, qint32 mouseY, qint32 &outX, qint32 &outY) const;
};

} // namespace vantor
