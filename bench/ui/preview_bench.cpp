// The preview command's start for the generated project of the authoring
// bench: the preview movie authored into the work folder, the preview
// window loading it and showing its first frame; against its floor, the
// authoring command writing the same movie (counters "floor_ms", "ratio",
// and "over_floor_ms" and "cpu_over_floor_ms", the wait and the processor
// time beyond the authoring).
#include "../BenchFloor.h"
#include "../BenchProject.h"
#include "BenchWidgetsApp.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"
#include "swf/format/SWFTwips.h"
#include "swf/mdlSWFTag.h"
#include "ui/options/frmPreView.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantor;
using namespace vantor::bench;

namespace {

constexpr int StageWidth = 550, StageHeight = 400;

struct Preview {
    Preview()
    {
        setProgramFolder(dir.path());
        setMessageSink(std::make_shared<RecordingMessageSink>());
        SetTargetSWFVersion(8);
    }
    // The preview command's movie, plain, the exports in the last frame: as
    // the preview writes it (a work file) or as the authoring command does.
    void author(bool workFile)
    {
        Project &p = project();
        MakeSWF(StageWidth * SwfTwipsPerPixel, StageHeight * SwfTwipsPerPixel, 24.0f, p.library, p.layers, nullptr,
                workFile ? path : authored, nullptr, false, 0xFFFFFF, nullptr, true, false, workFile);
    }
    QTemporaryDir dir;
    const QString path = toStoredPath(dir.filePath(QStringLiteral("_preview.swf")));
    const QString authored = toStoredPath(dir.filePath(QStringLiteral("authored.swf")));
};

void BM_PreviewStart(benchmark::State &state)
{
    if (!widgetsApp()) {
        state.SkipWithError("another benchmark made a plain application first");
        return;
    }
    static Preview preview;
    RunTimes runs;
    for (auto _ : state)
        runs.time([&] {
            preview.author(true);
            frmPreView *w = frmPreView::ShowPreviewWindow(preview.path, StageWidth, StageHeight);
            w->repaint(); // the first frame drawn
        });
    const RunTimes floor = floorTimes(kFloorRuns, [&] { preview.author(false); });
    reportAgainstFloor(state, runs, floor);
    state.counters["over_floor_ms"] = median(runs.wall) - median(floor.wall);
    state.counters["cpu_over_floor_ms"] = median(runs.cpu) - median(floor.cpu);
    if (frmPreView *w = frmPreView::kept())
        w->close();
}
BENCHMARK(BM_PreviewStart)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinWarmUpTime(1.0)
    ->MinTime(3.0);

} // namespace

namespace {

// What the preview window alone adds: the authored movie loaded and its
// first frame drawn.
void BM_PreviewLoadOnly(benchmark::State &state)
{
    if (!widgetsApp()) {
        state.SkipWithError("another benchmark made a plain application first");
        return;
    }
    Preview preview;
    preview.author(true);
    for (auto _ : state) {
        frmPreView *w = frmPreView::ShowPreviewWindow(preview.path, StageWidth, StageHeight);
        w->repaint();
    }
    if (frmPreView *w = frmPreView::kept())
        w->close();
}
BENCHMARK(BM_PreviewLoadOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
