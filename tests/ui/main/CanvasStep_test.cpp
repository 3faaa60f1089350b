// Stepping along the timeline as a person scrubs it (a drag along the
// ruler, forwards and back): at each frame the canvas draws again only what
// changed, and its picture is the very picture a new player draws of the
// same movie from nothing, with rectangles that tween, fade, turn, come,
// go, overlap and are masked by a moving mask.
#include "CanvasFixture.h"
#include "TimelineFixture.h"
#include "ui/MenuPath.h"
#include "ui/UserActs.h"

#include "foundation/LayerIconPictures.h"
#include "foundation/Paths.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "player/SwfPlayer.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/CanvasView.h"
#include "ui/main/EditMovieRender.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace vantor;
using namespace vantor::testing;

namespace {

constexpr qint32 LastFrame = 12;
constexpr int RulerY = 10;

// A key frame at frame `at` on layer, tweening from the span before, with
// its element placed at (x, y) and the given opacity and angle.
void tweenTo(clsLayer &layer, qint32 at, float x, float y, qint32 opacity = 100, float angle = 0)
{
    const auto before = layer.Object(layer.ObjectCount());
    before->setEndFrame(at - 1);
    before->setBlTween(true);
    const qint32 i = layer.Add(at);
    auto span = layer.Object(i);
    span->setEndFrame(LastFrame);
    span->Element()->setX(x);
    span->Element()->setY(y);
    span->Element()->setToumei(opacity);
    span->Element()->setAngle(angle);
}

// The canvas project (a red rectangle over a blue one on a stage of
// #336699) with more layers in front: a green square tweening across the
// red one, a yellow bar that fades, a purple square that turns, one that
// comes at frame 4, one that goes after frame 6, and a mask that moves over
// a square behind it.
void buildScrubProject(ProjectState &p, const QString &mediaFolder)
{
    auto &layers = *p.colMainLayer();
    const auto add = [&](qint32 id, int w, int h, quint32 abgr) {
        auto s = rectangleSymbol(id, w, h, abgr);
        const QString colour = QStringLiteral("#%1%2%3")
                                   .arg(abgr & 0xFF, 2, 16, QLatin1Char('0'))
                                   .arg((abgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                   .arg((abgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
        s->setFilePathName(writeRectangleSvg(mediaFolder, QStringLiteral("r%1.svg").arg(id), w, h,
                                             colour.toLatin1().constData()));
        p.colSymbol()->Add(s);
        s->setIndex(id);
        return s;
    };
    // The red and blue layers are the project's own: frames 1 to 10.
    auto green = rectangleLayer(add(3, 20, 16, 0xFF00C000u), 0, 20, 1, 1);
    tweenTo(*green, 12, 170, 40);
    auto yellow = rectangleLayer(add(4, 60, 10, 0xFF00FFFFu), 20, 100, 1, 1);
    tweenTo(*yellow, 12, 20, 100, 10);
    auto purple = rectangleLayer(add(5, 24, 24, 0xFFC000C0u), 150, 90, 1, 1);
    tweenTo(*purple, 12, 150, 90, 100, 90);
    auto comes = rectangleLayer(add(6, 12, 12, 0xFF808080u), 120, 10, 4, LastFrame);
    auto goes = rectangleLayer(add(7, 14, 30, 0xFF004080u), 60, 110, 1, 6);
    auto mask = rectangleLayer(add(8, 20, 20, 0xFF000000u), 100, 60, 1, 1);
    tweenTo(*mask, 12, 160, 60);
    mask->setClippingDepth(1);
    auto masked = rectangleLayer(add(9, 50, 30, 0xFFFFFFFFu), 110, 55, 1, LastFrame);
    // Each put in front of those before: a mask cuts the layer in front of it.
    for (const auto &layer : {mask, masked, goes, comes, purple, yellow, green})
        layers.Add(layer, QString(), 1);
    layers.Item(layers.Count())->Object(1)->setEndFrame(LastFrame);
}

class CanvasStep : public TimelineWindowTest {
protected:
    frmMain &open()
    {
        LoadLayerIconPictures();
        ProjectState fixture;
        buildCanvasProject(fixture, dir.path());
        buildScrubProject(fixture, dir.path());
        frmMain &w = startWithProjectFile(fixture, QStringLiteral("scrub.vpj"));
        w.resize(1024, 768);
        QApplication::processEvents();
        for (const auto &e : sink->entries)
            ADD_FAILURE() << e.text.toStdString();
        return w;
    }
    QPoint onRuler(frmMain &w, qint32 frame) const
    {
        const qint32 cell = w.lineScale()->Value();
        return QPoint((frame - w.hscTimeLine()->value()) * cell + cell / 2, RulerY);
    }
    // The frame the canvas shows, as a new player draws the movie the canvas
    // wrote from nothing (no picture kept from a frame before).
    static QImage drawnAnew(frmMain &w)
    {
        SwfPlayer &shown = w.canvasPlayer();
        SwfPlayer fresh;
        fresh.setSoundEnabled(false);
        fresh.setSize(shown.size());
        fresh.setQuality(shown.quality());
        fresh.setMovie(toHostPath(w.state().EditSwfPath));
        fresh.stop();
        fresh.setBackgroundColor(shown.backgroundColor());
        return fresh.renderImage(w.editMovie().CanvasBuffer().hDC()->size()).convertToFormat(QImage::Format_RGB32);
    }
    static QImage canvasPicture(frmMain &w)
    {
        return w.editMovie().CanvasBuffer().hDC()->convertToFormat(QImage::Format_RGB32);
    }
    // Where two pictures first differ, for the failure's message.
    static QString firstDifference(const QImage &a, const QImage &b)
    {
        if (a.size() != b.size())
            return QStringLiteral("sizes differ");
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return QStringLiteral("(%1, %2): %3 against %4")
                        .arg(x)
                        .arg(y)
                        .arg(a.pixel(x, y), 8, 16)
                        .arg(b.pixel(x, y), 8, 16);
        return QString();
    }
    static QPoint onCanvas(frmMain &w, double x, double y)
    {
        const CanvasGeometry g = w.canvasGeometry();
        return QPoint(g.StageOriginX() + int(std::lround(x * g.ZoomFactor())),
                      g.StageOriginY() + int(std::lround(y * g.ZoomFactor())));
    }
    static void moveOnCanvas(frmMain &w, QPoint p, Qt::MouseButtons buttons)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), w.picCanvas()->mapToGlobal(QPointF(p)), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w.picCanvas(), &e);
    }
    // A left drag with the mouse on the canvas: press, moves on the way,
    // release.
    static void dragOnCanvas(frmMain &w, QPoint from, QPoint to)
    {
        moveOnCanvas(w, from, Qt::NoButton);
        QTest::mousePress(w.picCanvas(), Qt::LeftButton, {}, from);
        constexpr int Steps = 4;
        for (int step = 1; step <= Steps; ++step)
            moveOnCanvas(w, from + (to - from) * step / Steps, Qt::LeftButton);
        QTest::mouseRelease(w.picCanvas(), Qt::LeftButton, {}, to);
    }
    void expectDrawnAsAnew(frmMain &w, qint32 frame)
    {
        ASSERT_EQ(w.editMovie().DisplayedFrame(), frame);
        const QImage shown = canvasPicture(w), anew = drawnAnew(w);
        EXPECT_EQ(firstDifference(shown, anew), QString()) << "frame " << frame;
    }
};

TEST_F(CanvasStep, ScrubbingTheRulerDrawsEachFrameAsAWholeRedrawDoes)
{
    frmMain &w = open();
    QWidget *box = w.picTimeLine();
    QTest::mousePress(box, Qt::LeftButton, {}, onRuler(w, 1));
    expectDrawnAsAnew(w, 1);
    const QImage first = canvasPicture(w);
    for (qint32 f = 2; f <= LastFrame; ++f) {
        QTest::mouseMove(box, onRuler(w, f));
        expectDrawnAsAnew(w, f);
        if (f == 6) {
            QApplication::processEvents();
            saveShot(*w.centralWidget(), QStringLiteral("canvas-scrub-6"));
        }
    }
    // Back, two frames a step, then the same frame again.
    for (qint32 f = LastFrame - 2; f >= 1; f -= 2) {
        QTest::mouseMove(box, onRuler(w, f));
        expectDrawnAsAnew(w, f);
    }
    QTest::mouseMove(box, onRuler(w, 1));
    expectDrawnAsAnew(w, 1);
    EXPECT_EQ(canvasPicture(w), first) << "frame 1 again is the picture it was";
    QTest::mouseRelease(box, Qt::LeftButton, {}, onRuler(w, 1));
}

// An edit as a person makes it, over a picture the canvas keeps: the
// object dragged to another place and the drag undone from the menu are
// each seen on the canvas at once, as a whole redraw draws them.
TEST_F(CanvasStep, ADragAndItsUndoAreDrawnAsAWholeRedrawDoes)
{
    frmMain &w = open();
    QWidget *box = w.picTimeLine();
    QTest::mouseClick(box, Qt::LeftButton, {}, onRuler(w, 1));
    expectDrawnAsAnew(w, 1);
    const QImage before = canvasPicture(w);
    // The green square in front, at (0, 20), 20 by 16.
    dragOnCanvas(w, onCanvas(w, 10, 28), onCanvas(w, 60, 70));
    const auto green = w.state().colEditLayer->Item(1)->Object(1)->Element();
    ASSERT_EQ(green->X(), 50);
    ASSERT_EQ(green->Y(), 62);
    expectDrawnAsAnew(w, 1);
    EXPECT_NE(canvasPicture(w), before) << "the moved square is seen";
    QApplication::processEvents();
    saveShot(*w.centralWidget(), QStringLiteral("canvas-dragged"));
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_EQ(w.state().colEditLayer->Item(1)->Object(1)->Element()->X(), 0);
    expectDrawnAsAnew(w, 1);
    EXPECT_EQ(canvasPicture(w), before) << "undone, the frame is the picture it was";
}

} // namespace
