// Saving a whole project: the time SaveProjectFile takes, beside its floor
// measured in the same run, writing the same bytes to a file the same way
// (beside the target, synced and renamed over it). Counters: "floor_ms",
// "per_floor" (the save as a multiple of the floor) and "text_bytes". The
// generated project of the authoring benchmarks at 1, 4 and 16 times its
// layers, to show that the time grows with the bytes alone. Each on two
// disks, named in the benchmark's name and its label the file system's
// type: "disk", the temporary folder (TMPDIR, /tmp unless set), and
// "memory", /dev/shm. On a memory disk the floor is a copy into memory, so
// that the save's own work per byte shows; a place that is not what its
// name says (TMPDIR on a memory disk, /dev/shm on none) is skipped.
#include "../BenchProject.h"
#include "ProjectBenchApp.h"
#include "foundation/AppFolder.h"
#include "platform/SaveFile.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include <linux/magic.h>
#include <sys/vfs.h>

using namespace vantor;

namespace {

// The generated project with scale times its layers, over the state's own
// background layer. Only one is kept: the largest holds gigabytes.
ProjectState &scaledProject(int scale)
{
    static std::unique_ptr<ProjectState> state;
    static int made = 0;
    if (made != scale) {
        state.reset();
        state = std::make_unique<ProjectState>();
        bench::Project generated = bench::makeProject(bench::kLayers * scale);
        for (const auto &symbol : generated.library)
            state->colSymbol()->Add(symbol);
        for (const auto &layer : generated.layers)
            state->colMainLayer()->Add(layer);
        made = scale;
    }
    return *state;
}

double secondsOf(const std::chrono::steady_clock::duration &d)
{
    return std::chrono::duration<double>(d).count();
}

enum class Place { Disk, Memory };

constexpr const char kMemoryDisk[] = "/dev/shm";

// The file system's type under folder, by the magic number statfs gives.
std::string fileSystemOf(const QString &folder)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return "unknown";
    switch (fs.f_type) {
    case TMPFS_MAGIC: return "tmpfs";
    case EXT4_SUPER_MAGIC: return "ext4"; // also ext2 and ext3: one magic number
    case XFS_SUPER_MAGIC: return "xfs";
    case BTRFS_SUPER_MAGIC: return "btrfs";
    case OVERLAYFS_SUPER_MAGIC: return "overlay";
    default: return "other";
    }
}

void BM_SaveProject(benchmark::State &state, Place place)
{
    bench::startProjectApplication();
    const QString folder = place == Place::Memory ? QString::fromLatin1(kMemoryDisk) : QDir::tempPath();
    const std::string fileSystem = fileSystemOf(folder);
    if ((fileSystem == "tmpfs") != (place == Place::Memory)) {
        state.SkipWithError(place == Place::Memory ? "/dev/shm is no memory disk here"
                                                   : "TMPDIR is a memory disk: point it at a folder on a disk");
        return;
    }
    state.SetLabel(fileSystem + " " + folder.toStdString());
    ProjectState &project = scaledProject(int(state.range(0)));
    QTemporaryDir dir(folder + QStringLiteral("/save_project_bench-XXXXXX"));
    const QString saved = dir.filePath(QStringLiteral("saved.vpj"));
    const QString floorFile = dir.filePath(QStringLiteral("floor.vpj"));
    double floorSeconds = 0;
    double saveSeconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = SaveProjectFile(project, toStoredPath(saved));
        const auto saveEnd = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("the project was not saved");
            return;
        }
        // The floor: the same bytes, written the way every save writes.
        QFile file(saved);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the saved project cannot be read");
            return;
        }
        const QByteArray text = file.readAll();
        file.close();
        bytes = text.size();
        const auto floorStart = std::chrono::steady_clock::now();
        const int err = saveFileBytes(floorFile, text);
        const auto floorEnd = std::chrono::steady_clock::now();
        if (err != 0) {
            state.SkipWithError("the floor file was not written");
            return;
        }
        state.SetIterationTime(secondsOf(saveEnd - start));
        saveSeconds += secondsOf(saveEnd - start);
        floorSeconds += secondsOf(floorEnd - floorStart);
    }
    const double n = double(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["text_bytes"] = double(bytes);
    state.counters["floor_ms"] = floorSeconds / n * 1000.0;
    state.counters["per_floor"] = floorSeconds > 0 ? saveSeconds / floorSeconds : 0;
}
// The sizes and runs of both disks' figures.
void saveRuns(benchmark::internal::Benchmark *b)
{
    b->Arg(1)
        ->Arg(4)
        ->Arg(16)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}
BENCHMARK_CAPTURE(BM_SaveProject, disk, Place::Disk)->Apply(saveRuns);
BENCHMARK_CAPTURE(BM_SaveProject, memory, Place::Memory)->Apply(saveRuns);

} // namespace
