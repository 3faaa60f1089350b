/*
 * Tests the number-entry dialogs, the list dialog and the number-box controller through clicks and
 * key presses sent to their widgets. Messages go to a RecordingMessageSink, installed before the
 * dialogs are made and replaced by the previous sink at the end, so a refusal can be checked as an
 * entry. On OK or Enter a number box first has to take its text: a value in range lets the dialog
 * accept, one out of range is refused with a message and the dialog stays open. Escape puts back
 * the text from before the typing and cancels.
 */
#include "foundation/Collection.h"
#include "ui/UserActs.h"
#include "platform/MessageSink.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/controls/frmInputXY.h"
#include "ui/controls/frmListBox.h"
#include "ui/controls/mToolTips.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/ensureApplication.h"
#include "ui/shell/NumberBoxDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;

TEST(frmInputXY, OKReadsBothValuesAndRefusesOutOfRange)
{
    ensureApplication();
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);
    {
        frmInputXY dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("座標値入力"));
        dlg.setX(1.5f);
        dlg.setY(2);
        dlg.show();
        vantor::testing::typeOver(dlg.txtX(), QStringLiteral("12.5"));
        vantor::testing::typeOver(dlg.txtY(), QStringLiteral("-3"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(dlg.blCancel());
        EXPECT_EQ(dlg.X(), 12.5f);
        EXPECT_EQ(dlg.Y(), -3.0f);
    }
    {
        frmInputXY dlg;
        dlg.setX(7);
        dlg.show();
        vantor::testing::typeOver(dlg.txtX(), QStringLiteral("20000"));
        // 20000 lies past the limit of 10000, so the click on OK adds one message, puts the
        // earlier 7 back in the box and leaves the dialog open.
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.txtX()->text(), QStringLiteral("7"));
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text,
                  QStringLiteral("設定値は有効範囲を超えています。\r\n[-10000～10000]の数値を入力してください。"));
        dlg.close(); // the title bar's close button
        EXPECT_TRUE(dlg.blCancel());
    }
    setMessageSink(previous);
}

TEST(frmInputXY, XvfbTabMovesBetweenTheBoxesAndOKTakesTheValues)
{
    ensureApplication();
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);
    {
        frmInputXY dlg;
        dlg.setX(1);
        dlg.setY(2);
        dlg.show();
        // Each entry names a box, then a text it accepts and one just outside the range: 10001 and
        // -10001 miss the limits by one. The accepted texts are the ones read back below.
        vantor::testing::tabThroughNumberBoxes(dlg, {{"txtX", "12.5", "10001"}, {"txtY", "-3", "-10001"}}, *sink, "frmInputXY");
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.X(), 12.5f);
        EXPECT_EQ(dlg.Y(), -3.0f);
    }
    setMessageSink(previous);
}

