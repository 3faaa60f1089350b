// A frame's picture owes nothing to the frames drawn before it: each frame
// of a movie played on and drawn one after another is the picture a fresh
// player gives of that frame alone, whatever it kept from the last frame
// (the kept fills, shapes and morphs built once) and on whichever thread it
// drew. The movie changes what a kept picture could show stale: a shape
// placed again with another matrix and colour, a morph moving on, a depth
// whose character is replaced, a mask removed and placed again.
#include "TestSupport.h"
#include "SwfBuilder.h"

#include "player/SwfPaintThread.h"

#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QtMath>

#include <cmath>
#include <stdexcept>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

// PlaceObject2: a character placed (id) or the depth moved (id 0), or a
// move that gives the depth another character (id with move); turned by
// degrees, moved (twips), coloured (mult in 1/256, add), clipping the depths
// up to clipDepth, at a morph's ratio.
struct Placement {
    int id = 0;
    int depth = 1;
    bool move = false;
    double degrees = 0;
    int tx = 0, ty = 0;
    std::initializer_list<int> mult = {}, add = {};
    int clipDepth = 0;
    int ratio = -1;
    QByteArray bytes() const
    {
        Bits b;
        const bool colour = mult.size() > 0 || add.size() > 0;
        b.u8((move || !id ? 0x01 : 0) | (id ? 0x02 : 0) | 0x04 | (colour ? 0x08 : 0) | (ratio >= 0 ? 0x10 : 0)
             | (clipDepth ? 0x40 : 0));
        b.u16(depth);
        if (id)
            b.u16(id);
        const double r = qDegreesToRadians(degrees);
        matrix(b, std::cos(r), std::cos(r), std::sin(r), -std::sin(r), tx, ty);
        if (colour)
            cxform(b, mult, add);
        if (ratio >= 0)
            b.u16(ratio);
        if (clipDepth)
            b.u16(clipDepth);
        return tag(26, b.out);
    }
};

QByteArray historyMovie()
{
    QByteArray tags = background(QColor(245, 240, 230)) + rectShape(1, QColor(200, 20, 30, 170), 0, 0, 600, 350)
                      + rectShape(2, QColor(20, 90, 200), 0, 0, 450, 450) + movingSquareMorph(3)
                      + rectShape(4, QColor(0, 0, 0), 0, 0, 1100, 800);
    // frame 1: a shape twice, a morph at its start, a mask over depths 5 and 6
    tags += Placement{.id = 1, .depth = 1, .degrees = 20, .tx = 200, .ty = 150}.bytes();
    tags += Placement{.id = 1, .depth = 2, .degrees = 20, .tx = 900, .ty = 150}.bytes();
    tags += Placement{.id = 3, .depth = 3, .tx = 100, .ty = 1200, .ratio = 0}.bytes();
    tags += Placement{.id = 4, .depth = 4, .degrees = 15, .tx = 600, .ty = 500, .clipDepth = 6}.bytes();
    tags += Placement{.id = 2, .depth = 5, .degrees = -10, .tx = 700, .ty = 600}.bytes();
    tags += Placement{.id = 1, .depth = 6, .tx = 1000, .ty = 900}.bytes();
    tags += showFrame();
    // frame 2: the second copy moved and coloured, the morph half way
    tags += Placement{.depth = 2, .degrees = 33, .tx = 950, .ty = 170, .mult = {128, 256, 256, 200}, .add = {60, 0, 0, 0}}
                .bytes();
    tags += Placement{.depth = 3, .tx = 100, .ty = 1200, .ratio = 32768}.bytes();
    tags += showFrame();
    // frame 3: the first copy's depth shows the other rectangle, the mask goes
    tags += Placement{.id = 2, .depth = 1, .move = true, .degrees = 20, .tx = 200, .ty = 150}.bytes();
    tags += remove(4);
    tags += showFrame();
    // frame 4: the mask placed again elsewhere, the morph at its end, the
    // second copy back as it was first placed
    tags += Placement{.id = 4, .depth = 4, .degrees = -25, .tx = 300, .ty = 700, .clipDepth = 6}.bytes();
    tags += Placement{.depth = 3, .tx = 100, .ty = 1200, .ratio = 65535}.bytes();
    tags += Placement{.depth = 2, .degrees = 20, .tx = 900, .ty = 150, .mult = {256, 256, 256, 256}}.bytes();
    tags += showFrame();
    // frame 5: the first shape back at its depth, as in the first frame
    tags += Placement{.id = 1, .depth = 1, .move = true, .degrees = 20, .tx = 200, .ty = 150}.bytes();
    tags += showFrame();
    return movie(tags, 2000, 2000, 5);
}

