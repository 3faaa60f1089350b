#pragma once
// Lets a window see every event of one object before that object handles
// it: the pre hook (WndProc) may answer the event itself (Handled, with a
// Result) so that the object never sees it; the post hook
// (WndProcPostAfter) follows the object's own handling, or the answer.
#include <QObject>
#include <QPointer>

class QEvent;

namespace vantor {

class clsSubClass : public QObject {
    Q_OBJECT
public:
    explicit clsSubClass(QObject *parent = nullptr);
    ~clsSubClass() override;

    // Watches the object (an earlier one is given back first).
    void SubClass(QObject *target);
    void UnSubClass();
    QObject *subclassed() const { return m_target; }
    // The object's own handling of an event; 1 when it took the event.
    int CallOldWindowProc(QEvent *event);
    // The result of the last event that went through the hooks.
    int lastResult() const { return m_lastResult; }

Q_SIGNALS:
    void WndProc(QObject *target, QEvent *event, int &result, bool &handled);
    void WndProcPostAfter(QObject *target, QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int WindowProcDispatch(QObject *target, QEvent *event);

    QPointer<QObject> m_target;
    QEvent *m_passing = nullptr; // the event being handed to the object itself
    int m_lastResult = 0;
};

} // namespace vantor
