/*
 * Checks clsNumTextBox, which guards a QLineEdit so that it ends up holding a number its mode and
 * range allow, and clsUpDown, which steps the focused box. Input passes three stages: a filter on
 * the keys, a check on each change of the text, and a range check on Enter or on leaving the box.
 * DefaultString holds the last accepted text, which a refusal puts back. Messages go to a
 * recording sink, so the tests read title, text and style without a dialog. Clicks, typing and
 * tabbing are mostly simulated on real widgets, because the focus changes are part of what is
 * tested.
 */
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "ui/controls/UpDownControl.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/controls/clsUpDown.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/ensureApplication.h"
#include "ui/UserActs.h"
#include "WaitFor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
// The syntax pair belongs to the check on each change, for text that is no number; the range title
// belongs to the check on Enter and on leaving.
const QString kSyntaxTitle = QStringLiteral("値が不正です");
const QString kSyntaxText = QStringLiteral("半角数字以外の文字が入力されたか、\r\n異常な値が入力されました。");
const QString kRangeTitle = QStringLiteral("数値が異常です");

// Two line edits share the window so that a test can leave the guarded one for the other. The sink
// is installed before the box gets its text object or mode, so messages from then on are recorded.
struct Fixture {
    ApplicationFirst app;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previous;
    QWidget window;
    QLineEdit *edit;
    QLineEdit *other;
    clsNumTextBox box;
    Fixture(int mode)
    {
        ensureApplication();
        previous = setMessageSink(sink);
        window.resize(200, 80);
        edit = new QLineEdit(&window);
        edit->setGeometry(10, 10, 80, 20);
        other = new QLineEdit(&window);
        other->setGeometry(10, 40, 80, 20);
        box.setTextObject(edit);
        box.setMode(mode);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // The sink is set for the whole process; without this, the next test would go on writing into
    // this fixture's entries.
    ~Fixture() { setMessageSink(previous); }
    // Sets the text and makes it the accepted one as well. With setText on the edit alone, a later
    // refusal or Esc would bring back an older text.
    void setText(const QString &t)
    {
        edit->setText(t);
        box.setDefaultString(t);
    }
};
} // namespace

TEST(clsNumTextBox, KeyFilterByMode)
{
    // Of the characters typed here, mode 0 keeps the digits, 1 adds the minus, 2 the point and 3
    // both. Mode 4 lets @W,!;- through but stops the x, and 9 drops a letter as mode 0 does.
    struct Case {
        int mode;
        QString typed, kept;
    } cases[] = {
        {0, "1-2.3", "123"}, {1, "-12.", "-12"}, {2, "1.5-", "1.5"}, {3, "-1.5a", "-1.5"},
        {4, "@W,!;-x", "@W,!;-"}, {9, "a1", "1"},
    };
    for (const Case &c : cases) {
        Fixture f(c.mode);
        f.setText(QString());
        ASSERT_TRUE(vantor::testing::clickInto(f.edit));
        QTest::keyClicks(f.edit, c.typed);
        EXPECT_EQ(f.edit->text(), c.kept) << c.mode << " " << c.typed.toStdString();
    }
}