constexpr int Frames = 5;
const QSize Size(130, 130); // the stage scaled: shapes on parts of pixels

::testing::AssertionResult samePicture(const QImage &expected, const QImage &actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "a picture of another size";
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << std::hex << actual.pixel(x, y) << ", alone "
                       << expected.pixel(x, y);
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(RenderFrameHistory, EachFramePlayedOnIsTheFrameDrawnAlone)
{
    const QByteArray swf = historyMovie();
    for (const bool keepsFills : {false, true})
        for (const int quality : {0, 1}) {
            SCOPED_TRACE(keepsFills ? "keeping fills" : "not keeping fills");
            SCOPED_TRACE(quality ? "antialiased" : "aliased");
            SwfPlayer played;
            ASSERT_TRUE(played.loadBytes(swf));
            played.setKeepsDrawnFills(keepsFills);
            played.setQuality(quality);
            played.play();
            // Twice through, each frame drawn twice: what the last frame
            // kept is put down again where it is the same.
            for (int i = 0; i < 2 * Frames; ++i) {
                const int frame = played.frameNum();
                SCOPED_TRACE(frame);
                const QImage expected = renderMovie(swf, Size, frame, quality); // a fresh player
                EXPECT_TRUE(samePicture(expected, played.renderImage(Size)));
                EXPECT_TRUE(samePicture(expected, played.renderImage(Size)));
                played.advance();
            }
        }
}

// The pictures a pool thread draws are the calling thread's: a fill big
// enough for Qt to split across its pool when made outside it, drawn by the
// calling thread and through SwfPaintThread.
TEST(SwfPaintThread, DrawsOntoAnImageOnAPoolThreadWithTheSamePixels)
{
    const auto draw = [](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRect(0, 0, 300, 200), Qt::white);
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(10.3, 7.6, 270.5, 180.25));
        p.fillPath(ellipse, QColor(30, 120, 200, 170));
        p.setTransform(QTransform().rotate(12));
        p.fillRect(QRectF(40.5, 20.25, 200, 90), QColor(200, 40, 20, 120));
    };
    QImage here(300, 200, QImage::Format_ARGB32_Premultiplied), pooled = here;
    {
        QPainter p(&here);
        draw(p);
    }
    bool onPool = false;
    {
        QPainter p(&pooled);
        SwfPaintThread::run(p, [&] {
            onPool = QThreadPool::globalInstance()->contains(QThread::currentThread());
            draw(p);
        });
    }
    EXPECT_TRUE(onPool);
    EXPECT_TRUE(samePicture(here, pooled));
}

TEST(SwfPaintThread, WhatTheDrawingThrowsReachesTheCaller)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    EXPECT_THROW(SwfPaintThread::run(p, [] { throw std::runtime_error("drawing failed"); }), std::runtime_error);
    // and the next picture is drawn as before
    bool drawn = false;
    SwfPaintThread::run(p, [&] { drawn = true; });
    EXPECT_TRUE(drawn);
}

// Inside the pool already, the drawing is done where it is asked for.
TEST(SwfPaintThread, DrawsInPlaceOnAPoolThread)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QThread *asked = nullptr, *drawnOn = nullptr;
    QThreadPool::globalInstance()->start([&] {
        QPainter p(&image);
        asked = QThread::currentThread();
        SwfPaintThread::run(p, [&] { drawnOn = QThread::currentThread(); });
    });
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(drawnOn, asked);
}
