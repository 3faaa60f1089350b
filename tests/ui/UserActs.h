#pragma once
// The small acts of a person at a window's controls: a click on a check
// box's box, a box's text typed over, Tab and Shift+Tab as the keyboard
// sends them. The window must be shown; the keys go to the box the click
// gave the focus to.
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace vantor::testing {

// Where the box of a check box is (a box without a caption is wide).
constexpr int CheckBoxIndicatorX = 8;

inline void clickCheck(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(CheckBoxIndicatorX, box->height() / 2));
}

// The old text erased with Backspace from its end, then the new typed.
inline void eraseAndType(QLineEdit *box, const QString &text)
{
    QTest::keyClick(box, Qt::Key_End);
    for (qsizetype i = box->text().size(); i > 0; --i)
        QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// A click into the box, then its text typed over.
inline void typeOver(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    eraseAndType(box, text);
}

// Tab and Shift+Tab as the X server types them: both carry the tab
// character, which a key filter sees as character 9.
inline void pressTab(QWidget *w) { QTest::sendKeyEvent(QTest::Click, w, Qt::Key_Tab, QStringLiteral("\t"), {}); }
inline void pressBacktab(QWidget *w)
{
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_Backtab, QStringLiteral("\t"), Qt::ShiftModifier);
}

} // namespace vantor::testing
