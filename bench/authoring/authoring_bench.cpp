// Authoring a generated project: hundreds of vector symbols on hundreds of
// layers over thousands of frames, most spans tweening to the next; the
// canvas movie of one frame inside the tweens; and, as the floors, the time
// libdeflate (and zlib) alone take to compress the movie that authoring
// writes.
#include "../BenchFloor.h"
#include "../BenchProject.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "foundation/Compression.h"
#include "foundation/ParallelDeflate.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zlib.h>

using namespace vantor;

namespace {

using namespace vantor::bench;

struct Quiet {
    Quiet()
    {
        setProgramFolder(dir.path());
        setMessageSink(std::make_shared<RecordingMessageSink>());
        SetTargetSWFVersion(8);
    }
    QString path(const char *name) const { return toStoredPath(dir.filePath(QString::fromLatin1(name))); }
    QTemporaryDir dir;
};

Quiet &quiet()
{
    static Quiet q;
    return q;
}

// The plain movie that BM_MakeSWF writes, as the compressors' input.
QByteArray plainMovieBytes()
{
    Project &p = project();
    MakeSWF(550 * 20, 400 * 20, 24.0f, p.library, p.layers, nullptr, quiet().path("plain.swf"), nullptr, false,
            0xFFFFFF, nullptr, false, false);
    QFile f(quiet().dir.filePath(QStringLiteral("plain.swf")));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Authoring the project into a movie file, plain (0) or compressed (1).
// The compressed movie is measured against its floor, libdeflate alone
// packing the same body (counters "floor_ms", "ratio", "cpu_ratio"), a
// floor run after each movie so that both meet the machine alike.
void BM_MakeSWF(benchmark::State &state)
{
    Project &p = project();
    const QString out = quiet().path("bench.swf");
    const bool compress = state.range(0) != 0;
    auto author = [&] {
        MakeSWF(550 * 20, 400 * 20, 24.0f, p.library, p.layers, nullptr, out, nullptr, compress, 0xFFFFFF, nullptr,
                false, false);
    };
    RunTimes runs;
    if (!compress) {
        for (auto _ : state)
            runs.time(author);
    } else {
        const QByteArray plain = plainMovieBytes();
        RunTimes floor;
        timeInTurn(state, runs, floor, author, [&] {
            QByteArray packed;
            DeflateWhole(plain.constData() + 8, plain.size() - 8, packed);
            benchmark::DoNotOptimize(packed.size());
        });
        reportAgainstFloor(state, runs, floor);
    }
    QFile f(quiet().dir.filePath(QStringLiteral("bench.swf")));
    state.counters["bytes"] = double(f.size());
}
// The real time is what the user waits for; the CPU time counts every
// thread of the process. The first save of a project also fills the
// symbols' caches and the allocator's free lists: a warm-up keeps that out
// of the timed saves, which are what a user saving again waits for.
BENCHMARK(BM_MakeSWF)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinWarmUpTime(1.0)
    ->MinTime(2.0);

void BM_MakeEditSWF(benchmark::State &state)
{
    Project &p = project();
    const QString out = quiet().path("_edit.swf");
    clsSWFAdmin movie;
    movie.SetDimension(0, 550 * 20, 0, 400 * 20, 0);
    movie.FrameRate = 24.0f;
    movie.Ver = TargetSWFVersion();
    std::shared_ptr<PlaceObjectCollection> others;
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeEditSWF(movie, p.library, p.layers, 1, kFrames / 2 + 7, out, 1, -1, others, nullptr));
}
BENCHMARK(BM_MakeEditSWF)->Unit(benchmark::kMillisecond);

// The reference: zlib compressing the plain movie that BM_MakeSWF writes.
void BM_ZlibAlone(benchmark::State &state)
{
    const QByteArray plain = plainMovieBytes();
    QByteArray packed(int(compressBound(uLong(plain.size()))), '\0');
    for (auto _ : state) {
        uLongf size = uLongf(packed.size());
        compress2(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
                  uLong(plain.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
}
BENCHMARK(BM_ZlibAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the movie writer's compressor (libdeflate) takes for the same bytes.
void BM_DeflateWholeAlone(benchmark::State &state)
{
    const QByteArray plain = plainMovieBytes();
    for (auto _ : state) {
        QByteArray packed;
        DeflateWhole(plain.constData(), plain.size(), packed);
        benchmark::DoNotOptimize(packed.size());
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
}
BENCHMARK(BM_DeflateWholeAlone)->Unit(benchmark::kMillisecond);

// The same bytes packed in parts on worker threads (ParallelDeflate), handed
// over in the pieces a movie's frames come in: what packing while writing
// would cost beside the writing.
void BM_ParallelDeflateAlone(benchmark::State &state)
{
    const QByteArray plain = plainMovieBytes();
    constexpr qsizetype kFrameBytes = 5500; // about one frame of the generated movie
    for (auto _ : state) {
        ParallelDeflate packer;
        for (qsizetype at = 0; at < plain.size(); at += kFrameBytes)
            packer.append(plain.constData() + at, std::min(kFrameBytes, plain.size() - at));
        QByteArray packed;
        packer.finish(packed);
        benchmark::DoNotOptimize(packed.size());
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
}
BENCHMARK(BM_ParallelDeflateAlone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