TEST(clsNumTextBox, ChangeCheckRestoresTheLastAcceptedText)
{
    Fixture f(0);
    f.setText(QStringLiteral("12"));
    // A minus sign the keys refuse comes in with a paste (Ctrl+V over the
    // selected text).
    QGuiApplication::clipboard()->setText(QStringLiteral("-5"));
    ASSERT_TRUE(vantor::testing::clickInto(f.edit));
    vantor::testing::selectAllByKeys(f.edit);
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.edit->text(), QStringLiteral("12"));
    ASSERT_EQ(f.sink->entries.size(), 1u);
    EXPECT_EQ(f.sink->entries[0].title, kSyntaxTitle);
    EXPECT_EQ(f.sink->entries[0].text, kSyntaxText);
    EXPECT_EQ(f.sink->entries[0].style, Msg::OKOnly | Msg::Exclamation);

    // The change check is not the same as the key filter: mode 0 accepts "1.5" here although its
    // keys refuse the point. A lone "-" passes in modes 1 and 3, since a negative number begins
    // with it while being typed. Eleven nines are refused in mode 0 because they do not fit a
    // 32-bit integer.
    struct Case {
        int mode;
        QString text;
        bool passes;
    } cases[] = {{0, "0", true}, {0, "1.5", true},   {0, "x", false},    {1, "-", true},   {1, "-3", true},
                 {2, "0.5", true}, {2, "-0.5", false}, {3, "-", true},   {3, "-2.5", true}, {4, "1,0", true},
                 {4, "1.0", false}, {4, "+1", false},  {0, "99999999999", false}};
    for (const Case &c : cases) {
        // No line edit is attached: Change is called directly and returns the text to keep. The
        // default "d" is no number itself, which shows that it comes back unchecked and cannot be
        // mistaken for the input.
        clsNumTextBox b;
        b.setMode(c.mode);
        b.setDefaultString(QStringLiteral("d"));
        f.sink->entries.clear();
        EXPECT_EQ(b.Change(c.text), c.passes ? c.text : QStringLiteral("d")) << c.mode << " " << c.text.toStdString();
        EXPECT_EQ(f.sink->entries.size(), c.passes ? 0u : 1u);
    }
}

TEST(clsNumTextBox, RangeCheckOnLeaveAndEnter)
{
    Fixture f(3);
    f.box.setMin(-10000.0f);
    f.box.setMax(10000.0f);
    f.setText(QStringLiteral("5"));
    std::vector<bool> entered;
    int validates = 0;
    // The flag is true when Enter was pressed on a refused value, so 10001 followed by 12.5 gives
    // true, false.
    QObject::connect(&f.box, &clsNumTextBox::PressEnter, [&](bool c) { entered.push_back(c); });
    QObject::connect(&f.box, &clsNumTextBox::Validate, [&](bool &) { ++validates; });

    // Leaving for the other box with a click: refused, the last text back,
    // and the focus kept.
    ASSERT_TRUE(vantor::testing::clickAndRetype(f.edit, QStringLiteral("10001")));
    QTest::mouseClick(f.other, Qt::LeftButton);
    EXPECT_EVENTUALLY(f.edit->hasFocus());
    EXPECT_EQ(f.edit->text(), QStringLiteral("5"));
    ASSERT_EQ(f.sink->entries.size(), 1u);
    EXPECT_EQ(f.sink->entries[0].title, kRangeTitle);
    EXPECT_EQ(f.sink->entries[0].text,
              QStringLiteral("設定値は有効範囲を超えています。\r\n[-10000～10000]の数値を入力してください。"));
    EXPECT_EQ(f.sink->entries[0].style, Msg::OKOnly | Msg::Information);
    // Validate is raised for a value that has passed the range check, so a refused one must not
    // reach it.
    EXPECT_EQ(validates, 0);

    vantor::testing::selectAllByKeys(f.edit);
    QTest::keyClicks(f.edit, QStringLiteral("10001"));
    QTest::keyClick(f.edit, Qt::Key_Return);
    vantor::testing::selectAllByKeys(f.edit);
    QTest::keyClicks(f.edit, QStringLiteral("12.5"));
    QTest::keyClick(f.edit, Qt::Key_Return);
    EXPECT_EQ(entered, (std::vector<bool>{true, false}));
    // Enter on a good value makes it the accepted text, the one a later refusal goes back to.
    EXPECT_EQ(f.box.DefaultString(), QStringLiteral("12.5"));
    EXPECT_EQ(validates, 1);

    // The accepted text itself is not checked again, even out of range:
    // the click into the other box leaves.
    f.setText(QStringLiteral("20000"));
    f.sink->entries.clear();
    QTest::mouseClick(f.other, Qt::LeftButton);
    EXPECT_EVENTUALLY(f.other->hasFocus());
    EXPECT_TRUE(f.sink->entries.empty());
    // An empty box takes the last text back silently; "-" becomes "0".
    ASSERT_TRUE(vantor::testing::clickInto(f.edit));
    vantor::testing::eraseAndType(f.edit, QString());
    QTest::mouseClick(f.other, Qt::LeftButton);
    EXPECT_EVENTUALLY(f.other->hasFocus());
    EXPECT_EQ(f.edit->text(), QStringLiteral("20000"));
    ASSERT_TRUE(vantor::testing::clickAndRetype(f.edit, QStringLiteral("-")));
    QTest::mouseClick(f.other, Qt::LeftButton);
    EXPECT_EVENTUALLY(f.other->hasFocus());
    EXPECT_EQ(f.edit->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.sink->entries.empty());
}

