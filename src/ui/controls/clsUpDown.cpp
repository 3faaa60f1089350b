#include "ui/controls/clsUpDown.h"

#include "ui/controls/UpDownControl.h"
#include "ui/controls/clsNumTextBox.h"

#include <QLineEdit>
#include <limits>

namespace vantor {

namespace {
QPointer<clsUpDown> &programWide()
{
    static QPointer<clsUpDown> p;
    return p;
}
} // namespace

clsUpDown *inUpDown() { return programWide(); }
void setInUpDown(clsUpDown *upDown) { programWide() = upDown; }

clsUpDown::clsUpDown(QObject *parent) : QObject(parent) {}

clsUpDown::~clsUpDown()
{
    if (m_buddy)
        setBuddy(nullptr);
    m_home = nullptr;
}

void clsUpDown::setObjUpDown(UpDownControl *control)
{
    if (m_control && m_home) {
        m_control->hide();
        m_control->setParent(m_home);
        disconnect(m_control, nullptr, this, nullptr);
    }
    disconnect(m_boxGone);
    m_buddy = nullptr;
    m_control = control;
    if (!control)
        return;
    control->hide();
    control->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_home = m_parent = control->parentWidget();
    connect(control, &UpDownControl::mouseDown, this, &clsUpDown::onMouseDown);
    connect(control, &UpDownControl::changed, this, &clsUpDown::onChange);
    connect(control, &UpDownControl::mouseUp, this, &clsUpDown::onMouseUp);
}

void clsUpDown::goHome()
{
    if (!m_control)
        return;
    m_control->hide();
    if (m_parent != m_home) {
        m_parent = m_home;
        m_control->setParent(m_home);
    }
}

void clsUpDown::setBuddy(clsNumTextBox *box)
{
    disconnect(m_boxGone);
    if (!box) {
        m_buddy = nullptr;
        goHome();
        return;
    }
    m_buddy = box;
    QLineEdit *edit = box->TextObject();
    if (!m_control || !edit)
        return;
    m_boxGone = connect(edit, &QObject::destroyed, this, [this] {
        m_buddy = nullptr;
        goHome();
    });
    QWidget *container = edit->parentWidget();
    if (container != m_parent) {
        m_parent = container;
        m_control->setParent(container);
    }
    // Geometry is in the container's pixels, so the control ends flush
    // with the box whatever unit the container measures in.
    m_control->setGeometry(edit->x() + edit->width(), edit->y(), m_control->width(), edit->height());
    const QSignalBlocker quiet(m_control);
    m_control->setValue(0);
    m_control->show();
    m_control->raise();
}

void clsUpDown::onMouseDown(int button, int shift)
{
    if (button != 1 || !m_control)
        return;
    m_lastValue = m_control->value();
    m_pressShift = shift;
    m_tracking = true;
}

void clsUpDown::onChange()
{
    if (!m_tracking || !m_control)
        return;
    const qint64 delta = qint64(m_control->value()) - m_lastValue;
    m_lastValue = m_control->value();
    if (!m_buddy)
        return;
    if (delta == -1)
        m_buddy->UpDown(40, m_pressShift);
    else if (delta == 1)
        m_buddy->UpDown(38, m_pressShift);
}

void clsUpDown::onMouseUp()
{
    m_tracking = false;
    if (m_control) {
        const QSignalBlocker quiet(m_control);
        m_control->setValue(0);
    }
}

} // namespace vantor
