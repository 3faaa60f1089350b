// Authoring a generated project: hundreds of vector symbols on hundreds of
// layers over thousands of frames, most spans tweening to the next; the
// canvas movie of one frame inside the tweens; and, as the reference, the
// time zlib alone takes to compress the movie that authoring writes.
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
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

constexpr int kSymbols = 200;
constexpr int kLayers = 300;
constexpr int kFrames = 3000;
constexpr int kSpan = 30;

struct Project {
    SymbolCollection library;
    LayerCollection layers;
};

Project &project()
{
    static Project p = [] {
        Project made;
        for (int s = 1; s <= kSymbols; ++s) {
            auto symbol = std::make_shared<clsSymbolData>();
            symbol->setEType(6);
            symbol->setID(s);
            clsVector image;
            image.SetRectShape(0, 0, 200 + 20 * (s % 17), 100 + 20 * (s % 13), qint32(0xFF000000u | quint32(s * 7919)));
            symbol->PropertyAs<clsPropertyVector>()->setInVector(image.inVector());
            made.library.Add(symbol);
        }
        for (int l = 0; l < kLayers; ++l) {
            auto layer = std::make_shared<clsLayer>();
            layer->setSymbolData(made.library.Item(l % kSymbols + 1));
            for (int start = 1; start <= kFrames; start += kSpan) {
                const qint32 i = layer->Add(start);
                auto span = layer->Object(i);
                span->setEndFrame(start + kSpan - 1);
                span->setBlTween((start / kSpan + l) % 3 != 0);
                auto e = span->Element();
                e->setX(float((start * 7 + l * 13) % 500));
                e->setY(float((start * 3 + l * 11) % 400));
                e->setAngle(float((start + l) % 360));
                e->setToumei(50 + (start + l) % 51);
                e->setEdging((start + l) % 511 - 255);
            }
            made.layers.Add(layer);
        }
        return made;
    }();
    return p;
}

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

void BM_MakeSWF(benchmark::State &state)
{
    Project &p = project();
    const QString out = quiet().path("bench.swf");
    const bool compress = state.range(0) != 0;
    for (auto _ : state)
        MakeSWF(550 * 20, 400 * 20, 24.0f, p.library, p.layers, nullptr, out, nullptr, compress, 0xFFFFFF, nullptr,
                false, false);
    QFile f(quiet().dir.filePath(QStringLiteral("bench.swf")));
    state.counters["bytes"] = double(f.size());
}
BENCHMARK(BM_MakeSWF)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
    Project &p = project();
    MakeSWF(550 * 20, 400 * 20, 24.0f, p.library, p.layers, nullptr, quiet().path("plain.swf"), nullptr, false,
            0xFFFFFF, nullptr, false, false);
    QFile f(quiet().dir.filePath(QStringLiteral("plain.swf")));
    f.open(QIODevice::ReadOnly);
    const QByteArray plain = f.readAll();
    QByteArray packed(int(compressBound(uLong(plain.size()))), '\0');
    for (auto _ : state) {
        uLongf size = uLongf(packed.size());
        compress2(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
                  uLong(plain.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
}
BENCHMARK(BM_ZlibAlone)->Unit(benchmark::kMillisecond);

} // namespace
