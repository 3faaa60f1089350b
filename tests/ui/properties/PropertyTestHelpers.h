#pragma once
// What the property-dialog tests do as a user does: choose a list entry
// from the list a click opens, select list rows with the mouse, retype a box.
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/properties/TypeText.h"
#include "WaitFor.h"
#include "ui/UserActs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <cstdlib>
#include <initializer_list>

namespace vantor {

// Picks the entry from the drop-down list a click opens, with the arrow
// keys and Return (the list's activation handler runs for the pick).
inline void chooseEntry(QComboBox *combo, int index)
{
    EXPECT_TRUE(vantor::testing::pickInComboAt(combo, index));
}

// Clicks the first row, then Ctrl-clicks the others.
inline void selectRows(QListWidget *list, std::initializer_list<int> rows)
{
    bool first = true;
    for (int row : rows) {
        EXPECT_TRUE(vantor::testing::clickViewRow(list, list->model()->index(row, 0),
                                                  first ? Qt::KeyboardModifiers() : Qt::ControlModifier));
        first = false;
    }
}

inline void retypeBox(QLineEdit *box, const QString &text)
{
    // The user works in the box's window: on a desktop it is active before
    // a click can give the box the focus (the window manager activates it a
    // while after it is shown).
    QWidget *window = box->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, test::WaitBoundMs)) << "waited for the dialog to become active";
    }
    if (!box->hasFocus()) {
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EVENTUALLY(box->hasFocus());
    }
    // What the focus brings (a number box selecting its text) comes first.
    QCoreApplication::processEvents();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

// Clicks on a long scroll bar's arrows, a step a click, until it shows
// value; fails when a click brings it no nearer.
inline ::testing::AssertionResult stepLongBarTo(clsLScrollBar *bar, qint32 value)
{
    PictureBox *box = bar->pictureBox();
    if (box == nullptr)
        return ::testing::AssertionFailure() << "the scroll bar is drawn in no box";
    while (bar->Value() != value) {
        const qint32 before = bar->Value();
        const QRect arrow = value > before ? bar->rightBox() : bar->leftBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
        if (std::abs(qint64(bar->Value()) - value) >= std::abs(qint64(before) - value))
            return ::testing::AssertionFailure() << "the scroll bar stopped at " << bar->Value() << " on its way to "
                                                 << value;
    }
    return ::testing::AssertionSuccess();
}

// Leaves the box the way Tab does, so that its controller checks it.
inline void leaveBox(QLineEdit *box)
{
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace vantor
