#pragma once
// Window placement for Qt widgets: the adapter between a top-level QWidget
// and the placement logic of the foundation.
#include "foundation/WindowPlacement.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace vantor {

class WidgetPlacementWindow : public PlacementWindow {
public:
    explicit WidgetPlacementWindow(QWidget *window) : m_window(window) {}

    QRect normalGeometry() const override;
    bool isMaximized() const override;
    QSize screenSize() const override;
    std::vector<QRect> screenAreas() const override;
    void setNormalGeometry(const QRect &rect) override;
    void setFrameGeometry(const QRect &rect) override;
    // Takes effect at once on a shown window, otherwise when it is shown.
    void showMaximized() override;

private:
    QWidget *m_window;
};

// Where a window of size opens that has no stored placement: beside the
// main window (frame anchorFrame, menu bar ending at menuBottom) on the
// right when it fits into area, else centred on it below its menu bar;
// always inside area.
QRect FirstPlacement(const QRect &anchorFrame, int menuBottom, const QSize &size, const QRect &area);

// A window's geometry (without its frame) made to fit area with its title
// bar and frame: smaller where it is larger, and, when moved is set, moved
// back inside where it lies out of it; otherwise it keeps its place.
QRect FitToArea(const QRect &geometry, const QRect &area, bool moved);
// The window fitted to the free area of its screen (FitToArea), for a window
// that opens on its own: its design size can be larger than the screen at a
// high scale or on a small screen, which would leave its title bar or its
// edges out of reach. Nothing changes off any screen.
void FitWindowToScreen(QWidget *window);

// Whether the section holds a stored placement.
bool HasStoredWindowPlacement(const QString &section);
// Where window, at size, opens by the main window now (FirstPlacement);
// null when there is no main window or screen.
QRect FirstWindowPlacement(QWidget *window, const QSize &size);

// What the windows call when they close and when they load. A window
// without a stored placement opens by the main window (FirstPlacement), once
// that is shown.
void SaveWindowPlacement(QWidget *window, const QString &section, bool allowZoomed);
void RestoreWindowPlacement(QWidget *window, const QString &section);

} // namespace vantor