TEST(clsNumTextBox, LeavingARefusedValueKeepsTheFocus)
{
    // No accepted text is set in this box, so refusing 11 leaves it empty.
    Fixture f(1);
    f.box.setMin(0);
    f.box.setMax(10);
    ASSERT_TRUE(vantor::testing::clickInto(f.edit));
    QTest::keyClicks(f.edit, QStringLiteral("11"));
    QTest::mouseClick(f.other, Qt::LeftButton);
    // The click took the focus away; the refusal brings it back.
    EXPECT_EVENTUALLY(f.edit->hasFocus());
    EXPECT_EQ(f.edit->text(), QString());

    // Esc restores the last accepted text.
    f.setText(QStringLiteral("4"));
    // Typing alone accepts nothing: DefaultString is still "4" until Enter is pressed or the box
    // is left, so Esc has something to go back to.
    QTest::keyClicks(f.edit, QStringLiteral("7"));
    QTest::keyClick(f.edit, Qt::Key_Escape);
    EXPECT_EQ(f.edit->text(), QStringLiteral("4"));
}

TEST(clsNumTextBox, SteppingWithUpAndDown)
{
    // A plain arrow key steps by 1, Ctrl by 10 and Alt by 100; Ctrl with Shift counts as neither
    // and steps by 1. A step is held only by the bound it moves towards: 950 + 100 stops at 1000
    // and 5 - 10 at 0. An empty box stays empty. The sum is written as a single-precision number
    // with seven digits, which turns 9999999 + 1 into 1E+07.
    struct Case {
        QString text;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int min, max;
        QString result;
    } cases[] = {
        {"10", Qt::Key_Up, {}, -1, -1, "11"},
        {"10", Qt::Key_Up, Qt::ControlModifier, -1, -1, "20"},
        {"10", Qt::Key_Up, Qt::AltModifier, -1, -1, "110"},
        {"10", Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, -1, -1, "11"},
        {"10", Qt::Key_Down, {}, -1, -1, "9"},
        {"950", Qt::Key_Up, Qt::AltModifier, 0, 1000, "1000"},
        {"-50", Qt::Key_Up, {}, 0, 1000, "-49"},     // Up below Min is not raised
        {"2000", Qt::Key_Down, {}, 0, 1000, "1999"}, // Down above Max is not lowered
        {"5", Qt::Key_Down, Qt::ControlModifier, 0, 1000, "0"},
        {"", Qt::Key_Up, {}, -1, -1, ""},
        {"9999999", Qt::Key_Up, {}, -1, -1, "1E+07"},
        {"1.5", Qt::Key_Up, {}, -1, -1, "2.5"},
    };
    for (const Case &c : cases) {
        Fixture f(3);
        // In this table -1 stands for no range, and the box is then left without bounds.
        if (c.min != -1) {
            f.box.setMin(c.min);
            f.box.setMax(c.max);
        }
        f.setText(c.text);
        ASSERT_TRUE(vantor::testing::clickInto(f.edit));
        QTest::keyClick(f.edit, c.key, c.mods);
        EXPECT_EQ(f.edit->text(), c.result) << c.text.toStdString() << " " << c.key;
        EXPECT_TRUE(f.sink->entries.empty());
    }
}

