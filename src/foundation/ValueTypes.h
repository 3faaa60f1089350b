#pragma once
// Small value types shared by the geometry, the model and the drawing code:
// a point of two singles, and the integer rectangle and point that pixels
// are handed over in.
#include <cstdint>

namespace vantor {

// A point of two singles (x, y); screen and canvas coordinates grow to the
// right and downwards.
struct PointF {
    float x = 0;
    float y = 0;
    friend bool operator==(const PointF &, const PointF &) = default;
};

// Integer point, as pixels go to the painter.
struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const POINT &, const POINT &) = default;
};

// Integer rectangle: left, top, right, bottom (right and bottom exclusive
// where it is drawn).
struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const RECT &, const RECT &) = default;
};

inline void MakeRect(RECT &rect, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    rect = RECT{left, top, right, bottom};
}

inline POINT MakePoint(std::int32_t x, std::int32_t y)
{
    return POINT{x, y};
}

} // namespace vantor
