// The canvas road for one frame of the authoring benchmark's project: the
// frame compiled into the edit movie, saved, read back by the player and
// drawn into the back buffer; beside it, QPainter drawing the same
// rectangles straight into a picture of the same size (the limit).
#include "../BenchProject.h"
#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"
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

using namespace vantor;
using namespace vantor::bench;

namespace {

constexpr int StageWidth = 550, StageHeight = 400;
constexpr int Frame = kFrames / 2 + 7;

struct Canvas {
    Canvas()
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
        Project &p = project();
        projectState.setColSymbol(std::make_shared<SymbolCollection>(p.library));
        projectState.setColMainLayer(std::make_shared<LayerCollection>(p.layers));
        projectState.setMainWidth(StageWidth);
        projectState.setMainHeight(StageHeight);
        state.colEditLayer = projectState.colMainLayer();
        state.SelIndex1 = state.SelIndex2 = 1;
        state.EditLayer = state.colEditLayer->Item(1);
        state.CanvasBlank = 0;
        render.SetCanvasSize(StageWidth, StageHeight);
    }
    QTemporaryDir dir;
    ProjectState projectState;
    MainState state;
    SwfPlayer player;
    EditMovieRender render{state, projectState, player};
};

Canvas &canvas()
{
    static Canvas c;
    return c;
}

void BM_CanvasRoundTrip(benchmark::State &st)
{
    Canvas &c = canvas();
    EditMovieRender::Switches all{true, true, -1, nullptr};
    for (auto _ : st) {
        if (!c.render.ShowEditSWFBitmap(Frame, all)) {
            st.SkipWithError("the frame was not made");
            return;
        }
    }
}
BENCHMARK(BM_CanvasRoundTrip)->Unit(benchmark::kMillisecond);
// Qt hands the spans of a large fill to its own threads, so the CPU time of
// the benchmark's thread leaves part of the drawing out: these count the CPU
// time of every thread of the process.
BENCHMARK(BM_CanvasRoundTrip)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The round trip of a frame other than the one shown, two neighbouring
// frames in turn: every tweened shape moved, the movie written and loaded
// anew, and only the fills of the shapes standing still found kept (what
// stepping through the timeline costs).
void BM_CanvasFrameChange(benchmark::State &st)
{
    Canvas &c = canvas();
    EditMovieRender::Switches all{true, true, -1, nullptr};
    int frame = Frame;
    for (auto _ : st) {
        frame = frame == Frame ? Frame + 1 : Frame;
        if (!c.render.ShowEditSWFBitmap(frame, all)) {
            st.SkipWithError("the frame was not made");
            return;
        }
    }
}
BENCHMARK(BM_CanvasFrameChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasFrameChange)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The road's last step alone: the movie the round trip loaded, drawn into
// the back buffer again, its fills put down from the frame before (how much
// of the road is the drawing).
void BM_CanvasDrawOnly(benchmark::State &st)
{
    Canvas &c = canvas();
    EditMovieRender::Switches all{true, true, -1, nullptr};
    if (!c.render.ShowEditSWFBitmap(Frame, all)) {
        st.SkipWithError("the frame was not made");
        return;
    }
    for (auto _ : st)
        c.render.DrawFlashToBuffer();
}
BENCHMARK(BM_CanvasDrawOnly)->Unit(benchmark::kMillisecond);

// The same rectangles where the frame has them (the in-between of a tween
// taken linearly), with their opacity, straight into the picture: as many,
// of the same sizes and colours, into a picture of the stage's size, with
// antialiasing as the canvas draws (its default). Every rectangle is
// rasterised anew each time; turned ones go by the painter's rectangle
// road, which is cheaper than the outline the player fills them by. Some
// land a little elsewhere than the canvas puts them (it turns and tweens a
// symbol by its own rules) and stack in another order; what a fill costs
// does not hang on where it lands.
void BM_QPainterSameShapes(benchmark::State &st)
{
    canvas();
    const Project &p = project();
    struct Shape {
        QTransform at;
        QRectF box;
        QColor colour;
    };
    std::vector<Shape> shapes;
    for (qint32 l = p.layers.Count(); l >= 1; --l) {
        const auto &layer = p.layers.Item(l);
        const qint32 i = (Frame - 1) / kSpan + 1;
        const auto span = layer->Object(i);
        const auto next = layer->Object(i + 1);
        const auto e = span->Element();
        double t = 0;
        if (span->blTween() && next)
            t = double(Frame - span->StartFrame()) / double(next->StartFrame() - span->StartFrame());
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
    QImage picture(StageWidth, StageHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Shape &shape : shapes) {
            painter.setTransform(shape.at);
            painter.fillRect(shape.box, shape.colour);
        }
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_QPainterSameShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterSameShapes)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
