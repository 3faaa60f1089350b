#pragma once
// Value rules shared by the filter classes: the blur and strength clamps,
// the colour held as blue, green, red and alpha bytes, and the rounding of
// blended values. The SWF writer stores blur and distance as 16.16 and
// strength as 8.8 fixed point, hence the bounds.
#include "foundation/CsvCellReader.h"
#include "foundation/CsvCellWriter.h"
#include "foundation/RoundHalfEven.h"
#include "model/timeline/ModelRevision.h"

#include <QString>
#include <cstdint>

namespace vantor {
class clsCSV;
}

namespace vantor::filtervalues {

constexpr float kBlurMin = -32768.0f;
constexpr float kBlurMax = 32767.99f;      // 32767.990234375 as a single
constexpr float kStrengthMin = 0.0f;
constexpr float kStrengthMax = 255.99f;    // 255.99000549316406 as a single

// value x 10000 (a single product), rounded halves to even, / 10000, as a single.
float roundFourDecimals(float v);

// The setters' clamps: out-of-range values go to the bound, others are
// rounded to four decimals.
float blurClamp(float v);
float strengthClamp(float v);

// Range only, for values read from a file: a stored value never leaves the
// range that the fixed-point fields of the SWF filter records can hold.
float blurRange(float v);
float strengthRange(float v);

// this x w1 + other x w2 in double precision.
inline double blend(double a, double w1, double b, double w2) { return a * w1 + b * w2; }

// A colour as the filter records hold it: blue, green, red, then alpha.
class FilterColor {
public:
    constexpr FilterColor(int red = 0, int green = 0, int blue = 0, int alpha = 100)
        : m_b(std::uint8_t(blue)), m_g(std::uint8_t(green)), m_r(std::uint8_t(red)),
          m_a(std::uint8_t(alpha))
    {
    }

    // red + 256 x green + 65536 x blue; the high byte of a set value is ignored.
    int rgb() const { return m_r | (m_g << 8) | (m_b << 16); }
    void setRgb(int value)
    {
        ModelRevision::Step();
        m_r = std::uint8_t(value & 0xFF);
        m_g = std::uint8_t((value >> 8) & 0xFF);
        m_b = std::uint8_t((value >> 16) & 0xFF);
    }
    // "#RRGGBB", upper-case hexadecimal.
    QString text() const;

    int alpha() const { return m_a; }
    void setAlpha(int value) { ModelRevision::Step(); m_a = std::uint8_t(value & 0xFF); }

    int red() const { return m_r; }
    int green() const { return m_g; }
    int blue() const { return m_b; }
    void setChannels(int red, int green, int blue);

    // Channels and alpha blended (this x w1 + other x w2), halves to even.
    FilterColor blended(double w1, const FilterColor &other, double w2) const;

    bool operator==(const FilterColor &) const = default;

private:
    std::uint8_t m_b, m_g, m_r, m_a;
};

// The four byte cells red, green, blue, alpha of a filter record.
inline void saveColor(CsvCellWriter &cells, const FilterColor &color)
{
    cells.integer(color.red());
    cells.integer(color.green());
    cells.integer(color.blue());
    cells.integer(color.alpha());
}
inline void loadColor(CsvCellReader &cells, FilterColor &color)
{
    const int red = cells.byte();
    const int green = cells.byte();
    const int blue = cells.byte();
    color.setChannels(red, green, blue);
    color.setAlpha(cells.byte());
}

} // namespace vantor::filtervalues
