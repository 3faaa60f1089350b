#include "foundation/ColorText.h"

namespace vantor {

QString ColorToHtml(std::int32_t color)
{
    const auto c = std::uint32_t(color);
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::int32_t SwapRedBlue(std::int32_t color)
{
    const auto c = std::uint32_t(color);
    return std::int32_t((c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF));
}

} // namespace vantor
