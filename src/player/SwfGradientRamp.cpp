#include "player/SwfGradientRamp.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

constexpr int kLinearRgb = 1;

double toLinear(double v)
{
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

int fromLinear(double v)
{
    v = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return std::clamp(int(std::lround(v * 255.0)), 0, 255);
}

QColor between(const QColor &a, const QColor &b, double t, bool linearLight)
{
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    const int alpha = int(std::lround(mix(a.alpha(), b.alpha())));
    if (linearLight)
        return QColor(fromLinear(mix(toLinear(a.red()), toLinear(b.red()))),
                      fromLinear(mix(toLinear(a.green()), toLinear(b.green()))),
                      fromLinear(mix(toLinear(a.blue()), toLinear(b.blue()))), alpha);
    return QColor(int(std::lround(mix(a.red(), b.red()))), int(std::lround(mix(a.green(), b.green()))),
                  int(std::lround(mix(a.blue(), b.blue()))), alpha);
}

} // namespace

SwfGradientRamp::Colours SwfGradientRamp::colours(const SwfGradient &g)
{
    Colours out;
    const auto &stops = g.stops;
    if (stops.isEmpty()) {
        out.fill(QColor(0, 0, 0, 0));
        return out;
    }
    const bool linearLight = g.interpolation == kLinearRgb;
    const int first = std::clamp(stops.first().ratio, 0, Entries - 1);
    for (int k = 0; k < first; ++k)
        out[size_t(k)] = stops.first().color;
    int reached = first - 1; // the highest entry set so far
    for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
        const int from = std::clamp(stops[i].ratio, 0, Entries - 1);
        const int to = std::clamp(stops[i + 1].ratio, 0, Entries - 1);
        if (to <= from || to <= reached)
            continue;
        for (int k = std::max(from, reached + 1); k <= to; ++k)
            out[size_t(k)] = between(stops[i].color, stops[i + 1].color, double(k - from) / (to - from), linearLight);
        reached = to;
    }
    for (int k = reached + 1; k < Entries; ++k)
        out[size_t(k)] = stops.last().color;
    return out;
}

} // namespace vantor
