// The records every placement writes, alone: a MATRIX from the editor's
// terms, one from its six values, a CXFORMWITHALPHA and a RECT, each into a
// buffer that is started again when it fills. The movie benchmarks of
// authoring hold these among everything else; here a change in their
// packing shows by itself.
#include "swf/mdlSWFTag.h"

#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

// Restarted well before the buffer's first capacity is reached.
constexpr int kRestartAt = 1 << 19;

void restartWhenFull(mdlSWFTag &out)
{
    if (out.BytePos > kRestartAt)
        out.InitTagBuffer();
}

void BM_WriteMatrixFromTerms(benchmark::State &state)
{
    mdlSWFTag out(8);
    int i = 0;
    for (auto _ : state) {
        const float k = float(i++ & 1023);
        out.WriteMatrix(1.0f + k / 1024.0f, 0.5f, k / 8.0f, {int32_t(k) * 20, -400}, {30, 40}, 0.0f, 0.0f);
        restartWhenFull(out);
    }
    benchmark::DoNotOptimize(out.data());
}
BENCHMARK(BM_WriteMatrixFromTerms);

void BM_WriteMatrixRecord(benchmark::State &state)
{
    mdlSWFTag out(8);
    int32_t i = 0;
    for (auto _ : state) {
        const int32_t k = i++ & 1023;
        out.WriteMatrixRecord(SWFMatrix{65536 + k * 64, 65536 - k * 32, k * 16, -k * 16, k * 20, -k * 20});
        restartWhenFull(out);
    }
    benchmark::DoNotOptimize(out.data());
}
BENCHMARK(BM_WriteMatrixRecord);

void BM_WriteCXFormWithAlpha(benchmark::State &state)
{
    mdlSWFTag out(8);
    int32_t i = 0;
    for (auto _ : state) {
        const int32_t k = i++ & 255;
        out.WriteCXFormWithAlpha(SWFColorTransform{256, 256 - k, 256, k, k, 0, -k, 0});
        restartWhenFull(out);
    }
    benchmark::DoNotOptimize(out.data());
}
BENCHMARK(BM_WriteCXFormWithAlpha);

void BM_WriteRect(benchmark::State &state)
{
    mdlSWFTag out(8);
    int32_t i = 0;
    for (auto _ : state) {
        const int32_t k = i++ & 4095;
        out.WriteRect(-k, k * 20, -k * 3, k * 40);
        restartWhenFull(out);
    }
    benchmark::DoNotOptimize(out.data());
}
BENCHMARK(BM_WriteRect);

} // namespace
