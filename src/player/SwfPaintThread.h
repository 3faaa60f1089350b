#pragma once
// Draws a picture on a thread of Qt's global pool while the caller waits.
// Qt's raster engine hands each fill of more than 96 spans, made on any
// thread outside that pool, to the pool in pieces and waits for them all: a
// frame of hundreds of small antialiased shapes spends two to five times
// the filling itself on handing work over and waking threads, the more so
// on a busy machine or a single core. Drawn from a thread inside the pool,
// the engine fills in place: the same arithmetic, the same pixels.
#include <functional>

class QPainter;

namespace vantor {

class SwfPaintThread {
public:
    // Runs draw, which paints with p: on a thread of the pool when p paints
    // onto an image (widgets and pixmaps are drawn on their own thread),
    // else on the calling thread. Returns once draw has run; what draw
    // throws is thrown here.
    static void run(const QPainter &p, const std::function<void()> &draw);
};

} // namespace vantor
