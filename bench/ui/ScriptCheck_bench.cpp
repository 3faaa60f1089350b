// The first "構文ﾁｪｯｸ" of a long script in the script editor, as a person
// runs it: a script of 1,100 lines opened without colouring (the default),
// then the check button pressed. The check colours the whole script, checks
// its syntax and reports; the report is answered at once. The bound is
// 100 ms for the whole press.
#include "BenchWidgetsApp.h"
#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"
#include "ui/script/ScriptBox.h"
#include "ui/script/frmScriptEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

constexpr int Lines = 1100;
constexpr int FrameActionKind = 0;

QApplication *app() { return bench::widgetsApp(); }

// A game's frame script: functions, loops, conditions, strings, numbers and
// comments, in the proportions of a hand-written one.
QString gameScript(int lines)
{
    const QString pattern[] = {
        QStringLiteral("// enemy %1: moves toward the player and fires"),
        QStringLiteral("function enemy%1Step(speed, target) {"),
        QStringLiteral("\tvar dx = target._x - this._x; /* horizontal */"),
        QStringLiteral("\tvar dy = target._y - this._y;"),
        QStringLiteral("\tvar d = Math.sqrt(dx * dx + dy * dy) + 0.5;"),
        QStringLiteral("\tif (d > 120) {"),
        QStringLiteral("\t\tthis._x += speed * dx / d;"),
        QStringLiteral("\t\tthis._y += speed * dy / d;"),
        QStringLiteral("\t} else {"),
        QStringLiteral("\t\tfor (var i = 0; i < 3; i++) {"),
        QStringLiteral("\t\t\ttrace(\"enemy %1 fires shot \" + i + \" at \" + getTimer());"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t\t_root.score += 10;"),
        QStringLiteral("\t}"),
        QStringLiteral("\treturn d;"),
        QStringLiteral("}"),
    };
    constexpr int patternLines = int(std::size(pattern));
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << pattern[i % patternLines].arg(i / patternLines);
    return out.join(QStringLiteral("\r\n"));
}

struct Setup {
    Setup()
    {
        app();
        setProgramFolder(dir.path());
        // The shipped keyword lists and colours.
        const QString shipped = QStringLiteral(VANTOR_SOURCE_DIR "/resources/keyword/default");
        QDir().mkpath(dir.filePath(QStringLiteral("keyword/default")));
        for (const QString &name : QDir(shipped).entryList(QDir::Files))
            QFile::copy(shipped + QLatin1Char('/') + name, dir.filePath(QStringLiteral("keyword/default/") + name));
        setMessageSink(std::make_shared<RecordingMessageSink>());
        editor = frmScriptEditor::instance();
        editor->resize(800, 600);
        editor->show();
        QApplication::processEvents();
    }
    QTemporaryDir dir;
    frmScriptEditor *editor = nullptr;
};

Setup &setup()
{
    static Setup s;
    return s;
}

// The script opened in the frame action (not timed), then the press of the
// check button.
void timeTheCheck(benchmark::State &st)
{
    Setup &s = setup();
    const QString script = gameScript(Lines);
    for (auto _ : st) {
        st.PauseTiming();
        s.editor->SetScriptText(FrameActionKind, script);
        QApplication::processEvents();
        st.ResumeTiming();
        s.editor->CheckSyntax();
        // The painting the press leads to belongs to it.
        QApplication::processEvents();
    }
    st.counters["lines"] = Lines;
}

// The very first check of the program's life: whatever the compiler and the
// colouring make once is part of what the person waits for.
void BM_FirstSyntaxCheckOfTheSession(benchmark::State &st) { timeTheCheck(st); }
BENCHMARK(BM_FirstSyntaxCheckOfTheSession)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstSyntaxCheck(benchmark::State &st) { timeTheCheck(st); }
BENCHMARK(BM_FirstSyntaxCheck)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same script pasted into an empty frame action first, as the person
// who brought it from elsewhere did: the paste and then the check.
void BM_PasteThenFirstSyntaxCheck(benchmark::State &st)
{
    Setup &s = setup();
    QApplication::clipboard()->setText(gameScript(Lines));
    for (auto _ : st) {
        st.PauseTiming();
        s.editor->SetScriptText(FrameActionKind, QString());
        QApplication::processEvents();
        st.ResumeTiming();
        s.editor->rtxtScript()->paste();
        QApplication::processEvents();
        s.editor->CheckSyntax();
        QApplication::processEvents();
    }
    st.counters["lines"] = Lines;
}
BENCHMARK(BM_PasteThenFirstSyntaxCheck)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
