// The selection frame of an object as the canvas draws it, for an object of
// ordinary size and for one that runs far beyond the canvas (a text box of a
// hostile file, a zoom far in): the cost follows the canvas, not the object.
#include "foundation/GdiPainter.h"

#include <QImage>
#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

constexpr int CanvasWidth = 1000, CanvasHeight = 700;

void BM_FrameOfAnObject(benchmark::State &state)
{
    QImage canvas(CanvasWidth, CanvasHeight, QImage::Format_RGB32);
    canvas.fill(0xFF336699);
    GdiPainter g(canvas);
    g.setXor(true);
    g.setPen(vbRGB(64, 64, 64));
    const int size = int(state.range(0));
    for (auto _ : state) {
        // A frame turned a little, as a rotated object's is.
        g.moveTo(20, 30);
        g.lineTo(20 + size, 30 + size / 50);
        g.lineTo(20 + size - size / 50, 30 + size / 50 + size);
        g.lineTo(20 - size / 50, 30 + size);
        g.lineTo(20, 30);
        g.focusRect(10, 10, 10 + size, 10 + size);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_FrameOfAnObject)->Arg(200)->Arg(100000)->Arg(100000000);

} // namespace
