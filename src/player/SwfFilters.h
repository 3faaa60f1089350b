#pragma once
// The SWF 8 filters on a rendered layer: blur, drop shadow, glow, bevel,
// gradient glow and bevel, colour matrix and convolution.
#include "player/SwfRecords.h"

#include <QImage>
#include <QMargins>

namespace vantor {

class SwfFilters {
public:
    // layer: ARGB32 premultiplied. scale: device pixels per stage pixel.
    static void apply(QImage &layer, const QVector<SwfFilter> &filters, double scale);

    // Box blur of (bx, by) stage pixels (the box's full width for one pass
    // at scale 1; each further pass widens the blur as the player's passes
    // do). scale: device pixels per stage pixel.
    static void blur(QImage &img, double bx, double by, int passes, double scale = 1);
    // How far beyond the pixels it is given a filter's picture reaches on
    // each side, at scale 1 (a blur's spread, a shadow's offset); none for
    // the filters that keep to the picture (inner ones, matrices).
    static QMargins reach(const SwfFilter &f);
    static void colorMatrix(QImage &img, const QVector<float> &m);
    static void convolution(QImage &img, const SwfFilter &f);

private:
    static void shadow(QImage &img, const SwfFilter &f, double scale);
    static void bevel(QImage &img, const SwfFilter &f, double scale);
};

} // namespace vantor
