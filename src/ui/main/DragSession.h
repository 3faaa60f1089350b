#pragma once
// A drag inside the program (layer rows, library symbols): the widget the
// drag starts on takes the mouse and the keyboard, every move reports where
// the pointer is, Ctrl held makes it a copy (with the copy pointer), the
// release drops and Escape cancels. It never enters a nested event loop, so
// tests drive it with plain mouse and key events.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QWidget;

namespace vantor {

class DragSession : public QObject {
    Q_OBJECT
public:
    // Starts at once on the source (copy as the modifiers at the press said).
    DragSession(QWidget *source, bool copy);
    ~DragSession() override;

    // The pointer in global coordinates and whether the drag copies.
    std::function<void(const QPoint &globalPos, bool copy)> moved;
    // dropped false: cancelled (Escape, a lost grab); the session is
    // deleted right after.
    std::function<void(const QPoint &globalPos, bool dropped, bool copy)> ended;

    bool copy() const { return m_copy; }
    bool running() const { return !m_done; }
    // Ends the drag without a drop.
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCopy(bool copy);
    void finish(bool dropped);

    QPointer<QWidget> m_source;
    QPoint m_last;
    bool m_copy = false;
    bool m_done = false;
};

} // namespace vantor
