/*
 * Paints a horizontal scroll bar into a picture box and runs it from the box's mouse and key
 * events, caught by an event filter. m_state holds the pressed part: 0 none, 1 left arrow, 2 right
 * arrow, 3 thumb, 4 and 5 the track left and right of the thumb. LayoutThumb sizes the thumb from
 * the range, PlaceThumb turns the value into its position and DrawBar paints the result, so they
 * run in that order. Arrow and track steps go through setValue and emit Change; a drag emits
 * Scroll while it moves and Change or Cancel at its end.
 */
#include "ui/controls/clsLScrollBar.h"

#include "foundation/GdiPainter.h"
#include "ui/controls/PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace vantor {

namespace {
// (l, t, r, b) boxes with exclusive right and bottom.
QRect box(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }
// QRect::right() is the last pixel inside, so one is added to get back the exclusive edge that
// box() was given.
int right(const QRect &r) { return r.right() + 1; }

// num / den rounded to the nearest whole number, halves to even (den > 0).
qint64 divRound(qint64 num, qint64 den)
{
    qint64 q = num / den, r = num % den;
    // Division truncates toward zero, so a negative remainder is moved to a floor quotient first:
    // -7 / 2 gives -3 rest -1, then -4 rest 1, a tie that stays at the even -4.
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return q;
}

qint32 clamp32(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}
} // namespace

clsLScrollBar::clsLScrollBar(QObject *parent) : QObject(parent)
{
    // Single shot, because the waits differ: press starts a long first one and repeatTick sets
    // each shorter one after it.
    m_repeat.setSingleShot(true);
    connect(&m_repeat, &QTimer::timeout, this, &clsLScrollBar::repeatTick);
}

bool clsLScrollBar::Visible() const { return m_box && m_box->isVisible(); }
void clsLScrollBar::setVisible(bool on) { if (m_box) m_box->setVisible(on); }

void clsLScrollBar::setPictureBox(PictureBox *pb)
{
    if (m_box)
        m_box->removeEventFilter(this);
    m_box = pb;
    if (!pb)
        return;
    pb->installEventFilter(this);
    // Key events reach the box only while it has the focus; a click gives it, so that Escape can
    // end a drag.
    pb->setFocusPolicy(Qt::ClickFocus);
    pb->setScaleMode(PictureBox::Scale::Pixels);
    pb->clearPicture();
    pb->Cls();
    const int W = pb->innerWidth(), H = pb->innerHeight();
    GdiPainter g(pb->image());
    g.setPen(vbRGB(128, 128, 128));
    g.setBrush(vbRGB(200, 200, 200));
    // Too narrow for two 16-pixel buttons, the bar is split into halves without a track.
    // Neighbouring parts overlap by one pixel in both layouts, so that they share a border line.
    if (W < 32) {
        m_left = box(0, 0, W / 2 + 1, H);
        m_right = box(W / 2, 0, W, H);
        m_track = QRect();
    } else {
        m_left = box(0, 0, 16, H);
        m_right = box(W - 16, 0, W, H);
        m_track = box(15, 0, W - 15, H);
    }
    g.rectangle(m_left.left(), 0, right(m_left), H);
    g.rectangle(m_right.left(), 0, right(m_right), H);
    if (!m_track.isNull()) {
        g.setBrush(vbRGB(255, 255, 255));
        g.rectangle(m_track.left(), 0, right(m_track), H);
    }
    const int s = std::max(1, std::min(m_left.height(), m_left.width()) / 4);
    {
        const int cy = (m_left.height() - 1) / 2, a = m_left.width() - s - 1;
        m_leftArrow = {QPoint(a / 2, cy), QPoint(a / 2 + s, cy - s), QPoint(a / 2 + s, cy + s)};
    }
    {
        const int cy = (m_right.height() - 1) / 2, b = (m_right.width() + s + 1) / 2, L = m_right.left();
        m_rightArrow = {QPoint(L + b, cy), QPoint(L + b - s, cy - s), QPoint(L + b - s, cy + s)};
    }
    LayoutThumb();
    PlaceThumb();
    // The button faces are painted only in this method; DrawBar counts on the frozen picture to
    // bring them back after its Cls.
    pb->freezePicture();
    m_state = 0;
    DrawBar();
    m_events = true;
}

