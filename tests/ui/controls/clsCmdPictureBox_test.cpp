#include "foundation/KeyNames.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsPicture.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/ensureApplication.h"
#include "WaitFor.h"

#include <QLineEdit>

#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
struct Recorder {
    QStringList log;
    void attach(clsCmdPictureBox &b)
    {
        QObject::connect(&b, &clsCmdPictureBox::Click, [this] { log << "Click"; });
        QObject::connect(&b, &clsCmdPictureBox::Hover, [this] { log << "Hover"; });
        QObject::connect(&b, &clsCmdPictureBox::Leave, [this] { log << "Leave"; });
        QObject::connect(&b, &clsCmdPictureBox::RightClick, [this] { log << "RightClick"; });
        QObject::connect(&b, &clsCmdPictureBox::KeyPress, [this](int &k) { log << QStringLiteral("Key%1").arg(k); });
    }
};

// A pointer move straight to the box (the test cursor may already be there).
void moveTo(QWidget *w, QPoint p, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, held, {});
    QApplication::sendEvent(w, &e);
}

struct Fixture {
    ApplicationFirst app;
    QWidget window;
    PictureBox *box;
    clsCmdPictureBox button;
    Recorder rec;
    Fixture()
    {
        ensureApplication();
        window.resize(200, 100);
        box = new PictureBox(&window);
        box->setGeometry(10, 10, 60, 24);
        button.setBackColor(vbRGB(128, 128, 128));
        button.setPictureBox(box);
        rec.attach(button);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, vantor::test::WaitBoundMs)) << "waited for the window to become active";
    }
};
} // namespace

TEST(clsCmdPictureBox, BorderColourIsTheContrastOfTheBackground)
{
    ensureApplication();
    struct Case {
        VbColor back, border;
    } cases[] = {{vbRGB(128, 128, 128), vbRGB(224, 224, 224)}, {vbRGB(129, 0, 255), vbRGB(33, 96, 159)}};
    for (const Case &c : cases) {
        PictureBox box;
        box.setBackColor(c.back);
        clsCmdPictureBox b;
        b.setBackColor(c.back);
        b.setPictureBox(&box);
        EXPECT_EQ(b.BoderColor(), c.border);
        EXPECT_EQ(b.SelColor(), vbRGB(192, 192, 255));
    }
}

