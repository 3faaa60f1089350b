#pragma once
// Tab and Shift+Tab through the number boxes of a shown window, as a person
// works them: a click into the box, the old text erased with Backspace, a
// value typed, Tab. A good value stays and the focus moves on; Shift+Tab
// comes back; a value out of range is refused with the range message, the
// last accepted text comes back and the focus stays in the box.
#include "platform/MessageSink.h"
#include "WaitFor.h"
#include "ui/UserActs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace vantor::testing {

struct NumberBoxCase {
    const char *box; // the box's object name
    QString good;    // accepted by the box
    QString bad;     // a number out of the box's range
};

inline bool onXcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Brings a shown window to the front, as the window manager does for a click.
inline void activate(QWidget &window)
{
    window.raise();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window, 3000);
}

inline bool hasRangeMessage(const RecordingMessageSink &sink)
{
    for (const auto &e : sink.entries)
        if (e.title == QStringLiteral("数値が異常です"))
            return true;
    return false;
}

// Runs every case on window (shown); where names the window in failures.
inline void tabThroughNumberBoxes(QWidget &window, const std::vector<NumberBoxCase> &cases,
                                  RecordingMessageSink &sink, const char *where)
{
    constexpr int Wait = 3000;
    activate(window);
    for (const NumberBoxCase &c : cases) {
        SCOPED_TRACE(std::string(where) + " " + c.box);
        auto *box = window.findChild<QLineEdit *>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << "no box";
        ASSERT_TRUE(box->isVisible() && box->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, Wait));
        sink.entries.clear();

        eraseAndType(box, c.good);
        EXPECT_EQ(box->text(), c.good);
        pressTab(box);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }, Wait));
        QWidget *next = QApplication::focusWidget();
        ASSERT_TRUE(next && window.isAncestorOf(next)) << "Tab left the window";
        EXPECT_EQ(box->text(), c.good);
        EXPECT_TRUE(sink.entries.empty()) << sink.entries.front().title.toStdString();

        const std::string nextName = (next->objectName().isEmpty() ? QString::fromLatin1(next->metaObject()->className())
                                                                   : next->objectName())
                                         .toStdString();
        pressBacktab(next);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, Wait))
            << "Shift+Tab from " << nextName << " went to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " "
                                                  + QApplication::focusWidget()->metaObject()->className()
                                            : std::string("nothing"));
        EXPECT_EQ(box->text(), c.good);

        eraseAndType(box, c.bad);
        pressTab(box);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasRangeMessage(sink); }, Wait));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, Wait));
        EXPECT_EQ(box->text(), c.good);
        sink.entries.clear();
    }
}

} // namespace vantor::testing
