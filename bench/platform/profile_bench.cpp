// Start-up reads its settings key by key from "app.ini". A file grown to
// many sections (hand-made, or left by another tool) must cost one reading,
// not one per key: the time of a start-up's worth of reads against the
// number of sections should grow in step with the file.
#include "platform/profile.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// About as many keys as the program reads while it starts.
constexpr int kStartupReads = 200;

QByteArray fileOf(int sections)
{
    QByteArray b;
    b.reserve(qsizetype(sections) * 28);
    for (int i = 0; i < sections; ++i)
        b += "[Section" + QByteArray::number(i) + "]\r\nkey=" + QByteArray::number(i) + "\r\n";
    b += "[Setting]\r\n";
    for (int k = 0; k < kStartupReads; ++k)
        b += "Key" + QByteArray::number(k) + "=" + QByteArray::number(k) + "\r\n";
    return b;
}

// Written as at the last shutdown: long before this start.
void writeSettled(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

void BM_StartupReads(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    const QByteArray bytes = fileOf(int(state.range(0)));
    qint64 sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeSettled(path, bytes);
        state.ResumeTiming();
        for (int k = 0; k < kStartupReads; ++k)
            sum += vantor::GetPrivateProfileInt(QStringLiteral("setting"), QStringLiteral("key%1").arg(k), -1, path);
        // A key of a section near the file's start and one that is absent.
        sum += vantor::GetPrivateProfileString(QStringLiteral("Section0"), QStringLiteral("key"), QString(), 260, path)
                   .size();
        sum += vantor::GetPrivateProfileInt(QStringLiteral("Missing"), QStringLiteral("key"), 0, path);
    }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_StartupReads)->RangeMultiplier(10)->Range(300, 300000)->Unit(benchmark::kMillisecond);

// A file that is still changing is compared before its parsed form is used.
void BM_ReadsOfAFreshFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    const QByteArray bytes = fileOf(int(state.range(0)));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    qint64 sum = 0;
    for (auto _ : state)
        for (int k = 0; k < kStartupReads; ++k)
            sum += vantor::GetPrivateProfileInt(QStringLiteral("setting"), QStringLiteral("key%1").arg(k), -1, path);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReadsOfAFreshFile)->RangeMultiplier(10)->Range(300, 300000)->Unit(benchmark::kMillisecond);

// One write into a large file: read once, written beside and renamed.
void BM_WriteIntoALargeFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    writeSettled(path, fileOf(int(state.range(0))));
    int n = 0;
    for (auto _ : state)
        vantor::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("Key0"), QString::number(++n), path);
}
BENCHMARK(BM_WriteIntoALargeFile)->RangeMultiplier(10)->Range(300, 300000)->Unit(benchmark::kMillisecond);

// A shutdown's worth of writes: stored together in one batch they cost
// one reading and one writing of the file, as the start's reads cost one
// reading; written one by one, each would read and write the whole file.
void BM_ShutdownWrites(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    const QByteArray bytes = fileOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        writeSettled(path, bytes);
        state.ResumeTiming();
        const vantor::ProfileWriteBatch batch;
        for (int k = 0; k < kStartupReads; ++k)
            vantor::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("Key%1").arg(k),
                                              QString::number(k + 1), path);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ShutdownWrites)->RangeMultiplier(10)->Range(300, 300000)->Unit(benchmark::kMillisecond);

} // namespace
