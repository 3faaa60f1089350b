/*
 * Checks that clsSubClass can watch a widget's events, with WndProc emitted before the widget sees
 * an event and WndProcPostAfter emitted afterwards. The fixture logs both for QEvent::User, while
 * Target counts those that reach it. One clsSubClass hooks one window at a time.
 */
#include "ui/controls/clsSubClass.h"
#include "ui/ensureApplication.h"

#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
// A window that counts the events of one custom type it handles itself.
class Target : public QWidget {
public:
    int seen = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++seen;
            return true;
        }
        return QWidget::event(e);
    }
};

struct Fixture {
    ApplicationFirst app;
    Target target;
    clsSubClass sub;
    QStringList log;
    bool handle = false;
    Fixture()
    {
        QObject::connect(&sub, &clsSubClass::WndProc, [this](QObject *, QEvent *e, int &result, bool &handled) {
            if (e->type() != QEvent::User)
                return;
            log << "pre";
            if (handle) {
                // Setting handled keeps the event from the window, and result becomes
                // lastResult().
                result = 5;
                handled = true;
            }
        });
        // The logged count shows the order: post1 after the first event means the window had
        // already counted it.
        QObject::connect(&sub, &clsSubClass::WndProcPostAfter, [this](QObject *, QEvent *e) {
            if (e->type() == QEvent::User)
                log << QStringLiteral("post%1").arg(target.seen);
        });
    }
    void send()
    {
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&target, &e);
    }
};
} // namespace

TEST(clsSubClass, PreHookMayAnswerAndThePostHookAlwaysFollows)
{
    Fixture f;
    f.sub.UnSubClass(); // idle: harmless, twice too
    f.sub.UnSubClass();
    f.sub.SubClass(&f.target);
    f.send();
    EXPECT_EQ(f.log, (QStringList{"pre", "post1"}));
    // The window's event() returned true, which reads as 1.
    EXPECT_EQ(f.sub.lastResult(), 1);

    f.log.clear();
    f.handle = true;
    f.send();
    EXPECT_EQ(f.log, (QStringList{"pre", "post1"})); // the window did not see it
    EXPECT_EQ(f.sub.lastResult(), 5);
    EXPECT_EQ(f.target.seen, 1);
}

TEST(clsSubClass, ASecondWindowOrDestructionGivesTheFirstBack)
{
    Fixture f;
    Target other;
    f.sub.SubClass(&f.target);
    f.sub.SubClass(&other);
    f.send();
    EXPECT_TRUE(f.log.isEmpty());
    EXPECT_EQ(f.target.seen, 1);
    {
        // Leaving the scope destroys this hook while its target lives on; the next event must
        // still reach the target.
        clsSubClass scoped;
        scoped.SubClass(&f.target);
    }
    f.send();
    EXPECT_EQ(f.target.seen, 2);
}
