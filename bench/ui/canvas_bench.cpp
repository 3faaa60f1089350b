// The canvas road for one frame of the authoring benchmark's project (and
// of one sixteen times its layers): the frame compiled into the edit movie,
// saved, read back by the player and drawn into the back buffer. Each
// figure is timed in turn with its floor, the same work done the plainest
// way (counters "floor_ms", "ratio", "cpu_ratio").
#include "../BenchFloor.h"
#include "../BenchProject.h"
#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"
#include "player/SwfPaintThread.h"
#include "player/SwfPlayer.h"
#include "project/MainState.h"
#include "project/ProjectState.h"
#include "swf/mdlSWFTag.h"
#include "ui/main/EditMovieRender.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace vantor;
using namespace vantor::bench;

namespace {

constexpr int StageWidth = 550, StageHeight = 400;
constexpr int Frame = kFrames / 2 + 7;

// The shapes of a frame as QPainter draws them: where the frame has them
// (the in-between of a tween taken linearly), with their opacity, the
// sizes and colours of the project's rectangles.
struct Shape {
    QTransform at;
    QRectF box;
    QColor colour;
};

std::vector<Shape> shapesOf(const Project &p, int frame)
{
    std::vector<Shape> shapes;
    for (qint32 l = p.layers.Count(); l >= 1; --l) {
        const auto &layer = p.layers.Item(l);
        const qint32 i = (frame - 1) / kSpan + 1;
        const auto span = layer->Object(i);
        const auto next = layer->Object(i + 1);
        const auto e = span->Element();
        double t = 0;
        if (span->blTween() && next)
            t = double(frame - span->StartFrame()) / double(next->StartFrame() - span->StartFrame());
        const auto n = next ? next->Element() : e;
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        const int s = (l - 1) % kSymbols + 1;
        const quint32 c = symbolColour(s);
        QTransform at;
        at.translate(mix(e->X(), n->X()), mix(e->Y(), n->Y()));
        at.rotate(mix(e->Angle(), n->Angle()));
        const double alpha = mix(e->Toumei(), n->Toumei()) / 100.0;
        shapes.push_back({at, QRectF(0, 0, symbolWidth(s), symbolHeight(s)),
                          QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), int(alpha * 255))});
    }
    return shapes;
}

// The floor of a frame's drawing: every rectangle rasterised anew into a
// picture of the stage's size, with antialiasing as the canvas draws (its
// default). Turned ones go by the painter's rectangle road, which is
// cheaper than the outline the player fills them by. Some land a little
// elsewhere than the canvas puts them (it turns and tweens a symbol by its
// own rules) and stack in another order; what a fill costs does not hang
// on where it lands. Drawn on a thread of Qt's pool, as the player draws
// the canvas, where the engine fills in place instead of handing the larger
// fills to the pool in pieces.
void drawShapes(QImage &picture, const std::vector<Shape> &shapes)
{
    picture.fill(Qt::white);
    QPainter painter(&picture);
    vantor::SwfPaintThread::run(painter, [&] {
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Shape &shape : shapes) {
            painter.setTransform(shape.at);
            painter.fillRect(shape.box, shape.colour);
        }
    });
    painter.end();
    benchmark::DoNotOptimize(picture.constBits());
}

