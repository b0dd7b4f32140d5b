#pragma once
// A benchmark that times a path and its baseline side by side: every
// iteration runs the measured work, then the baseline doing the same work by
// the plainest means, each timed on its own. The benchmark's time is the
// measured work's; the counter "x_baseline" is measured time over baseline
// time, so the figure to compare with a target is printed by the run itself,
// and noise from other work on the machine falls on both sides alike.
//
// Register such a benchmark with ->UseManualTime().

#include <benchmark/benchmark.h>

#include <chrono>

namespace vt::bench {

namespace detail {
inline std::chrono::steady_clock::time_point g_partStart{};
inline bool g_partStarted = false;
}  // namespace detail

// Made inside the measured work: only what follows it in that iteration is
// timed (the set-up before it, such as making a fresh device, is not).
class TimedPart {
public:
    explicit TimedPart(benchmark::State&)
    {
        detail::g_partStart = std::chrono::steady_clock::now();
        detail::g_partStarted = true;
    }
};

template <class Measured, class Baseline>
void RunAgainstBaseline(benchmark::State& state, Measured&& measured, Baseline&& baseline)
{
    using Clock = std::chrono::steady_clock;
    double measuredSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        detail::g_partStarted = false;
        auto start = Clock::now();
        measured();
        const auto middle = Clock::now();
        if (detail::g_partStarted)
            start = detail::g_partStart;
        baseline();
        const auto end = Clock::now();
        const double m = std::chrono::duration<double>(middle - start).count();
        measuredSeconds += m;
        baselineSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(m);
    }
    if (baselineSeconds > 0)
        state.counters["x_baseline"] = measuredSeconds / baselineSeconds;
    if (state.iterations() > 0)
        state.counters["baseline_ns"] = baselineSeconds * 1e9 / static_cast<double>(state.iterations());
}

}  // namespace vt::bench
