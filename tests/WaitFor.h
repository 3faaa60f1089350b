#pragma once
// Waiting on something that happens later (a window manager's activation, a
// timer, another thread, another process): the event loop runs until the
// condition holds, up to a bound that a loaded machine stays well inside. A
// wait that runs out fails the test and names the condition.
//
// Qt's own QTRY_VERIFY / QTRY_COMPARE report to Qt's test runner, which a
// GoogleTest program does not run: their failures are silent here, so the
// tests use these instead.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

namespace vantor::test {

constexpr int WaitBoundMs = 10000;
constexpr int WaitPollMs = 5;

// Runs the event loop until condition() holds; false once boundMs passed.
template <typename Condition>
bool waitFor(Condition condition, int boundMs = WaitBoundMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QTest::qWait(WaitPollMs);
    }
    return true;
}

} // namespace vantor::test

// The test stops unless the condition comes to hold within the bound.
#define ASSERT_EVENTUALLY(condition)                                                                    \
    ASSERT_TRUE(::vantor::test::waitFor([&] { return bool(condition); }))                               \
        << "waited " << ::vantor::test::WaitBoundMs << " ms for: " #condition

#define EXPECT_EVENTUALLY(condition)                                                                    \
    EXPECT_TRUE(::vantor::test::waitFor([&] { return bool(condition); }))                               \
        << "waited " << ::vantor::test::WaitBoundMs << " ms for: " #condition

// With a bound of its own, for what takes longer (a second program).
#define ASSERT_EVENTUALLY_WITHIN(condition, boundMs)                                                    \
    ASSERT_TRUE(::vantor::test::waitFor([&] { return bool(condition); }, boundMs))                      \
        << "waited " << (boundMs) << " ms for: " #condition

// Waits until actual == expected, then asserts it, so a failure shows both.
#define ASSERT_EVENTUALLY_EQ(actual, expected)                                                          \
    do {                                                                                                \
        ::vantor::test::waitFor([&] { return (actual) == (expected); });                                \
        ASSERT_EQ(actual, expected) << "waited " << ::vantor::test::WaitBoundMs << " ms for it";       \
    } while (false)

#define ASSERT_EVENTUALLY_EQ_WITHIN(actual, expected, boundMs)                                          \
    do {                                                                                                \
        ::vantor::test::waitFor([&] { return (actual) == (expected); }, boundMs);                       \
        ASSERT_EQ(actual, expected) << "waited " << (boundMs) << " ms for it";                         \
    } while (false)
