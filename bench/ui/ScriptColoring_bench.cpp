// The cost of live colouring per keystroke in the script editor's box, on a
// script of 5,000 lines: the edited line is scanned and coloured again, and
// the lines after it while their starting state (in a comment or a string)
// changed.
#include "BenchWidgetsApp.h"
#include "ui/script/ScriptBox.h"
#include "ui/script/ScriptHighlighter.h"
#include "ui/script/ScriptTokenizer.h"

#include <QApplication>
#include <QTextCursor>
#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

constexpr int Lines = 5000;

QApplication *app() { return bench::widgetsApp(); }

KeywordGroups keywords()
{
    KeywordGroups g;
    for (const char *w : {"if", "for", "var", "function", "return", "while"})
        g[0].add(QString::fromLatin1(w));
    for (const char *w : {"gotoAndPlay", "trace", "stop", "play", "getTimer"})
        g[1].add(QString::fromLatin1(w));
    for (const char *w : {"_x", "_y", "_alpha", "_rotation"})
        g[2].add(QString::fromLatin1(w));
    return g;
}

QString script(int lines)
{
    const QString pattern[] = {
        QStringLiteral("// move the clip a little every frame"),
        QStringLiteral("function step(n) {"),
        QStringLiteral("\tvar speed = 0x1F + n * 3.5; /* per frame */"),
        QStringLiteral("\tif (_x > 400) { gotoAndPlay(\"end\"); }"),
        QStringLiteral("\ttrace(\"x = \" + _x + \", alpha = \" + _alpha);"),
        QStringLiteral("\treturn speed;"),
        QStringLiteral("}"),
    };
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << pattern[i % 7];
    return out.join(QLatin1Char('\n'));
}

struct AppFirst {
    AppFirst() { app(); }
};

struct Editor {
    Editor() : groups(keywords())
    {
        box.setPlainText(script(Lines));
        highlighter = std::make_unique<ScriptHighlighter>(box.document(), &groups);
        highlighter->setLive(true);
    }
    AppFirst first;
    KeywordGroups groups;
    ScriptBox box;
    std::unique_ptr<ScriptHighlighter> highlighter;
};

// One character typed into a line in the middle and taken out again: two
// keystrokes an iteration.
void BM_KeystrokeIn5000Lines(benchmark::State &state)
{
    if (!app()) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    Editor e;
    QTextCursor c(e.box.document()->findBlockByNumber(Lines / 2));
    c.movePosition(QTextCursor::EndOfBlock);
    e.highlighter->resetFormattedBlocks();
    for (auto _ : state) {
        c.insertText(QStringLiteral("x"));
        c.deletePreviousChar();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["blocks/keystroke"] = benchmark::Counter(double(e.highlighter->formattedBlocks()) / double(state.iterations() * 2));
}
BENCHMARK(BM_KeystrokeIn5000Lines)->Unit(benchmark::kMicrosecond);

// The worst keystroke: "/*" near the top turns the rest into a comment, and
// taking it out gives it its colours back.
void BM_BlockCommentOpenedAndClosed(benchmark::State &state)
{
    if (!app()) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    Editor e;
    QTextCursor c(e.box.document()->findBlockByNumber(10));
    for (auto _ : state) {
        c.insertText(QStringLiteral("/*"));
        c.deletePreviousChar();
        c.deletePreviousChar();
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_BlockCommentOpenedAndClosed)->Unit(benchmark::kMillisecond);

// The scan alone, on 5,000 lines and on about one megabyte.
void BM_Scan(benchmark::State &state)
{
    const KeywordGroups g = keywords();
    const QString text = script(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptTokenizer::scan(text, g));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_Scan)->Arg(Lines)->Arg(28000)->Unit(benchmark::kMillisecond);

} // namespace
