#pragma once
// The SWF 8 filters on a rendered layer: blur, drop shadow, glow, bevel,
// gradient glow and bevel, colour matrix and convolution.
#include "player/SwfRecords.h"

#include <QImage>

namespace vantor {

class SwfFilters {
public:
    // layer: ARGB32 premultiplied. scale: device pixels per stage pixel.
    static void apply(QImage &layer, const QVector<SwfFilter> &filters, double scale);

    // Box blur of (bx, by) stage pixels (the box's full width for one pass
    // at scale 1; each further pass widens the blur as the player's passes
    // do). scale: device pixels per stage pixel.
    static void blur(QImage &img, double bx, double by, int passes, double scale = 1);
    static void colorMatrix(QImage &img, const QVector<float> &m);
    static void convolution(QImage &img, const SwfFilter &f);

private:
    static void shadow(QImage &img, const SwfFilter &f, double scale);
    static void bevel(QImage &img, const SwfFilter &f, double scale);
};

} // namespace vantor
