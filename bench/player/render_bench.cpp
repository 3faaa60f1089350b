// The cost of parsing and drawing a canvas-sized frame of a few hundred
// shapes, beside QPainter filling the same paths directly (the limit).
#include "../../tests/player/SwfBuilder.h"
#include "player/SwfCoverageFill.h"
#include "player/SwfMovie.h"
#include "player/SwfPaintThread.h"
#include "player/SwfPlayer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace swfb;

namespace {

constexpr int Width = 800, Height = 600, Shapes = 300;

struct Scene {
    QByteArray swf;
    QVector<QPainterPath> paths; // the same outlines in pixels
    QVector<QColor> colours;
};

const Scene &scene()
{
    static const Scene s = [] {
        Scene sc;
        QRandomGenerator rng(7);
        QByteArray tags = background(Qt::white);
        for (int i = 0; i < Shapes; ++i) {
            const int x = int(rng.bounded(Width * 20)), y = int(rng.bounded(Height * 20));
            const int w = 400 + int(rng.bounded(2000)), h = 400 + int(rng.bounded(2000));
            const QColor c(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)), 200);
            // A rounded box: four lines and four curves.
            ShapeWriter s;
            const int r = 200;
            s.style(-1, 1, -1, true, x + r, y)
                .line(w - 2 * r, 0)
                .curve(r, 0, 0, r)
                .line(0, h - 2 * r)
                .curve(0, r, -r, 0)
                .line(-(w - 2 * r), 0)
                .curve(-r, 0, 0, -r)
                .line(0, -(h - 2 * r))
                .curve(0, -r, r, 0);
            tags += defineShape(i + 1, 3, {solidFill(c)}, {}, s.end(), x, x + w, y, y + h);
            tags += place(i + 1, i + 1);
            QPainterPath p;
            const double k = 1 / 20.0;
            p.moveTo((x + r) * k, y * k);
            p.lineTo((x + w - r) * k, y * k);
            p.quadTo((x + w) * k, y * k, (x + w) * k, (y + r) * k);
            p.lineTo((x + w) * k, (y + h - r) * k);
            p.quadTo((x + w) * k, (y + h) * k, (x + w - r) * k, (y + h) * k);
            p.lineTo((x + r) * k, (y + h) * k);
            p.quadTo(x * k, (y + h) * k, x * k, (y + h - r) * k);
            p.lineTo(x * k, (y + r) * k);
            p.quadTo(x * k, y * k, (x + r) * k, y * k);
            sc.paths.push_back(p);
            sc.colours.push_back(c);
        }
        sc.swf = movie(tags + showFrame(), Width * 20, Height * 20);
        return sc;
    }();
    return s;
}

void BM_ParseMovie(benchmark::State &state)
{
    const QByteArray &swf = scene().swf;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::SwfMovie::parse(swf));
    state.SetBytesProcessed(state.iterations() * swf.size());
}
BENCHMARK(BM_ParseMovie);

void BM_RenderFrame(benchmark::State &state)
{
    vantor::SwfPlayer p;
    p.loadBytes(scene().swf);
    p.stop();
    p.setQuality(int(state.range(0)));
    QImage img(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&img);
        p.render(painter, QRectF(0, 0, Width, Height));
    }
}
// The processor time of every thread: the player draws on a thread of Qt's pool.
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1)->MeasureProcessCPUTime();

void BM_QPainterDirect(benchmark::State &state)
{
    const Scene &sc = scene();
    QImage img(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&img);
        // On a thread of Qt's pool, as the player draws.
        vantor::SwfPaintThread::run(painter, [&] {
            painter.setRenderHint(QPainter::Antialiasing, state.range(0) != 0);
            painter.fillRect(img.rect(), Qt::white);
            for (int i = 0; i < sc.paths.size(); ++i)
                painter.fillPath(sc.paths[i], sc.colours[i]);
        });
    }
}
BENCHMARK(BM_QPainterDirect)->Arg(0)->Arg(1)->MeasureProcessCPUTime();

