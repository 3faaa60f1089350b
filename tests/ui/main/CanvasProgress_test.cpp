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

namespace {
// The paint events a widget receives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// How long a work runs before its bar is drawn at once, for one test.
struct FirstShowAfter {
    explicit FirstShowAfter(int ms) { CanvasProgress::setFirstShowForTests(ms); }
    ~FirstShowAfter() { CanvasProgress::setFirstShowForTests(CanvasProgress::FirstShowMs); }
};

constexpr int OneHourMs = 3600 * 1000;

struct ProgressWindow {
    ProgressWindow()
    {
        window.resize(300, 60);
        box = new PictureBox(&window);
        box->setGeometry(10, 10, 200, 12);
        box->setBackColor(vbRGB(255, 255, 255));
        window.show();
    }
    QWidget window;
    PictureBox *box;
};
} // namespace

// A canvas compile over before a person could read its bar draws nothing at
// once: the window draws the bar once, when the event loop runs.
TEST(CanvasProgress, AShortWorkLeavesItsBarToTheEventLoop)
{
    ApplicationFirst app;
    ProgressWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QApplication::processEvents();
    const FirstShowAfter notYet(OneHourMs);
    PaintCount paints(w.box);
    CanvasProgress progress(w.box, CanvasProgress::Start::AfterFirstShow);
    for (int layer = 1; layer <= 10; ++layer)
        progress.Disp(layer, 10);
    EXPECT_EQ(paints.count, 0);
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 1);
    const QImage seen = w.box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(barLength(seen), seen.width());
}

// A canvas compile that has lasted draws its bar at once as it grows; once
// cleared, the next compile starts its wait anew.
TEST(CanvasProgress, ALongWorkDrawsItsBarAtOnceAndTheNextWorkWaitsAnew)
{
    ApplicationFirst app;
    ProgressWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QApplication::processEvents();
    PaintCount paints(w.box);
    CanvasProgress progress(w.box, CanvasProgress::Start::AfterFirstShow);
    {
        const FirstShowAfter atOnce(0);
        progress.Disp(1, 2);
        EXPECT_EQ(paints.count, 1);
        progress.HideEx();
        QApplication::processEvents();
    }
    const int before = paints.count;
    const FirstShowAfter notYet(OneHourMs);
    progress.Disp(1, 2);
    EXPECT_EQ(paints.count, before);
    progress.HideEx();
}

// A command a person starts (authoring, a preview) shows its bar from the
// first step, however short the work.
TEST(CanvasProgress, ACommandsBarIsDrawnFromTheFirstStep)
{
    ApplicationFirst app;
    ProgressWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QApplication::processEvents();
    const FirstShowAfter notYet(OneHourMs);
    PaintCount paints(w.box);
    CanvasProgress progress(w.box);
    progress.Disp(1, 2);
    EXPECT_EQ(paints.count, 1);
    progress.HideEx();
}
