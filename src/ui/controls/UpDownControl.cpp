#include "ui/controls/UpDownControl.h"

#include "ui/controls/InputState.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSpinBox>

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
    step();
    m_repeat.start(500);
}

void UpDownControl::mouseReleaseEvent(QMouseEvent *)
{
    m_held = 0;
    m_repeat.stop();
    Q_EMIT mouseUp();
}

void UpDownControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionSpinBox opt;
    opt.initFrom(this);
    opt.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    opt.frame = false;
    style()->drawComplexControl(QStyle::CC_SpinBox, &opt, &p, this);
}

} // namespace vantor
