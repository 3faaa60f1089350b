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