TEST(clsNumTextBox, RangeEnable)
{
    ensureApplication();
    clsNumTextBox b;
    EXPECT_FALSE(b.RangeEnable());
    // Setting one bound is enough to turn the range on; the other still reads -1, the value of a
    // bound that is not set.
    b.setMin(0);
    EXPECT_TRUE(b.RangeEnable());
    EXPECT_EQ(b.Max(), -1);
    b.setMax(10);
    // Turning the range off also forgets the bounds, so Min reads -1 again.
    b.setRangeEnable(false);
    EXPECT_FALSE(b.RangeEnable());
    EXPECT_EQ(b.Min(), -1);
    try {
        // A range comes from its bounds and cannot be switched on without them, so passing true
        // throws.
        b.setRangeEnable(true);
        FAIL();
    } catch (const VantorError &e) {
        // The number is a signed int, so the unsigned constant is converted before comparing; it
        // reads as -2147221504.
        EXPECT_EQ(e.number(), int(0x80040000u));
        EXPECT_EQ(e.source(), QStringLiteral("clsNumTextBox[RangeEnable]"));
        EXPECT_EQ(e.description(), QStringLiteral("プロパティの使い方が不正です"));
    }
}

TEST(clsUpDown, FollowsTheFocusedBoxAndStepsIt)
{
    Fixture f(0);
    // The spin control's first parent, kept hold of because the control must return to it when no
    // box is followed any more.
    auto *home = new QWidget(&f.window);
    auto *spin = new UpDownControl(home);
    clsUpDown upDown;
    upDown.setObjUpDown(spin);
    // Registers the object that number boxes attach themselves to when they get the focus. It is a
    // local here, so the registration has to be taken back before the test ends.
    setInUpDown(&upDown);
    auto *panel = new QWidget(&f.window);
    panel->setGeometry(0, 0, 200, 80);
    panel->show();
    // The edit gets another parent than the spin control, so following it means moving the control
    // into the panel. Qt hides a widget when its parent changes, hence the show below.
    f.edit->setParent(panel);
    f.edit->setGeometry(10, 10, 80, 20);
    f.edit->show();
    f.setText(QStringLiteral("10"));
    ASSERT_TRUE(vantor::testing::clickInto(f.edit));
    EXPECT_EQ(upDown.Buddy(), &f.box);
    EXPECT_EQ(spin->parentWidget(), panel);
    // The control sits against the edit's right edge, at 10 + 80 = 90, and takes over its top and
    // height.
    EXPECT_EQ(spin->geometry(), QRect(90, 10, spin->width(), 20));
    EXPECT_TRUE(spin->isVisible());

    // Ctrl held on the upper half steps by 10 for the click and each repeat.
    QTest::mousePress(spin, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 2));
    EXPECT_EQ(f.edit->text(), QStringLiteral("20"));
    // Stands in for the repeat timer while the button is still held, so Ctrl goes on counting: 20
    // becomes 30.
    spin->autoRepeat();
    EXPECT_EQ(f.edit->text(), QStringLiteral("30"));
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 2));
    // The control is 20 high, so y 18 lies in the lower half; without Ctrl it takes 1 off 30.
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(5, 18));
    EXPECT_EQ(f.edit->text(), QStringLiteral("29"));
    // The control keeps no count of its own; the steps go to the box's text.
    EXPECT_EQ(spin->value(), 0);

    upDown.setBuddy(nullptr);
    EXPECT_EQ(spin->parentWidget(), home);
    EXPECT_FALSE(spin->isVisible());
    // upDown is destroyed at the end of the test, and a box that gets the focus later must not
    // find it.
    setInUpDown(nullptr);
}

