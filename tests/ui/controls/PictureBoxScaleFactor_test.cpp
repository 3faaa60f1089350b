// A picture box on a screen of more device pixels than pixels. At an
// uneven ratio (QT_SCALE_FACTOR=1.5, the ctest entry "scale15_ui_controls")
// the drawing is scaled smoothly rather than in rows and columns of uneven
// widths; at a whole ratio (QT_SCALE_FACTOR=2, "scale2_ui_controls") each
// pixel is an even square, and a fine picture shows in its place with the
// marks drawn over it since. Each test skips at the other ratios.
#include "ui/controls/PictureBox.h"
#include "ui/ensureApplication.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include <set>

using namespace vantor;

namespace {
constexpr int BoxPixels = 40;

bool atRatio(qreal ratio)
{
    return qGuiApp && qFuzzyCompare(qGuiApp->devicePixelRatio(), ratio);
}

// Black and white pixels in turn.
void drawChecks(PictureBox &box)
{
    QImage &img = box.image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
}

std::set<QRgb> coloursOf(const QImage &img)
{
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y) | 0xFF000000u);
    return colours;
}

struct PictureBoxScreen : ::testing::Test {
    void SetUp() override
    {
        ensureApplication();
        box.resize(BoxPixels, BoxPixels);
    }
    ApplicationFirst first;
    PictureBox box;
};
} // namespace

TEST_F(PictureBoxScreen, UnevenScaleFactorScalesTheDrawingSmoothly)
{
    if (!atRatio(1.5))
        GTEST_SKIP() << "runs at QT_SCALE_FACTOR=1.5";
    drawChecks(box);
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(60, 60));
    // Between black and white: device pixels that two pixels share.
    EXPECT_GT(coloursOf(shown).size(), 2u);

    // The tool bar's strip as the screen shows it.
    const QImage strip(QStringLiteral(VANTOR_PROGRAM_DIR "/icons/commandicons.bmp"));
    if (strip.isNull())
        return;
    PictureBox icons;
    icons.resize(strip.size());
    QPainter(&icons.image()).drawImage(0, 0, strip);
    QDir().mkpath(QStringLiteral("/tmp/shots/d57"));
    icons.grab().save(QStringLiteral("/tmp/shots/d57/toolbar-strip-1.5.png"));
}

TEST_F(PictureBoxScreen, ScaleFactor2ShowsEvenSquaresAndTheFinePicture)
{
    if (!atRatio(2))
        GTEST_SKIP() << "runs at QT_SCALE_FACTOR=2";
    drawChecks(box);
    QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(80, 80));
    EXPECT_EQ(coloursOf(shown), (std::set<QRgb>{0xFF000000u, 0xFFFFFFFFu}));
    EXPECT_EQ(shown.pixel(2, 0), shown.pixel(3, 1)); // pixel (1, 0) as a square

    // A fine picture of green over the place (10, 10) 20 x 20, then a red
    // mark drawn over the drawing at (12, 12).
    QImage fine(40, 40, QImage::Format_RGB32);
    fine.fill(Qt::green);
    fine.setDevicePixelRatio(2);
    box.setFinePicture(fine, QRect(10, 10, 20, 20), false);
    box.image().setPixel(12, 12, 0xFFFF0000u);
    shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(2 * 20, 2 * 20), 0xFF00FF00u);       // the fine picture
    EXPECT_EQ(shown.pixel(2 * 12 + 1, 2 * 12 + 1), 0xFFFF0000u); // the mark over it
    EXPECT_NE(shown.pixel(2 * 5, 2 * 5), 0xFF00FF00u);           // outside its place: the drawing
    // Clearing the background picture drops the fine one.
    box.clearPicture();
    EXPECT_FALSE(box.hasFinePicture());
}
