#pragma once
// Window placement for Qt widgets: the adapter between a top-level QWidget
// and the placement logic of the foundation.
#include "foundation/WindowPlacement.h"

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

// What the windows call when they close and when they load.
void SaveWindowPlacement(QWidget *window, const QString &section, bool allowZoomed);
void RestoreWindowPlacement(QWidget *window, const QString &section);

} // namespace vantor
