#pragma once
// What the canvas picture box hears of the mouse and the keyboard, turned
// into the handlers' terms: buttons (1 left, 2 right, 4 middle) and the key
// state (1 Shift, 2 Ctrl, 4 Alt, summed) with canvas pixel positions; a move
// without buttons is the hover; leaving the box, losing the focus, and wheel
// turns in whole notches (positive away from the user).
#include <QObject>
#include <functional>

class QInputEvent;

namespace vantor {

class CanvasEvents : public QObject {
    Q_OBJECT
public:
    explicit CanvasEvents(QWidget *canvas);

    // The key state of an input event.
    static int shiftOf(const QInputEvent &event);

    std::function<void(int button, int shift, float x, float y)> press;
    std::function<void(int button, int shift, float x, float y)> move; // buttons held: those buttons
    std::function<void(int button, int shift, float x, float y)> release;
    std::function<void(float x, float y)> doubleClick;
    std::function<void(int key, int shift)> keyDown; // Windows key codes
    std::function<void(int key)> keyPress;           // the Esc character (27) among them
    std::function<void()> leave;
    std::function<void()> focusOut;
    std::function<void(int notches)> wheel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_wheelRest = 0;
};

} // namespace vantor
