#pragma once
// What the canvas picture box hears of the mouse before its own handling:
// a move without buttons (the hover), leaving it, and wheel turns in whole
// notches (positive away from the user).
#include <QObject>
#include <functional>

namespace vantor {

class CanvasEvents : public QObject {
    Q_OBJECT
public:
    explicit CanvasEvents(QWidget *canvas);

    std::function<void(float x, float y)> hover;
    std::function<void()> leave;
    std::function<void(int notches)> wheel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_wheelRest = 0;
};

} // namespace vantor