// A frame of rectangles: plain four-edged fills, each defined at its place
// (range(0) 0) or turned by 30 degrees about its corner (range(0) 1), drawn
// antialiased. Rectangles kept square to the pixels fill as rectangles.
QByteArray rectangles(bool turned)
{
    QRandomGenerator rng(11);
    QByteArray tags = background(Qt::white);
    for (int i = 0; i < Shapes; ++i) {
        // Twips off the pixel grid, as shapes on a canvas mostly are.
        const int x = 7 + int(rng.bounded(Width * 20)), y = 3 + int(rng.bounded(Height * 20));
        const int w = 401 + int(rng.bounded(2000)), h = 397 + int(rng.bounded(2000));
        const QColor c(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)), 200);
        ShapeWriter s;
        s.style(-1, 1, -1).rect(0, 0, w, h);
        tags += defineShape(i + 1, 3, {solidFill(c)}, {}, s.end(), 0, w, 0, h);
        Bits b;
        b.u8(0x02 | 0x04);
        b.u16(i + 1);
        b.u16(i + 1);
        const double turn = turned ? 30 * M_PI / 180 : 0;
        matrix(b, std::cos(turn), std::cos(turn), std::sin(turn), -std::sin(turn), x, y);
        tags += tag(26, b.out);
    }
    return movie(tags + showFrame(), Width * 20, Height * 20);
}

void BM_RenderRectangles(benchmark::State &state)
{
    vantor::SwfPlayer p;
    p.loadBytes(rectangles(state.range(0) != 0));
    p.stop();
    p.setQuality(1);
    QImage img(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&img);
        p.render(painter, QRectF(0, 0, Width, Height));
    }
}
BENCHMARK(BM_RenderRectangles)->ArgName("turned")->Arg(0)->Arg(1)->MeasureProcessCPUTime();


// The fill of turned rectangles alone, on each road, the same outlines
// into the same picture: the painter filling each as its outline (the path
// road, range(0) 0), the painter filling each as a rectangle under its
// turned transform (1), and the exact cover (2). Antialiased, see-through,
// off the pixel grid; 20 to 120 pixels a side (range(1) 0) or of the
// canvas benchmark's symbols, 10 to 26 by 5 to 17 (1). Counters: pixels
// filled per second.
struct TurnedRectangle {
    QTransform at;
    QRectF box;
    QRgb colour;
};

const std::vector<TurnedRectangle> &turnedRectangles(bool small)
{
    static const auto make = [](bool small) {
        std::vector<TurnedRectangle> out;
        QRandomGenerator rng(13);
        for (int i = 0; i < Shapes; ++i) {
            QTransform at;
            at.translate(0.35 + rng.bounded(Width), 0.6 + rng.bounded(Height));
            at.rotate(rng.bounded(360.0));
            const QColor c(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)), 200);
            const QRectF box = small ? QRectF(0, 0, 10 + rng.bounded(16.0), 5 + rng.bounded(12.0))
                                     : QRectF(0, 0, 20 + rng.bounded(100.0), 20 + rng.bounded(100.0));
            out.push_back({at, box, c.rgba()});
        }
        return out;
    };
    static const std::vector<TurnedRectangle> big = make(false), canvasSized = make(true);
    return small ? canvasSized : big;
}

void BM_FillTurnedRectangles(benchmark::State &state)
{
    const std::vector<TurnedRectangle> &shapes = turnedRectangles(state.range(1) != 0);
    QImage img(Width, Height, QImage::Format_ARGB32_Premultiplied);
    vantor::SwfCoverageFill cover;
    vantor::SwfCoverageFill::Outline outline;
    double area = 0;
    for (const TurnedRectangle &s : shapes)
        area += s.box.width() * s.box.height();
    // Filled once: what a fill costs does not hang on what lies below it.
    img.fill(Qt::white);
    for (auto _ : state) {
        if (state.range(0) == 2) {
            for (const TurnedRectangle &s : shapes)
                if (vantor::SwfCoverageFill::convexOutline(s.box, s.at, outline))
                    cover.fill(img, img.rect(), outline, qPremultiply(s.colour));
        } else {
            QPainter painter(&img);
            painter.setRenderHint(QPainter::Antialiasing);
            vantor::SwfPaintThread::run(painter, [&] {
                for (const TurnedRectangle &s : shapes) {
                    painter.setTransform(s.at);
                    if (state.range(0) == 1) {
                        painter.fillRect(s.box, QColor::fromRgba(s.colour));
                    } else {
                        QPainterPath path;
                        path.addRect(s.box);
                        painter.fillPath(path, QColor::fromRgba(s.colour));
                    }
                }
            });
        }
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["pixels_per_s"] = benchmark::Counter(area * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillTurnedRectangles)
    ->ArgNames({"road", "small"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->MeasureProcessCPUTime();

} // namespace