TEST(frmInputXY, EnterInABoxIsOKOnceTheValueIsTakenAndEscapeCancels)
{
    ensureApplication();
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);
    const auto typeInto = [](QLineEdit *box, const QString &text) {
        EXPECT_TRUE(vantor::testing::clickAndRetype(box, text));
    };
    {
        // Enter takes the value and is the dialog's OK.
        frmInputXY dlg;
        dlg.setX(1);
        dlg.setY(2);
        dlg.show();
        // A child widget gets the keyboard focus only once its window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        typeInto(dlg.txtX(), QStringLiteral("12.5"));
        typeInto(dlg.txtY(), QStringLiteral("-3"));
        // QPixmap::save doesn't create directories. The picture is for looking at; no check reads
        // it.
        QDir().mkpath(QStringLiteral("/tmp/shots"));
        dlg.grab().save(QStringLiteral("/tmp/shots/input_xy_before_enter.png"));
        // The key goes to the text box, not to the OK button: the box has to take -3 before the
        // dialog accepts, or Y() would still be 2.
        QTest::keyClick(dlg.txtY(), Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(dlg.blCancel());
        EXPECT_EQ(dlg.X(), 12.5f);
        EXPECT_EQ(dlg.Y(), -3.0f);
        EXPECT_TRUE(sink->entries.empty());
    }
    {
        // A refused value keeps the dialog open with the old text; Escape
        // then cancels it, the typed text undone.
        frmInputXY dlg;
        dlg.setX(7);
        dlg.show();
        typeInto(dlg.txtX(), QStringLiteral("20000"));
        // The keypad's Enter is a key code of its own, Key_Enter, beside the Key_Return of the
        // main keys.
        QTest::keyClick(dlg.txtX(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.txtX()->text(), QStringLiteral("7"));
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("数値が異常です"));
        // 55 is within the range but has not been taken yet, so Escape discards it and X() stays
        // 7.
        typeInto(dlg.txtX(), QStringLiteral("55"));
        QTest::keyClick(dlg.txtX(), Qt::Key_Escape);
        EXPECT_EQ(dlg.txtX()->text(), QStringLiteral("7"));
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_TRUE(dlg.blCancel());
        EXPECT_EQ(dlg.X(), 7.0f);
    }
    {
        // Outside a dialog Enter and Escape stay with the box.
        QWidget window;
        auto *box = new QLineEdit(&window);
        auto *ok = new QPushButton(QStringLiteral("&OK"), &window);
        // The name cmdOK alone must not make Return click the button: the window here is no
        // dialog.
        ok->setObjectName(QStringLiteral("cmdOK"));
        ok->move(0, 40);
        int clicks = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
        clsNumTextBox controller;
        controller.setTextObject(box);
        window.show();
        typeInto(box, QStringLiteral("5"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("5"));
    }
    setMessageSink(previous);
}

namespace {
// A dialog of the program's own kind with one number box (1 to 100) whose
// OK stores what the box holds.
class OneNumberDialog : public NumberBoxDialog {
public:
    OneNumberDialog() : NumberBoxDialog(nullptr, QStringLiteral("数値"))
    {
        box = newNumBox(QStringLiteral("txtValue"), 0, 1, 100);
        box->setText(QStringLiteral("10"));
        bindButtons(newOkButton(), newCancelButton());
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addLayout(buttonRow());
    }
    // Reached on OK only after the box has accepted its text: 250 is refused and leaves stored
    // empty, 42 gets here. Returning true lets the dialog close as accepted.
    bool store() override
    {
        stored = box->text();
        return true;
    }
    // Owned by the dialog, which becomes its parent through the layout.
    QLineEdit *box;
    QString stored;
};

// The dialog up and active, and text typed over the box's number after a
// click into the box.
void showAndTypeIntoTheBox(OneNumberDialog &dlg, const QString &text)
{
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test too.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::mouseClick(dlg.box, Qt::LeftButton);
    ASSERT_TRUE(dlg.box->hasFocus());
    vantor::testing::selectAllByKeys(dlg.box);
    QTest::keyClicks(dlg.box, text);
}
} // namespace

TEST(NumberBoxDialog, EnterIsOKAndEscapeIsCancelOnceTheBoxIsDone)
{
    ensureApplication();
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);
    {
        OneNumberDialog dlg;
        ASSERT_NO_FATAL_FAILURE(showAndTypeIntoTheBox(dlg, QStringLiteral("250")));
        QTest::keyClick(dlg.box, Qt::Key_Return); // out of range: refused, the dialog stays
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(sink->entries.size(), 1u);
        EXPECT_TRUE(dlg.stored.isEmpty());
        vantor::testing::selectAllByKeys(dlg.box);
        QTest::keyClicks(dlg.box, QStringLiteral("42"));
        dlg.grab().save(QStringLiteral("/tmp/shots/number_box_dialog_before_enter.png"));
        QTest::keyClick(dlg.box, Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.stored, QStringLiteral("42"));
        EXPECT_FALSE(dlg.blCancel());
    }
    {
        OneNumberDialog dlg;
        ASSERT_NO_FATAL_FAILURE(showAndTypeIntoTheBox(dlg, QStringLiteral("42")));
        // The typed 42 is dropped without a call to store(), and the box shows its starting 10
        // again.
        QTest::keyClick(dlg.box, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(dlg.blCancel());
        EXPECT_TRUE(dlg.stored.isEmpty());
        EXPECT_EQ(dlg.box->text(), QStringLiteral("10"));
    }
    setMessageSink(previous);
}

TEST(frmListBox, SelValueOnlyWithALineChosen)
{
    ensureApplication();
    Collection<QString> items;
    // Not in alphabetical order: the list has to keep the order of the collection.
    items.Add(QStringLiteral("b"));
    items.Add(QStringLiteral("a"));
    frmListBox dlg;
    dlg.SetList(items);
    ASSERT_EQ(dlg.List1()->count(), 2);
    EXPECT_EQ(dlg.List1()->item(0)->text(), QStringLiteral("b"));
    dlg.show();
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    // A null QString equals an empty one, so this holds for either.
    EXPECT_EQ(dlg.SelValue(), QString());

    frmListBox chosen;
    chosen.SetList(items);
    chosen.resize(200, 150);
    chosen.show();
    ASSERT_TRUE(vantor::testing::clickListRow(chosen.List1(), 1));
    // QRect::bottom() is top + height - 1, so 149 is the last row of the 150 high dialog: the
    // button sits on the lower edge and the list fills the space down to it.
    EXPECT_EQ(chosen.cmdOK()->geometry().bottom(), 149);
    EXPECT_EQ(chosen.List1()->geometry().bottom() + 1, chosen.cmdOK()->y());
    QTest::mouseClick(chosen.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(chosen.SelValue(), QStringLiteral("a"));
    EXPECT_EQ(CreateToolTipWindow(nullptr), nullptr);
}