TEST(clsNumTextBox, DigitsTooLongForTheTypeAreRefusedLikeAnOutOfRangeValue)
{
    // Each case: mode, range or none, the typed text, the message's range.
    struct Case {
        int mode;
        bool ranged;
        QString text;
        QString range;
    };
    // Eleven digits are too long for a 32-bit integer, and 45 nines lie above the largest single,
    // 3.402823E+38. Without a range the message names the limits of the type; with one it names
    // the range that was set.
    const Case cases[] = {
        {0, false, QStringLiteral("99999999999"), QStringLiteral("[-2147483648～2147483647]")},
        {1, false, QStringLiteral("-99999999999"), QStringLiteral("[-2147483648～2147483647]")},
        {0, true, QStringLiteral("99999999999"), QStringLiteral("[0～255]")},
        {3, false, QString(45, QLatin1Char('9')), QStringLiteral("[-3.402823E+38～3.402823E+38]")},
        {2, true, QString(45, QLatin1Char('9')), QStringLiteral("[0～255]")},
    };
    for (const Case &c : cases) {
        Fixture f(c.mode);
        if (c.ranged) {
            // Modes 0 and 1 get whole-number bounds, the modes with a decimal point
            // single-precision ones.
            if (c.mode < 2) {
                f.box.setMin(0);
                f.box.setMax(255);
            } else {
                f.box.setMin(0.0f);
                f.box.setMax(255.0f);
            }
        }
        f.setText(QStringLiteral("7"));
        int validates = 0;
        QObject::connect(&f.box, &clsNumTextBox::Validate, [&](bool &) { ++validates; });
        ASSERT_TRUE(vantor::testing::clickInto(f.edit));
        {
            // Typed, the change check already refuses it; an owner that
            // fills its boxes with signals blocked bypasses that check, and
            // the check of Enter must hold on its own.
            const QSignalBlocker quiet(f.edit);
            f.edit->setText(c.text);
        }
        QTest::keyClick(f.edit, Qt::Key_Return);
        EXPECT_EQ(f.edit->text(), QStringLiteral("7"));
        // The owner must not hear of a number that cannot be converted, and exactly one message
        // tells the user.
        EXPECT_EQ(validates, 0);
        ASSERT_EQ(f.sink->entries.size(), 1u);
        EXPECT_EQ(f.sink->entries[0].title, kRangeTitle);
        EXPECT_EQ(f.sink->entries[0].text,
                  QStringLiteral("設定値は有効範囲を超えています。\r\n%1の数値を入力してください。").arg(c.range));
        // A number that fits still passes an unranged box.
        vantor::testing::selectAllByKeys(f.edit);
        QTest::keyClicks(f.edit, QStringLiteral("12"));
        // 12 lies inside the range of 0 to 255 too, so the ranged cases pass here as well, with no
        // second message.
        QTest::keyClick(f.edit, Qt::Key_Return);
        EXPECT_EQ(validates, 1);
        EXPECT_EQ(f.sink->entries.size(), 1u);
    }
}

TEST(clsNumTextBox, XvfbTabLeavesTheBoxAndTakesTheValue)
{
    // Comes before the fixture because the platform name is only known once an application object
    // exists.
    ensureApplication();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    Fixture f(0);
    f.box.setMin(0);
    f.box.setMax(50);
    f.setText(QStringLiteral("3"));
    int validates = 0;
    QObject::connect(&f.box, &clsNumTextBox::Validate, [&](bool &) { ++validates; });
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    QTest::mouseClick(f.edit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.edit->hasFocus(); }, 2000));
    // Removes the "3", so that the box holds "10" after the typing and not "310", which would be
    // above 50.
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QTest::keyClicks(f.edit, QStringLiteral("10"));
    vantor::testing::pressTab(f.edit);
    // The Tab itself moved the focus: the box has lost it at once.
    EXPECT_FALSE(f.edit->hasFocus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.other->hasFocus(); }, 2000));
    // The next keys go to the next box, not to the left one.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("10"));
    EXPECT_EQ(f.other->text(), QStringLiteral("7"));
    // Leaving by Tab accepts the value just as Enter does: it becomes the default and Validate
    // comes once.
    EXPECT_EQ(f.box.DefaultString(), QStringLiteral("10"));
    EXPECT_EQ(validates, 1);
    EXPECT_TRUE(f.sink->entries.empty());

    // Shift+Tab comes back; a value out of range is refused on the way out.
    vantor::testing::pressBacktab(f.other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.edit->hasFocus(); }, 2000));
    // End drops any selection and puts the cursor after "10", so the added 0 makes 100, above the
    // maximum of 50.
    QTest::keyClick(f.edit, Qt::Key_End);
    QTest::keyClicks(f.edit, QStringLiteral("0"));
    vantor::testing::pressBacktab(f.edit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.sink->entries.empty(); }, 2000));
    EXPECT_EQ(f.sink->entries[0].title, kRangeTitle);
    // The refusal brings the focus back with a delay the test has to wait for; the text is the 10
    // accepted earlier, and Validate has not come again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.edit->hasFocus(); }, 2000));
    EXPECT_EQ(f.edit->text(), QStringLiteral("10"));
    EXPECT_EQ(validates, 1);
}
