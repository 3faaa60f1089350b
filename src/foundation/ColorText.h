#pragma once
// Colours are RGB integers (red low byte, then green, then blue).
#include <QString>
#include <cstdint>

namespace vantor {

// "#RRGGBB" with upper-case hexadecimal digits; the high byte is ignored.
QString ColorToHtml(std::int32_t color);
// Exchanges the low and the third byte; the second and the high byte stay.
std::int32_t SwapRedBlue(std::int32_t color);

} // namespace vantor
