#include "foundation/WindowPlacement.h"

#include "foundation/SettingsStore.h"
#include "platform/profile.h"

#include <climits>

namespace vantor {

void SaveWindowPlacement(const PlacementWindow &window, const QString &section, bool allowZoomed)
{
    const QRect r = window.normalGeometry();
    const QString file = AppIniPath();
    const auto put = [&](const char *key, int value) {
        WritePrivateProfileString(section, QString::fromLatin1(key), QString::number(value), file);
    };
    put("left", r.x());
    put("top", r.y());
    put("right", r.x() + r.width());
    put("bottom", r.y() + r.height());
    put("zoomed", allowZoomed && window.isMaximized() ? 1 : 0);
}

void RestoreWindowPlacement(PlacementWindow &window, const QString &section)
{
    const QRect current = window.normalGeometry();
    const QSize screen = window.screenSize();
    const QString file = AppIniPath();
    const auto get = [&](const char *key, int def) {
        return GetPrivateProfileInt(section, QString::fromLatin1(key), def, file);
    };
    int left = get("left", current.x());
    int top = get("top", current.y());
    const int right = get("right", current.x() + current.width());
    const int bottom = get("bottom", current.y() + current.height());
    // 64-bit: hand-edited extremes must not overflow.
    qint64 width = qint64(right) - left;
    qint64 height = qint64(bottom) - top;
    // A rectangle turned inside out (a damaged file) would leave no window
    // to see: that side keeps its current size.
    if (width <= 0 || width > INT_MAX)
        width = current.width();
    if (height <= 0 || height > INT_MAX)
        height = current.height();
    if (left > screen.width() || top > screen.height()) {
        left = 0;
        top = 0;
    }
    window.setNormalGeometry(QRect(left, top, int(width), int(height)));
    if (get("zoomed", 0) != 0)
        window.showMaximized();
}

} // namespace vantor