TEST(clsCmdPictureBox, HoverClickRightClickAndLeavingWithTheButtonHeld)
{
    Fixture f;
    moveTo(f.box, QPoint(5, 5));
    EXPECT_EQ(f.rec.log, QStringList{"Hover"});
    EXPECT_TRUE(f.button.isHovered());
    // The hovered face: SelColor inside a blue border.
    EXPECT_EQ(f.box->image().pixel(0, 12), qRgb(0, 0, 255));
    EXPECT_EQ(f.box->image().pixel(30, 3), qRgb(192, 192, 255));

    QTest::mouseClick(f.box, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(f.box, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.rec.log, (QStringList{"Hover", "Click", "RightClick"}));

    f.rec.log.clear();
    QTest::mousePress(f.box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.button.isPressed());
    moveTo(f.box, QPoint(100, 50), Qt::LeftButton); // held: still hovered
    EXPECT_TRUE(f.rec.log.isEmpty());
    QTest::mouseRelease(f.box, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(f.rec.log, QStringList{"Leave"});
    EXPECT_FALSE(f.button.isHovered());
}

TEST(clsCmdPictureBox, DisablingWhileHoveredLeaves)
{
    Fixture f;
    moveTo(f.box, QPoint(5, 5));
    f.button.setEnabled(false);
    EXPECT_EQ(f.rec.log, (QStringList{"Hover", "Leave"}));
    EXPECT_FALSE(f.box->isEnabled());
}

TEST(clsCmdPictureBox, WithoutCaptureEveryMoveLeaves)
{
    Fixture f;
    f.button.setBlSetCapture(false);
    moveTo(f.box, QPoint(5, 5));
    moveTo(f.box, QPoint(6, 6));
    EXPECT_EQ(f.rec.log, (QStringList{"Leave", "Leave"}));
}

TEST(clsCmdPictureBox, KeysClickMoveTheFocusAndRelay)
{
    Fixture f;
    std::vector<KeyStroke> strokes;
    auto previous = setKeyStrokeSender([&](const KeyStroke &k) { strokes.push_back(k); });
    // The active window gives its only control the focus.
    ASSERT_EVENTUALLY(f.box->hasFocus());
    QTest::keyClick(f.box, Qt::Key_Return);
    QTest::keyClick(f.box, Qt::Key_Space);
    EXPECT_EQ(f.rec.log, (QStringList{"Click", "Key32"}));
    QTest::keyClick(f.box, Qt::Key_Down);
    QTest::keyClick(f.box, Qt::Key_Left);
    setKeyStrokeSender(previous);
    // Tab, then Shift+Tab, each pressed and released.
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes.front().virtualKey, 9);
    EXPECT_TRUE(std::any_of(strokes.begin(), strokes.end(), [](const KeyStroke &k) { return k.virtualKey == 16; }));
}

TEST(clsCmdPictureBox, TabAndShiftTabLeaveTheButtonForTheNextAndPreviousControl)
{
    Fixture f;
    auto *before = new QLineEdit(&f.window);
    auto *after = new QLineEdit(&f.window);
    before->setGeometry(10, 40, 60, 20);
    after->setGeometry(80, 40, 60, 20);
    before->show();
    after->show();
    QWidget::setTabOrder(before, f.box);
    QWidget::setTabOrder(f.box, after);
    ASSERT_EVENTUALLY(f.box->hasFocus());
    // As an X server types them: both keys carry the tab character.
    QTest::sendKeyEvent(QTest::Click, f.box, Qt::Key_Tab, QStringLiteral("\t"), {});
    ASSERT_EVENTUALLY(after->hasFocus());
    QTest::sendKeyEvent(QTest::Click, after, Qt::Key_Backtab, QStringLiteral("\t"), Qt::ShiftModifier);
    ASSERT_EVENTUALLY(f.box->hasFocus());
    QTest::sendKeyEvent(QTest::Click, f.box, Qt::Key_Backtab, QStringLiteral("\t"), Qt::ShiftModifier);
    ASSERT_EVENTUALLY(before->hasFocus());
    EXPECT_TRUE(f.rec.log.isEmpty()) << "no key press is raised for the tabs";
}

TEST(clsCmdPictureBox, FocusRectangleIsDrawnWhileFocused)
{
    Fixture f;
    f.box->setBackColor(vbRGB(200, 200, 200));
    f.button.setBackColor(vbRGB(200, 200, 200));
    // i = FocusOffset + BoderWidth = 2: every other pixel of the border from (2, 2) to (58, 22) inverted.
    ASSERT_EVENTUALLY(f.box->hasFocus());
    const QImage &img = f.box->image();
    EXPECT_EQ(img.pixel(2, 2), qRgb(55, 55, 55));
    EXPECT_EQ(img.pixel(3, 2), qRgb(200, 200, 200));
    EXPECT_EQ(img.pixel(57, 21), qRgb(55, 55, 55));
    EXPECT_EQ(img.pixel(58, 2), qRgb(200, 200, 200));
}

TEST(clsCmdPictureBox, PictureModeDrawsTheMaskedPictureCentred)
{
    Fixture f;
    clsPicture normal, hover;
    normal.CreateDDB(10, 8, vbRGB(255, 0, 0));
    normal.hDC()->setPixel(0, 0, qRgb(255, 0, 255));
    normal.CreateMask(vbRGB(255, 0, 255));
    hover.CreateDDB(10, 8, vbRGB(0, 255, 0));
    hover.CreateMask(vbRGB(255, 0, 255));
    f.button.setEnabledPic(&normal);
    const QImage &img = f.box->image();
    // (60 - 10) \ 2 = 25, (24 - 8) \ 2 = 8.
    EXPECT_EQ(img.pixel(25, 8), qRgb(128, 128, 128)); // masked corner
    EXPECT_EQ(img.pixel(26, 8), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(34, 15), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(35, 15), qRgb(128, 128, 128));
    moveTo(f.box, QPoint(5, 5)); // no HoverPic yet: normal look
    EXPECT_EQ(img.pixel(26, 8), qRgb(255, 0, 0));
    f.button.setHoverPic(&hover);
    EXPECT_EQ(img.pixel(26, 8), qRgb(0, 255, 0));
}

TEST(clsCmdPictureBox, XvfbTabAndShiftTabLeaveTheButton)
{
    ensureApplication();
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    Fixture f;
    auto *other = new QLineEdit(&f.window);
    other->setGeometry(10, 50, 80, 20);
    other->show();
    f.box->setFocusPolicy(Qt::StrongFocus);
    vantor::testing::activate(f.window);
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, 3000));
    // Tab reaches the button and leaves it again, both ways.
    vantor::testing::pressTab(other);
    ASSERT_TRUE(f.box->hasFocus());
    vantor::testing::pressTab(f.box);
    EXPECT_TRUE(other->hasFocus());
    vantor::testing::pressBacktab(other);
    ASSERT_TRUE(f.box->hasFocus());
    vantor::testing::pressBacktab(f.box);
    EXPECT_TRUE(other->hasFocus());
    // The tab character is no typed key of the button.
    EXPECT_FALSE(f.rec.log.contains(QStringLiteral("Key9")));
}
