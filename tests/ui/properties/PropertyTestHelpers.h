#pragma once
// What the property-dialog tests do as a user does: choose a list entry with
// the keys, select list rows with the mouse, retype a box.
#include "ui/properties/TypeText.h"
#include "WaitFor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <initializer_list>

namespace vantor {

// Moves the drop-down list to the entry with the arrow keys (each step is
// a user's choice, so the list's activation handler runs).
inline void chooseEntry(QComboBox *combo, int index)
{
    combo->setFocus();
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}

// Clicks the first row, then Ctrl-clicks the others.
inline void selectRows(QListWidget *list, std::initializer_list<int> rows)
{
    bool first = true;
    for (int row : rows) {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, first ? Qt::KeyboardModifiers() : Qt::ControlModifier,
                          r.center());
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

// Leaves the box the way Tab does, so that its controller checks it.
inline void leaveBox(QLineEdit *box)
{
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace vantor
