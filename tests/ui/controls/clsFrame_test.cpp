/*
 * Checks clsFrame by reading back the pixels it paints on a PictureBox and the enabled state of
 * the box's child widgets. Each test has an application in place first, gives the box its
 * background and then hands it over with setPictureBox. The line colour follows from that
 * background, and the height of the top line from the font and the scale mode.
 */
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/ensureApplication.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vantor;

TEST(clsFrame, RectColourIsTheContrastOfTheBackground)
{
    ensureApplication();
    // Each channel moves by 32 towards the middle: 128 and above falls, 127 and below rises, so
    // (128, 127, 200) gives (96, 159, 168).
    struct Case {
        VbColor back, rect;
    } cases[] = {{vbRGB(240, 240, 240), vbRGB(208, 208, 208)},
                 {vbRGB(0, 0, 0), vbRGB(32, 32, 32)},
                 {vbRGB(128, 127, 200), vbRGB(96, 159, 168)}};
    for (const Case &c : cases) {
        PictureBox box;
        box.setBackColor(c.back);
        clsFrame frame;
        frame.setPictureBox(&box);
        EXPECT_EQ(frame.RectColor(), c.rect);
    }
}

TEST(clsFrame, FrameLinesAndTheCaptionGap)
{
    ensureApplication();
    PictureBox box;
    box.setScaleMode(PictureBox::Scale::Pixels);
    box.resize(120, 60);
    const QRgb back = qRgb(240, 240, 240);
    box.setBackColor(vbRGB(240, 240, 240));
    clsFrame frame;
    frame.setPictureBox(&box);
    const QRgb rect = qRgb(208, 208, 208);
    const QImage &img = box.image();
    // No caption: the frame starts at the top edge.
    EXPECT_EQ(frame.BorderTop(), 0.0f);
    for (int x = 5; x < 115; ++x) {
        EXPECT_EQ(img.pixel(x, 0), rect) << x;
        EXPECT_EQ(img.pixel(x, 59), rect) << x;
        EXPECT_EQ(img.pixel(x, 30), back) << x;
    }
    for (int y = 5; y < 55; ++y) {
        EXPECT_EQ(img.pixel(0, y), rect) << y;
        EXPECT_EQ(img.pixel(119, y), rect) << y;
    }

    // A caption of blanks draws no letters, so only the gap shows.
    const QString caption = QStringLiteral("    ");
    frame.setCaption(caption);
    const QFontMetrics fm(box.font());
    // The top line sits at half the font height. nearbyint rounds a half to the even number, so a
    // height of 17 gives 8.
    const int t = int(std::nearbyint(fm.height() / 2.0));
    const int w = fm.horizontalAdvance(caption);
    EXPECT_EQ(frame.BorderTop(), float(t));
    EXPECT_EQ(img.pixel(60, 0), back);
    // The gap covers x 8 to w + 8, one pixel more than the text's width.
    for (int x = 5; x < 115; ++x)
        EXPECT_EQ(img.pixel(x, t), (x >= 8 && x < w + 9) ? back : rect) << x;

    // A fill colours the inside, a twips box reports BorderTop in twips.
    frame.setFillColor(vbRGB(255, 255, 0));
    EXPECT_EQ(img.pixel(60, 30), qRgb(255, 255, 0));
    box.setScaleMode(PictureBox::Scale::Twips);
    frame.Disp();
    EXPECT_EQ(frame.BorderTop(), float(t * 15));
}

TEST(clsFrame, ControlsEnabledReachesOnlyTheBoxChildren)
{
    ensureApplication();
    QWidget form;
    auto *box = new PictureBox(&form);
    auto *inside = new QLineEdit(box);
    auto *outside = new QLineEdit(&form);
    clsFrame frame;
    frame.setPictureBox(box);
    frame.ControlsEnabled(&form, false);
    EXPECT_FALSE(inside->isEnabled());
    EXPECT_TRUE(outside->isEnabled());
    EXPECT_TRUE(box->isEnabled());
}
