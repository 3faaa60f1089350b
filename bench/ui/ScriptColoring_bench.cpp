// The cost of live colouring per keystroke in the script editor's box, on a
// script of 5,000 lines: the edited line is scanned and coloured again, and
// the lines after it while their starting state (in a comment or a string)
// changed. Each against its floor, the same edits in a box that colours
// nothing, timed in turn in the same program (counters "floor_ms",
// "ratio", "cpu_ratio").
#include "../BenchFloor.h"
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

// The script in the box, coloured live or, for the floor, not coloured.
struct Editor {
    explicit Editor(bool coloured = true) : groups(keywords())
    {
        box.setPlainText(script(Lines));
        if (!coloured)
            return;
        highlighter = std::make_unique<ScriptHighlighter>(box.document(), &groups);
        highlighter->setLive(true);
    }
    AppFirst first;
    KeywordGroups groups;
    ScriptBox box;
    std::unique_ptr<ScriptHighlighter> highlighter;
};

// Edits timed this many at a time, so that a figure and its floor, timed in
// turn, are each far longer than the clock's own cost.
constexpr int EditsPerRun = 50;

// The same edits in the coloured box (the figure) and in a box without
// colouring (the floor), in turn, each run EditsPerRun of them at the
// cursor made by place in each box.
template <class Place, class Edit>
void timeEditAgainstPlain(benchmark::State &state, Editor &coloured, Place &&place, Edit &&edit)
{
    Editor plain(false);
    QTextCursor c = place(coloured), p = place(plain);
    bench::RunTimes figure, floor;
    bench::timeInTurn(
        state, figure, floor,
        [&] {
            for (int i = 0; i < EditsPerRun; ++i)
                edit(c);
        },
        [&] {
            for (int i = 0; i < EditsPerRun; ++i)
                edit(p);
        });
    bench::reportAgainstFloor(state, figure, floor);
}

// One character typed into a line in the middle and taken out again: two
// keystrokes an edit. "floor_ms" and "figure_ms" are for EditsPerRun edits.
void BM_KeystrokeIn5000Lines(benchmark::State &state)
{
    if (!app()) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    Editor e;
    e.highlighter->resetFormattedBlocks();
    timeEditAgainstPlain(
        state, e,
        [](Editor &in) {
            QTextCursor c(in.box.document()->findBlockByNumber(Lines / 2));
            c.movePosition(QTextCursor::EndOfBlock);
            return c;
        },
        [](QTextCursor &c) {
            c.insertText(QStringLiteral("x"));
            c.deletePreviousChar();
        });
    const double keystrokes = double(state.iterations()) * EditsPerRun * 2;
    state.SetItemsProcessed(qint64(keystrokes));
    state.counters["blocks/keystroke"] = benchmark::Counter(double(e.highlighter->formattedBlocks()) / keystrokes);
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
    timeEditAgainstPlain(
        state, e, [](Editor &in) { return QTextCursor(in.box.document()->findBlockByNumber(10)); },
        [](QTextCursor &c) {
            c.insertText(QStringLiteral("/*"));
            c.deletePreviousChar();
            c.deletePreviousChar();
        });
    state.SetItemsProcessed(state.iterations() * EditsPerRun * 3);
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
