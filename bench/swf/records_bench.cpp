// The records every placement writes, alone: a MATRIX from the editor's
// terms, one from its six values, a CXFORMWITHALPHA and a RECT, and the
// style and filter records of shapes and placements from the writer's
// classes, each into a buffer that is started again when it fills. The movie benchmarks of
// authoring hold these among everything else; here a change in their
// packing shows by itself.
#include "swf/SWFFilters.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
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

// A gradient of four stops placed by the editor's terms.
std::shared_ptr<clsSWFTFillStyle> gradientFill(float angle)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(1);
    auto &g = f->body<clsSWFTFillLinearRadial>();
    g.ColorTbl = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu};
    g.ColorPosTbl = {0, 64, 192, 255};
    g.GradCenterX = 400;
    g.GradCenterY = -200;
    g.GradAngle = angle;
    g.setGradRatio(0.25f);
    return f;
}

void BM_WriteSolidFillStyle(benchmark::State &state)
{
    clsSWFTFillStyle f;
    f.setFillMode(0);
    writeRecords(state, [&](mdlSWFTag &out, int32_t i) {
        f.body<clsSWFTFillSolid>().SolidColor = 0xFF000000u | uint32_t(i & 0xFFFFFF);
        f.Save(out, 3, nullptr);
    });
}
BENCHMARK(BM_WriteSolidFillStyle);

void BM_WriteGradientFillStyle(benchmark::State &state)
{
    const auto f = gradientFill(30.0f);
    writeRecords(state, [&](mdlSWFTag &out, int32_t) { f->Save(out, 3, nullptr); });
}
BENCHMARK(BM_WriteGradientFillStyle);

void BM_WriteMorphGradientFillStyle(benchmark::State &state)
{
    const auto start = gradientFill(30.0f), end = gradientFill(75.0f);
    writeRecords(state, [&](mdlSWFTag &out, int32_t) { start->Save(out, -2, end.get()); });
}
BENCHMARK(BM_WriteMorphGradientFillStyle);

void BM_WriteLineStyle2(benchmark::State &state)
{
    const auto line = clsSWFTLineStyle::Make(40, 0xFF336699u, 1, 2, 2, true, false, true, false, 768, nullptr);
    writeRecords(state, [&](mdlSWFTag &out, int32_t i) {
        line->Width = 20 + (i & 255);
        line->Save(out, 4, nullptr);
    });
}
BENCHMARK(BM_WriteLineStyle2);

void BM_WriteFilterList(benchmark::State &state)
{
    SWFFilterSet set;
    set.blDropShadow = set.blBlur = set.blGlow = set.blBevel = true;
    set.fltDropShadow = {0x000000, 80, 4, 4, 45, 4, 1, false, false, true, 1};
    set.fltBlur = {2, 2, 1};
    set.fltGlow = {0xFF0000, 100, 6, 6, 2, false, false, true, 1};
    set.fltBevel = {0x000000, 100, 0xFFFFFF, 100, 4, 4, 45, 4, 1, false, false, true, false, 1};
    writeRecords(state, [&](mdlSWFTag &out, int32_t i) {
        set.fltBlur.BlurX = float(i & 15);
        WriteFilterList(out, set);
    });
}
BENCHMARK(BM_WriteFilterList);

} // namespace
