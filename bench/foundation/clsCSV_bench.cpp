// Reading and writing a project-sized table: rows of short number cells,
// some Japanese names and quoted multi-line scripts, read the way the bulk
// readers do (DefColSize 128).
#include "foundation/clsCSV.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

// Row 0 and each tenth row after it hold three cells, the middle one a quoted script with CR LF
// inside and doubled quotes, so one row spans three text lines. The others hold 22 short cells.
// 20000 rows give 2000 script rows and 18000 number rows.
QString projectText(int rows)
{
    QString text;
    for (int r = 0; r < rows; ++r) {
        if (r % 10 == 0)
            text += QStringLiteral("レイヤー%1,\"on (release) {\r\n  gotoAndPlay(\"\"a\"\");\r\n}\",True\r\n").arg(r);
        else
            text += QStringLiteral("1,1,False,False,True,0,0,0,0,True,10000,10000,0,100,0,0,0,0,XY,False,0,%1\r\n").arg(r);
    }
    return text;
}

void BM_ParseProject(benchmark::State &state)
{
    const QString text = projectText(int(state.range(0)));
    for (auto _ : state) {
        // A new table each pass, so its construction and destruction are timed with the parse.
        clsCSV csv;
        csv.setDefColSize(128);
        csv.setText(text);
        benchmark::DoNotOptimize(csv.Rows());
    }
    // QString counts UTF-16 units, hence two bytes each.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_ParseProject)->Arg(20000);

void BM_LoadProject(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.vpj"));
    {
        // Saved once, before the timed loop, by the class that reads it back.
        clsCSV csv;
        csv.setText(projectText(int(state.range(0))));
        csv.SaveToFile(path);
    }
    for (auto _ : state) {
        clsCSV csv;
        csv.setDefColSize(128);
        csv.LoadFromFile(path);
        benchmark::DoNotOptimize(csv.Rows());
    }
}
BENCHMARK(BM_LoadProject)->Arg(20000);

void BM_WriteProject(benchmark::State &state)
{
    clsCSV csv;
    // Parsed outside the loop, so that only building the text is timed.
    csv.setText(projectText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(csv.Text());
}
BENCHMARK(BM_WriteProject)->Arg(20000);

} // namespace
