#pragma once
// The border colour the controls take from their box's background: each
// channel below the threshold gets the step added, the others lose it.
#include "foundation/GdiPainter.h"

namespace vantor {

VbColor ContrastColor(QRgb background, int threshold, int step);

} // namespace vantor
