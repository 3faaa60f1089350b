#pragma once
// The small acts of a person at a window's controls: a click on a check box's box, a box's text typed
// over, an entry picked from a combo box's list, Tab and Shift+Tab as the keyboard sends them, a click on
// a list's or tree's row, a scroll bar's thumb dragged, a menu opened from the menu bar. The window is
// shown (typeOver also takes a hidden one's box); the keys go to the box the click gave the focus to.
#include "WaitFor.h"
#include "activateAsUser.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace vantor::testing {

// Where the box of a check box is (a box without a caption is wide).
constexpr int CheckBoxIndicatorX = 8;

inline void clickCheck(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(CheckBoxIndicatorX, box->height() / 2));
}

// The box clicked when it does not show the state wanted, as a person
// looks before clicking.
inline void tickTo(QCheckBox *box, bool on)
{
    if (box->isChecked() != on)
        clickCheck(box);
}

// A click on the combo box opens its list; the arrow keys walk to the
// entry of that row and Return takes it. (A click in the list right after
// it opened counts as the end of the opening press, so the keys choose.)
inline ::testing::AssertionResult pickInComboAt(QComboBox *combo, int wanted)
{
    if (wanted < 0 || wanted >= combo->count())
        return ::testing::AssertionFailure() << "the combo box has no row " << wanted;
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    QAbstractItemView *list = combo->view();
    if (!test::waitFor([list] { return list->isVisible(); }))
        return ::testing::AssertionFailure() << "the combo box's list did not open";
    for (int row = list->currentIndex().row(); row < wanted; ++row)
        QTest::keyClick(list, Qt::Key_Down);
    for (int row = list->currentIndex().row(); row > wanted; --row)
        QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    if (!test::waitFor([list] { return !list->isVisible(); }))
        return ::testing::AssertionFailure() << "the combo box's list stayed open";
    if (combo->currentIndex() != wanted)
        return ::testing::AssertionFailure() << "the combo box shows \"" << qPrintable(combo->currentText())
                                             << "\", not \"" << qPrintable(combo->itemText(wanted)) << '"';
    return ::testing::AssertionSuccess();
}

// The same for the entry of that text.
inline ::testing::AssertionResult pickInCombo(QComboBox *combo, const QString &text)
{
    const int wanted = combo->findText(text);
    if (wanted < 0)
        return ::testing::AssertionFailure() << "the combo box has no entry \"" << qPrintable(text) << '"';
    return pickInComboAt(combo, wanted);
}

// A click on the tab of that index.
inline void clickTab(QTabBar *tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}
inline void clickTab(QTabWidget *pages, int index) { clickTab(pages->tabBar(), index); }

// Where a part of a scroll bar (arrow, thumb, track) is drawn now.
inline QRect scrollBarPart(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Clicks on a scroll bar's arrows, a step a click, until it shows value:
// what a person does for a few steps. Fails when a click brings it no
// nearer (the value lies outside its range or off its steps).
inline ::testing::AssertionResult stepScrollBarTo(QScrollBar *bar, int value)
{
    const QRect add = scrollBarPart(bar, QStyle::SC_ScrollBarAddLine);
    const QRect sub = scrollBarPart(bar, QStyle::SC_ScrollBarSubLine);
    while (bar->value() != value) {
        const int before = bar->value();
        QTest::mouseClick(bar, Qt::LeftButton, {}, (value > before ? add : sub).center());
        if (std::abs(bar->value() - value) >= std::abs(before - value))
            return ::testing::AssertionFailure() << "the scroll bar stopped at " << bar->value() << " on its way to "
                                                 << value;
    }
    return ::testing::AssertionSuccess();
}

// Types text as a person does: ASCII through the keys, anything else as the
// input method's committed text (how Japanese reaches a box).
inline void typeText(QWidget *box, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClicks(box, QString(ch));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QCoreApplication::sendEvent(box, &commit);
        }
    }
}

// The old text erased with Backspace from its end, then the new typed.
inline void eraseAndType(QLineEdit *box, const QString &text)
{
    QTest::keyClick(box, Qt::Key_End);
    for (qsizetype i = box->text().size(); i > 0; --i)
        QTest::keyClick(box, Qt::Key_Backspace);
    typeText(box, text);
}

// A click into the box of the window in front (a window behind comes to
// the front first, as the person's click brings it), then its text typed
// over.
// (A box of a window kept hidden, as some owners fill theirs, takes the
// keys without the window coming to the front.)
inline void typeOver(QLineEdit *box, const QString &text)
{
    QWidget *window = box->window();
    const bool shown = window->isVisible();
    if (shown && !window->isActiveWindow())
        EXPECT_TRUE(test::activateAsUser(window)) << "the box's window did not come to the front";
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    if (shown)
        EXPECT_TRUE(test::waitFor([box] { return box->hasFocus(); })) << "the click gave the box no focus";
    eraseAndType(box, text);
}

// Tab and Shift+Tab as the X server types them: both carry the tab
// character, which a key filter sees as character 9.
inline void pressTab(QWidget *w) { QTest::sendKeyEvent(QTest::Click, w, Qt::Key_Tab, QStringLiteral("\t"), {}); }
inline void pressBacktab(QWidget *w)
{
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_Backtab, QStringLiteral("\t"), Qt::ShiftModifier);
}

