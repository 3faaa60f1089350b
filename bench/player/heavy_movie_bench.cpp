// The player on the heavy movie: the generated project of the authoring
// benchmarks (hundreds of layers over thousands of frames, most spans
// tweening) authored by our own compiler, played as the preview plays it:
// each frame the next one shown and drawn into a picture of the stage's
// size. Against its floor, timed in turn with it: QPainter filling the same
// frame's shapes, already in device pixels and coloured, onto the same
// picture, on a thread of Qt's pool as the player draws (counters
// "floor_ms", "figure_ms", "ratio", "cpu_ratio"; "cpu_ms", the processor
// time a frame takes; "advance_ms", the part of the frame's wait spent
// showing it before it is drawn; "plain_floor_ms", the same filling from
// the calling thread, where Qt splits the larger fills across its pool).
#include "../BenchFloor.h"
#include "../BenchProject.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"
#include "player/SwfDisplayList.h"
#include "player/SwfPaintThread.h"
#include "player/SwfPlayer.h"
#include "player/SwfRenderer.h"
#include "swf/format/SWFTwips.h"
#include "swf/mdlSWFTag.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantor;
using namespace vantor::bench;

namespace {

constexpr int StageWidth = 550, StageHeight = 400;
constexpr float FrameRate = 24.0f;

// The preview's movie of the generated project: plain, the exports in the
// first frame, as the preview command writes it.
const QByteArray &heavyMovie()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        setProgramFolder(dir.path());
        setMessageSink(std::make_shared<RecordingMessageSink>());
        SetTargetSWFVersion(8);
        Project &p = project();
        return MakeSWFBytes(StageWidth * SwfTwipsPerPixel, StageHeight * SwfTwipsPerPixel, FrameRate, p.library,
                            p.layers, nullptr, nullptr, false, 0xFFFFFF, nullptr, true, false);
    }();
    return bytes;
}

// One solid fill of the frame shown, in device pixels, its colour as drawn.
struct DeviceFill {
    QPainterPath path;
    QColor colour;
};

// The solid fills of the shapes a list shows, in the order they are drawn.
void collectFills(const SwfTimelineInstance &list, const QTransform &m, const SwfCxForm &cx,
                  std::vector<DeviceFill> &out)
{
    for (const auto &[depth, item] : list.items) {
        if (!item.character || !item.visible || item.clipDepth > 0)
            continue;
        const QTransform im = item.matrix * m;
        const SwfCxForm icx = cx.after(item.cx);
        if (item.children) {
            collectFills(*item.children, im, icx, out);
            continue;
        }
        if (item.character->kind != SwfCharacter::Shape)
            continue;
        for (const auto &layer : static_cast<const SwfShapeChar *>(item.character)->geometry.layers)
            for (int i = 1; i < layer.fillPaths.size(); ++i) {
                const SwfFillStyle &f = layer.styles.fills[i - 1];
                if (!layer.fillPaths[i].isEmpty() && !f.isGradient() && !f.isBitmap())
                    out.push_back({im.map(layer.fillPaths[i]), icx.apply(f.color)});
            }
    }
}

struct HeavyPlayer {
    HeavyPlayer()
    {
        player.setSoundEnabled(false);
        player.setQuality(1); // the preview's
        player.setSize(QSize(StageWidth, StageHeight));
        player.loadBytes(heavyMovie());
        player.play(); // no event loop here: the benchmark gives the ticks
    }
    // The next frame, as the preview's timer and its repaint show it; the
    // times of showing it (the placements read and made) in shown.
    void frame(RunTimes *shown = nullptr)
    {
        if (shown)
            shown->time([&] { player.advance(); });
        else
            player.advance();
        QPainter painter(&picture);
        player.render(painter, QRectF(0, 0, StageWidth, StageHeight));
    }
    SwfPlayer player;
    QImage picture{StageWidth, StageHeight, QImage::Format_ARGB32_Premultiplied};
};

void BM_PlayHeavyMovie(benchmark::State &state)
{
    HeavyPlayer heavy;
    if (!heavy.player.isLoaded()) {
        state.SkipWithError("the authored movie does not load");
        return;
    }
    const QTransform stage = SwfRenderer::stageTransform(*heavy.player.parsedMovie(),
                                                         QRectF(0, 0, StageWidth, StageHeight));
    const QColor background = QColor::fromRgb(QRgb(0xFF000000u | quint32(heavy.player.backgroundColor())));
    QImage floorPicture(StageWidth, StageHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<DeviceFill> fills;
    RunTimes figure, floor, plainFloor, shown;
    for (auto _ : state) {
        figure.time([&] { heavy.frame(&shown); });
        state.PauseTiming();
        fills.clear();
        collectFills(*heavy.player.rootInstance(), stage, SwfCxForm(), fills);
        auto fill = [&](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing, heavy.player.drawsAntialiased());
            painter.fillRect(floorPicture.rect(), background);
            for (const DeviceFill &f : fills)
                painter.fillPath(f.path, f.colour);
        };
        // On a thread of Qt's pool, as the player draws, where the engine
        // fills in place; and from this thread, where it hands the larger
        // fills to the pool in pieces.
        floor.time([&] {
            QPainter painter(&floorPicture);
            SwfPaintThread::run(painter, [&] { fill(painter); });
        });
        plainFloor.time([&] {
            QPainter painter(&floorPicture);
            fill(painter);
        });
        state.ResumeTiming();
    }
    reportAgainstFloor(state, figure, floor);
    state.counters["cpu_ms"] = median(figure.cpu);
    state.counters["plain_floor_ms"] = median(plainFloor.wall);
    state.counters["advance_ms"] = median(shown.wall);
    state.counters["fills"] = double(fills.size());
    state.counters["movie_mb"] = double(heavyMovie().size()) / (1024 * 1024);
}
BENCHMARK(BM_PlayHeavyMovie)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

// Its parts, alone: the frames shown without drawing them (part 0), one
// frame drawn again and again (1), and the frames shown and drawn without
// the floor between them (2).
void BM_HeavyMovieParts(benchmark::State &state)
{
    HeavyPlayer heavy;
    const int part = int(state.range(0));
    if (part == 1)
        heavy.player.advance();
    for (auto _ : state) {
        if (part == 0) {
            heavy.player.advance();
        } else if (part == 1) {
            QPainter painter(&heavy.picture);
            heavy.player.render(painter, QRectF(0, 0, StageWidth, StageHeight));
        } else {
            heavy.frame();
        }
    }
}
BENCHMARK(BM_HeavyMovieParts)
    ->ArgName("part")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
