#pragma once
// The exact share of a pixel a convex outline covers, which the roads that
// fill outlines are measured against.
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vantor::test {

using Outline = std::vector<QPointF>;

// The part of a convex outline on one side of the line x = at (vertical)
// or y = at.
inline Outline cutBy(const Outline &in, bool vertical, double at, bool keepAbove)
{
    Outline out;
    const auto value = [vertical](QPointF p) { return vertical ? p.x() : p.y(); };
    const auto kept = [&](QPointF p) { return keepAbove ? value(p) >= at : value(p) <= at; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const QPointF a = in[i], b = in[(i + 1) % in.size()];
        if (kept(a))
            out.push_back(a);
        if (kept(a) != kept(b))
            out.push_back(a + (b - a) * ((at - value(a)) / (value(b) - value(a))));
    }
    return out;
}

inline double areaOf(const Outline &o)
{
    double twice = 0;
    for (std::size_t i = 0; i < o.size(); ++i) {
        const QPointF a = o[i], b = o[(i + 1) % o.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

// The share of pixel (x, y) the outline covers, exactly.
inline double coverage(const Outline &o, int x, int y)
{
    Outline in = cutBy(o, true, x, true);
    in = cutBy(in, true, x + 1, false);
    in = cutBy(in, false, y, true);
    in = cutBy(in, false, y + 1, false);
    return in.size() < 3 ? 0 : areaOf(in);
}

// How far a road strays from the covered area over the pixels measured:
// the most at one pixel and the mean.
struct Error {
    double max = 0, sum = 0;
    int pixels = 0;
    void add(double e)
    {
        max = std::max(max, e);
        sum += e;
        ++pixels;
    }
    void join(const Error &o)
    {
        max = std::max(max, o.max);
        sum += o.sum;
        pixels += o.pixels;
    }
    double mean() const { return pixels ? sum / pixels : 0; }
};

} // namespace vantor::test
