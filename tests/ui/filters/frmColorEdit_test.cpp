#include "FiltersFixture.h"
#include "ui/UserActs.h"
#include "ui/NumberBoxTabbing.h"

#include "ui/controls/PictureBox.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/properties/ColorPickerHook.h"
#include "ui/shell/ModalDialog.h"
#include "WaitFor.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace vantor;
using namespace vantor::filterstest;

namespace {

class ColorEditTest : public WindowTest {
protected:
    static std::array<int, 3> bars(const frmColorEdit &d)
    {
        return {d.hscR()->value(), d.hscG()->value(), d.hscB()->value()};
    }
    static std::array<QString, 3> boxes(const frmColorEdit &d)
    {
        return {d.txtR()->text(), d.txtG()->text(), d.txtB()->text()};
    }
    // The colour in the middle of the current-colour swatch, as drawn.
    static QRgb swatch(PictureBox *box)
    {
        const QImage shot = box->grab().toImage();
        return shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFF;
    }
    static void typeCode(frmColorEdit &d, const QString &code)
    {
        ASSERT_TRUE(vantor::testing::clickAndRetype(d.txtCode(), code));
        QTest::keyClick(d.txtCode(), Qt::Key_Return);
    }
};

TEST(frmColorEditCode, ParsesEachNotationAsRRGGBB)
{
    struct Case {
        QString text;
        bool ok;
        int r, g, b;
    };
    const Case cases[] = {
        {"#ff8000", true, 255, 128, 0},     {"#FF8000", true, 255, 128, 0},
        {"0xFF8000", true, 255, 128, 0},    {"0XFF8000", true, 255, 128, 0},
        {"&Hff8000", true, 255, 128, 0},    {"&hFF8000", true, 255, 128, 0},
        {"16744448", true, 255, 128, 0},    {"#12ff8000", true, 255, 128, 0}, // the top byte ignored
        {"#abff8000", true, 255, 128, 0},   {"#8000", true, 0, 128, 0},
        {"-1", true, 255, 255, 255},        {"2.5", true, 0, 0, 2}, // halves to even
        {"#123456789", false, 0, 0, 0},     {"abc", false, 0, 0, 0},
        {"", false, 0, 0, 0},               {"#", false, 0, 0, 0},
        {"0x", false, 0, 0, 0},             {"&H", false, 0, 0, 0},
        {"#ff80zz", false, 0, 0, 0},        {"# ff800", false, 0, 0, 0},
        {"#-1", false, 0, 0, 0},            {"99999999999", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        int r = -1, g = -1, b = -1;
        EXPECT_EQ(frmColorEdit::ParseColorCode(c.text, r, g, b), c.ok) << c.text.toStdString();
        if (c.ok)
            EXPECT_EQ((std::array{r, g, b}), (std::array{c.r, c.g, c.b})) << c.text.toStdString();
    }
    EXPECT_EQ(frmColorEdit::ColorCodeText(255, 8, 0), QStringLiteral("#FF0800"));
}

TEST_F(ColorEditTest, OpensOnTheGivenColourAndShowsItEverywhere)
{
    frmColorEdit d(main->mainWidget());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("カラー選択"));
    d.setEditColor(0xFFFFFF);
    d.show();
    EXPECT_EQ(bars(d), (std::array{255, 255, 255}));
    EXPECT_EQ(boxes(d), (std::array<QString, 3>{"255", "255", "255"}));
    EXPECT_EQ(d.txtCode()->text(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(swatch(d.picColor()), 0xFFFFFFu);

    frmColorEdit red;
    red.setEditColor(0x0000FF); // red in the low byte
    red.show();
    EXPECT_EQ(boxes(red), (std::array<QString, 3>{"255", "0", "0"}));
    EXPECT_EQ(red.txtCode()->text(), QStringLiteral("#FF0000"));
    EXPECT_EQ(swatch(red.picColor()), 0xFF0000u);
    EXPECT_EQ(swatch(red.picColor0()), 0xFF0000u);
    EXPECT_EQ(red.EditColor(), 0x0000FF);
}

TEST_F(ColorEditTest, EnterInTheCodeBoxAppliesEveryNotationAndKeepsTheDialogOpen)
{
    for (const QString code : {"0xFF8000", "#ff8000", "&Hff8000", "16744448"}) {
        frmColorEdit d;
        d.setEditColor(0);
        d.show();
        QApplication::setActiveWindow(&d);
        typeCode(d, code);
        EXPECT_TRUE(d.isVisible()) << code.toStdString();
        EXPECT_EQ(bars(d), (std::array{255, 128, 0})) << code.toStdString();
        EXPECT_EQ(boxes(d), (std::array<QString, 3>{"255", "128", "0"}));
        EXPECT_EQ(d.txtCode()->text(), QStringLiteral("#FF8000"));
        EXPECT_EQ(swatch(d.picColor()), 0xFF8000u);
        // The opening colour stays what it was.
        EXPECT_EQ(swatch(d.picColor0()), 0x000000u);
    }
    EXPECT_TRUE(messages->entries.empty());
}

TEST_F(ColorEditTest, ABadCodeIsRefusedAndTheFocusStaysInTheCodeBox)
{
    for (const QString code : {"#123456789", "abc", "0x", "#ff80zz"}) {
        messages->entries.clear();
        frmColorEdit d;
        d.setEditColor(0x336699);
        d.show();
        QApplication::setActiveWindow(&d);
        typeCode(d, code);
        ASSERT_EQ(messageTexts(), QStringList{QStringLiteral("不正な値が入力されました。")}) << code.toStdString();
        EXPECT_EQ(messages->entries[0].style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_EQ(d.txtCode()->text(), QStringLiteral("#996633"));
        EXPECT_EQ(bars(d), (std::array{0x99, 0x66, 0x33}));
        EXPECT_TRUE(d.txtCode()->hasFocus());

        // Leaving the box for OK with a bad code: refused, the click that
        // left it does not close the dialog, and the focus comes back.
        messages->entries.clear();
        vantor::testing::typeOver(d.txtCode(), code);
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_EVENTUALLY(d.txtCode()->hasFocus());
        EXPECT_EQ(messageTexts().size(), 1);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.txtCode()->text(), QStringLiteral("#996633"));
        // The next click is a plain OK.
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.EditColor(), 0x336699);
    }
}

TEST_F(ColorEditTest, DraggingOverTheMapPicksItsPixelsAndClampsAtTheEdges)
{
    frmColorEdit d;
    d.setEditColor(0x000000);
    d.show();
    PictureBox *map = d.picColorMap();
    ASSERT_EQ(map->size(), QSize(45, 96));
    const QImage &img = map->image();
    auto barsAre = [&](QRgb p) { return bars(d) == std::array{qRed(p), qGreen(p), qBlue(p)}; };

    QTest::mousePress(map, Qt::LeftButton, {}, QPoint(22, 0));
    EXPECT_TRUE(barsAre(img.pixel(22, 0)));
    EXPECT_EQ(bars(d), (std::array{255, 0, 0})); // the full red in the middle of the top row
    // Moving with the button held, past the right and the bottom edge.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 300), map->mapToGlobal(QPointF(200, 300)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    EXPECT_TRUE(barsAre(img.pixel(44, 95)));
    EXPECT_EQ(bars(d), (std::array{255, 255, 255}));
    QMouseEvent before(QEvent::MouseMove, QPointF(-30, 40), map->mapToGlobal(QPointF(-30, 40)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map, &before);
    EXPECT_EQ(bars(d), (std::array{0, 0, 0})); // the black left edge
    QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(0, 40));

    // A right press picks nothing.
    QTest::mousePress(map, Qt::RightButton, {}, QPoint(22, 0));
    EXPECT_EQ(bars(d), (std::array{0, 0, 0}));
    QTest::mouseRelease(map, Qt::RightButton, {}, QPoint(22, 0));

    QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(22, 32)); // a third down: green
    EXPECT_EQ(swatch(d.picColor()), img.pixel(22, 32) & 0xFFFFFF);
    EXPECT_EQ(d.txtCode()->text(), frmColorEdit::ColorCodeText(qRed(img.pixel(22, 32)), qGreen(img.pixel(22, 32)),
                                                               qBlue(img.pixel(22, 32))));
}

TEST_F(ColorEditTest, TheOpeningSwatchRestoresTheOpeningColour)
{
    frmColorEdit d;
    d.setEditColor(0x204080);
    d.show();
    QApplication::setActiveWindow(&d);
    QTest::mouseClick(d.picColorMap(), Qt::LeftButton, {}, QPoint(10, 10));
    typeCode(d, QStringLiteral("#010203"));
    EXPECT_TRUE(vantor::testing::stepScrollBarTo(d.hscG(), 200));
    EXPECT_NE(bars(d), (std::array{0x80, 0x40, 0x20}));
    QTest::mouseClick(d.picColor0(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(bars(d), (std::array{0x80, 0x40, 0x20}));
    EXPECT_EQ(boxes(d), (std::array<QString, 3>{"128", "64", "32"}));
    EXPECT_EQ(d.txtCode()->text(), QStringLiteral("#804020"));
    EXPECT_EQ(swatch(d.picColor()), 0x804020u);
}

TEST_F(ColorEditTest, ChannelBoxesMoveTheirBarsWithinTheirRange)
{
    frmColorEdit d;
    d.setEditColor(0);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(vantor::testing::clickAndRetype(d.txtG(), QStringLiteral("200")));
    QTest::keyClick(d.txtG(), Qt::Key_Return);
    EXPECT_EQ(d.hscG()->value(), 200);
    EXPECT_EQ(d.txtCode()->text(), QStringLiteral("#00C800"));

    vantor::testing::selectAllByKeys(d.txtG());
    QTest::keyClicks(d.txtG(), QStringLiteral("256"));
    QTest::keyClick(d.txtG(), Qt::Key_Return);
    EXPECT_EQ(d.hscG()->value(), 200);
    EXPECT_EQ(d.txtG()->text(), QStringLiteral("200"));
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("数値が異常です"));
    // Digits only.
    vantor::testing::selectAllByKeys(d.txtG());
    QTest::keyClicks(d.txtG(), QStringLiteral("-5a"));
    EXPECT_EQ(d.txtG()->text(), QStringLiteral("5"));
}

TEST_F(ColorEditTest, OKReturnsTheBarsCancelAndTheCloseBoxReturnNothing)
{
    {
        frmColorEdit d(main->mainWidget());
        d.setEditColor(0x112233);
        d.show();
        EXPECT_TRUE(vantor::testing::stepScrollBarTo(d.hscR(), 0xAA));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.blCancel());
        EXPECT_EQ(d.EditColor(), 0x1122AA);
    }
    {
        frmColorEdit d;
        d.setEditColor(0x112233);
        d.show();
        EXPECT_TRUE(vantor::testing::stepScrollBarTo(d.hscR(), 0xAA));
        QTest::mouseClick(d.cmdCancel(), Qt::LeftButton);
        EXPECT_TRUE(d.blCancel());
        EXPECT_EQ(d.EditColor(), 0x112233);
    }
    {
        frmColorEdit d;
        d.setEditColor(0x112233);
        d.show();
        EXPECT_TRUE(vantor::testing::stepScrollBarTo(d.hscB(), 0));
        d.close();
        EXPECT_TRUE(d.blCancel());
        EXPECT_EQ(d.EditColor(), 0x112233);
    }
}

// The property dialogs' swatches reach this dialog only through the picker
// hook: it opens on the swatch's colour and answers what the user chose.
TEST_F(ColorEditTest, AsTheRegisteredPickerItAnswersTheChosenColourOrNothingOnCancel)
{
    frmColorEdit::RegisterAsColorPicker();
    bool accept = true;
    int opened = 0;
    auto previous = setRunModalHook([&](QDialog &dlg) {
        ++opened;
        auto &picker = dynamic_cast<frmColorEdit &>(dlg);
        EXPECT_EQ(picker.EditColor(), 0x336699);
        // Shown in front, as the modal run would show it.
        picker.show();
        picker.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&picker));
        typeCode(picker, QStringLiteral("#102030"));
        QTest::mouseClick(accept ? picker.cmdOK() : picker.cmdCancel(), Qt::LeftButton);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    qint32 rgb = 0x336699;
    EXPECT_TRUE(pickColor(nullptr, rgb));
    EXPECT_EQ(rgb, 0x302010); // red in the low byte
    accept = false;
    rgb = 0x336699;
    EXPECT_FALSE(pickColor(nullptr, rgb));
    EXPECT_EQ(rgb, 0x336699);
    setRunModalHook(previous);
    setColorPicker({});
    EXPECT_EQ(opened, 2);
}

TEST_F(ColorEditTest, XvfbLeavingTheCodeBoxWithABadCodeKeepsTheFocusThere)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    frmColorEdit d;
    d.setEditColor(0x336699);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::mouseClick(d.txtCode(), Qt::LeftButton);
    ASSERT_EVENTUALLY(d.txtCode()->hasFocus());
    vantor::testing::selectAllByKeys(d.txtCode());
    QTest::keyClicks(d.txtCode(), QStringLiteral("zz"));
    // A real click on OK: the box loses the focus to the button first.
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    ASSERT_EVENTUALLY(d.txtCode()->hasFocus());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("不正な値が入力されました。")});
    EXPECT_EQ(d.txtCode()->text(), QStringLiteral("#996633"));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.blCancel());
}

TEST_F(ColorEditTest, Screenshot)
{
    frmColorEdit d;
    d.setEditColor(0x3080FF);
    d.show();
    saveScreenshot(d, QStringLiteral("frmColorEdit"));
    EXPECT_EQ(swatch(d.picColor()), 0xFF8030u);
}

} // namespace

TEST_F(ColorEditTest, XvfbTabAndShiftTabThroughTheChannelBoxes)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmColorEdit d(main->mainWidget());
    d.setEditColor(0);
    d.show();
    vantor::testing::tabThroughNumberBoxes(d, {{"txtR", "17", "256"}, {"txtG", "34", "300"}, {"txtB", "51", "999"}},
                                           *messages, "frmColorEdit");
    EXPECT_EQ(d.txtCode()->text(), QStringLiteral("#112233"));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.blCancel());
    EXPECT_EQ(d.EditColor(), 0x332211);
}
