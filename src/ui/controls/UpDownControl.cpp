#include "ui/controls/UpDownControl.h"

#include "ui/controls/InputState.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {
// Room kept between a button's edge and its arrow.
constexpr int ArrowInset = 2;
} // namespace

namespace vantor {

UpDownControl::UpDownControl(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(17, 20);
    m_repeat.setSingleShot(true);
    connect(&m_repeat, &QTimer::timeout, this, &UpDownControl::autoRepeat);
}

void UpDownControl::setValue(int v)
{
    v = std::clamp(v, m_min, m_max);
    if (v == m_value)
        return;
    m_value = v;
    Q_EMIT changed();
}

void UpDownControl::setRange(int min, int max)
{
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    m_value = std::clamp(m_value, m_min, m_max);
}

void UpDownControl::step()
{
    if (m_held > 0 && m_value < m_max)
        setValue(m_value + 1);
    else if (m_held < 0 && m_value > m_min)
        setValue(m_value - 1);
}

void UpDownControl::autoRepeat()
{
    if (m_held == 0)
        return;
    step();
    m_repeat.start(100);
}

void UpDownControl::mousePressEvent(QMouseEvent *e)
{
    Q_EMIT mouseDown(buttonOf(e->button()), shiftOf(e->modifiers()));
    if (e->button() != Qt::LeftButton)
        return;
    m_held = e->position().y() < height() / 2.0 ? 1 : -1;
    update();
    step();
    m_repeat.start(500);
}

void UpDownControl::mouseReleaseEvent(QMouseEvent *)
{
    m_held = 0;
    update();
    m_repeat.stop();
    Q_EMIT mouseUp();
}

void UpDownControl::paintEvent(QPaintEvent *)
{
    // Two buttons stacked, each with its arrow; the held one looks pressed.
    QPainter p(this);
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        const bool held = m_held == (i == 0 ? 1 : -1);
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        button.state |= held ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(ArrowInset, ArrowInset, -ArrowInset, -ArrowInset);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
    }
}

} // namespace vantor
