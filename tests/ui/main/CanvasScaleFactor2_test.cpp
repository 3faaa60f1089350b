// The canvas on a screen of two device pixels per pixel (QT_SCALE_FACTOR=2,
// the ctest entry "scale2_ui_main"): the movie is drawn at the
// screen's resolution, so an edge between pixels stays one device pixel
// sharp and is not a pixel drawn at 1x and doubled; the stage border and
// the other marks drawn over the picture keep their places. Skipped at a
// ratio of 1.
#include "CanvasFixture.h"
#include "MainWindowFixture.h"

#include "model/timeline/clsLayerObject.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/CanvasView.h"
#include "ui/main/EditMovieRender.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>

using namespace vantor;
using namespace vantor::testing;

namespace {

constexpr qreal Ratio = 2;
// The red rectangle's left edge falls between two pixels.
constexpr float HalfPixelX = 5.5f;
constexpr QRgb CanvasGrey = 0xFFE0E0E0;

QRgb xorGrey(QRgb c)
{
    return 0xFF000000u | ((c ^ 0x808080u) & 0xFFFFFFu);
}

class CanvasScaleFactor2 : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (qGuiApp->devicePixelRatio() != Ratio)
            GTEST_SKIP() << "runs at QT_SCALE_FACTOR=2";
    }
    frmMain &open()
    {
        ProjectState fixture;
        buildCanvasProject(fixture, dir.path());
        fixture.colMainLayer()->Item(1)->Object(1)->Element()->setX(HalfPixelX);
        frmMain &w = startWithProjectFile(fixture, QStringLiteral("canvas.vpj"));
        for (const auto &e : sink->entries)
            ADD_FAILURE() << e.text.toStdString();
        w.setBlEditBounds(false);
        w.ShowEditSwf();
        return w;
    }
    // The canvas as the screen shows it, in device pixels.
    static QImage screenPicture(frmMain &w)
    {
        QApplication::processEvents();
        return w.picCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST_F(CanvasScaleFactor2, TheCanvasPictureHasTwiceThePixelsOfTheStage)
{
    frmMain &w = open();
    const clsPicture &buffer = w.editMovie().CanvasBuffer();
    const QImage &fine = w.editMovie().FineCanvasBuffer();
    ASSERT_FALSE(fine.isNull());
    EXPECT_EQ(fine.size(), QSize(buffer.Width() * 2, buffer.Height() * 2));
    EXPECT_EQ(fine.devicePixelRatio(), Ratio);
    EXPECT_GE(buffer.Width(), CanvasStageWidth);
    EXPECT_TRUE(w.picCanvas()->hasFinePicture());
}

TEST_F(CanvasScaleFactor2, AnEdgeBetweenPixelsIsOneDevicePixelSharp)
{
    frmMain &w = open();
    const CanvasGeometry g = w.canvasGeometry();
    ASSERT_EQ(g.zoomValue, 100);
    const QImage shown = screenPicture(w);
    ASSERT_EQ(shown.size(), w.picCanvas()->size() * 2);
    const int ox = g.StageOriginX(), oy = g.StageOriginY();
    const int y = 2 * (oy + 30); // inside the red rectangle, above the blue one
    const int edge = 2 * (ox + 5) + 1; // the device column at 5.5 pixels
    // Drawn at 1x the pixel at 5 would be a blend, doubled into both device
    // columns; drawn at 2x the left one is the stage's and the right one red.
    EXPECT_EQ(shown.pixel(edge - 1, y) | 0xFF000000u, StageColor);
    EXPECT_EQ(shown.pixel(edge, y) | 0xFF000000u, RedColor);
    EXPECT_EQ(shown.pixel(edge + 2, y) | 0xFF000000u, RedColor);
    // The border and the canvas beyond the margin are where they were, as
    // squares of device pixels.
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(shown.pixel(2 * ox + d, 2 * (oy + 100) + d) | 0xFF000000u, xorGrey(StageColor));
        EXPECT_EQ(shown.pixel(2 * (ox - 33) + d, 2 * oy + d) | 0xFF000000u, CanvasGrey);
    }
    QDir().mkpath(QStringLiteral("/tmp/shots/d57"));
    shown.save(QStringLiteral("/tmp/shots/d57/canvas-scale2.png"));
    w.grab().save(QStringLiteral("/tmp/shots/d57/window-scale2.png"));
}
