#include "ui/controls/WidgetPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <climits>

namespace vantor {

QRect WidgetPlacementWindow::normalGeometry() const
{
    // Geometry without the frame both ways, so that a round trip keeps the
    // window where it was whatever the window manager adds around it.
    const QRect normal = m_window->normalGeometry();
    return normal.isNull() ? m_window->geometry() : normal;
}

bool WidgetPlacementWindow::isMaximized() const
{
    return m_window->isMaximized();
}

QSize WidgetPlacementWindow::screenSize() const
{
    QScreen *screen = m_window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(INT_MAX, INT_MAX);
}

std::vector<QRect> WidgetPlacementWindow::screenAreas() const
{
    std::vector<QRect> areas;
    for (QScreen *screen : QGuiApplication::screens())
        areas.push_back(screen->availableGeometry());
    if (areas.empty())
        areas.push_back(QRect(QPoint(0, 0), screenSize()));
    return areas;
}

void WidgetPlacementWindow::setNormalGeometry(const QRect &rect)
{
    if (m_window->isMaximized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
    m_window->setGeometry(rect);
}

void WidgetPlacementWindow::showMaximized()
{
    m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
}

void SaveWindowPlacement(QWidget *window, const QString &section, bool allowZoomed)
{
    SaveWindowPlacement(WidgetPlacementWindow(window), section, allowZoomed);
}

void RestoreWindowPlacement(QWidget *window, const QString &section)
{
    WidgetPlacementWindow adapter(window);
    RestoreWindowPlacement(adapter, section);
}

} // namespace vantor
