/*
 * Turns the Qt events of a canvas widget into callbacks with plain numbers for buttons, modifiers
 * and key codes. The object installs itself as the widget's event filter and skips a callback that
 * is not set. Each call goes through guarded together with a handler name. Except for the wheel,
 * events are passed on, so the canvas still handles them itself.
 */
#include "ui/main/CanvasEvents.h"

#include "ui/shell/HandlerErrors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace vantor {

namespace {
constexpr int WheelNotch = 120;
constexpr int VkShift = 16, VkControl = 17, VkMenu = 18, VkEscape = 27;

// One bit per button, so left and right held together give 1 + 2 = 3.
int buttonsOf(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// The keys the canvas acts on, as Windows key codes; 0 for the others.
int keyCodeOf(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return VkShift;
    case Qt::Key_Control:
        return VkControl;
    case Qt::Key_Alt:
        return VkMenu;
    case Qt::Key_Escape:
        return VkEscape;
    default:
        return 0;
    }
}
} // namespace

// Tracking makes moves arrive with no button held, and click focus lets the canvas receive keys
// and later FocusOut. As a child of the canvas, the filter is deleted with it.
CanvasEvents::CanvasEvents(QWidget *canvas) : QObject(canvas)
{
    canvas->setMouseTracking(true);
    canvas->setFocusPolicy(Qt::ClickFocus);
    canvas->installEventFilter(this);
}

int CanvasEvents::shiftOf(const QInputEvent &event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

bool CanvasEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *e = static_cast<QMouseEvent *>(event);
        // press and release report the one button that changed, while move reports all buttons
        // held.
        const QPointF p = e->position();
        if (press)
            guarded(QStringLiteral("Sub picCanvas_MouseDown()"),
                    [&] { press(buttonsOf(e->button()), shiftOf(*e), float(p.x()), float(p.y())); });
        break;
    }
    case QEvent::MouseMove: {
        const auto *e = static_cast<QMouseEvent *>(event);
        const QPointF p = e->position();
        if (move)
            guarded(QStringLiteral("Sub picCanvas_MouseMove()"),
                    [&] { move(buttonsOf(e->buttons()), shiftOf(*e), float(p.x()), float(p.y())); });
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        const QPointF p = e->position();
        if (release)
            guarded(QStringLiteral("Sub picCanvas_MouseUp()"),
                    [&] { release(buttonsOf(e->button()), shiftOf(*e), float(p.x()), float(p.y())); });
        break;
    }
    case QEvent::MouseButtonDblClick: {
        // Qt sends this in place of the second press, so a double click gives one press call but
        // two release calls.
        const auto *e = static_cast<QMouseEvent *>(event);
        const QPointF p = e->position();
        if (e->button() == Qt::LeftButton && doubleClick)
            guarded(QStringLiteral("Sub picCanvas_DblClick()"), [&] { doubleClick(float(p.x()), float(p.y())); });
        break;
    }
    case QEvent::KeyPress: {
        const auto *e = static_cast<QKeyEvent *>(event);
        // Escape triggers both callbacks, keyDown first; the other known keys only keyDown, and
        // unknown keys neither.
        const int code = keyCodeOf(e->key());
        if (code != 0 && keyDown)
            guarded(QStringLiteral("Sub picCanvas_KeyDown()"), [&] { keyDown(code, shiftOf(*e)); });
        if (code == VkEscape && keyPress)
            guarded(QStringLiteral("Sub picCanvas_KeyPress()"), [&] { keyPress(VkEscape); });
        break;
    }
    case QEvent::FocusOut:
        if (focusOut)
            guarded(QStringLiteral("Sub picCanvas_LostFocus()"), [&] { focusOut(); });
        break;
    case QEvent::Leave:
        if (leave)
            guarded(QStringLiteral("Sub picCanvas_MouseMove()"), [&] { leave(); });
        break;
    case QEvent::Wheel: {
        const auto *e = static_cast<QWheelEvent *>(event);
        // Fine-grained wheels add up to whole notches.
        m_wheelRest += e->angleDelta().y();
        // Division truncates towards zero, so the rest keeps its sign. Three steps of 50 give 150,
        // which is one notch with 30 carried over; -150 gives -1 and -30.
        const int notches = m_wheelRest / WheelNotch;
        m_wheelRest -= notches * WheelNotch;
        if (notches != 0 && wheel)
            guarded(QStringLiteral("Sub WndProc()"), [&] { wheel(notches); });
        // The wheel event ends here, even when no full notch was reached, and the canvas does not
        // see it.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantor
