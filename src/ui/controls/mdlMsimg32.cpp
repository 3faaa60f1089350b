#include "ui/controls/mdlMsimg32.h"

namespace vantor {

namespace {
void dotted(QImage *dc, int x, int y, int length, VbColor color, bool horizontal)
{
    if (!dc || length == 0)
        return;
    const int s = length > 0 ? 1 : -1;
    const int along = horizontal ? x : y;
    const int last = along + length - s;
    int p = along;
    if (((x + y) & 1) != 0)
        p += s;
    GdiPainter g(*dc);
    for (; s > 0 ? p <= last : p >= last; p += 2 * s)
        g.setPixel(horizontal ? p : x, horizontal ? y : p, color);
}
} // namespace

void DrawDottedLineH(QImage *dc, int x, int y, int length, VbColor color)
{
    dotted(dc, x, y, length, color, true);
}

void DrawDottedLineV(QImage *dc, int x, int y, int length, VbColor color)
{
    dotted(dc, x, y, length, color, false);
}

} // namespace vantor
