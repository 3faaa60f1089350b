// Compile speed on a large generated script, beside the time to merely read
// through the same text.
#include "../../tests/ResidentMemory.h"
#include "ascompiler/ActionCompiler.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString largeScript(int functions)
{
    QString s;
    for (int i = 0; i < functions; ++i) {
        s += QStringLiteral("function step%1(a:Number, b:Number):Number {\n").arg(i);
        s += QStringLiteral("  var total = 0;\n");
        s += QStringLiteral("  for (var k = 0; k < a; k++) {\n");
        s += QStringLiteral("    if (k % 2 == 0 && b > k) { total += k * b; } else { total -= 1; }\n");
        s += QStringLiteral("  }\n");
        s += QStringLiteral("  switch (total) { case 0: trace(\"zero\"); break; default: trace(\"n=\" + total); }\n");
        s += QStringLiteral("  _root.mc%1._x = total; gotoAndPlay(\"label%1\");\n").arg(i);
        s += QStringLiteral("  return total;\n}\n");
        s += QStringLiteral("o%1 = {name:\"item%1\", list:[1, 2, 3], f:step%1};\n").arg(i);
    }
    return s;
}

// Frame code: statements at the top level only, no function declarations.
QString frameScript(int blocks)
{
    QString s;
    for (int i = 0; i < blocks; ++i) {
        s += QStringLiteral("o%1 = {name:\"item%1\", list:[1, 2, 3]};\n").arg(i);
        s += QStringLiteral("if (o%1.list.length > 2) { _root.mc%1._x = o%1.list[0] * 2; } else { trace(\"n=\" + i); }\n").arg(i);
        s += QStringLiteral("for (var k = 0; k < 3; k++) { total += k; }\n");
        s += QStringLiteral("gotoAndPlay(\"label%1\");\n").arg(i);
    }
    return s;
}

int lines(const QString &s)
{
    return int(s.count('\n'));
}

void compileLarge(benchmark::State &state, int version)
{
    const QString script = largeScript(int(state.range(0)));
    for (auto _ : state) {
        vantor::ActionCodeResult r = vantor::compileActionScript(script, version);
        if (!r.ok)
            state.SkipWithError("compile failed");
        benchmark::DoNotOptimize(r.bytes.data());
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines(script)) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void BM_CompileSwf6(benchmark::State &state) { compileLarge(state, 6); }
void BM_CompileSwf8(benchmark::State &state) { compileLarge(state, 8); }

// The floor: reading the same script from a file and decoding it.
void BM_ReadFileOnly(benchmark::State &state)
{
    const QString script = largeScript(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.as"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(script.toUtf8());
    }
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QString text = QString::fromUtf8(f.readAll());
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines(script)) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

// The memory a compile takes beside its script: the peak resident size
// above the one before, as a multiple of the script's text (UTF-16).
void compileMemory(benchmark::State &state, const QString &script)
{
    qint64 peak = 0;
    for (auto _ : state) {
        const qint64 before = vantor::test::startPeak();
        vantor::ActionCodeResult r = vantor::compileActionScript(script, 8);
        peak = std::max(peak, vantor::test::peakResidentBytes() - before);
        if (!r.ok)
            state.SkipWithError("compile failed");
    }
    const double scriptBytes = double(script.size()) * 2;
    state.counters["script_bytes"] = scriptBytes;
    state.counters["peak_per_script_byte"] = double(peak) / scriptBytes;
}

// A script of functions (the usual shape of a large script).
void BM_CompileMemory(benchmark::State &state) { compileMemory(state, largeScript(int(state.range(0)))); }
// Frame code: top-level statements only, each recorded as it is read and
// written once the script's functions are known.
void BM_CompileMemoryFrameCode(benchmark::State &state) { compileMemory(state, frameScript(int(state.range(0)))); }

} // namespace

BENCHMARK(BM_CompileMemory)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompileMemoryFrameCode)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompileSwf6)->Arg(60);
BENCHMARK(BM_CompileSwf8)->Arg(60);
BENCHMARK(BM_ReadFileOnly)->Arg(60);
