/*
 * Shifts each channel separately: with threshold 128 and step 40, 127 becomes 167 and 128 becomes
 * 88.
 */
#include "ui/controls/ContrastColor.h"

namespace vantor {

VbColor ContrastColor(QRgb background, int threshold, int step)
{
    auto ch = [&](int v) { return v < threshold ? v + step : v - step; };
    return vbRGB(ch(qRed(background)), ch(qGreen(background)), ch(qBlue(background)));
}

} // namespace vantor
