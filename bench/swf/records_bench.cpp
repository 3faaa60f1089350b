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

// write(out, i) writes one record made from the counter i, again and again.
template <class Write>
void writeRecords(benchmark::State &state, Write write)
{
    mdlSWFTag out(8);
    int32_t i = 0;
    for (auto _ : state) {
        write(out, i++);
        if (out.BytePos > kRestartAt)
            out.InitTagBuffer();
    }
    benchmark::DoNotOptimize(out.data());
}

void BM_WriteMatrixFromTerms(benchmark::State &state)
{
    writeRecords(state, [](mdlSWFTag &out, int32_t i) {
        const float k = float(i & 1023);
        out.WriteMatrix(1.0f + k / 1024.0f, 0.5f, k / 8.0f, {int32_t(k) * 20, -400}, {30, 40}, 0.0f, 0.0f);
    });
}
BENCHMARK(BM_WriteMatrixFromTerms);

void BM_WriteMatrixRecord(benchmark::State &state)
{
    writeRecords(state, [](mdlSWFTag &out, int32_t i) {
        const int32_t k = i & 1023;
        out.WriteMatrixRecord(SWFMatrix{65536 + k * 64, 65536 - k * 32, k * 16, -k * 16, k * 20, -k * 20});
    });
}
BENCHMARK(BM_WriteMatrixRecord);

void BM_WriteCXFormWithAlpha(benchmark::State &state)
{
    writeRecords(state, [](mdlSWFTag &out, int32_t i) {
        const int32_t k = i & 255;
        out.WriteCXFormWithAlpha(SWFColorTransform{256, 256 - k, 256, k, k, 0, -k, 0});
    });
}
BENCHMARK(BM_WriteCXFormWithAlpha);

void BM_WriteRect(benchmark::State &state)
{
    writeRecords(state, [](mdlSWFTag &out, int32_t i) {
        const int32_t k = i & 4095;
        out.WriteRect(-k, k * 20, -k * 3, k * 40);
    });
}
BENCHMARK(BM_WriteRect);

} // namespace
