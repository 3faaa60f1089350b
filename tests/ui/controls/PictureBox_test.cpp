// A plain picture box: clearing restores the frozen background picture
// exactly, or the background colour where there is none; and the box shows
// its drawing over every pixel it covers, its border around it, whatever
// lies under it in its window.
#include "ui/controls/PictureBox.h"
#include "ui/ensureApplication.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

using namespace vantor;

namespace {
constexpr QRgb Red = qRgb(255, 0, 0), Blue = qRgb(0, 0, 255), White = qRgb(255, 255, 255);

// Stripes of red and blue, a column each.
void drawStripes(QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x % 2 ? Blue : Red);
}

QImage shown(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The paint events a widget receives, and the region each covered.
class PaintsOf : public QObject {
public:
    explicit PaintsOf(QWidget &widget) { widget.installEventFilter(this); }
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};
} // namespace

TEST(PictureBox, ClearingRestoresTheFrozenPictureOrTheBackColour)
{
    ApplicationFirst app;
    PictureBox box;
    box.resize(30, 20);
    box.setBackColor(vbRGB(255, 255, 255));
    drawStripes(box.image());
    box.freezePicture();
    const QImage frozen = box.image().copy();
    // Drawn over, then cleared: the frozen picture, every pixel.
    box.image().fill(Qt::black);
    box.Cls();
    EXPECT_EQ(box.image(), frozen);
    // Grown: the new part shows the back colour, the rest the picture.
    box.resize(40, 20);
    box.image().fill(Qt::black);
    box.Cls();
    EXPECT_EQ(box.image().pixel(0, 0), Red);
    EXPECT_EQ(box.image().pixel(29, 19), Blue);
    EXPECT_EQ(box.image().pixel(35, 10), White);
    // No picture: the back colour alone.
    box.clearPicture();
    box.Cls();
    EXPECT_EQ(box.image().pixel(0, 0), White);
    EXPECT_EQ(box.image().pixel(39, 19), White);
}

// The drawing covers the box: nothing of the window under it shows, in a
// box holding a control as in one without.
TEST(PictureBox, ShowsItsDrawingOverWhatLiesUnderIt)
{
    ApplicationFirst app;
    QWidget window;
    window.resize(200, 100);
    window.setAutoFillBackground(true);
    QPalette green = window.palette();
    green.setColor(QPalette::Window, Qt::green);
    window.setPalette(green);
    auto *plain = new PictureBox(&window);
    plain->setGeometry(10, 10, 60, 40);
    plain->setBorder(true);
    auto *holding = new PictureBox(&window);
    holding->setGeometry(100, 10, 60, 40);
    auto *bar = new QScrollBar(Qt::Vertical, holding);
    bar->setGeometry(44, 0, 16, 40);
    for (PictureBox *box : {plain, holding}) {
        box->setBackColor(vbRGB(255, 255, 255));
        drawStripes(box->image());
        box->Refresh();
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const QImage seen = shown(window);
    // The border, then the stripes inside it.
    EXPECT_EQ(seen.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(seen.pixel(11, 11), Red);
    EXPECT_EQ(seen.pixel(12, 30), Blue);
    EXPECT_EQ(seen.pixel(100, 20), Red);
    EXPECT_EQ(seen.pixel(101, 20), Blue);
    // Around the boxes, the window.
    EXPECT_EQ(seen.pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(seen.pixel(80, 30), qRgb(0, 255, 0));
    // A new drawing shows once the window draws.
    plain->image().fill(Blue);
    plain->Refresh();
    QApplication::processEvents();
    EXPECT_EQ(shown(window).pixel(11, 11), Blue);
}

// Whatever lies under a box, the window's background too, is not drawn
// first, under a box that holds a control as under one that does not;
// the control is drawn over the box.
TEST(PictureBox, NothingUnderTheBoxIsDrawnFirst)
{
    ApplicationFirst app;
    QWidget window;
    window.resize(200, 100);
    window.setAutoFillBackground(true);
    auto *plain = new PictureBox(&window);
    plain->setGeometry(10, 10, 60, 40);
    auto *holding = new PictureBox(&window);
    holding->setGeometry(100, 10, 60, 40);
    auto *bar = new QScrollBar(Qt::Vertical, holding);
    bar->setGeometry(44, 0, 16, 40);
    PaintsOf windowPaints(window), barPaints(*bar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    for (const QRegion &region : windowPaints.regions)
        for (PictureBox *box : {plain, holding})
            EXPECT_FALSE(region.intersects(box->geometry())) << box->geometry().x();
    // The box drawn anew: the control with it, the window not.
    windowPaints.regions.clear();
    barPaints.regions.clear();
    drawStripes(holding->image());
    holding->Refresh();
    QApplication::processEvents();
    EXPECT_TRUE(windowPaints.regions.empty());
    EXPECT_EQ(barPaints.regions.size(), 1u);
    const QImage seen = shown(window);
    EXPECT_EQ(seen.pixel(100, 20), Red);
    EXPECT_EQ(seen.pixel(101, 20), Blue);
}

// A box whose control comes and goes as it draws (a grid's scroll bar) is
// drawn once with it when both change in the same turn, each pixel once.
TEST(PictureBox, ABoxWhoseControlsComeAndGoIsDrawnOnceWithThem)
{
    ApplicationFirst app;
    QWidget window;
    window.resize(200, 100);
    auto *box = new PictureBox(&window);
    box->setGeometry(10, 10, 60, 40);
    box->setControlsComeAndGo(true);
    auto *bar = new QScrollBar(Qt::Vertical, box);
    bar->setGeometry(44, 0, 16, 40);
    bar->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    PaintsOf boxPaints(*box), barPaints(*bar);
    // As a grid draws: the box changed, the bar shown, the box drawn on.
    box->Refresh();
    bar->show();
    drawStripes(box->image());
    box->Refresh();
    QApplication::processEvents();
    ASSERT_EQ(boxPaints.regions.size(), 1u);
    EXPECT_EQ(boxPaints.regions.front().boundingRect(), box->rect());
    EXPECT_EQ(barPaints.regions.size(), 1u);
    EXPECT_EQ(shown(window).pixel(10, 20), Red);
}