void clsLScrollBar::LayoutThumb()
{
    const int span = m_right.left() - right(m_left) + 2;
    const qint64 range = qint64(m_max) - m_min + m_large;
    // A range of nothing (Max = Min, LargeChange 0) gives the whole span.
    qint64 size = range != 0 ? qint64(std::floor(double(m_large) / double(range) * span)) : span;
    // The thumb takes the share LargeChange has in the range, but at least 8 pixels. For a box 100
    // wide, Min 0, Max 30 and LargeChange 10, the span is 70, the size 10 / 40 of it, cut to 17,
    // and the travel 53.
    m_thumbSize = int(std::clamp<qint64>(size, 8, std::max(8, span)));
    m_travel = std::max(0, span - m_thumbSize);
}

void clsLScrollBar::PlaceThumb()
{
    const int origin = right(m_left) - 1;
    // Also keeps the division below from a zero divisor. With a travel of 53 and an origin of 15,
    // value 15 of 0 to 30 gives 26.5, rounded to 26, and so x = 41.
    if (m_max <= m_min)
        m_thumbX = origin;
    else
        m_thumbX = int(divRound((qint64(m_value) - m_min) * m_travel, qint64(m_max) - m_min) + origin);
}

void clsLScrollBar::DrawBar()
{
    if (!m_box)
        return;
    m_box->Cls();
    const int H = m_box->innerHeight();
    GdiPainter g(m_box->image());
    g.setPen(0);
    g.setBrush(0);
    auto shifted = [](std::array<QPoint, 3> pts, bool pressed) {
        std::vector<QPoint> v(pts.begin(), pts.end());
        if (pressed)
            for (QPoint &p : v)
                p += QPoint(1, 1);
        return v;
    };
    g.polygon(shifted(m_leftArrow, m_state == 1));
    g.polygon(shifted(m_rightArrow, m_state == 2));
    g.setPen(vbRGB(128, 128, 128));
    if (!m_track.isNull()) {
        g.setBrush(m_state == 4 || m_state == 5 ? vbRGB(64, 64, 64) : vbRGB(255, 255, 255));
        g.rectangle(m_track.left(), 0, right(m_track), H);
    }
    g.setBrush(vbRGB(200, 200, 200));
    g.rectangle(m_thumbX, 0, m_thumbX + m_thumbSize, H);
    m_box->Refresh();
}

void clsLScrollBar::setValue(qint32 v)
{
    if (v == m_value)
        return;
    m_value = v;
    PlaceThumb();
    DrawBar();
    if (m_events)
        Q_EMIT Change();
}

void clsLScrollBar::setMin(qint32 v)
{
    // Min can't pass Max, so the order of calls counts: to go from 0–100 to 200–300, set Max
    // first, or Min stops at 100. Going down, Min comes first.
    m_min = std::min(v, m_max);
    LayoutThumb();
    if (m_value < m_min) {
        setValue(m_min);
    } else {
        PlaceThumb();
        DrawBar();
    }
}

void clsLScrollBar::setMax(qint32 v)
{
    m_max = std::max(v, m_min);
    LayoutThumb();
    if (m_value > m_max) {
        setValue(m_max);
    } else {
        PlaceThumb();
        DrawBar();
    }
}

void clsLScrollBar::setLargeChange(qint32 v)
{
    m_large = v;
    LayoutThumb();
    PlaceThumb();
    DrawBar();
}