struct Canvas {
    explicit Canvas(int layers) : generated(layers == kLayers ? Project() : makeProject(layers))
    {
        static int argc = 1;
        static char name[] = "bench_ui";
        static char *argv[] = {name, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        setProgramFolder(dir.path());
        setMessageSink(std::make_shared<RecordingMessageSink>());
        SetTargetSWFVersion(8);
        Project &p = layers == kLayers ? project() : generated;
        shapes[0] = shapesOf(p, Frame);
        shapes[1] = shapesOf(p, Frame + 1);
        projectState.setColSymbol(std::make_shared<SymbolCollection>(p.library));
        projectState.setColMainLayer(std::make_shared<LayerCollection>(p.layers));
        projectState.setMainWidth(StageWidth);
        projectState.setMainHeight(StageHeight);
        state.colEditLayer = projectState.colMainLayer();
        state.SelIndex1 = state.SelIndex2 = 1;
        state.EditLayer = state.colEditLayer->Item(1);
        state.CanvasBlank = 0;
        render.SetCanvasSize(StageWidth, StageHeight);
        layerCount = layers;
    }
    Project generated; // the project of another layer count than the shared one's
    QTemporaryDir dir;
    // The shapes of frames Frame and Frame + 1.
    std::vector<Shape> shapes[2];
    ProjectState projectState;
    MainState state;
    SwfPlayer player;
    EditMovieRender render{state, projectState, player};
    int layerCount = kLayers;
};

// One canvas at a time: the canvas of another layer count takes its place.
Canvas &canvas(int layers = kLayers)
{
    static std::unique_ptr<Canvas> c;
    if (!c || c->layerCount != layers) {
        c.reset();
        c = std::make_unique<Canvas>(layers);
    }
    return *c;
}

// The round trip of the frame shown (an edit that changed nothing): the
// frame compiled, found the movie shown and drawn again. Its floor, timed
// in turn with it: the kept picture of the frame put down onto a picture
// of its size.
void BM_CanvasRoundTrip(benchmark::State &st)
{
    Canvas &c = canvas(int(st.range(0)));
    EditMovieRender::Switches all{true, true, -1, nullptr};
    if (!c.render.ShowEditSWFBitmap(Frame, all)) {
        st.SkipWithError("the frame was not made");
        return;
    }
    const QImage kept = c.render.CanvasBuffer().hDC()->copy();
    QImage onto(kept.size(), kept.format());
    bool made = true;
    RunTimes figure, floor;
    timeInTurn(
        st, figure, floor, [&] { made = c.render.ShowEditSWFBitmap(Frame, all) && made; },
        [&] {
            QPainter painter(&onto);
            painter.drawImage(0, 0, kept);
            painter.end();
            benchmark::DoNotOptimize(onto.constBits());
        });
    if (!made)
        st.SkipWithError("the frame was not made");
    reportAgainstFloor(st, figure, floor);
}
BENCHMARK(BM_CanvasRoundTrip)->Arg(kLayers)->Arg(kLayers * 16)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A step to the neighbouring frame, two frames in turn (what scrubbing the
// timeline costs): every tweened shape moved, the movie written and loaded
// anew, and only what changed drawn again. Its floor, timed in turn with
// it: QPainter drawing the shapes of the frame stepped to once.
void BM_CanvasFrameChange(benchmark::State &st)
{
    Canvas &c = canvas(int(st.range(0)));
    EditMovieRender::Switches all{true, true, -1, nullptr};
    QImage picture(StageWidth, StageHeight, QImage::Format_ARGB32_Premultiplied);
    int frame = Frame;
    bool made = true;
    RunTimes figure, floor;
    timeInTurn(
        st, figure, floor,
        [&] {
            frame = frame == Frame ? Frame + 1 : Frame;
            made = c.render.ShowEditSWFBitmap(frame, all) && made;
        },
        [&] { drawShapes(picture, c.shapes[frame - Frame]); });
    if (!made)
        st.SkipWithError("the frame was not made");
    reportAgainstFloor(st, figure, floor);
}
BENCHMARK(BM_CanvasFrameChange)->Arg(kLayers)->Arg(kLayers * 16)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The road's last step alone: the movie the round trip loaded, drawn whole
// into the back buffer again (how much of the road is the drawing). The
// buffer is touched before each run, untimed, as another hand's drawing
// would touch it: the canvas then draws the frame anew rather than finding
// the picture it kept. Its floor, timed in turn with it: QPainter drawing
// the frame's shapes once.
void BM_CanvasDrawOnly(benchmark::State &st)
{
    Canvas &c = canvas(int(st.range(0)));
    EditMovieRender::Switches all{true, true, -1, nullptr};
    if (!c.render.ShowEditSWFBitmap(Frame, all)) {
        st.SkipWithError("the frame was not made");
        return;
    }
    QImage picture(StageWidth, StageHeight, QImage::Format_ARGB32_Premultiplied);
    RunTimes figure, floor;
    for (auto _ : st) {
        st.PauseTiming();
        benchmark::DoNotOptimize(c.render.CanvasBuffer().hDC()->bits());
        st.ResumeTiming();
        figure.time([&] { c.render.DrawFlashToBuffer(); });
        st.PauseTiming();
        floor.time([&] { drawShapes(picture, c.shapes[0]); });
        st.ResumeTiming();
    }
    reportAgainstFloor(st, figure, floor);
}
BENCHMARK(BM_CanvasDrawOnly)->Arg(kLayers)->Arg(kLayers * 16)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The frame step's floor alone.
void BM_QPainterSameShapes(benchmark::State &st)
{
    Canvas &c = canvas(int(st.range(0)));
    QImage picture(StageWidth, StageHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st)
        drawShapes(picture, c.shapes[0]);
}
BENCHMARK(BM_QPainterSameShapes)->Arg(kLayers)->Arg(kLayers * 16)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
