#include "player/SwfGradientRamp.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

constexpr int kLinearRgb = 1;
constexpr double kGradientHalf = 16384; // gradient square units from its centre to its rim
constexpr double kFocalUnits = 256;     // a focal point ratio is kept in 256ths
constexpr int kReflect = 1, kRepeat = 2;
// Where one entry's flat run ends and the next begins, as a share of an
// entry: small enough that a painter's table of colours never blends them.
constexpr double kEntryEdge = 1e-6;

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

double SwfGradientRamp::storedFocal(double ratio)
{
    if (std::isnan(ratio))
        return 0;
    return std::trunc(std::clamp(ratio, -1.0, 1.0) * kFocalUnits) / kFocalUnits;
}

double SwfGradientRamp::placeAt(int fillType, double focal, QPointF point)
{
    const double x = point.x() / kGradientHalf, y = point.y() / kGradientHalf;
    if (fillType == SwfFillStyle::Linear)
        return (x + 1) / 2;
    if (fillType != SwfFillStyle::Focal)
        return std::hypot(x, y);
    const double f = std::clamp(focal, -FocalLimit, FocalLimit);
    const double dx = x - f, dy = y;
    const double along = std::hypot(dx, dy);
    if (along == 0)
        return 0;
    // The ray from the focus through the point meets the rim at s: the
    // positive root of s² + 2 f ux s + f² − 1 = 0 for the ray's direction u.
    const double ux = dx / along;
    const double s = -f * ux + std::sqrt(f * f * ux * ux - f * f + 1);
    return along / s;
}

double SwfGradientRamp::spreadPlace(double t, int spread)
{
    if (spread == kReflect) {
        t = std::abs(t);
        const double whole = std::floor(t);
        const double part = t - whole;
        return std::fmod(whole, 2) == 0 ? part : 1 - part;
    }
    if (spread == kRepeat)
        return t - std::floor(t);
    return std::clamp(t, 0.0, 1.0);
}

int SwfGradientRamp::entryAt(double t)
{
    return std::clamp(int(std::floor(t * Entries)), 0, Entries - 1);
}

QGradientStops SwfGradientRamp::steppedStops(const std::array<QColor, Entries> &colours)
{
    QGradientStops stops;
    stops.reserve(2 * Entries);
    for (int k = 0; k < Entries; ++k) {
        const double start = double(k) / Entries, end = double(k + 1) / Entries;
        stops.push_back({k == 0 ? 0.0 : start + kEntryEdge / Entries, colours[size_t(k)]});
        stops.push_back({k == Entries - 1 ? 1.0 : end, colours[size_t(k)]});
    }
    return stops;
}

} // namespace vantor
