#include "ui/main/CanvasProgress.h"

#include "ui/controls/PictureBox.h"

#include <algorithm>

namespace vantor {

namespace {
constexpr VbColor BarColor = vbRGB(0, 0, 128);
}

void CanvasProgress::Disp(int value, int total)
{
    if (!m_box || total <= 0)
        return;
    m_box->Cls();
    QImage &image = m_box->image();
    const qint64 filled = qint64(image.width()) * std::clamp(value, 0, total) / total;
    GdiPainter(image).fillRect(0, 0, int(filled), image.height(), BarColor);
    m_box->Refresh();
    // The work runs without the event loop: the bar is drawn now.
    m_box->repaint();
}

void CanvasProgress::HideEx()
{
    if (!m_box)
        return;
    m_box->Cls();
    m_box->Refresh();
}

} // namespace vantor
