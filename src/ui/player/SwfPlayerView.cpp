#include "ui/player/SwfPlayerView.h"

#include "player/SwfKeyCodes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace vantor {

SwfPlayerView::SwfPlayerView(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_player, &SwfPlayer::updated, this, qOverload<>(&QWidget::update));
}

void SwfPlayerView::paintEvent(QPaintEvent *)
{
    m_player.setSize(size()); // hidden widgets get no resize event
    // Drawn onto a picture of the widget's device pixels and put down whole:
    // onto an image the player draws a frame's many small fills in place,
    // rather than each handed across Qt's threads (SwfPaintThread).
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    if (m_frame.size() != pixels)
        m_frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_frame.setDevicePixelRatio(ratio);
    {
        QPainter frame(&m_frame);
        m_player.render(frame, QRectF(rect()));
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source); // the frame's pixels as drawn
    p.drawImage(QPointF(0, 0), m_frame);
}

void SwfPlayerView::resizeEvent(QResizeEvent *event)
{
    m_player.setSize(size());
    QWidget::resizeEvent(event);
}

void SwfPlayerView::mouseMoveEvent(QMouseEvent *event)
{
    m_player.setSize(size());
    m_player.pointerMove(event->position());
}

void SwfPlayerView::mousePressEvent(QMouseEvent *event)
{
    m_player.setSize(size());
    if (event->button() == Qt::LeftButton)
        m_player.pointerPress(event->position());
}

void SwfPlayerView::mouseReleaseEvent(QMouseEvent *event)
{
    m_player.setSize(size());
    if (event->button() == Qt::LeftButton)
        m_player.pointerRelease(event->position());
}

void SwfPlayerView::leaveEvent(QEvent *event)
{
    m_player.pointerLeave();
    QWidget::leaveEvent(event);
}

namespace {
// A notch of the wheel is 120 eighths of a degree; the movie hears it as
// three lines, as Flash Player reports one with Windows' own setting.
constexpr int EighthsPerNotch = 120;
constexpr int LinesPerNotch = 3;
} // namespace

void SwfPlayerView::wheelEvent(QWheelEvent *event)
{
    m_player.setSize(size());
    m_wheelEighths += event->angleDelta().y();
    const int notches = m_wheelEighths / EighthsPerNotch;
    m_wheelEighths -= notches * EighthsPerNotch;
    if (notches != 0)
        m_player.pointerWheel(event->position(), notches * LinesPerNotch);
    event->accept();
}

namespace {
constexpr int VkShift = 16;
} // namespace

void SwfPlayerView::followShift(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        return; // its own press and release say it
    const bool wanted = event->modifiers() & Qt::ShiftModifier;
    const auto held = std::find_if(m_held.cbegin(), m_held.cend(), [](const auto &h) { return h.first == VkShift; });
    if (wanted && held == m_held.cend()) {
        m_held.append({VkShift, 0});
        m_player.keyPress(VkShift, 0);
    } else if (!wanted && held != m_held.cend()) {
        m_held.removeIf([](const std::pair<int, int> &h) { return h.first == VkShift; });
        m_player.keyRelease(VkShift, 0);
    }
}

void SwfPlayerView::keyPressEvent(QKeyEvent *event)
{
    followShift(event);
    const SwfKeyCodes::Key k = SwfKeyCodes::fromQt(event->key(), event->modifiers() & Qt::KeypadModifier, event->text());
    if (k.code != 0 || k.ascii != 0) {
        if (!event->isAutoRepeat() && k.code != 0 && !m_held.contains(std::pair(k.code, k.ascii)))
            m_held.append({k.code, k.ascii});
        m_player.keyPress(k.code, k.ascii);
    }
    event->accept();
}

void SwfPlayerView::keyReleaseEvent(QKeyEvent *event)
{
    followShift(event);
    // A held key repeats its presses; it is let go once, at the end.
    if (!event->isAutoRepeat()) {
        const SwfKeyCodes::Key k =
            SwfKeyCodes::fromQt(event->key(), event->modifiers() & Qt::KeypadModifier, event->text());
        if (k.code != 0 || k.ascii != 0) {
            m_held.removeIf([&](const std::pair<int, int> &h) { return h.first == k.code; });
            m_player.keyRelease(k.code, k.ascii);
        }
    }
    event->accept();
}

void SwfPlayerView::focusInEvent(QFocusEvent *event)
{
    m_player.setKeysHere(true);
    QWidget::focusInEvent(event);
}

void SwfPlayerView::focusOutEvent(QFocusEvent *event)
{
    m_player.setKeysHere(false);
    // The key-up goes to whichever window has the focus now; the movie would
    // see the key held for ever.
    for (const auto &[code, ascii] : std::exchange(m_held, {}))
        m_player.keyRelease(code, ascii);
    QWidget::focusOutEvent(event);
}

bool SwfPlayerView::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

bool SwfPlayerView::focusNextPrevChild(bool)
{
    return false; // the focus stays with the movie
}

} // namespace vantor
