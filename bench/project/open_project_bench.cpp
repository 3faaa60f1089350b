// Opening large projects: the time, and the peak memory the reading takes
// beside the text (counter "peak_bytes", and "peak_per_text_byte" as the
// multiple of the file's size; "held_per_text_byte" is what the opened
// project keeps; "save_peak_per_text_byte" the resident peak, above the same
// start, while the opened project is saved again, as --save does). Three shapes: the authoring fixture's movie with its
// tweened rectangle layer repeated until the text reaches the size asked
// for (20 MB), the bulk of a real project being such layers; sprites with
// a label layer each; a million small layers; and libraries of a million
// symbols of one cheap kind each. Each against its floor, timed in turn
// with each opening: the fastest read and decode of the same file, its bytes
// read plainly and split into the table the reader reads its rows from,
// once, nothing more (counters "floor_ms", "ratio", "cpu_ratio").
#include "../../tests/ResidentMemory.h"
#include "../../tests/TestFiles.h"
#include "../../tests/project/LibraryShapes.h"
#include "../BenchFloor.h"
#include "ProjectBenchApp.h"
#include "../../tests/project/LabelLayerProjects.h"
#include "../../tests/project/RepeatedLayerMovie.h"
#include "foundation/AppFolder.h"
#include "foundation/FontList.h"
#include "platform/RegularFile.h"
#include "foundation/clsCSV.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/TimelineSymbol.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <memory>
#include <malloc.h>

using namespace vantor;

namespace {

// The column count the project reader gives its table.
constexpr qint32 kReaderColumns = 128;

// The movie fixture with its rectangle layer repeated to about `bytes`.
QByteArray largeProject(qint64 bytes)
{
    test::RepeatedLayerMovie movie;
    return movie.read() ? movie.text(movie.copiesFor(bytes)) : QByteArray();
}

// Opens the project text given and reports the time and the peak memory
// beside the text.
void measureOpen(benchmark::State &state, const QByteArray &text)
{
    bench::startProjectApplication();
    LoadFontNameList();
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), dir.filePath(QStringLiteral("box.svg")));
    const QString path = dir.filePath(QStringLiteral("large.vpj"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the project");
            return;
        }
        out.write(text);
    }
    qint64 peak = 0;
    qint64 held = 0;
    qint64 savePeak = 0;
    vantor::bench::RunTimes runs, floor;
    // The floor: the same bytes read and split into cells, as the reader
    // splits them before it reads a row.
    auto floorWork = [&] {
        clsCSV table;
        table.setDefColSize(kReaderColumns);
        FileBytes file = readRegularFile(path, text.size() + 1);
        table.setAnsiText(std::move(file.bytes));
        benchmark::DoNotOptimize(table.Rows());
    };
    for (auto _ : state) {
        // The clock runs for the opening alone: the memory readings, the
        // trims they need and letting the opened project go again are the
        // benchmark's own work.
        state.PauseTiming();
        auto project = std::make_unique<ProjectState>();
        const qint64 before = test::startPeak();
        state.ResumeTiming();
        bool ok = false;
        runs.time([&] { ok = LoadProjectFile(*project, toStoredPath(path)); });
        state.PauseTiming();
        peak = std::max(peak, test::peakResidentBytes() - before);
        malloc_trim(0); // what the project holds, not what the heap kept
        held = test::residentBytes() - before;
        if (!ok) {
            state.SkipWithError("the project did not open");
            return;
        }
        benchmark::DoNotOptimize(project->colMainLayer()->Count());
        (void)test::startPeak();
        if (!SaveProjectFile(*project, toStoredPath(dir.filePath(QStringLiteral("saved.vpj"))))) {
            state.SkipWithError("the project was not saved again");
            return;
        }
        savePeak = std::max(savePeak, test::peakResidentBytes() - before);
        QFile::remove(dir.filePath(QStringLiteral("saved.vpj")));
        project.reset();
        malloc_trim(0);
        floor.time(floorWork);
        state.ResumeTiming();
    }
    vantor::bench::reportAgainstFloor(state, runs, floor);
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["text_bytes"] = double(text.size());
    state.counters["peak_bytes"] = double(peak);
    state.counters["peak_per_text_byte"] = double(peak) / double(text.size());
    state.counters["held_per_text_byte"] = double(held) / double(text.size());
    state.counters["save_peak_per_text_byte"] = double(savePeak) / double(text.size());
}

void BM_OpenLargeProject(benchmark::State &state)
{
    measureOpen(state, largeProject(state.range(0)));
}
// The 20 MB project; and 3.75 MB once, four and sixteen times (60 MB: four
// times 20 MB would pass the largest project read), where the opening
// should grow with the text as its floor does ("ratio" and
// "bytes_per_second" alike at every size).
constexpr qint64 kLargestShown = 60 * 1000 * 1000;
BENCHMARK(BM_OpenLargeProject)
    ->Arg(20 * 1000 * 1000)
    ->Arg(kLargestShown / 16)
    ->Arg(kLargestShown / 4)
    ->Arg(kLargestShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The text of a project saved from the model made by fill.
QByteArray savedProject(const std::function<void(ProjectState &)> &fill)
{
    bench::startProjectApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.vpj"));
    ProjectState project;
    fill(project);
    if (!SaveProjectFile(project, toStoredPath(path)))
        return QByteArray();
    return vantor::testing::readTestFile(path);
}

// Sprites, each a timeline of one label layer with a few labels: the symbol
// rows are short beside what a sprite and its layer hold.
void BM_OpenSpritesWithLabelLayers(benchmark::State &state)
{
    const qint64 sprites = state.range(0);
    measureOpen(state, savedProject([&](ProjectState &project) { test::addLabelLayerSprites(project, qint32(sprites)); }));
}
BENCHMARK(BM_OpenSpritesWithLabelLayers)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A main timeline of very many layers of one label each: the rows are a few
// bytes, each layer an object of its own.
void BM_OpenManyLayers(benchmark::State &state)
{
    const qint64 layers = state.range(0);
    measureOpen(state, savedProject([&](ProjectState &project) { test::addOneLabelLayers(project, layers); }));
}
BENCHMARK(BM_OpenManyLayers)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A library of very many symbols of one cheap kind: the records are a few
// dozen bytes, each symbol and its definition objects of their own.
void BM_OpenLibrary(benchmark::State &state, qint32 type)
{
    const qint32 symbols = qint32(state.range(0));
    measureOpen(state, savedProject([&](ProjectState &project) { test::fillLibrary(project, type, symbols); }));
}

const bool kLibraryShapesRegistered = [] {
    for (const test::LibraryShape &shape : test::kLibraryShapes)
        benchmark::RegisterBenchmark((std::string("BM_OpenLibraryOf") + shape.name).c_str(), BM_OpenLibrary,
                                     shape.type)
            ->Arg(shape.most)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

} // namespace
