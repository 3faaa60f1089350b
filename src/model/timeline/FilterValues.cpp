#include "model/timeline/FilterValues.h"

#include "foundation/VBConvert.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

#include <algorithm>
#include <cmath>

namespace vantor::filtervalues {

float roundFourDecimals(float v)
{
    // A whole number of at most 1024 comes back as it is (times 10000 it is
    // below 2^24, exact in single precision, and divides back whole), and
    // most values are such: it is not put through the rounding.
    if (v >= -1024.0f && v <= 1024.0f && float(int(v)) == v)
        return v;
    const float product = v * 10000.0f; // a single product, as the setters compute it
    const double held = vb::RoundHalfEven(double(product));
    return float(held / 10000.0);
}

namespace {
// A bound as it is; inside them (NaN too) the value rounded to four decimals.
float clampFourDecimals(float v, float lowest, float highest)
{
    if (v < lowest)
        return lowest;
    if (v > highest)
        return highest;
    return roundFourDecimals(v);
}
} // namespace

float blurClamp(float v) { return clampFourDecimals(v, kBlurMin, kBlurMax); }

float strengthClamp(float v) { return clampFourDecimals(v, kStrengthMin, kStrengthMax); }

float blurRange(float v)
{
    return std::isnan(v) ? 0.0f : std::clamp(v, kBlurMin, kBlurMax);
}

float strengthRange(float v)
{
    return std::isnan(v) ? 0.0f : std::clamp(v, kStrengthMin, kStrengthMax);
}

QString FilterColor::text() const
{
    return QStringLiteral("#%1%2%3")
        .arg(int(m_r), 2, 16, QLatin1Char('0'))
        .arg(int(m_g), 2, 16, QLatin1Char('0'))
        .arg(int(m_b), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void FilterColor::setChannels(int red, int green, int blue)
{
    ModelRevision::Step();
    // A channel beyond a byte counts as its bound, as the colour function did.
    m_r = std::uint8_t(std::clamp(red, 0, 255));
    m_g = std::uint8_t(std::clamp(green, 0, 255));
    m_b = std::uint8_t(std::clamp(blue, 0, 255));
}

FilterColor FilterColor::blended(double w1, const FilterColor &other, double w2) const
{
    FilterColor r;
    r.setChannels(RoundHalfEvenInt32(blend(m_r, w1, other.m_r, w2)),
                  RoundHalfEvenInt32(blend(m_g, w1, other.m_g, w2)),
                  RoundHalfEvenInt32(blend(m_b, w1, other.m_b, w2)));
    r.setAlpha(RoundHalfEvenInt32(blend(m_a, w1, other.m_a, w2)));
    return r;
}

} // namespace vantor::filtervalues
