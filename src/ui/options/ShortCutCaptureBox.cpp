/*
 * Turns key presses into a shortcut combination and paints it as text. Each press replaces the
 * whole state: event routes it to keyPressEvent, which records the modifiers, maps the Qt key to a
 * virtual-key code and lets Captures decide whether to keep it. A captured combination stays after
 * the keys are released, while modifiers without a key are dropped on release. Each state change
 * repaints the box and emits captureChanged.
 */
#include "ui/options/ShortCutCaptureBox.h"

#include "foundation/KeyNames.h"

#include <QKeyEvent>
#include <QPainter>

namespace vantor {

namespace {
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;
constexpr int VkShift = 16, VkControl = 17, VkMenu = 18;
// Keys that move around or confirm: taken only with a modifier.
constexpr int PlainRefused[] = {38, 40, 37, 39, 9, 27, 13, 35, 36, 45, 46};
constexpr int TextLeft = 2, TextTop = 2;
constexpr int BoxWidth = 200, BoxHeight = 22;
} // namespace

ShortCutCaptureBox::ShortCutCaptureBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picNewShortCut"));
    setFocusPolicy(Qt::StrongFocus);
    // With the input method off, keys arrive as key events instead of being composed into text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

QSize ShortCutCaptureBox::sizeHint() const
{
    return QSize(BoxWidth, BoxHeight);
}

bool ShortCutCaptureBox::Captures(qint32 keyCode, int shift)
{
    // Tested before the mask; otherwise Ctrl held alone, code 17 with mask 2, would count as a
    // combination.
    if (keyCode == 0 || keyCode == VkShift || keyCode == VkControl || keyCode == VkMenu)
        return false;
    if (shift != 0)
        return true;
    // Plain Enter (13) is refused here, while Ctrl+Enter has already returned true above.
    for (int refused : PlainRefused)
        if (keyCode == refused)
            return false;
    return true;
}

QString ShortCutCaptureBox::Text() const
{
    QString text;
    if (m_shift)
        text += QStringLiteral("Shift+");
    if (m_ctrl)
        text += QStringLiteral("Ctrl+");
    if (m_alt)
        text += QStringLiteral("Alt+");
    // Without a key the text ends in a plus, such as "Shift+Ctrl+".
    if (m_key != 0)
        text += GetKeyName(m_key);
    return text;
}

void ShortCutCaptureBox::clear()
{
    m_shift = m_ctrl = m_alt = false;
    m_key = 0;
    update();
    Q_EMIT captureChanged();
}

bool ShortCutCaptureBox::event(QEvent *event)
{
    // Tab and Shift+Tab come here too, not to the focus chain.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the window's shortcuts do not see keys typed here
        return true;
    }
    return QWidget::event(event);
}

void ShortCutCaptureBox::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    m_shift = m.testFlag(Qt::ShiftModifier);
    m_ctrl = m.testFlag(Qt::ControlModifier);
    m_alt = m.testFlag(Qt::AltModifier);
    const int shift = (m_shift ? ShiftMask : 0) | (m_ctrl ? CtrlMask : 0) | (m_alt ? AltMask : 0);
    int key = event->key();
    // Qt reports Shift+Tab as Key_Backtab; m_shift already holds the Shift.
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab;
    const qint32 code = VirtualKeyFromQtKey(key, m.testFlag(Qt::KeypadModifier));
    // A refused key also drops the earlier capture: plain Enter blanks the box.
    m_key = Captures(code, shift) ? code : 0;
    update();
    Q_EMIT captureChanged();
    event->accept();
}

void ShortCutCaptureBox::keyReleaseEvent(QKeyEvent *event)
{
    // Releasing one of two held modifiers clears both.
    if (m_key == 0) {
        m_shift = m_ctrl = m_alt = false;
        update();
        Q_EMIT captureChanged();
    }
    event->accept();
}

void ShortCutCaptureBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The background colour depends on the focus.
    update();
}

void ShortCutCaptureBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ShortCutCaptureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), hasFocus() ? FocusColor() : palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Mid));
    // The outline's right and bottom edges would otherwise fall one pixel outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (Text().isEmpty())
        return;
    p.setPen(palette().color(QPalette::WindowText));
    // drawText takes the baseline, hence the added ascent.
    p.drawText(QPoint(TextLeft, TextTop + fontMetrics().ascent()), Text());
}

} // namespace vantor
