// Opening the generated project of the authoring bench (hundreds of layers
// over thousands of frames, saved as a project file) in a started main
// window, as the open command does, until the window has drawn; against its
// floor, reading the same file into a project alone, timed in turn with each
// opening (counters "floor_ms", "ratio", "cpu_ratio"). And libraries of very many symbols of one cheap
// kind opened in the window, against the same library read without the
// window, and for the memory it takes beside the file (counters
// "peak_per_text_byte", "held_per_text_byte").
#include "../../tests/ResidentMemory.h"
#include "../../tests/project/LibraryShapes.h"
#include "../BenchFloor.h"
#include "../BenchProject.h"
#include "BenchWidgetsApp.h"
#include "foundation/AppFolder.h"
#include "foundation/FontList.h"
#include "platform/MessageSink.h"
#include "model/library/clsSymbolData.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"
#include "ui/main/frmLoad.h"
#include "ui/main/frmMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <map>
#include <memory>
#include <string>

using namespace vantor;
using namespace vantor::bench;

namespace {

constexpr int WindowWidth = 1024, WindowHeight = 768;

// A project saved as a file in a folder of its own, which is the program
// folder for the run; what the program says is recorded.
struct SavedFile {
    explicit SavedFile(const QString &name) : path(toStoredPath(dir.filePath(name)))
    {
        setProgramFolder(dir.path());
        setMessageSink(messages);
        LoadFontNameList();
    }
    void save(ProjectState &made)
    {
        ok = SaveProjectFile(made, path);
        bytes = QFile(toHostPath(path)).size();
    }
    QTemporaryDir dir;
    std::shared_ptr<RecordingMessageSink> messages = std::make_shared<RecordingMessageSink>();
    const QString path;
    bool ok = false;
    qint64 bytes = 0;
};

// The generated project of `layers` layers (the shared one at kLayers).
struct SavedProject : SavedFile {
    explicit SavedProject(int layers) : SavedFile(QStringLiteral("generated.vpj"))
    {
        ProjectState made;
        Project other = layers == kLayers ? Project() : makeProject(layers);
        Project &p = layers == kLayers ? project() : other;
        made.setColSymbol(std::make_shared<SymbolCollection>(p.library));
        made.setColMainLayer(std::make_shared<LayerCollection>(p.layers));
        made.setMainWidth(550);
        made.setMainHeight(400);
        // Each symbol's picture is read from its file when the project opens.
        QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), dir.filePath(QStringLiteral("box.svg")));
        for (int s = 1; s <= p.library.Count(); ++s)
            AsSymbolData(p.library.Item(s))->setFilePathName(QStringLiteral(".\\box.svg"));
        save(made);
        for (int s = 1; s <= p.library.Count(); ++s)
            AsSymbolData(p.library.Item(s))->setFilePathName(QString());
    }
};

// The floor of an open in the window: the same file read into a project
// alone, the project let go untimed. Each open, the figure's and the
// floor's, starts from a heap given back to the system, so that neither
// reuses the pages the other freed.
void timeLoadAlone(RunTimes &floor, const QString &path)
{
    malloc_trim(0);
    auto read = std::make_unique<ProjectState>();
    floor.time([&] { benchmark::DoNotOptimize(LoadProjectFile(*read, path)); });
    read.reset();
    malloc_trim(0);
}

// The main window started as the program starts it, shown at the
// benchmark's size.
void startWindow(frmMain &window)
{
    frmLoad::setTimeLimitForTests(0);
    window.Form_Load(QString());
    window.resize(WindowWidth, WindowHeight);
    window.show();
    QApplication::processEvents();
}

void BM_OpenInWindow(benchmark::State &state)
{
    if (!widgetsApp()) {
        state.SkipWithError("another benchmark made a plain application first");
        return;
    }
    static std::map<int, std::unique_ptr<SavedProject>> projects;
    std::unique_ptr<SavedProject> &made = projects[int(state.range(0))];
    if (!made)
        made = std::make_unique<SavedProject>(int(state.range(0)));
    SavedProject &saved = *made;
    if (!saved.ok) {
        state.SkipWithError("the project was not saved");
        return;
    }
    frmMain window;
    startWindow(window);
    RunTimes runs, floor;
    for (auto _ : state) {
        // Each open is into a window just started: the project opened
        // before goes untimed.
        state.PauseTiming();
        window.mnuNew_Click();
        QApplication::processEvents();
        malloc_trim(0);
        state.ResumeTiming();
        runs.time([&] {
            if (!window.OpenProject(saved.path)) {
                const auto &said = saved.messages->entries;
                state.SkipWithError(said.empty() ? "the project did not open" : qPrintable(said.back().text));
            }
            window.repaint(); // the first frame drawn
        });
        state.PauseTiming();
        timeLoadAlone(floor, saved.path);
        state.ResumeTiming();
    }
    state.counters["text_bytes"] = double(saved.bytes);
    reportAgainstFloor(state, runs, floor);
}
// The shared project of kLayers layers (13.6 MB); and a quarter of it
// once, four and sixteen times, where the opening should grow with the
// text as its floor does ("ratio" alike at every size).
BENCHMARK(BM_OpenInWindow)
    ->Arg(kLayers)
    ->Arg(kLayers / 4)
    ->Arg(kLayers * 4)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

// A library of count symbols of the type, saved as a project file.
struct SavedLibrary : SavedFile {
    SavedLibrary(qint32 type, qint32 count) : SavedFile(QStringLiteral("library.vpj"))
    {
        ProjectState made;
        test::fillLibrary(made, type, count);
        save(made);
    }
};

void BM_OpenLibraryInWindow(benchmark::State &state, qint32 type)
{
    if (!widgetsApp()) {
        state.SkipWithError("another benchmark made a plain application first");
        return;
    }
    SavedLibrary saved(type, qint32(state.range(0)));
    if (!saved.ok) {
        state.SkipWithError("the project was not saved");
        return;
    }
    frmMain window;
    startWindow(window);
    qint64 peak = 0, held = 0;
    RunTimes runs, floor;
    for (auto _ : state) {
        state.PauseTiming();
        window.mnuNew_Click();
        QApplication::processEvents();
        malloc_trim(0);
        const qint64 before = test::startPeak();
        state.ResumeTiming();
        runs.time([&] {
            if (!window.OpenProject(saved.path)) {
                const auto &said = saved.messages->entries;
                state.SkipWithError(said.empty() ? "the project did not open" : qPrintable(said.back().text));
            }
            window.repaint();
            QApplication::processEvents();
        });
        state.PauseTiming();
        peak = std::max(peak, test::peakResidentBytes() - before);
        malloc_trim(0);
        held = test::residentBytes() - before;
        // The floor in turn: the same library read without the window, the
        // window's project let go first.
        window.mnuNew_Click();
        QApplication::processEvents();
        timeLoadAlone(floor, saved.path);
        state.ResumeTiming();
    }
    reportAgainstFloor(state, runs, floor);
    state.counters["text_bytes"] = double(saved.bytes);
    state.counters["peak_per_text_byte"] = double(peak) / double(saved.bytes);
    state.counters["held_per_text_byte"] = double(held) / double(saved.bytes);
}

const bool kLibraryShapesRegistered = [] {
    for (const test::LibraryShape &shape : test::kLibraryShapes)
        benchmark::RegisterBenchmark((std::string("BM_OpenLibraryInWindowOf") + shape.name).c_str(),
                                     BM_OpenLibraryInWindow, shape.type)
            ->Arg(shape.most)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

} // namespace
