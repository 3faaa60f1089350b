#pragma once
// Acts on a modal window that the code under test opens and runs itself
// (exec), as a person does: only once the window is up and ready for them.
//
// Every wait has a bound. When one runs out, failure() names what was waited
// for and every modal window is closed, so the call that opened it returns
// and the test fails instead of hanging.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vantor {

template <typename Window>
class WhenModalOpens {
public:
    // How long each step may take on a loaded machine.
    static constexpr int StepBoundMs = 20000;
    static constexpr int PollMs = 10;
    static constexpr int MaxModalDepth = 8;

    // ready(w) holds once the window is fit to be used; readyText says what
    // that is, for the failure message. act(w) does what the person does.
    WhenModalOpens(QString readyText, std::function<bool(Window *)> ready, std::function<void(Window *)> act)
        : m_readyText(std::move(readyText)), m_ready(std::move(ready)), m_act(std::move(act))
    {
        m_deadline = QDeadlineTimer(StepBoundMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(PollMs);
    }
    WhenModalOpens(QString readyText, std::function<void(Window *)> act)
        : WhenModalOpens(std::move(readyText), [](Window *) { return true; }, std::move(act))
    {
    }
    WhenModalOpens(const WhenModalOpens &) = delete;
    WhenModalOpens &operator=(const WhenModalOpens &) = delete;

    // Empty once the window was used and has closed.
    QString failure() const
    {
        const bool closed = m_step == Step::Closing && m_failure.isEmpty() && (!m_window || !m_window->isVisible());
        if (m_step == Step::Done || closed)
            return QString();
        return m_failure.isEmpty() ? QStringLiteral("still waiting for ") + awaited() : m_failure;
    }

private:
    enum class Step { Opening, Readying, Closing, Done };

    QString awaited() const
    {
        switch (m_step) {
        case Step::Opening:
            return QStringLiteral("a modal %1 to open").arg(QString::fromLatin1(Window::staticMetaObject.className()));
        case Step::Readying:
            return m_readyText;
        case Step::Closing:
            return QStringLiteral("the window to close after it was used");
        case Step::Done:
            break;
        }
        return QString();
    }

    void next(Step step)
    {
        m_step = step;
        m_deadline = QDeadlineTimer(StepBoundMs);
    }

    void poll()
    {
        switch (m_step) {
        case Step::Opening:
            m_window = qobject_cast<Window *>(QApplication::activeModalWidget());
            if (m_window && m_window->isVisible())
                next(Step::Readying);
            break;
        case Step::Readying:
            if (!m_window) {
                m_failure = QStringLiteral("the window closed while waiting for ") + m_readyText;
                m_timer.stop();
                return;
            }
            if (m_ready(m_window)) {
                next(Step::Closing);
                // Posted, so that a nested modal loop the act opens (a
                // message box) leaves this poll free to end it.
                QTimer::singleShot(0, m_window, [this, w = m_window] { m_act(w); });
            }
            break;
        case Step::Closing:
            if (!m_window || !m_window->isVisible()) {
                next(Step::Done);
                m_timer.stop();
            }
            break;
        case Step::Done:
            return;
        }
        if (m_step != Step::Done && m_deadline.hasExpired())
            giveUp();
    }

    void giveUp()
    {
        m_failure = QStringLiteral("timed out after %1 ms waiting for %2").arg(StepBoundMs).arg(awaited());
        if (QWidget *top = QApplication::activeModalWidget(); top && top != m_window)
            m_failure += QStringLiteral(" (in front: \"%1\")").arg(top->windowTitle());
        m_timer.stop();
        // Front to back; a window that does not leave the stack stops it.
        for (int i = 0; i < MaxModalDepth; ++i) {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                break;
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            else
                w->hide();
        }
    }

    QString m_readyText;
    std::function<bool(Window *)> m_ready;
    std::function<void(Window *)> m_act;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
    Step m_step = Step::Opening;
    QPointer<Window> m_window;
    QString m_failure;
};

} // namespace vantor