int clsLScrollBar::HitPart(int x) const
{
    // The thumb is tested first because at either end of its travel it covers the border pixel it
    // shares with a button.
    if (x >= m_thumbX && x < m_thumbX + m_thumbSize)
        return 3;
    if (x < right(m_left))
        return 1;
    if (x < m_right.left())
        return x < m_thumbX ? 4 : 5;
    return 2;
}

void clsLScrollBar::act()
{
    // 64-bit sums, clamped, so that steps near the limits never wrap.
    switch (m_state) {
    case 1:
        // At the limit setValue would return without drawing, so DrawBar is called here to show
        // the arrow pressed.
        if (m_value > m_min)
            setValue(clamp32(std::max<qint64>(qint64(m_value) - m_small, m_min)));
        else
            DrawBar();
        break;
    case 2:
        if (m_value < m_max)
            setValue(clamp32(std::min<qint64>(qint64(m_value) + m_small, m_max)));
        else
            DrawBar();
        break;
    case 4:
        // A page that would pass the limit stops on it: with Min 0 and LargeChange 10, value 25
        // goes to 15, but 7 goes to 0.
        setValue(qint64(m_min) + m_large > m_value ? m_min : clamp32(qint64(m_value) - m_large));
        break;
    case 5:
        setValue(qint64(m_max) - m_large < m_value ? m_max : clamp32(qint64(m_value) + m_large));
        break;
    default:
        break;
    }
}

void clsLScrollBar::press(int x)
{
    m_lastX = x;
    m_pressValue = m_value;
    m_state = HitPart(x);
    if (m_state == 3) {
        // The distance from pointer to thumb edge is kept through the drag, so the thumb doesn't
        // jump to the pointer: pressed at 45 with the thumb at 41, it is -4.
        m_grab = m_thumbX - x;
        DrawBar();
        return;
    }
    act();
    m_repeat.start(400);
}

void clsLScrollBar::repeatTick()
{
    if (m_state == 0 || m_state == 3)
        return;
    // The pointer has left the held part: act on nothing until it returns.
    if (HitPart(m_lastX) == m_state)
        act();
    // Started again even when nothing was done, so the repeat resumes if the pointer comes back
    // while the button is held.
    m_repeat.start(60);
}

bool clsLScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    // The box sends its last events from ~QWidget, when it is no longer a
    // PictureBox: test its type first, so the guarded pointer never casts it.
    if (!qobject_cast<PictureBox *>(watched) || watched != m_box)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        press(int(std::lround(e->position().x())));
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        const int x = int(std::lround(e->position().x()));
        m_lastX = x;
        if (m_state != 3 || m_travel == 0)
            return true;
        const int origin = right(m_left) - 1;
        const int p = std::clamp(x + m_grab, origin, origin + m_travel);
        m_thumbX = p;
        // The inverse of PlaceThumb: with origin 15, travel 53 and range 0 to 30, a thumb at 56
        // gives 30 * 41 / 53, rounded to 23.
        const qint32 v = clamp32(divRound((qint64(m_max) - m_min) * (p - origin), m_travel) + m_min);
        DrawBar();
        if (v != m_value) {
            // Set directly, since setValue would snap the thumb to the value's exact place and
            // emit Change during the drag.
            m_value = v;
            if (m_events)
                Q_EMIT Scroll();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_repeat.stop();
        if (m_state != 0) {
            const int was = m_state;
            m_state = 0;
            if (was == 3) {
                // The drag left the thumb at the pointer's pixel; now it moves to the place that
                // belongs to the value.
                PlaceThumb();
                if (m_events) {
                    if (m_value == m_pressValue)
                        Q_EMIT Cancel();
                    else
                        Q_EMIT Change();
                }
            }
            DrawBar();
        }
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_state == 3) {
            // With the state cleared, the button release that follows emits neither Change nor
            // Cancel.
            m_state = 0;
            m_value = m_pressValue;
            PlaceThumb();
            DrawBar();
            if (m_events)
                Q_EMIT Change();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace vantor
