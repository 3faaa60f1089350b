/*
 * Carries a window's normal rectangle and zoomed flag to the ini file and back. Saving writes
 * edges, not sizes; restoring rebuilds width and height from them, repairs unusable values, fits
 * the result to the screen areas and only then applies it. Both directions must agree on section,
 * key names and exclusive right and bottom edges.
 */
#include "foundation/WindowPlacement.h"

#include "foundation/SettingsStore.h"
#include "platform/profile.h"

#include <algorithm>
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
    // Not r.right(), which in QRect is one less than left plus width: left 100 and width 800 store
    // 900.
    put("right", r.x() + r.width());
    put("bottom", r.y() + r.height());
    put("zoomed", allowZoomed && window.isMaximized() ? 1 : 0);
}

namespace {

// The rectangle moved (and shrunk where it is larger) into the area it
// overlaps most; unchanged when it lies wholly inside one area.
QRect ClampToScreens(QRect rect, const std::vector<QRect> &areas)
{
    const QRect *best = nullptr;
    // Below zero, so that even an area without overlap is taken; on a tie the first area stays.
    qint64 bestOverlap = -1;
    for (const QRect &area : areas) {
        if (area.isEmpty())
            continue;
        if (area.contains(rect))
            return rect;
        const QRect common = area.intersected(rect);
        const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &area;
        }
    }
    if (!best)
        return rect;
    // Shrinking comes first: std::clamp needs its upper bound no lower than its lower one.
    rect.setWidth(std::min(rect.width(), best->width()));
    rect.setHeight(std::min(rect.height(), best->height()));
    // With an area from 0 to 1919 and a width of 800 the largest left is 1120, so 1500 becomes
    // 1120.
    rect.moveLeft(std::clamp(rect.left(), best->left(), best->right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), best->top(), best->bottom() + 1 - rect.height()));
    return rect;
}

} // namespace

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
    bool moved = false;
    if (left > screen.width() || top > screen.height()) {
        left = 0;
        top = 0;
        moved = true;
    }
    const QRect stored(left, top, int(width), int(height));
    const QRect fitted = ClampToScreens(stored, window.screenAreas());
    // Only the corner is compared: a rectangle that was merely shrunk still goes back by its
    // inside.
    if (moved || fitted.topLeft() != stored.topLeft())
        window.setFrameGeometry(fitted);
    else
        window.setNormalGeometry(fitted);
    // Comes last, so the normal rectangle is already set when the window is maximised.
    if (get("zoomed", 0) != 0)
        window.showMaximized();
}

} // namespace vantor
