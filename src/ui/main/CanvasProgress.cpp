#include "ui/main/CanvasProgress.h"

#include "ui/controls/PictureBox.h"

#include <algorithm>

namespace vantor {

namespace {
constexpr VbColor BarColor = vbRGB(0, 0, 128);
// A bar is drawn at once at most this often: a display shows no more, and
// a movie of hundreds of layers steps it once a layer.
constexpr qint64 kLeastRepaintMs = 16;
int g_firstShowMs = CanvasProgress::FirstShowMs;
} // namespace

void CanvasProgress::setFirstShowForTests(int ms)
{
    g_firstShowMs = ms;
}

void CanvasProgress::Disp(int value, int total)
{
    if (!m_box || total <= 0)
        return;
    if (!m_started.isValid())
        m_started.start();
    m_box->Cls();
    QImage &image = m_box->image();
    const qint64 filled = qint64(image.width()) * std::clamp(value, 0, total) / total;
    GdiPainter(image).fillRect(0, 0, int(filled), image.height(), BarColor);
    m_box->Refresh();
    // The work runs without the event loop: the bar is drawn now (for a
    // canvas compile once it has lasted long enough for a person to wait on
    // it), when it has grown and not just before. Drawing at once draws every
    // part of the window that waits to be drawn, half-changed by the work,
    // and waits for the screen: a short compile leaves its bar to the event
    // loop.
    if (m_start == Start::AfterFirstShow && m_started.elapsed() < g_firstShowMs)
        return;
    if (int(filled) == m_shownFilled || (m_shownFilled >= 0 && m_shown.isValid() && m_shown.elapsed() < kLeastRepaintMs))
        return;
    m_shownFilled = int(filled);
    m_shown.start();
    m_box->repaint();
}

void CanvasProgress::HideEx()
{
    if (!m_box)
        return;
    m_shownFilled = -1;
    m_started.invalidate();
    m_box->Cls();
    m_box->Refresh();
}

} // namespace vantor
