#pragma once
// A top-level window's position, size and maximised state kept in "app.ini"
// between sessions: five keys ("left", "top", "right", "bottom", "zoomed")
// in the window's own section ("Window", "PreView", "Trace", "SymbolList",
// "ScriptEditor"). The logic works on PlacementWindow, so that it runs
// without windows; the widget adapter lives with the windows.
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace vantor {

class PlacementWindow {
public:
    virtual ~PlacementWindow() = default;
    // The rectangle of the window when it is neither maximised nor
    // minimised, in screen pixels.
    virtual QRect normalGeometry() const = 0;
    virtual bool isMaximized() const = 0;
    // Width and height of the screen the window is on.
    virtual QSize screenSize() const = 0;
    // The parts of the desktop a window may occupy (each screen's area
    // without its panels); by default the screen the window is on.
    virtual std::vector<QRect> screenAreas() const { return {QRect(QPoint(0, 0), screenSize())}; }
    // Moves and sizes the normal rectangle, keeping the window's z-order.
    virtual void setNormalGeometry(const QRect &rect) = 0;
    // The same, but rect's top left corner is where the window's frame (the
    // title bar and edges that the window manager puts around it) begins;
    // the inside keeps rect's size.
    virtual void setFrameGeometry(const QRect &rect) = 0;
    virtual void showMaximized() = 0;
};

// Writes left, top, right and bottom of the normal rectangle (right and
// bottom exclusive) and "zoomed": 1 when the window is maximised and
// allowZoomed is true, else 0.
void SaveWindowPlacement(const PlacementWindow &window, const QString &section, bool allowZoomed);

// Puts the stored rectangle back, each key defaulting to the window's
// current value; a rectangle whose left or top lies beyond the screen moves
// to 0, 0 with its size. A rectangle that still does not lie wholly on one
// screen area (a screen gone, a smaller screen, a hand-edited file) is
// moved, and if need be shrunk, into the area it overlaps most, so the
// window can always be reached. A window moved so is placed by its frame,
// which keeps its title bar on the screen to be grabbed or closed; one put
// back where it was is placed by its inside, as it was stored. Maximises
// the window when "zoomed" is not 0.
void RestoreWindowPlacement(PlacementWindow &window, const QString &section);

} // namespace vantor
