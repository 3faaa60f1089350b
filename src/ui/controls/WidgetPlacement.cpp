#include "ui/controls/WidgetPlacement.h"

#include "foundation/SettingsStore.h"
#include "platform/profile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace vantor {

namespace {
// A window that never stored its placement has no "left" key.
constexpr int NoValue = INT_MIN;
// Room kept for the title bar a window manager puts above a window.
constexpr int TitleAllowance = 32;
// Room kept for the frame at its other sides.
constexpr int FrameAllowance = 8;

// The program's main window: the window's owner first, else the main
// window of the application (shown or about to be).
QWidget *anchorOf(const QWidget *window)
{
    if (QWidget *owner = window->parentWidget())
        if (QWidget *top = owner->window(); top && top != window)
            return top;
    QWidget *hidden = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == window || !qobject_cast<QMainWindow *>(w))
            continue;
        if (w->isVisible())
            return w;
        hidden = hidden ? hidden : w;
    }
    return hidden;
}

// The screen area (without panels) that holds the most of rect.
QRect areaFor(const QRect &rect)
{
    QRect best;
    qint64 most = -1;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect common = area.intersected(rect);
        const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (overlap > most) {
            most = overlap;
            best = area;
        }
    }
    return best;
}

// Where window opens by anchor now; a null rectangle without a screen.
QRect placementBy(const QWidget *anchor, const QSize &size)
{
    const QRect frame = anchor->frameGeometry();
    int menuBottom = anchor->geometry().top() - 1;
    if (auto *main = qobject_cast<const QMainWindow *>(anchor); main && main->menuWidget()) {
        const QWidget *bar = main->menuWidget();
        menuBottom += bar->isVisible() ? bar->height() : bar->sizeHint().height();
    }
    const QRect area = areaFor(frame);
    if (area.isNull())
        return QRect();
    return FirstPlacement(frame, menuBottom, size, area);
}

// Places a window when its main window is first shown: a window loaded
// before the main window has no place to be beside yet. A window manager
// puts the main window where it likes just after it is shown, so the window
// follows the main window's moves for a moment after that.
class PlaceOnAnchorShown : public QObject {
public:
    PlaceOnAnchorShown(QWidget *window, QWidget *anchor) : QObject(anchor), m_window(window), m_anchor(anchor)
    {
        anchor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            place();
            QTimer::singleShot(FollowMs, this, [this] {
                if (m_anchor)
                    m_anchor->removeEventFilter(this);
                deleteLater();
            });
        } else if (event->type() == QEvent::Move && m_shown) {
            place();
        }
        return false;
    }

private:
    static constexpr int FollowMs = 1500;

    void place()
    {
        // A window docked meanwhile belongs to its host's layout.
        if (!m_window || !m_anchor || !m_window->isWindow())
            return;
        if (const QRect r = placementBy(m_anchor, m_window->size()); !r.isNull())
            m_window->setGeometry(r);
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_anchor;
    bool m_shown = false;
};
// r moved, not resized, into inside; where it is larger, its top left corner
// stays inside (the title bar and the close box within reach).
QRect movedInside(QRect r, const QRect &inside)
{
    if (r.right() > inside.right())
        r.moveRight(inside.right());
    if (r.bottom() > inside.bottom())
        r.moveBottom(inside.bottom());
    if (r.left() < inside.left())
        r.moveLeft(inside.left());
    if (r.top() < inside.top())
        r.moveTop(inside.top());
    return r;
}

} // namespace

bool HasStoredWindowPlacement(const QString &section)
{
    return GetPrivateProfileInt(section, QStringLiteral("left"), NoValue, AppIniPath()) != NoValue;
}

QRect FirstWindowPlacement(QWidget *window, const QSize &size)
{
    const QWidget *anchor = anchorOf(window);
    return anchor ? placementBy(anchor, size) : QRect();
}

QRect FirstPlacement(const QRect &anchorFrame, int menuBottom, const QSize &size, const QRect &area)
{
    const QSize s = size.boundedTo(QSize(area.width(), area.height() - TitleAllowance));
    // The least top that leaves the main window's menu bar in sight, the
    // window's own title bar included.
    const int least = menuBottom + TitleAllowance + 1;
    // Beside the main window on the right when there is room, else centred on it.
    QRect r(QPoint(anchorFrame.right() + 1, std::max(anchorFrame.top() + TitleAllowance, least)), s);
    if (!area.contains(r)) {
        r.moveCenter(anchorFrame.center());
        if (r.top() < least)
            r.moveTop(least);
    }
    r = movedInside(r, area.adjusted(0, TitleAllowance, 0, 0));
    // Kept inside the screen it may have come up over the menu bar again:
    // below it, shorter if it must be.
    if (r.top() < least && r.left() <= anchorFrame.right() && r.right() >= anchorFrame.left()) {
        r.moveTop(least);
        if (r.bottom() > area.bottom())
            r.setBottom(area.bottom());
    }
    return r;
}

QRect FitToArea(const QRect &geometry, const QRect &area, bool moved)
{
    const QSize room(std::max(1, area.width() - 2 * FrameAllowance),
                     std::max(1, area.height() - TitleAllowance - FrameAllowance));
    QRect r(geometry.topLeft(), geometry.size().boundedTo(room));
    if (!moved)
        return r;
    return movedInside(r, area.adjusted(FrameAllowance, TitleAllowance, -FrameAllowance, -FrameAllowance));
}

void FitWindowToScreen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window never moved is placed by the window manager, which keeps
    // one that fits inside the screen: only its size changes.
    const bool moved = window->testAttribute(Qt::WA_Moved);
    const QRect r = FitToArea(window->geometry(), screen->availableGeometry(), moved);
    if (r.size() != window->size())
        window->resize(r.size());
    if (moved && r.topLeft() != window->pos())
        window->move(r.topLeft());
}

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

void WidgetPlacementWindow::setFrameGeometry(const QRect &rect)
{
    if (m_window->isMaximized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
    m_window->resize(rect.size());
    // A window shown, or not yet made, is moved by its frame (one not yet
    // made has the window manager put its frame at the point when it maps).
    if (m_window->isVisible() || !m_window->testAttribute(Qt::WA_WState_Created)) {
        m_window->move(rect.topLeft());
        return;
    }
    // A window made but hidden is placed only by its inside: it keeps the
    // room of the frame it had, or of a usual one.
    QMargins frame(FrameAllowance, TitleAllowance, FrameAllowance, FrameAllowance);
    const QRect outer = m_window->frameGeometry(), inner = m_window->geometry();
    if (outer != inner)
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), 0, 0);
    m_window->setGeometry(QRect(rect.topLeft() + QPoint(frame.left(), frame.top()), rect.size()));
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
    if (HasStoredWindowPlacement(section)) {
        RestoreWindowPlacement(adapter, section);
        return;
    }
    // First opened: by the main window, where the user looks, not in the
    // desktop's corner over the main window's menu bar.
    QWidget *anchor = anchorOf(window);
    if (!anchor) {
        // The main window opens on its own, inside its screen.
        FitWindowToScreen(window);
        return;
    }
    if (!anchor->isVisible()) {
        new PlaceOnAnchorShown(window, anchor);
        return;
    }
    if (const QRect r = placementBy(anchor, window->size()); !r.isNull())
        window->setGeometry(r);
}

} // namespace vantor
