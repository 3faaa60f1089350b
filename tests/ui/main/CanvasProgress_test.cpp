// The bar under the canvas while a movie is made: it follows every step
// and, once the work lets the window draw, shows where the work stands;
// the end clears it.
#include "ui/controls/PictureBox.h"
#include "ui/ensureApplication.h"
#include "ui/main/CanvasProgress.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vantor;

namespace {
constexpr QRgb Bar = qRgb(0, 0, 128);

// The bar's length in the picture: the pixels of its colour from the left.
int barLength(const QImage &picture)
{
    const int y = picture.height() / 2;
    int x = 0;
    while (x < picture.width() && picture.pixel(x, y) == Bar)
        ++x;
    return x;
}
} // namespace

TEST(CanvasProgress, TheBarFollowsEveryStepAndTheWindowShowsTheLast)
{
    ApplicationFirst app;
    QWidget window;
    window.resize(300, 60);
    auto *box = new PictureBox(&window);
    box->setGeometry(10, 10, 200, 12);
    box->setBackColor(vbRGB(255, 255, 255));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CanvasProgress progress(box);
    constexpr int Layers = 300;
    for (int layer = 1; layer <= Layers; ++layer) {
        progress.Disp(layer, Layers);
        ASSERT_EQ(barLength(box->image()), box->image().width() * layer / Layers) << layer;
    }
    // What the person sees once the window draws: the whole bar.
    QApplication::processEvents();
    const QImage seen = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(barLength(seen), seen.width());
    progress.Disp(Layers / 2, Layers);
    QApplication::processEvents();
    const QImage half = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(barLength(half), half.width() / 2);
    progress.HideEx();
    EXPECT_EQ(barLength(box->image()), 0);
}
