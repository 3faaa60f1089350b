#pragma once
// A figure against its floor in the same program: the wall and processor
// times of a benchmark's own runs, the floor's median over a few runs of
// the floor's work, and the counters "floor_ms", "ratio" (wall against the
// floor's wall) and "cpu_ratio" (the process's processor time against the
// floor's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace vantor::bench {

// The process's processor time (every thread), in milliseconds.
inline double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double wallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The wall and processor times of the runs of one piece of work.
struct RunTimes {
    std::vector<double> wall, cpu;

    // Times one run of work.
    template <class Work> void time(Work &&work)
    {
        const double w = wallMs(), c = processCpuMs();
        work();
        cpu.push_back(processCpuMs() - c);
        wall.push_back(wallMs() - w);
    }
};

// The floor's times over runs of work (median of each).
template <class Work> RunTimes floorTimes(int runs, Work &&work)
{
    RunTimes t;
    for (int i = 0; i < runs; ++i)
        t.time(work);
    return t;
}

constexpr int kFloorRuns = 5;

// The figure's runs and the floor's taken in turn, one of each an
// iteration, so that both see the machine as it is at that moment: this
// machine's speed drifts by half within a minute, and floor runs taken
// after all the figure's runs may meet another phase of it. The floor's
// runs stay out of the benchmark's own times.
template <class Figure, class Floor>
void timeInTurn(benchmark::State &state, RunTimes &figure, RunTimes &floor, Figure &&figureWork, Floor &&floorWork)
{
    for (auto _ : state) {
        figure.time(figureWork);
        state.PauseTiming();
        floor.time(floorWork);
        state.ResumeTiming();
    }
}

// The counters of the figure's runs against the floor's.
inline void reportAgainstFloor(benchmark::State &state, const RunTimes &figure, const RunTimes &floor)
{
    const double floorWall = median(floor.wall), floorCpu = median(floor.cpu);
    state.counters["floor_ms"] = floorWall;
    state.counters["figure_ms"] = median(figure.wall);
    if (floorWall > 0)
        state.counters["ratio"] = median(figure.wall) / floorWall;
    if (floorCpu > 0)
        state.counters["cpu_ratio"] = median(figure.cpu) / floorCpu;
}

} // namespace vantor::bench
