#pragma once
// Dotted lines drawn pixel by pixel: the pixels of the span whose x + y is
// even, so that horizontal and vertical lines that meet share their pattern.
#include "foundation/GdiPainter.h"

#include <QImage>

namespace vantor {

void DrawDottedLineH(QImage *dc, int x, int y, int length, VbColor color);
void DrawDottedLineV(QImage *dc, int x, int y, int length, VbColor color);

} // namespace vantor