// --- rows of lists and trees ---

// A click on the row of that index where the view draws it now (with the
// modifiers held: Ctrl adds a row, Shift takes a run). Fails when the row
// lies outside the view's visible part, where a person could not click it.
inline ::testing::AssertionResult clickViewRow(QAbstractItemView *view, const QModelIndex &index,
                                               Qt::KeyboardModifiers mods = {})
{
    if (!index.isValid())
        return ::testing::AssertionFailure() << "the view has no such row";
    const QRect cell = view->visualRect(index);
    if (!view->viewport()->rect().contains(cell.center()))
        return ::testing::AssertionFailure() << "row " << index.row() << " is not in the visible part of the view";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, cell.center());
    return ::testing::AssertionSuccess();
}

// A click on a list's row; fails unless the click made it the current row.
inline ::testing::AssertionResult clickListRow(QAbstractItemView *list, int row, Qt::KeyboardModifiers mods = {})
{
    if (::testing::AssertionResult clicked = clickViewRow(list, list->model()->index(row, 0, list->rootIndex()), mods);
        !clicked)
        return clicked;
    if (list->currentIndex().row() != row)
        return ::testing::AssertionFailure() << "the click left row " << list->currentIndex().row() << " current, not "
                                             << row;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult clickTreeItem(QTreeWidget *tree, QTreeWidgetItem *item, Qt::KeyboardModifiers mods = {})
{
    if (item == nullptr)
        return ::testing::AssertionFailure() << "the tree has no such item";
    return clickViewRow(tree, tree->indexFromItem(item), mods);
}

// --- a box reached by a click, its text selected with the keys ---

// A click into the box, as a person reaches it (its window brought to the
// front first); fails when the click gave it no focus. Pending events then run, as they do before the person's
// next key (a box that selects its text on focus does it from a timer).
inline ::testing::AssertionResult clickInto(QWidget *box)
{
    // What the window system has sent by now (a closed pop-up handing the
    // activation on) is seen before the person's click.
    QCoreApplication::processEvents();
    if (!box->window()->isActiveWindow() && !test::activateAsUser(box->window()))
        return ::testing::AssertionFailure() << "the box's window did not come to the front";
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    if (!test::waitFor([box] { return box->hasFocus(); }))
        return ::testing::AssertionFailure() << "the click did not put the focus in "
                                             << qPrintable(box->objectName());
    QCoreApplication::processEvents();
    return ::testing::AssertionSuccess();
}

// The box's whole text selected with End, then Shift+Home (number boxes
// swallow Ctrl+A), so that what is typed next replaces it.
inline void selectAllByKeys(QLineEdit *box)
{
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
}

// A click into the box, its text selected with the keys, the new text typed.
inline ::testing::AssertionResult clickAndRetype(QLineEdit *box, const QString &text)
{
    if (::testing::AssertionResult reached = clickInto(box); !reached)
        return reached;
    selectAllByKeys(box);
    typeText(box, text);
    return ::testing::AssertionSuccess();
}

// --- a scroll bar's thumb dragged ---

// A person's drag of a scroll bar's thumb: pressed where the thumb is drawn,
// moved a pixel at a time along the bar with the button held (the bar's
// slider is down meanwhile), let go with release().
class ThumbDrag {
public:
    explicit ThumbDrag(QScrollBar *bar) : m_bar(bar), m_at(scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center())
    {
        QTest::mousePress(m_bar, Qt::LeftButton, {}, m_at);
    }
    // Along the bar by that many pixels; negative goes back.
    void moveBy(int pixels)
    {
        const QPoint step = m_bar->orientation() == Qt::Horizontal ? QPoint(1, 0) : QPoint(0, 1);
        for (int i = 0; i != pixels; i += pixels > 0 ? 1 : -1) {
            m_at += pixels > 0 ? step : -step;
            QMouseEvent move(QEvent::MouseMove, QPointF(m_at), m_bar->mapToGlobal(QPointF(m_at)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_bar, &move);
        }
    }
    void release() { QTest::mouseRelease(m_bar, Qt::LeftButton, {}, m_at); }

private:
    QScrollBar *m_bar;
    QPoint m_at;
};

// --- scroll bar tracks, menus from the menu bar, multi-line boxes ---

// A click on a scroll bar's track beyond its thumb: one page on, towards
// the end (forward) or the start.
inline void clickScrollBarTrack(QScrollBar *bar, bool forward)
{
    const QRect page = scrollBarPart(bar, forward ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
    QTest::mouseClick(bar, Qt::LeftButton, {}, page.center());
}

// A click on a menu's title in the window's menu bar; true once the menu
// has popped up (its items are then set up as the person sees them).
inline bool openFromMenuBar(QMenuBar *bar, QMenu *menu)
{
    if (!bar || !menu)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    return test::waitFor([menu] { return menu->isVisible(); });
}

// Escape closes a menu that popped up; true once it has gone.
inline bool escapeMenu(QMenu *menu)
{
    QTest::keyClick(menu, Qt::Key_Escape);
    return test::waitFor([menu] { return !menu->isVisible(); });
}

// A click into a multi-line box's text, at its top-left corner.
inline void clickIntoText(QAbstractScrollArea *box)
{
    constexpr int Inset = 3;
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(Inset, Inset));
}

} // namespace vantor::testing
