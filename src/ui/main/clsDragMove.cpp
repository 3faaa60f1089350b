/*
 * Adds to each press value the mouse travel divided by its cell size, rounded half to even; the
 * sum is formed in 64 bits before narrowing.
 */
#include "ui/main/clsDragMove.h"

#include "foundation/VBConvert.h"

namespace vantor {

void clsDragMove::DragMove(qint32 mouseX, qint32 mouseY, qint32 &outX, qint32 &outY) const
{
    if (CellcX == 0 || CellcY == 0)
        return;
    const double dx = PolX ? double(DragX) - mouseX : double(mouseX) - DragX;
    const double dy = PolY ? double(DragY) - mouseY : double(mouseY) - DragY;
    outX = qint32(qint64(X) + qint64(vb::RoundHalfEven(dx / CellcX)));
    outY = qint32(qint64(Y) + qint64(vb::RoundHalfEven(dy / CellcY)));
}

} // namespace vantor
