// Compiling one long frame script whose lines end in CR LF (as the project
// file stores them) beside the same script with LF: the line ends must cost
// no more than one pass over the text.
#include "authoring/ScriptCompile.h"
#include "foundation/LineEnds.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString script(int lines, const QString &lineEnd)
{
    QString s;
    s.reserve(qsizetype(lines) * 16);
    for (int i = 0; i < lines; ++i)
        s += QStringLiteral("a = a + 1;") + lineEnd;
    return s;
}

void compile(benchmark::State &state, const QString &lineEnd)
{
    const QString text = script(int(state.range(0)), lineEnd);
    for (auto _ : state) {
        QByteArray out;
        if (!vantor::CompileActionScript(out, text, 8, true))
            state.SkipWithError("compile failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CompileCrLfScript(benchmark::State &state)
{
    compile(state, QStringLiteral("\r\n"));
}
BENCHMARK(BM_CompileCrLfScript)->RangeMultiplier(8)->Range(1 << 12, 1 << 21)->Unit(benchmark::kMillisecond);

void BM_CompileLfScript(benchmark::State &state)
{
    compile(state, QStringLiteral("\n"));
}
BENCHMARK(BM_CompileLfScript)->RangeMultiplier(8)->Range(1 << 12, 1 << 21)->Unit(benchmark::kMillisecond);

// The line ends alone, the step that grew with the square of the length.
void BM_LfLineEnds(benchmark::State &state)
{
    const QString text = script(int(state.range(0)), QStringLiteral("\r\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::LfLineEnds(text).constData());
    state.SetBytesProcessed(state.iterations() * text.size() * qint64(sizeof(QChar)));
}
BENCHMARK(BM_LfLineEnds)->RangeMultiplier(8)->Range(1 << 12, 1 << 22)->Unit(benchmark::kMillisecond);

} // namespace
